/*
 * Keeps a list of enquiries with the index of the current one, and cuts enquiry texts to their
 * limits. store copies a set of fields into a record and clamps them there through SetField. The
 * index may stand one past the last record, so the methods that move, delete or display by it
 * check its range first.
 */
#include "kestrune/session/batch.h"

#include <algorithm>

namespace kestrune::session {
namespace {

std::string cut(std::string_view text, std::size_t limit) {
  return std::string(text.substr(0, std::min(text.size(), limit)));
}

}  // namespace

void SetField(EnquiryFields& fields, EnquiryField which, std::string_view text) {
  switch (which) {
    case EnquiryField::Locality:
      fields.locality = cut(text, kEnquiryTextLimit);
      break;
    case EnquiryField::BuildingNumber:
      fields.buildingNumber = cut(text, kEnquiryTextLimit);
      break;
    case EnquiryField::Street:
      fields.street = cut(text, kEnquiryTextLimit);
      break;
    case EnquiryField::Name:
      fields.name = cut(text, kEnquiryTextLimit);
      break;
    case EnquiryField::Postcode:
      fields.postcode = cut(text, kPostcodeLimit);
      break;
  }
}

void ClampFields(EnquiryFields& fields) {
  SetField(fields, EnquiryField::Locality, std::string(fields.locality));
  SetField(fields, EnquiryField::BuildingNumber, std::string(fields.buildingNumber));
  SetField(fields, EnquiryField::Street, std::string(fields.street));
  SetField(fields, EnquiryField::Name, std::string(fields.name));
  SetField(fields, EnquiryField::Postcode, std::string(fields.postcode));
}

std::string BatchRowText(const BatchRecord& r) {
  return r.locality + " " + r.buildingNumber + " " + r.street + " " + r.name + " " + r.postcode +
         (r.type == EnquiryType::Business ? " Bus" : " Res");
}

// The index is checked by at(), which throws std::out_of_range when no such record exists.
void BatchTable::store(std::size_t i, const EnquiryFields& fields) {
  BatchRecord& target = records_.at(i);
  target = fields;
  ClampFields(target);
}

// An index equal to the record count is kept as it is, and larger ones are cut down to it.
void BatchTable::setCurrent(std::size_t index) { current_ = std::min(index, records_.size()); }

bool BatchTable::addRecord(EnquiryType type) {
  if (records_.size() >= kBatchLimit) return false;
  BatchRecord fresh;
  fresh.type = type;
  records_.push_back(fresh);
  current_ = records_.size() - 1;
  return true;
}

// The last remaining record can't be deleted. The index stays put, so the following record becomes
// current; after deleting the final one of 3 (index 2), it drops to 1.
bool BatchTable::deleteCurrent() {
  if (records_.size() < 2 || current_ >= records_.size()) return false;
  records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(current_));
  if (current_ >= records_.size()) current_ = records_.size() - 1;
  return true;
}

bool BatchTable::moveNext() {
  if (current_ + 1 >= records_.size()) return false;
  ++current_;
  return true;
}

// On an empty table records_.size() - 1 wraps to the largest value, but current_ is 0 then and the
// first test has already refused. An index one past the end is refused too.
bool BatchTable::movePrevious() {
  if (current_ == 0 || current_ > records_.size() - 1) return false;
  --current_;
  return true;
}

std::string BatchTable::headerText() const {
  if (records_.size() < 2) return "Single Enquiry Mode";
  return "Batch Mode : " + std::to_string(std::min(current_, records_.size() - 1) + 1) + " of " +
         std::to_string(records_.size()) + " enquiries ";
}

}  // namespace kestrune::session
