// Code page 437 and Windows-1252: byte <-> Unicode tables, both total and
// reversible, and the CP437 upper-case table used for the index's area key.
#include "platform/dos/codepage.h"

#include <array>

#include "utf8.h"

namespace plat::dos {

namespace {

// Bytes 0x80-0xFF of code page 437. Bytes below 0x80 are ASCII (control codes
// stay control codes so that line ends and tabs keep their meaning).
constexpr std::array<char16_t, 128> Cp437High{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// The glyphs the OEM font shows for the control bytes 0x00-0x1F (0x00 is blank).
constexpr std::array<char16_t, 32> Cp437ControlGlyphs{
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
};

// Bytes 0x80-0x9F of Windows-1252; the five it leaves undefined map to the C1
// control of the same value so that every byte survives a round trip.
constexpr std::array<char16_t, 32> Cp1252C1{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

template <std::size_t N>
std::optional<std::uint8_t> findIn(const std::array<char16_t, N>& table, char32_t c,
                                   std::uint8_t firstByte) {
  for (std::size_t i = 0; i < N; ++i) {
    if (table[i] == c) return static_cast<std::uint8_t>(firstByte + i);
  }
  return std::nullopt;
}

// CP437 capitals of the accented small letters that have one.
constexpr std::array<std::uint8_t, 256> makeUpperTable() {
  std::array<std::uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(i);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<std::uint8_t>(c - 32);
  table[0x81] = 0x9A;  // u umlaut
  table[0x82] = 0x90;  // e acute
  table[0x84] = 0x8E;  // a umlaut
  table[0x86] = 0x8F;  // a ring
  table[0x87] = 0x80;  // c cedilla
  table[0x91] = 0x92;  // ae
  table[0x94] = 0x99;  // o umlaut
  table[0xA4] = 0xA5;  // n tilde
  return table;
}
constexpr std::array<std::uint8_t, 256> Cp437UpperTable = makeUpperTable();

template <class Decode>
std::string decodeToUtf8(std::string_view bytes, Decode decode) {
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) detail::appendUtf8(out, decode(static_cast<std::uint8_t>(b)));
  return out;
}

template <class Encode>
std::string encodeFromUtf8(std::string_view utf8, Encode encode) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t c = detail::nextUtf8(utf8, pos);
    auto byte = encode(c);
    out += byte ? static_cast<char>(*byte) : '?';
  }
  return out;
}

}  // namespace

char32_t cp437ToUnicode(std::uint8_t byte) {
  return byte < 0x80 ? char32_t{byte} : char32_t{Cp437High[byte - 0x80]};
}

char32_t cp437Glyph(std::uint8_t byte) {
  if (byte < 0x20) return Cp437ControlGlyphs[byte];
  if (byte == 0x7F) return 0x2302;  // house
  return cp437ToUnicode(byte);
}

char32_t cp1252ToUnicode(std::uint8_t byte) {
  if (byte >= 0x80 && byte < 0xA0) return Cp1252C1[byte - 0x80];
  return byte;
}

std::optional<std::uint8_t> unicodeToCp437(char32_t c) {
  if (c < 0x80) return static_cast<std::uint8_t>(c);
  return findIn(Cp437High, c, 0x80);
}

std::optional<std::uint8_t> unicodeToCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<std::uint8_t>(c);
  return findIn(Cp1252C1, c, 0x80);
}

std::string cp437ToUtf8(std::string_view bytes) { return decodeToUtf8(bytes, cp437ToUnicode); }
std::string cp1252ToUtf8(std::string_view bytes) { return decodeToUtf8(bytes, cp1252ToUnicode); }
std::string utf8ToCp437(std::string_view utf8) { return encodeFromUtf8(utf8, unicodeToCp437); }
std::string utf8ToCp1252(std::string_view utf8) { return encodeFromUtf8(utf8, unicodeToCp1252); }

namespace {
// Converts each byte above 0x7F through `convert`; one the other set lacks becomes "?".
template <class Convert>
std::string convertHighBytes(std::string_view bytes, Convert convert) {
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) {
    auto byte = static_cast<std::uint8_t>(b);
    auto converted = byte < 0x80 ? std::optional<std::uint8_t>(byte) : convert(byte);
    out += converted ? static_cast<char>(*converted) : '?';
  }
  return out;
}
}  // namespace

std::string ansiToOem(std::string_view bytes) {
  return convertHighBytes(bytes, [](std::uint8_t b) { return unicodeToCp437(cp1252ToUnicode(b)); });
}

std::string oemToAnsi(std::string_view bytes) {
  return convertHighBytes(bytes, [](std::uint8_t b) { return unicodeToCp1252(cp437ToUnicode(b)); });
}

std::uint8_t cp437Upper(std::uint8_t byte) { return Cp437UpperTable[byte]; }

std::string cp437UpperString(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) c = static_cast<char>(cp437Upper(static_cast<std::uint8_t>(c)));
  return out;
}

}  // namespace plat::dos
