#pragma once
// ASCII-only character helpers: DOS names fold only A-Z and a-z here, and these
// never depend on the C locale.
#include <optional>
#include <string>
#include <string_view>

namespace plat::dos {

constexpr bool asciiIsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool asciiIsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
constexpr bool asciiIsBlank(char c) { return c == ' ' || c == '\t'; }

inline bool asciiEqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
  }
  return true;
}

inline std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && asciiIsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && asciiIsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace plat::dos
