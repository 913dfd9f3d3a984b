/*
 * Holds the state of a file dialog: a pattern, the sorted names that match it, the fields being
 * edited and the resulting path. begin() fills the list, row choices and typed names update the
 * path, and pressOk() either lists again or accepts.
 */
#include "kestrune/database/file_selection.h"

#include <algorithm>

#include "platform/dos/ascii.h"
#include "platform/dos/find.h"
#include "platform/dos/path.h"

namespace kestrune::database {
namespace {

std::string Limited(std::string_view text) { return std::string(text.substr(0, kFileFieldLimit)); }

bool LessNoCase(const std::string& a, const std::string& b) {
  return plat::dos::asciiLessNoCase(a, b);
}

}  // namespace

FileSelection::FileSelection(std::string pattern) : pattern_(std::move(pattern)) {}

void FileSelection::begin(Form form) {
  form_ = form;
  fill();
}

void FileSelection::fill() {
  names_.clear();
  for (auto& entry : plat::dos::findFiles(pattern_)) names_.push_back(std::move(entry.name));
  std::sort(names_.begin(), names_.end(), LessNoCase);
  selected_.reset();
  // With no match there is no selection, but the name field and path keep their earlier values.
  if (!names_.empty()) selectRow(0);
  patternField_ = pattern_;
  patternChanged_ = false;
}

void FileSelection::selectRow(std::size_t row) {
  if (row >= names_.size()) return;
  selected_ = row;
  // Only the field is cut to the limit; the path gets the full name.
  nameField_ = Limited(names_[row]);
  path_ = withPatternDirectory(names_[row]);
}

void FileSelection::setNameField(std::string_view text) { nameField_ = Limited(text); }

// Typed names count only in the Save form; otherwise the path comes from the chosen row.
void FileSelection::nameFieldLostFocus() {
  if (form_ == Form::Save && !nameField_.empty()) path_ = withPatternDirectory(nameField_);
}

void FileSelection::setPatternField(std::string_view text) {
  patternField_ = std::string(text);
  patternChanged_ = true;
}

FileSelection::OkResult FileSelection::pressOk() {
  // An edited pattern makes this press refresh the list, and a second press accepts. fill() clears
  // the flag.
  if (patternChanged_) {
    pattern_ = Limited(patternField_);
    fill();
    return OkResult::Refilled;
  }
  // Takes up a typed name even if the field never reported losing focus.
  nameFieldLostFocus();
  return OkResult::Accepted;
}

std::string FileSelection::withPatternDirectory(std::string_view name) const {
  // A name typed with its own directory or drive stands as typed.
  if (name.find_first_of("\\/:") != std::string_view::npos) return std::string(name);
  // No separator is added here, so directoryPart() has to supply it.
  return std::string(plat::dos::directoryPart(pattern_)) + std::string(name);
}

}  // namespace kestrune::database
