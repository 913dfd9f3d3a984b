#pragma once
// 16- and 32-bit fields of the library's block and record layouts, read and
// written in place at any alignment (host byte order).
#include <cstdint>
#include <cstring>

namespace tolvex {

inline std::uint16_t get16(const std::uint8_t* p) {
  std::uint16_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void put16(std::uint8_t* p, unsigned v) {
  const auto w = static_cast<std::uint16_t>(v);
  std::memcpy(p, &w, sizeof w);
}
inline std::uint32_t get32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void put32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, sizeof v); }

}  // namespace tolvex
