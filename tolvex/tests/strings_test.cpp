// _WSSCANF, the converters, the memory and string routines and the path helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tolvex/tolvex.h"

namespace {

TEST(Wsscanf, ReadsDelimitedFields) {
  int16_t d = -1;
  char text[16] = "old";
  uint16_t u = 0;
  // All three targets are filled, yet the result is 1, so it is not a count of fields.
  EXPECT_EQ(_WSSCANF("12,ab,7", "%d,%s,%u", &d, text, &u), 1);
  EXPECT_EQ(d, 12);
  EXPECT_STREQ(text, "ab");
  EXPECT_EQ(u, 7);
}

// A minus negates the number gathered up to that point and other non-digits are skipped. In "-12"
// it negates 0 and the result stays 12; in "12-" it gives -12. Empty input leaves the target
// alone, and 70000 wraps to 70000 - 65536 = 4464. With %u the minus has no effect.
TEST(Wsscanf, SignNegatesWhatWasReadSoFar) {
  struct Case {
    const char* input;
    int16_t value;
  };
  for (const Case c :
       {Case{"1x2", 12}, Case{"12-", -12}, Case{"-12", 12}, Case{"", 99}, Case{"70000", 4464}}) {
    int16_t d = 99;
    _WSSCANF(c.input, "%d", &d);
    EXPECT_EQ(d, c.value) << c.input;
  }
  uint16_t u = 0;
  _WSSCANF("12-", "%u", &u);
  EXPECT_EQ(u, 12);
  int32_t l = 0;
  _WSSCANF("70000-", "%l", &l);
  EXPECT_EQ(l, -70000);
}

TEST(Wsscanf, EmptyFieldsAndSkippedFormatCharacters) {
  int16_t a = 5, b = 5;
  // The empty field between the commas stores 0 over the 5, unlike input that has run out, which
  // leaves its target as it was.
  _WSSCANF("3,,9", "%d,%d,", &a, &b);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 0);
  char text[8] = "x";
  int16_t c = 1;
  _WSSCANF(",4", "%s,%d", text, &c);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(c, 4);
  int16_t d = 0;
  // A literal in the format passes over one input character without comparing them, so "B" accepts
  // "A".
  _WSSCANF("A5", "B%d", &d);
  EXPECT_EQ(d, 5);
  int16_t untouched = 42;
  _WSSCANF("1", "%d,%d", &d, &untouched);
  EXPECT_EQ(untouched, 42);
  // An unknown letter takes no target: the next conversion gets the first one.
  // The format's "x" and the input's first "7" are passed over together.
  int16_t e = 0, f = 42;
  _WSSCANF("78", "%x%d", &e, &f);
  EXPECT_EQ(e, 8);
  EXPECT_EQ(f, 42);
}

TEST(Converters, DigitsOnlyAndLatoi2TakesEverything) {
  EXPECT_EQ(LATOI("12ab"), 12);
  EXPECT_EQ(LATOI(" 12"), 0);
  EXPECT_EQ(LATOI("-5"), 0);
  // Results wrap at the width of the type: 65537 - 65536 = 1, and 4294967297 is 2^32 + 1.
  EXPECT_EQ(LATOI("65537"), 1);
  EXPECT_EQ(LATOL("4294967297"), 1);
  EXPECT_EQ(LATOL("123456"), 123456);
  // Each character counts as its code minus '0', digit or not: 1 * 10 + (97 - 48) = 59.
  EXPECT_EQ(LATOI2("1a"), 59);
  EXPECT_EQ(LATOI2("42"), 42);
}

TEST(Memory, ByteWiseRoutines) {
  char buffer[8] = "abcdefg";
  // Copy and fill return the position after the last byte written, so calls can be chained; a
  // negative count writes nothing and returns the start.
  EXPECT_EQ(LMEMCPY(buffer, "XY", 2), buffer + 2);
  EXPECT_STREQ(buffer, "XYcdefg");
  EXPECT_EQ(LMEMCPY(buffer, "ZZ", -1), buffer);
  EXPECT_EQ(LMEMSET(buffer + 2, 0x12A, 3), buffer + 5);
  // Only the low byte of 0x12A is stored.
  EXPECT_EQ(buffer[4], '\x2A');
  // The result is 1 for equal and 0 for different, the reverse of memcmp's zero for equal; zero
  // bytes count as equal.
  EXPECT_EQ(LMEMCMP("abc", "abd", 2), 1);
  EXPECT_EQ(LMEMCMP("abc", "abd", 3), 0);
  EXPECT_EQ(LMEMCMP("a", "b", 0), 1);
  const char* text = "hello";
  EXPECT_EQ(LSTRCHR(text, 'l'), text + 2);
  // A character that is not found gives the address of the terminator, not null.
  EXPECT_EQ(LSTRCHR(text, 'z'), text + 5);
}

TEST(Paths, NameAndDirectoryParts) {
  char path[] = "C:\\DIR\\FILE.TXT";
  // The name is cut off in the caller's buffer, so the path must be writable. The last backslash
  // stays.
  EXPECT_EQ(GETPATHNAME(path), path);
  EXPECT_STREQ(path, "C:\\DIR\\");
  char bare[] = "FILE.TXT";
  EXPECT_EQ(GETPATHNAME(bare), nullptr);
  char rooted[] = "\\FILE";
  // A backslash in first place gives null as well, just like a path with no directory.
  EXPECT_EQ(GETPATHNAME(rooted), nullptr);
  char empty[] = "";
  EXPECT_EQ(GETPATHNAME(empty), nullptr);
  char drive[] = "C:FILE";
  // A drive colon ends the directory part as a backslash does.
  EXPECT_STREQ(GETFILENAME(drive), "FILE");
  char plain[] = "FILE";
  EXPECT_EQ(GETFILENAME(plain), plain);
  char full[] = "C:\\A\\B.C";
  EXPECT_STREQ(GETFILENAME(full), "B.C");
}

}  // namespace
