/*
 * Converts the index between its fixed-size file form and IndexFile, sets the sizes a letter's
 * table may have, and builds the database's file names. Decoding and encoding must keep the same
 * byte offsets, and the growth rule also decides which table sizes are accepted when a letter file
 * is loaded.
 */
#include "kestrune/database/database_files.h"

#include <cstdio>
#include "platform/dos/little_endian.h"

namespace kestrune::database {

std::optional<IndexFile> DecodeIndexFile(std::string_view bytes) {
  if (bytes.size() != kIndexFileSize) return std::nullopt;
  IndexFile index;
  index.total = plat::dos::loadLe16(bytes, 1);
  for (int k = 0; k < kLetterCount; ++k) {
    // Six bytes per letter follow the 3-byte head. Letter 2 starts at 3 + 12 = 15, with its count
    // at 15, capacity at 17 and deleted tally at 19. Byte 0 is ignored here and written as zero.
    const std::size_t at = 3 + 6 * static_cast<std::size_t>(k);
    index.letters[static_cast<std::size_t>(k)] = {plat::dos::loadLe16(bytes, at),
                                                  plat::dos::loadLe16(bytes, at + 2),
                                                  plat::dos::loadLe16(bytes, at + 4)};
  }
  return index;
}

std::string EncodeIndexFile(const IndexFile& index) {
  std::string bytes(kIndexFileSize, '\0');
  plat::dos::storeLe16(bytes, 1, index.total);
  for (int k = 0; k < kLetterCount; ++k) {
    const std::size_t at = 3 + 6 * static_cast<std::size_t>(k);
    const auto& l = index.letters[static_cast<std::size_t>(k)];
    plat::dos::storeLe16(bytes, at, l.count);
    plat::dos::storeLe16(bytes, at + 2, l.capacity);
    plat::dos::storeLe16(bytes, at + 4, l.deleted);
  }
  return bytes;
}

// A table grows when its count is one below its capacity, so capacity 100 with 99 records becomes
// 115. From a count of 235 on, it goes straight to the maximum.
std::uint16_t NextCapacity(std::uint16_t count) {
  return count < 235 ? static_cast<std::uint16_t>(count + 16) : kMaxCapacity;
}

bool IsReachableCapacity(std::uint16_t capacity) {
  // Walks the growth rule from the initial capacity; c - 1 is the count at which a table of size c
  // grows.
  for (std::uint16_t c = kInitialCapacity; c < kMaxCapacity;
       c = NextCapacity(static_cast<std::uint16_t>(c - 1))) {
    if (c == capacity) return true;
  }
  return capacity == kMaxCapacity;
}

std::string DatabaseFileNames::indexFile() const { return inDirectory(base + "00.dcf"); }

std::string DatabaseFileNames::dataFile(int letter) const {
  char digits[16];
  // Letter 0 gives "01", which leaves "00" free for the index.
  std::snprintf(digits, sizeof digits, "%02d", letter + 1);
  return inDirectory(base + digits + ".dat");
}

std::string DatabaseFileNames::inDirectory(std::string_view name) const {
  return directory + std::string(name);
}

// Drops characters outside the allowed set and stops at six, so "my data.base" becomes "mydata".
// With the two digits added, the name has at most eight characters before its extension.
std::string DatabaseBaseName(std::string_view configuredName) {
  std::string base;
  for (char c : configuredName) {
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (allowed) base += c;
    if (base.size() == 6) break;
  }
  return base.empty() ? "t" : base;
}

}  // namespace kestrune::database
