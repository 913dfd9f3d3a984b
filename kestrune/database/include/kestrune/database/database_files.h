#pragma once
// On-disk layout of the directory database. All integers are little-endian.
//
// Index file  N + "00.dcf", exactly 165 bytes:
//   @0        u8   flag, written 0, not interpreted
//   @1        u16  total number of records
//   @3 + 6k   u16  records of letter k (k = 0..26)
//   @5 + 6k   u16  capacity of letter k's table, in entries
//   @7 + 6k   u16  records deleted from letter k since its file was created
//
// Data file   N + "01".."27" + ".dat", one per letter:
//   a table of `capacity` entries of 6 bytes at offset 0 (u32 offset, u16 length),
//   then the record texts packed without separators. Entries 0..count-1 are the
//   records in key order; entry `count` is the end marker (append offset, 0);
//   entries above it are zero. Texts of deleted records stay until compaction.
//   A new file has capacity 16 and entry 0 = (96, 0): 96 bytes in all.
//
// Capacity grows (with a compaction) when a record is about to take the last
// table entry: to count + 16 while count < 235, then to 251. A letter holds at
// most 250 records.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kestrune/database/record_text.h"

namespace kestrune::database {

inline constexpr std::size_t kIndexFileSize = 165;
inline constexpr std::size_t kTableEntrySize = 6;
inline constexpr std::uint16_t kInitialCapacity = 16;
inline constexpr std::uint16_t kMaxCapacity = 251;
inline constexpr std::uint16_t kMaxRecordsPerLetter = 250;

struct LetterCounts {
  std::uint16_t count = 0;
  std::uint16_t capacity = kInitialCapacity;
  std::uint16_t deleted = 0;
  bool operator==(const LetterCounts&) const = default;
};

struct IndexFile {
  std::uint16_t total = 0;
  std::array<LetterCounts, kLetterCount> letters{};
  bool operator==(const IndexFile&) const = default;
};

// nullopt unless the bytes are exactly 165 long. The values are not checked
// against the data files here.
std::optional<IndexFile> DecodeIndexFile(std::string_view bytes);
std::string EncodeIndexFile(const IndexFile& index);

// The capacity a table takes next when a record is about to fill it.
std::uint16_t NextCapacity(std::uint16_t count);
// True for the capacities the growth rule can produce (16, 31, ..., 241, 251).
bool IsReachableCapacity(std::uint16_t capacity);

struct TableEntry {
  std::uint32_t offset = 0;
  std::uint16_t length = 0;
  bool operator==(const TableEntry&) const = default;
};

// File names of one database; the base is the first six characters of the name.
struct DatabaseFileNames {
  std::string directory;                   // "" for the current directory, else ends in "/" or "\"
  std::string base;                        // at most 6 characters
  std::string indexFile() const;           // base + "00.dcf"
  std::string dataFile(int letter) const;  // base + "01".."27" + ".dat"
  std::string inDirectory(std::string_view name) const;
  // The journal of an interrupted commit: "." + base + "00.jnl" (a bare name).
  std::string journalName() const { return "." + base + "00.jnl"; }
};

// Keeps letters, digits, "_" and "-" only, at most six; "t" when nothing is left.
std::string DatabaseBaseName(std::string_view configuredName);

}  // namespace kestrune::database
