// Any bytes as the peer's directory file. A directory that loads keeps to the
// service's display rules in every text, and written out again as CSV it loads
// to the same directory.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "directory_data.h"

using namespace peer;

namespace {

// Accepts printable ASCII apart from . : [ ] and the comma. The ban on commas also matters to
// toCsv, which writes fields without quoting, so a comma inside one would shift the columns after
// it.
void checkText(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 32 || c > 126 || c == '.' || c == ':' || c == '[' || c == ']' || c == ',') std::abort();
  }
  // Single blanks pass; two in a row do not.
  if (text.find("  ") != std::string_view::npos) std::abort();
}

// Puts separators between the parts alone, so an empty list gives an empty field.
std::string join(const std::vector<std::string>& parts, char separator) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text.push_back(separator);
    text += parts[i];
  }
  return text;
}

// The column order has to match what ParseDirectory reads. A B row carries subHeading and label
// but no firstNames; an R row has it the other way round.
std::string toCsv(const Directory& directory) {
  std::string csv;
  for (const auto& l : directory.localities) {
    csv += "L," + l.name + "," + l.county + "," + join(l.neighbours, ';') + "\n";
  }
  for (const auto& e : directory.entries) {
    if (e.business) {
      csv += "B," + e.locality + "," + e.name + "," + e.subHeading + "," + e.label + "," +
             e.number + "," + e.street + "," + e.postcode + "," + e.phone + "\n";
    } else {
      csv += "R," + e.locality + "," + e.name + "," + e.firstNames + "," + e.number + "," +
             e.street + "," + e.postcode + "," + e.phone + "\n";
    }
  }
  return csv;
}

// Compares every column of both row kinds, so a field that its row does not carry must also come
// back equal after the reload.
bool sameEntry(const Entry& a, const Entry& b) {
  return a.business == b.business && a.locality == b.locality && a.name == b.name &&
         a.firstNames == b.firstNames && a.subHeading == b.subHeading && a.label == b.label &&
         a.number == b.number && a.street == b.street && a.postcode == b.postcode &&
         a.phone == b.phone;
}

}  // namespace

// libFuzzer calls this once per input. A broken rule ends in abort, which the fuzzer reports as a
// crash together with the input; a refused directory is a normal outcome.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view csv(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto directory = ParseDirectory(csv, error);
  if (!directory) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  for (const auto& l : directory->localities) {
    checkText(l.name);
    checkText(l.county);
    for (const auto& n : l.neighbours) checkText(n);
  }
  for (const auto& e : directory->entries) {
    for (const std::string* text : {&e.locality, &e.name, &e.firstNames, &e.subHeading, &e.label,
                                    &e.number, &e.street, &e.postcode, &e.phone}) {
      checkText(*text);
    }
  }
  std::string again;
  const auto reloaded = ParseDirectory(toCsv(*directory), again);
  // The sizes are compared before the loops below, which index both directories with the same i.
  // The || order keeps reloaded from being dereferenced when it is empty.
  if (!reloaded || reloaded->localities.size() != directory->localities.size() ||
      reloaded->entries.size() != directory->entries.size()) {
    std::abort();
  }
  // Compared by position, so a reload that changes the order counts as a failure too.
  for (std::size_t i = 0; i < directory->localities.size(); ++i) {
    const auto& a = directory->localities[i];
    const auto& b = reloaded->localities[i];
    if (a.name != b.name || a.county != b.county || a.neighbours != b.neighbours) std::abort();
  }
  for (std::size_t i = 0; i < directory->entries.size(); ++i) {
    if (!sameEntry(directory->entries[i], reloaded->entries[i])) std::abort();
  }
  return 0;
}
