/*
 * Pins down the index file format, the growth of the record tables and the names of the files.
 * Expected bytes are assembled by hand rather than with the encoder, so a matching mistake in
 * encoding and decoding still shows.
 */
#include "kestrune/database/database_files.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace kestrune::database {
namespace {

using testing::U16;

// The index file, byte by byte: flag, total, then count/capacity/deleted for
// each of the 27 letters at 3 + 6k, 5 + 6k and 7 + 6k.
TEST(IndexFile, LayoutIsFlagTotalAndThreeWordsPerLetter) {
  IndexFile index;
  index.total = 0x0123;
  index.letters[0] = {3, 16, 1};
  // Deleted is 258 here, and its two different bytes reveal a swapped order.
  index.letters[18] = {250, 251, 0x0102};
  index.letters[26] = {0x20, 31, 0};
  std::string expected = std::string(1, '\0') + "\x23\x01";
  for (int k = 0; k < 27; ++k) {
    if (k == 0) {
      expected += U16(3) + U16(16) + U16(1);
    } else if (k == 18) {
      // These literals contain a zero byte, so the length is given; without it the string would
      // end there.
      expected += std::string("\xfa\x00", 2) + std::string("\xfb\x00", 2) + "\x02\x01";
    } else if (k == 26) {
      expected += std::string("\x20\x00", 2) + std::string("\x1f\x00", 2) + U16(0);
    } else {
      expected += U16(0) + U16(16) + U16(0);
    }
  }
  // 3 + 27 * 6 = 165. The length must match exactly: one byte less or more is refused below.
  ASSERT_EQ(expected.size(), 165u);
  EXPECT_EQ(EncodeIndexFile(index), expected);
  EXPECT_EQ(DecodeIndexFile(expected), index);
  EXPECT_FALSE(DecodeIndexFile(expected.substr(0, 164)));
  EXPECT_FALSE(DecodeIndexFile(expected + '\0'));
  // The flag byte is not interpreted.
  std::string flagged = expected;
  flagged[0] = '\x7f';
  EXPECT_EQ(DecodeIndexFile(flagged), index);
}

TEST(Capacity, GrowsBySixteenBelow235ThenTo251) {
  const struct {
    std::uint16_t count, next;
  } growth[] = {{15, 31}, {30, 46}, {225, 241}, {234, 250}, {235, 251}, {240, 251}};
  // Below 235 the result is count + 16, so 234 gives 250; from 235 on it stays at 251.
  for (const auto& g : growth) EXPECT_EQ(NextCapacity(g.count), g.next) << g.count;
  // Starting at 16 and growing whenever one entry is left gives 31, 46 and so on up to 241, then
  // 251. So 250 is not reachable, although a count of 234 would yield it.
  for (std::uint16_t c : {16, 31, 46, 226, 241, 251}) EXPECT_TRUE(IsReachableCapacity(c)) << c;
  for (std::uint16_t c : {0, 15, 17, 32, 250, 252, 65535})
    EXPECT_FALSE(IsReachableCapacity(c)) << c;
}

TEST(FileNames, SixSafeCharactersOfTheNameMakeEveryFileName) {
  const struct {
    const char* configured;
    const char* base;
  } cases[] = {
      {"t", "t"},        {"phonebook", "phoneb"}, {"", "t"},
      {"../etc", "etc"}, {"a/b\\c:d", "abcd"},    {"..", "t"},
      {"my db", "mydb"}, {"Dir_1-x9", "Dir_1-"},
  };
  // Unsuitable characters are dropped before the cut to six, and a name with nothing left becomes
  // "t".
  for (const auto& c : cases) EXPECT_EQ(DatabaseBaseName(c.configured), c.base) << c.configured;
  const DatabaseFileNames names{"/srv/k/", "phoneb"};
  EXPECT_EQ(names.indexFile(), "/srv/k/phoneb00.dcf");
  // Number 00 belongs to the index, so letter k uses file number k + 1.
  EXPECT_EQ(names.dataFile(0), "/srv/k/phoneb01.dat");
  EXPECT_EQ(names.dataFile(25), "/srv/k/phoneb26.dat");
  EXPECT_EQ(names.dataFile(26), "/srv/k/phoneb27.dat");
}

}  // namespace
}  // namespace kestrune::database
