#pragma once
// One letter's data file held in memory: its table and all its bytes. The
// operations change the image exactly as in-place updates of the file would;
// the database writes the whole image back atomically when a run commits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kestrune/database/database_files.h"

namespace kestrune::database {

enum class LetterCheck {
  Consistent,  // the index's count and capacity match the file
  Recovered,   // the file is sound but the index's count/capacity were stale
  Damaged,     // the file cannot be trusted
};

class LetterImage {
 public:
  // An empty file: capacity 16, end marker (96, 0).
  LetterImage();

  // Checks a data file against the counts the index holds for it. A file whose
  // own table disagrees with the index (a crash between the two writes) is
  // recovered from the table when the table is sound. nullopt when damaged.
  struct Loaded;
  static std::optional<Loaded> load(std::string bytes, LetterCounts expected);

  std::uint16_t count() const { return count_; }
  std::uint16_t capacity() const { return static_cast<std::uint16_t>(table_.size()); }
  bool full() const { return count_ >= kMaxRecordsPerLetter; }

  std::string_view text(std::size_t index) const;  // "" when out of range
  const TableEntry& entry(std::size_t index) const { return table_[index]; }

  // Where a record with this text would be filed (binary search on the keys).
  std::size_t insertPosition(std::string_view text) const;
  // Files a normalised text; grows and compacts first when the table is about
  // to fill. Returns the new record's index, or nullopt when the letter is full
  // or the text is empty or too long.
  std::optional<std::size_t> insert(std::string_view text);
  // Removes record `index` from the table; its text stays in the file.
  bool remove(std::size_t index);
  // Rewrites the file with the live texts in table order.
  void compact(std::uint16_t newCapacity);

  // The whole file as it goes to disk.
  std::string bytes() const;
  std::size_t byteSize() const { return data_.size(); }
  // Bytes of texts no table entry refers to any more.
  std::size_t deadBytes() const;

 private:
  std::vector<TableEntry> table_;  // capacity entries
  std::uint16_t count_ = 0;
  std::string data_;  // the whole file; the table region is refreshed by bytes()
};

struct LetterImage::Loaded {
  LetterImage image;
  LetterCheck check = LetterCheck::Consistent;
};

}  // namespace kestrune::database
