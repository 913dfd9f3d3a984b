#pragma once
// Code pages: bytes on disk are DOS code page 437; the ANSI font shows Windows-1252.
// Both decode losslessly: every byte maps to one Unicode character and back
// (the five bytes undefined in 1252 map to U+0081, U+008D, U+008F, U+0090, U+009D).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat::dos {

char32_t cp437ToUnicode(std::uint8_t byte);
char32_t cp1252ToUnicode(std::uint8_t byte);
// What the OEM font draws for a byte: as cp437ToUnicode, except that the
// control bytes 0x01-0x1F and 0x7F show their CP437 pictures (smileys, arrows).
char32_t cp437Glyph(std::uint8_t byte);
std::optional<std::uint8_t> unicodeToCp437(char32_t c);
std::optional<std::uint8_t> unicodeToCp1252(char32_t c);

std::string cp437ToUtf8(std::string_view bytes);
std::string cp1252ToUtf8(std::string_view bytes);
// Characters with no byte, and malformed UTF-8, become '?'.
std::string utf8ToCp437(std::string_view utf8);
std::string utf8ToCp1252(std::string_view utf8);

// ANSI (1252) <-> OEM (437) byte conversion; unmappable bytes become '?' except
// that ASCII is always identity.
std::string ansiToOem(std::string_view bytes);
std::string oemToAnsi(std::string_view bytes);

// Upper case of a CP437 byte: a-z to A-Z, and the accented letters above 0x7F
// to their capitals where CP437 has one (0x81 u-umlaut -> 0x9A, 0x84 -> 0x8E, ...).
// This one table is the area-key table of both the editor and the index builder.
std::uint8_t cp437Upper(std::uint8_t byte);
std::string cp437UpperString(std::string_view bytes);

}  // namespace plat::dos
