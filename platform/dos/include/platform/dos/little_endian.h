/*
 * Converts 16- and 32-bit unsigned values to and from byte buffers, low byte first, whatever the
 * host's own byte order. The 32-bit forms work on two 16-bit halves, so the byte order is settled
 * in the 16-bit ones.
 */
#pragma once
// Little-endian fields of DOS file formats (message headers, index records,
// database tables, nodelist indexes). Callers check the bounds: `at` plus the
// field's width must lie inside the bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace plat::dos {

constexpr std::uint16_t loadLe16(std::span<const std::uint8_t> bytes, std::size_t at = 0) {
  // Bytes 34 12 give 0x1234; both widen to int before the shift, so no high bits are lost.
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

constexpr std::uint32_t loadLe32(std::span<const std::uint8_t> bytes, std::size_t at = 0) {
  // Widened to unsigned first: as a promoted int, a high half of 0x8000 or more would shift into
  // the sign bit.
  return loadLe16(bytes, at) | static_cast<std::uint32_t>(loadLe16(bytes, at + 2)) << 16;
}

inline std::uint16_t loadLe16(std::string_view bytes, std::size_t at = 0) {
  // Where char is signed, 0xFF would widen to -1 and swamp the high byte; this way FF 00 loads as
  // 0x00FF.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

inline std::uint32_t loadLe32(std::string_view bytes, std::size_t at = 0) {
  return loadLe16(bytes, at) | static_cast<std::uint32_t>(loadLe16(bytes, at + 2)) << 16;
}

constexpr void storeLe16(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr void storeLe32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
  // 0x12345678 is stored as 78 56 34 12.
  storeLe16(bytes, at, static_cast<std::uint16_t>(value & 0xFFFF));
  storeLe16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

inline void storeLe16(std::span<char> bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

inline void storeLe32(std::span<char> bytes, std::size_t at, std::uint32_t value) {
  storeLe16(bytes, at, static_cast<std::uint16_t>(value & 0xFFFF));
  storeLe16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

inline void appendLe16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

// Grows the string by four bytes, so no room is needed beforehand; the low half must be appended
// first.
inline void appendLe32(std::string& out, std::uint32_t value) {
  appendLe16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  appendLe16(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace plat::dos
