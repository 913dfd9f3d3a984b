/*
 * Checks the conversions between code pages 437 and 1252, Unicode and UTF-8, and the upper-case
 * table of 437. Round trips over all 256 byte values show that no byte is lost, and tables of
 * known characters then pin down the actual mappings. Characters that the target code page lacks
 * become "?".
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/dos/codepage.h"

namespace plat::dos {
namespace {

std::string allBytes() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

TEST(CodePage, EveryByteSurvivesTheRoundTrip) {
  const std::string bytes = allBytes();
  EXPECT_EQ(utf8ToCp437(cp437ToUtf8(bytes)), bytes);
  EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(bytes)), bytes);
  // 256 distinct code points for 256 bytes mean that no two bytes share a character, without which
  // the way back could not be exact.
  std::set<char32_t> oem, ansi;
  for (int i = 0; i < 256; ++i) {
    auto byte = static_cast<std::uint8_t>(i);
    oem.insert(cp437ToUnicode(byte));
    ansi.insert(cp1252ToUnicode(byte));
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(byte)), byte);
    EXPECT_EQ(unicodeToCp1252(cp1252ToUnicode(byte)), byte);
  }
  EXPECT_EQ(oem.size(), 256u);
  EXPECT_EQ(ansi.size(), 256u);
}

TEST(CodePage, KnownCharacters) {
  struct Case {
    std::uint8_t byte;
    char32_t cp437, cp1252;
  };
  const Case cases[] = {
      {0x0A, 0x000A, 0x000A}, {0x41, 0x0041, 0x0041}, {0x80, 0x00C7, 0x20AC},
      {0x81, 0x00FC, 0x0081}, {0x9C, 0x00A3, 0x0153}, {0x9E, 0x20A7, 0x017E},
      {0x9F, 0x0192, 0x0178}, {0xA3, 0x00FA, 0x00A3}, {0xB3, 0x2502, 0x00B3},
      {0xC9, 0x2554, 0x00C9}, {0xE1, 0x00DF, 0x00E1}, {0xFE, 0x25A0, 0x00FE},
      {0xFF, 0x00A0, 0x00FF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(cp437ToUnicode(c.byte), c.cp437);
    EXPECT_EQ(cp1252ToUnicode(c.byte), c.cp1252);
  }
  // The glyph functions differ for control codes: `cp437Glyph` gives the picture shown on screen,
  // while `cp437ToUnicode` keeps 0x0A as U+000A.
  EXPECT_EQ(cp437Glyph(0x01), U'\u263A');
  EXPECT_EQ(cp437Glyph(0x7F), U'\u2302');
  EXPECT_EQ(cp437Glyph(0x81), U'\u00FC');
}

TEST(CodePage, Utf8ConversionsAndUnmappableCharacters) {
  // The literal is split because a hex escape takes every hex digit that follows, so "\xE1e" would
  // be read as one escape.
  EXPECT_EQ(cp437ToUtf8("Gr\x81\xE1"
                        "e"),
            "Gr\xC3\xBC\xC3\x9F"
            "e");  // Grüße
  EXPECT_EQ(utf8ToCp437("Gr\xC3\xBC\xC3\x9F"
                        "e"),
            "Gr\x81\xE1"
            "e");
  EXPECT_EQ(utf8ToCp437("\xE2\x82\xAC"), "?");     // euro: none in 437
  // 0xC3 announces two bytes but "(" is no continuation byte, so 0xC3 alone becomes "?" and "(" is
  // read again as itself. 0xFF cannot start a character.
  EXPECT_EQ(utf8ToCp437("a\xC3(b\xFF"), "a?(b?");  // malformed UTF-8
  EXPECT_EQ(utf8ToCp1252("\xE2\x82\xAC"), "\x80");
}

TEST(CodePage, AnsiToOem) {
  EXPECT_EQ(ansiToOem("Caf\xE9 \xA3"
                      "5"),
            "Caf\x82 \x9C"
            "5");                     // é and £
  EXPECT_EQ(ansiToOem("\x80"), "?");  // € has no OEM byte
  EXPECT_EQ(oemToAnsi("Caf\x82 \x9C"
                      "5"),
            "Caf\xE9 \xA3"
            "5");
  EXPECT_EQ(oemToAnsi("\xB3"), "?");  // box drawing
  EXPECT_EQ(ansiToOem("\t\r\n plain"), "\t\r\n plain");
}

TEST(CodePage, UpperCaseTable) {
  const std::pair<std::uint8_t, std::uint8_t> accented[] = {
      {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F},
      {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}};
  // Bytes outside a-z and the listed pairs must map to themselves, so an extra entry in the table
  // fails as surely as a missing one.
  for (int i = 0; i < 256; ++i) {
    auto byte = static_cast<std::uint8_t>(i);
    std::uint8_t expected = (i >= 'a' && i <= 'z') ? static_cast<std::uint8_t>(i - 32) : byte;
    for (const auto& [small, capital] : accented) {
      if (small == byte) expected = capital;
    }
    EXPECT_EQ(cp437Upper(byte), expected) << "byte " << i;
  }
  EXPECT_EQ(cp437UpperString("m\x81nchen \x87"), "M\x9ANCHEN \x80");
}

}  // namespace
}  // namespace plat::dos
