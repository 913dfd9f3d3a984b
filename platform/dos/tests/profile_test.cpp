/*
 * Pins down the INI layer at two levels. IniDocument is exercised purely in memory: text is
 * parsed, looked up or edited, then serialized and compared byte for byte. The profile calls run
 * on real files inside DosSandbox, where a bare file name resolves to the sandbox's Windows
 * directory and a name with a DOS path goes through the drive map. Expected values are exact, so a
 * change in line endings, key order or truncation fails a test even when lookups still work.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "platform/dos/environment.h"
#include "platform/dos/profile.h"
#include "sandbox.h"

namespace plat::dos {
namespace {

TEST(IniDocument, LookupIgnoresCaseAndTrimsBlanks) {
  // Blanks are dropped before a key, around a value and inside the section brackets, but kept
  // within a value, as in "A BBS". NetMailPath stands in both sections to show that a lookup stays
  // within its own.
  auto doc = IniDocument::parse(
      "; settings\r\n[Velmora]\r\nNetMailPath=C:\\MAIL\\\r\n  Origin =  A BBS  \r\n"
      "[ Other ]\r\nNetMailPath=elsewhere\r\n");
  EXPECT_EQ(doc.get("VELMORA", "netmailpath"), "C:\\MAIL\\");
  EXPECT_EQ(doc.get("velmora", "ORIGIN"), "A BBS");
  EXPECT_EQ(doc.get("other", "NetMailPath"), "elsewhere");
  EXPECT_FALSE(doc.get("Velmora", "Missing"));
  EXPECT_FALSE(doc.get("Missing", "NetMailPath"));
}

// One edit and the whole file expected after it. A value of nullopt deletes the key, while an
// empty string is a real value and leaves "x=" in the file.
struct EditCase {
  const char* name;
  std::string before;
  const char* section;
  const char* key;
  std::optional<std::string> value;
  std::string after;
};

TEST(IniDocument, WritesExactBytes) {
  const EditCase cases[] = {
      {"replace in place", "[A]\r\nx=1\r\ny=2\r\n", "a", "X", "10", "[A]\r\nx=10\r\ny=2\r\n"},
      {"new key after the section's last line", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "A", "z", "3",
       "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
      {"new section after a blank line", "[A]\r\nx=1\r\n", "B", "k", "v",
       "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
      {"new section into an empty file", "", "Velmora", "Key", "v", "[Velmora]\r\nKey=v\r\n"},
      {"delete removes every copy", "[A]\r\nx=1\r\nx=2\r\ny=3\r\n", "A", "x", std::nullopt,
       "[A]\r\ny=3\r\n"},
      {"delete of a missing key", "[A]\r\ny=3\r\n", "A", "x", std::nullopt, "[A]\r\ny=3\r\n"},
      {"LF lines become CR LF", "[A]\nx=1\n", "A", "x", "2", "[A]\r\nx=2\r\n"},
      {"empty value", "[A]\r\nx=1\r\n", "A", "x", "", "[A]\r\nx=\r\n"},
      {"trailing Ctrl-Z dropped", "[A]\r\nx=1\r\n\x1a", "A", "x", "1", "[A]\r\nx=1\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto doc = IniDocument::parse(c.before);
    // The views handed to set point into the case's own string, which outlives the call.
    EXPECT_TRUE(doc.set(c.section, c.key,
                        c.value ? std::optional<std::string_view>(*c.value) : std::nullopt));
    EXPECT_EQ(doc.serialize(), c.after);
  }
}

TEST(IniDocument, RefusesWritesThatWouldBreakTheFile) {
  const std::string text = "[A]\r\nx=1\r\n";
  auto doc = IniDocument::parse(text);
  // Each refused argument would read back as something else: a line break in the value starts a
  // new section, "=" in a key moves the split, "]" ends the section name early, and a key starting
  // with "[" looks like a header. Empty names are refused too, and the document must stay as it
  // was.
  EXPECT_FALSE(doc.set("A", "x", "1\r\n[Evil]\r\ny=2"));
  EXPECT_FALSE(doc.set("A", "a=b", "v"));
  EXPECT_FALSE(doc.set("A]x", "k", "v"));
  EXPECT_FALSE(doc.set("", "k", "v"));
  EXPECT_FALSE(doc.set("A", "", "v"));
  EXPECT_FALSE(doc.set("A", "[k", "v"));
  EXPECT_EQ(doc.serialize(), text);
}

TEST(IniDocument, SurvivesGarbageAndKeepsItsBytes) {
  // The fixed seed gives the same 20000 bytes on each run, so a failure can be repeated. The lines
  // added after them are near misses of INI syntax: an unclosed header, bare equal signs and stray
  // carriage returns.
  std::mt19937 random(1991);
  std::string garbage;
  for (int i = 0; i < 20000; ++i) garbage += static_cast<char>(random() & 0xFF);
  garbage += "\r\n[=]\r\n[unclosed\r\n==\r\n\r\r\r\n";
  auto doc = IniDocument::parse(garbage);
  ASSERT_TRUE(doc.set("Velmora", "Key", "value"));
  EXPECT_EQ(doc.get("velmora", "key"), "value");
  auto again = IniDocument::parse(doc.serialize());
  EXPECT_EQ(again.get("Velmora", "Key"), "value");
  // Parsing the output and writing it again must change nothing, otherwise repeated saves would
  // slowly alter a damaged file.
  EXPECT_EQ(again.serialize(), doc.serialize());
}

TEST(IniDocument, HundredThousandCharacterLines) {
  std::string huge(100000, 'v');
  std::string text = "[A]\r\n" + std::string(100000, 'g') + "\r\nbig=" + huge + "\r\n";
  auto doc = IniDocument::parse(text);
  EXPECT_EQ(doc.get("A", "big"), huge);
  ASSERT_TRUE(doc.set("A", "small", "1"));
  // The line of 100000 "g" has no equal sign and so is no key, yet it is kept in place, and the
  // new key goes after the section's last line.
  EXPECT_EQ(doc.serialize(), text + "small=1\r\n");
}

class ProfileTest : public testing::DosSandbox {};

TEST_F(ProfileTest, WritingCreatesTheFileInTheWindowsDirectory) {
  EXPECT_TRUE(writeProfileString("Velmora.Ini", "Velmora", "NetMailPath", "C:\\MAIL\\"));
  // A different spelling of the name must find the file made by the first call. The file keeps the
  // spelling it was created with, and later keys are added to the same section.
  EXPECT_TRUE(writeProfileString("VELMORA.INI", "Velmora", "BossAddress", "1:2/3"));
  EXPECT_EQ(readHost("windows/Velmora.Ini"),
            "[Velmora]\r\nNetMailPath=C:\\MAIL\\\r\nBossAddress=1:2/3\r\n");
  EXPECT_TRUE(writeProfileString("velmora.ini", "VELMORA", "netmailpath", std::nullopt));
  EXPECT_EQ(readHost("windows/Velmora.Ini"), "[Velmora]\r\nBossAddress=1:2/3\r\n");
  EXPECT_EQ(profilePath("velmora.ini"), host("windows/Velmora.Ini"));
}

TEST_F(ProfileTest, DeletingFromAMissingFileCreatesNothing) {
  // Success, because a key that is not there already meets the request. No empty file may be left
  // behind.
  EXPECT_TRUE(writeProfileString("None.Ini", "S", "K", std::nullopt));
  EXPECT_FALSE(hostExists("windows/None.Ini"));
}

TEST_F(ProfileTest, StringReadsUseBufferSizeAndFallback) {
  writeHost("windows/Test.Ini", "[S]\r\nName=Velmora Editor\r\nEmpty=\r\n");
  EXPECT_EQ(getProfileString("Test.Ini", "s", "name", "dflt"), "Velmora Editor");
  // The size counts the terminating NUL as a C buffer would: 5 leaves room for "Velm", 4 cuts the
  // fallback to "fal", and 0 leaves room for nothing.
  EXPECT_EQ(getProfileString("Test.Ini", "S", "Name", "dflt", 5), "Velm");
  // A key that is present but empty gives the fallback, just like a missing one.
  EXPECT_EQ(getProfileString("Test.Ini", "S", "Empty", "dflt"), "dflt");
  EXPECT_EQ(getProfileString("Test.Ini", "S", "Missing", "fallback", 4), "fal");
  EXPECT_EQ(getProfileString("NoFile.Ini", "S", "Name", "dflt"), "dflt");
  EXPECT_EQ(getProfileString("Test.Ini", "S", "Name", "dflt", 0), "");
}

TEST_F(ProfileTest, IntegerReads) {
  writeHost(
      "windows/Test.Ini",
      "[S]\r\nA=12\r\nB=  -7x\r\nC=abc\r\nD=\r\nE=99999999999\r\nF=0x8000\r\nG=-99999999999\r\n");
  struct IntCase {
    const char* key;
    int expected;
  };
  // Reading stops at the first character that is not a digit, so "-7x" gives -7 and "0x8000" gives
  // 0. Text without a leading number gives 0 rather than the fallback, which is used only for an
  // empty value or a missing key. Numbers out of range are clamped to the int limits.
  const IntCase cases[] = {{"A", 12},      {"B", -7}, {"C", 0},       {"D", 0x8000},
                           {"E", INT_MAX}, {"F", 0},  {"G", INT_MIN}, {"Missing", 0x8000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(getProfileInt("Test.Ini", "S", c.key, 0x8000), c.expected);
  }
}

// Bad files through the profile calls: binary bytes (NUL included), a line of
// 100 000 characters, and a file of millions of empty lines. Reads answer;
// a rewrite keeps every other byte; the huge file is never rewritten.
TEST_F(ProfileTest, BadFilesAreReadAndRewrittenWithoutHarm) {
  // CR and LF are left out so that the other 254 byte values form a single line. Ctrl-Z is among
  // them, and since the section further down is still found, a Ctrl-Z in mid-file does not end it.
  std::string binary;
  for (int byte = 0; byte < 256; ++byte) {
    if (byte != '\r' && byte != '\n') binary += static_cast<char>(byte);
  }
  const std::string longLine(100000, 'x');
  const std::string original =
      binary + "\r\n" + longLine + "\r\n[S]\r\nKey=old\r\nLong=" + longLine + "\r\n";
  writeHost("windows/Bad.Ini", original);
  EXPECT_EQ(getProfileString("Bad.Ini", "S", "Long", "", 200000), longLine);
  // Without a size argument the result holds at most 255 characters, the same as a 256-byte buffer
  // with its NUL.
  EXPECT_EQ(getProfileString("Bad.Ini", "S", "Long", ""), longLine.substr(0, 255));
  EXPECT_EQ(getProfileString("Bad.Ini", "S", "Key", ""), "old");
  ASSERT_TRUE(writeProfileString("Bad.Ini", "S", "Key", "new"));
  EXPECT_EQ(readHost("windows/Bad.Ini"),
            binary + "\r\n" + longLine + "\r\n[S]\r\nKey=new\r\nLong=" + longLine + "\r\n");

  const std::string manyLines = "[S]\r\nKey=v\r\n" + std::string(1100000, '\n');
  writeHost("windows/Many.Ini", manyLines);
  EXPECT_EQ(getProfileString("Many.Ini", "s", "key", "?"), "v");
  EXPECT_FALSE(writeProfileString("Many.Ini", "S", "Key", "w"));
  // The comparison also shows that the bare LF line ends were not turned into CR LF, as a rewrite
  // would have done.
  EXPECT_EQ(readHost("windows/Many.Ini"), manyLines);
}

TEST_F(ProfileTest, AFileWithAPathIsTakenWhereItSays) {
  // Maps drive C to the sandbox, so that the DOS paths below land in the scratch directory.
  setDriveMapping('C', root);
  EXPECT_FALSE(writeProfileString("C:\\KESTRUNE\\OWN.INI", "S", "K", "V"));
  EXPECT_FALSE(hostExists("KESTRUNE/OWN.INI"));  // the directory does not exist
  std::filesystem::create_directories(root / "KESTRUNE");
  EXPECT_TRUE(writeProfileString("C:\\KESTRUNE\\OWN.INI", "S", "K", "V"));
  EXPECT_EQ(readHost("KESTRUNE/OWN.INI"), "[S]\r\nK=V\r\n");
}

TEST_F(ProfileTest, TheFirstWriteRemovesReplacementsThatACrashCutShort) {
  writeHost("windows/Velmora.Ini", "[Velmora]\r\nA=1\r\n");
  // A leftover carries the name of the file it was meant to replace, between a dot and a random
  // part. Only leftovers of the file being written may go, and they must be matched even though
  // the write spells the name in capitals.
  writeHost("windows/.Velmora.Ini.ab12cd34.tmp", "[Velmora]\r\nA=");
  writeHost("windows/.kestrune.cfg.ab12cd34.tmp", "another owner's");
  ASSERT_TRUE(writeProfileString("VELMORA.INI", "Velmora", "B", "2"));
  EXPECT_FALSE(hostExists("windows/.Velmora.Ini.ab12cd34.tmp"));
  EXPECT_TRUE(hostExists("windows/.kestrune.cfg.ab12cd34.tmp"));
  EXPECT_EQ(getProfileString("VELMORA.INI", "Velmora", "A", ""), "1");
}

}  // namespace
}  // namespace plat::dos
