/*
 * Reads 16- and 32-bit values and writes 16-bit ones a byte at a time, low byte first, whatever
 * the byte order of the host.
 */
#pragma once
// Little-endian fields of the database files. Callers check the bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrune::database {

inline std::uint16_t GetU16(std::string_view b, std::size_t at) {
  // The unsigned casts stop a byte such as 0xFA from sign-extending over the high byte.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

inline std::uint32_t GetU32(std::string_view b, std::size_t at) {
  return GetU16(b, at) | static_cast<std::uint32_t>(GetU16(b, at + 2)) << 16;
}

inline void PutU16(std::string& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

}  // namespace kestrune::database
