#pragma once
// The batch of enquiries worked through in one call.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::session {

enum class EnquiryType { Business, Residential };

inline constexpr std::size_t kEnquiryTextLimit = 31;
inline constexpr std::size_t kPostcodeLimit = 15;
inline constexpr std::size_t kBatchLimit = 100;

// One enquiry. Texts are held within their limits by SetField.
struct BatchRecord {
  EnquiryType type = EnquiryType::Residential;
  std::string locality;
  std::string street;
  std::string buildingNumber;
  std::string name;
  std::string postcode;
  bool operator==(const BatchRecord&) const = default;
};

// The enquiry being worked on: the same fields as a batch record.
using EnquiryFields = BatchRecord;

enum class EnquiryField { Locality, BuildingNumber, Street, Name, Postcode };

// Sets a field, cut to its limit (31 bytes, 15 for the postcode).
void SetField(EnquiryFields& fields, EnquiryField which, std::string_view text);
// Cuts every field of a record to its limit.
void ClampFields(EnquiryFields& fields);

// The record's row in the batch list: locality, number, street, name, postcode
// joined by " ", then " Bus" or " Res".
std::string BatchRowText(const BatchRecord& record);

// 1 to 100 records and the current index. The index may stand one past the last
// record once the engine has worked through them all.
class BatchTable {
 public:
  BatchTable() { records_.emplace_back(); }

  std::size_t count() const { return records_.size(); }
  std::size_t currentIndex() const { return current_; }
  bool atEnd() const { return current_ >= records_.size(); }

  const BatchRecord& record(std::size_t i) const { return records_.at(i); }
  EnquiryFields load(std::size_t i) const { return records_.at(i); }
  void store(std::size_t i, const EnquiryFields& fields);

  // Moves the current index; index may equal count (past the last record).
  void setCurrent(std::size_t index);

  // Appends an empty record of the given type and makes it current; false at 100.
  bool addRecord(EnquiryType type);
  // Removes the current record; false (nothing done) with fewer than two.
  bool deleteCurrent();
  bool moveNext();
  bool movePrevious();

  // "Single Enquiry Mode", or "Batch Mode : i of n enquiries ".
  std::string headerText() const;

 private:
  std::vector<BatchRecord> records_;
  std::size_t current_ = 0;
};

}  // namespace kestrune::session
