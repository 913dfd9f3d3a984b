#pragma once
// ASCII character helpers. DOS names, INI keys, commands and list keys fold
// only A-Z and a-z; bytes above 0x7F are left as they are. None of these
// depend on the host's C locale, so matching is the same everywhere.
#include <cstddef>
#include <string>
#include <string_view>

namespace plat::dos {

constexpr bool asciiIsUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool asciiIsLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool asciiIsAlpha(char c) { return asciiIsUpper(c) || asciiIsLower(c); }
constexpr bool asciiIsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool asciiIsBlank(char c) { return c == ' ' || c == '\t'; }
constexpr char asciiUpper(char c) { return asciiIsLower(c) ? static_cast<char>(c - 32) : c; }
constexpr char asciiLower(char c) { return asciiIsUpper(c) ? static_cast<char>(c + 32) : c; }

inline std::string asciiUpperString(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = asciiUpper(c);
  return out;
}

inline std::string asciiLowerString(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = asciiLower(c);
  return out;
}

constexpr bool asciiStartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (asciiUpper(text[i]) != asciiUpper(prefix[i])) return false;
  }
  return true;
}

constexpr bool asciiEqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && asciiStartsWithNoCase(a, b);
}

// Compares as if both were upper-cased (bytes compared unsigned): <0, 0, >0.
constexpr int asciiCompareNoCase(std::string_view a, std::string_view b) {
  std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    auto x = static_cast<unsigned char>(asciiUpper(a[i]));
    auto y = static_cast<unsigned char>(asciiUpper(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

constexpr bool asciiLessNoCase(std::string_view a, std::string_view b) {
  return asciiCompareNoCase(a, b) < 0;
}

constexpr std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && asciiIsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && asciiIsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace plat::dos
