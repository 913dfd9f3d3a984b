#pragma once
// Helpers for the database tests: a scratch directory and little-endian byte
// builders for writing expected file contents by hand.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/testing/temp_directory.h"

namespace kestrune::database::testing {

using ScratchDirectory = plat::testing::TempDirectory;

inline std::string U16(unsigned v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
}
inline std::string U32(unsigned v) { return U16(v & 0xFFFF) + U16(v >> 16); }
inline std::string Entry(unsigned offset, unsigned length) { return U32(offset) + U16(length); }
inline std::string Zeros(std::size_t n) { return std::string(n, '\0'); }

// A record text in stored form from its lines.
inline std::string Record(std::initializer_list<std::string> lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text + "\r\n";
}

}  // namespace kestrune::database::testing
