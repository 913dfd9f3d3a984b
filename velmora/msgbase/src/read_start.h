#pragma once
// Reading the first bytes of an open file, for the fixed-size records at the
// start of message, LASTREAD and index files.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/dos/file.h"

namespace velmora::msgbase::detail {

// Fills `bytes` from the file's current position up to the end of the file;
// returns how many bytes it got, or nullopt on a read error.
inline std::optional<std::size_t> ReadUpTo(plat::dos::File& file, std::span<std::uint8_t> bytes) {
  std::size_t got = 0;
  while (got < bytes.size()) {
    const long n = file.read(bytes.subspan(got));
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

// True when all of `bytes` could be read.
inline bool ReadExactly(plat::dos::File& file, std::span<std::uint8_t> bytes) {
  return ReadUpTo(file, bytes) == bytes.size();
}

}  // namespace velmora::msgbase::detail
