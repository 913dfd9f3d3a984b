// The ASCII folding and little-endian field helpers every format and name match uses.
#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdint>
#include <string>

#include "platform/dos/ascii.h"
#include "platform/dos/little_endian.h"

namespace plat::dos {
namespace {

TEST(AsciiTest, FoldsOnlyTheAsciiLetters) {
  EXPECT_EQ(asciiUpperString("velmora.idx 9_z"), "VELMORA.IDX 9_Z");
  EXPECT_EQ(asciiLowerString("AREAS.BBS [@]"), "areas.bbs [@]");
  // Bytes above 0x7F (CP437 letters) and the punctuation next to the letters stay.
  EXPECT_EQ(asciiUpperString("\x81\x84\xE9`{"), "\x81\x84\xE9`{");
  EXPECT_EQ(asciiLowerString("\x9A\x8E\xC9@["), "\x9A\x8E\xC9@[");
}

TEST(AsciiTest, DoesNotFollowTheHostLocale) {
  // A Latin-1 locale would fold 0xC9 and 0xE9 into each other.
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  if (std::setlocale(LC_CTYPE, "en_US.ISO-8859-1") == nullptr &&
      std::setlocale(LC_CTYPE, "de_DE.ISO-8859-1") == nullptr) {
    GTEST_SKIP() << "no Latin-1 locale on this host";
  }
  EXPECT_FALSE(asciiEqualNoCase("\xC9", "\xE9"));
  EXPECT_EQ(asciiUpperString("\xE9t\xE9"), "\xE9T\xE9");
  std::setlocale(LC_CTYPE, previous.c_str());
}

TEST(AsciiTest, ComparesIgnoringCase) {
  EXPECT_TRUE(asciiEqualNoCase("Velmora.Ini", "VELMORA.INI"));
  EXPECT_FALSE(asciiEqualNoCase("Velmora.Ini", "VELMORA.IN"));
  EXPECT_TRUE(asciiStartsWithNoCase("NetMail C:\\FIDO", "netmail"));
  EXPECT_FALSE(asciiStartsWithNoCase("Net", "netmail"));
  EXPECT_EQ(asciiCompareNoCase("abc", "ABC"), 0);
  EXPECT_LT(asciiCompareNoCase("abc", "ABD"), 0);
  EXPECT_LT(asciiCompareNoCase("AB", "abc"), 0);
  // Upper-case order: "_" (0x5F) sorts after every letter, as in a DOS listing.
  EXPECT_TRUE(asciiLessNoCase("zeta", "_tmp"));
  // Bytes compare unsigned: 0x81 sorts after "z".
  EXPECT_TRUE(asciiLessNoCase("z", "\x81"));
  EXPECT_EQ(trimBlanks(" \tC:\\FIDO \t"), "C:\\FIDO");
}

TEST(LittleEndianTest, ReadsAndWritesFieldsLowByteFirst) {
  std::array<std::uint8_t, 6> bytes{0x34, 0x12, 0x78, 0x56, 0xFF, 0x80};
  EXPECT_EQ(loadLe16(bytes, 0), 0x1234);
  EXPECT_EQ(loadLe32(bytes, 0), 0x56781234u);
  EXPECT_EQ(loadLe16(bytes, 4), 0x80FF);
  const std::string text("\xFF\x80\x01\x00", 4);
  EXPECT_EQ(loadLe16(text, 0), 0x80FF);
  EXPECT_EQ(loadLe32(text, 0), 0x000180FFu);

  std::array<std::uint8_t, 6> out{};
  storeLe16(out, 0, 0xBEEF);
  storeLe32(out, 2, 0x01020304);
  EXPECT_EQ(out, (std::array<std::uint8_t, 6>{0xEF, 0xBE, 0x04, 0x03, 0x02, 0x01}));

  std::string chars(6, '\0');
  storeLe16(chars, 0, 0xBEEF);
  storeLe32(chars, 2, 0x01020304);
  EXPECT_EQ(chars, std::string("\xEF\xBE\x04\x03\x02\x01", 6));
  std::string appended;
  appendLe16(appended, 0x0102);
  appendLe32(appended, 0xA0B0C0D0);
  EXPECT_EQ(appended, std::string("\x02\x01\xD0\xC0\xB0\xA0", 6));
}

}  // namespace
}  // namespace plat::dos
