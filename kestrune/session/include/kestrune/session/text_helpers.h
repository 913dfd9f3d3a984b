#pragma once
// Small text routines shared by the dialogue engine and the page parsers.
// All of them work on bytes and never read past the text they are given.
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrune::session {

// Reads a number that leads the text: bytes 1-32 before it are skipped; any other
// byte before the first digit, or the end of the text, gives -1. After the first
// digit, digits accumulate and bytes 1-32 are skipped; anything else ends it.
// More than ten bytes after the first digit without an end gives -1.
std::int64_t ReadNumber(std::string_view text);

// The number after the first one: the first number is read over, then every
// non-digit is passed over, then the next number is read as ReadNumber does.
std::int64_t ReadSecondNumber(std::string_view text);

struct ColumnNumber {
  std::int64_t value = -1;
  bool digitFound = false;  // a digit stands at or after column 39
};
// The number of the right-hand item of a locality line (from column 39 on).
ColumnNumber ReadColumnNumber(std::string_view line);

// Removes every "." from the first 255 bytes (the rest is dropped); reports whether
// there was one.
bool StripDots(std::string& text);

// Over the first 255 bytes: leading blanks removed, each run of blanks made one.
std::string CollapseBlanks(std::string_view text);

// Fixed-point text with the given number of significant digits, trailing zeros
// after the point dropped and the point kept: 51 -> "51.", 5.17 -> "5.17".
// The decimal value is rounded half away from zero: 77.55 -> "77.6".
std::string FormatSignificant(double value, int significantDigits);

// Appends piece to text with one blank between them (none when text is empty or
// already ends in a blank), then cuts the result to maxBytes.
void JoinWithBlank(std::string& text, std::string_view piece, std::size_t maxBytes);

}  // namespace kestrune::session
