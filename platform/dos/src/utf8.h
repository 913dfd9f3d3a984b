#pragma once
// Minimal UTF-8 encoding and decoding for the code page conversions.
#include <string>
#include <string_view>

namespace plat::dos::detail {

void appendUtf8(std::string& out, char32_t c);
// Decodes one character at pos and advances; malformed input yields U+FFFD
// and skips one byte.
char32_t nextUtf8(std::string_view text, std::size_t& pos);

}  // namespace plat::dos::detail
