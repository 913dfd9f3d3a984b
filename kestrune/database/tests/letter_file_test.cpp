/*
 * Pins the byte layout of a letter file and the checks made when one is loaded. The file is a
 * table of 6-byte entries, a 32-bit offset and a 16-bit length, followed by the record texts.
 * Entries are kept in text order, and an entry of length 0 whose offset is the file size ends
 * them. The tests build images with insert() and remove(), compare them with bytes written by
 * hand, and pass sound and damaged bytes to load() with the counts an index would hold.
 */
#include "kestrune/database/letter_file.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace kestrune::database {
namespace {

using testing::Entry;
using testing::Record;
using testing::Zeros;

TEST(LetterImage, NewFileIs96BytesWithTheEndMarkerAt96) {
  // 16 slots of 6 bytes make 96: the marker takes the first 6 and zeros fill the other 90.
  EXPECT_EQ(LetterImage().bytes(), Entry(96, 0) + Zeros(90));
}

TEST(LetterImage, InsertAppendsTheTextAndKeepsTheTableSorted) {
  LetterImage image;
  const std::string bob = Record({"Bob"});  // 7 bytes
  const std::string bea = Record({"Bea"});
  ASSERT_EQ(image.insert(bob), 0u);
  EXPECT_EQ(image.bytes(), Entry(96, 7) + Entry(103, 0) + Zeros(84) + bob);
  ASSERT_EQ(image.insert(bea), 0u);
  // Only the table is reordered: bea is stored behind bob at 96 + 7 = 103, yet its entry comes
  // first. The marker moves on to 110.
  EXPECT_EQ(image.bytes(), Entry(103, 7) + Entry(96, 7) + Entry(110, 0) + Zeros(78) + bob + bea);
  EXPECT_EQ(image.text(0), bea);
  EXPECT_EQ(image.text(1), bob);
}

TEST(LetterImage, RecordEqualButForCaseLandsAtTheEqualRecord) {
  LetterImage image;
  for (const char* name : {"Alpha", "Beta", "Delta", "Gamma", "Omega"})
    image.insert(Record({name}));
  EXPECT_EQ(image.insertPosition(Record({"DELTA"})), 2u);
  EXPECT_EQ(image.insertPosition(Record({"Carbon"})), 2u);
  EXPECT_EQ(image.insertPosition(Record({"Zeta"})), 5u);
}

TEST(LetterImage, SixteenthRecordGrowsTheTableTo31AndDropsDeletedTexts) {
  LetterImage image;
  // 15 records "K00".."K14" (7 bytes each), then delete "K00".
  for (int i = 0; i < 15; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "K%02d", i);
    image.insert(Record({name}));
  }
  ASSERT_TRUE(image.remove(0));
  ASSERT_TRUE(image.insert(Record({"K15"})));  // 14 live + 1 = 15: still fits 16
  EXPECT_EQ(image.capacity(), 16);
  ASSERT_TRUE(image.insert(Record({"K16"})));  // count 15 + 1 would fill the table
  EXPECT_EQ(image.capacity(), 31);
  EXPECT_EQ(image.count(), 16);
  // After compaction the 15 live texts lie in order from 31 * 6 = 186, the new
  // one is appended after them, and the end marker follows.
  std::string expected;
  std::string texts;
  for (int i = 1; i <= 16; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "K%02d", i);
    // K01 lies at 186 and K16 at 186 + 7 * 15 = 291, so the marker points to 298.
    expected += Entry(186 + 7 * static_cast<unsigned>(i - 1), 7);
    texts += Record({name});
  }
  expected += Entry(186 + 7 * 16, 0) + Zeros(6 * (31 - 17)) + texts;
  EXPECT_EQ(image.bytes(), expected);
  EXPECT_EQ(image.bytes().find("K00"), std::string::npos);
}

TEST(LetterImage, CapacityFollowsTheGrowthRuleUpTo251AndRefusesThe251stRecord) {
  LetterImage image;
  std::vector<int> capacities;
  for (int i = 0; i < 250; ++i) {
    // The first record lands at position 0 and must still count as success, so the result has to
    // keep position 0 apart from a refusal.
    ASSERT_TRUE(image.insert(Record({"R" + std::to_string(1000 + i)}))) << i;
    if (capacities.empty() || capacities.back() != image.capacity())
      capacities.push_back(image.capacity());
  }
  // The table grows by 15 slots at a time, but the step after 241 stops at 251, not 256: 250
  // records plus the marker.
  EXPECT_EQ(capacities, (std::vector<int>{16, 31, 46, 61, 76, 91, 106, 121, 136, 151, 166, 181, 196,
                                          211, 226, 241, 251}));
  EXPECT_TRUE(image.full());
  EXPECT_FALSE(image.insert(Record({"R9999"})));
  EXPECT_EQ(image.count(), 250);
}

TEST(LetterImage, LoadsAConsistentFile) {
  LetterImage image;
  image.insert(Record({"Bob"}));
  auto loaded = LetterImage::load(image.bytes(), {1, 16, 0});
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->check, LetterCheck::Consistent);
  EXPECT_EQ(loaded->image.text(0), Record({"Bob"}));
}

// In the case without a marker the unused zero entries also have length 0, but their offset 0 is
// not the end of the file, so none of them may pass for it.
TEST(LetterImage, RejectsTablesThatPointOutsideTheFile) {
  const std::string bob = Record({"Bob"});
  struct Case {
    const char* name;
    std::string bytes;
    LetterCounts counts;
  };
  const Case cases[] = {
      {"length past the end", Entry(96, 200) + Entry(296, 0) + Zeros(84) + bob, {1, 16, 0}},
      {"offset inside the table", Entry(10, 7) + Entry(17, 0) + Zeros(84) + bob, {1, 16, 0}},
      {"marker past the end", Entry(96, 7) + Entry(5000, 0) + Zeros(84) + bob, {1, 16, 0}},
      {"no end marker anywhere",
       Entry(96, 7) + Entry(96, 7) + Entry(96, 7) + Zeros(78) + bob,
       {1, 16, 0}},
      {"file shorter than its table", Entry(96, 0), {0, 16, 0}},
      {"empty file", "", {0, 16, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(LetterImage::load(c.bytes, c.counts)) << c.name;
  }
}

TEST(LetterImage, TakesImpossibleIndexCountsFromTheFileItself) {
  const std::string bob = Record({"Bob"});
  const std::string file = Entry(96, 7) + Entry(103, 0) + Zeros(84) + bob;
  // 300 is above the 250-record limit, 17 is no capacity the growth rule yields, and a count of 0
  // would need the marker in entry 0, where Bob's entry is.
  for (LetterCounts wrong :
       {LetterCounts{300, 251, 0}, LetterCounts{1, 17, 0}, LetterCounts{0, 16, 0}}) {
    auto loaded = LetterImage::load(file, wrong);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->check, LetterCheck::Recovered);
    EXPECT_EQ(loaded->image.count(), 1);
    EXPECT_EQ(loaded->image.capacity(), 16);
  }
}

TEST(LetterImage, RecoversTheCountWhenTheIndexIsOneRecordBehind) {
  LetterImage image;
  image.insert(Record({"Bob"}));
  image.insert(Record({"Bea"}));
  // A count of 1 would need the marker in entry 1, but Bob's entry is there; the real marker is
  // entry 2.
  auto loaded = LetterImage::load(image.bytes(), {1, 16, 0});
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->check, LetterCheck::Recovered);
  EXPECT_EQ(loaded->image.count(), 2);
}

TEST(LetterImage, RecoversTheCapacityWhenTheFileGrewBeforeTheIndex) {
  LetterImage image;
  for (int i = 0; i < 16; ++i) image.insert(Record({"M" + std::to_string(100 + i)}));
  ASSERT_EQ(image.capacity(), 31);
  // These are the counts from before the sixteenth insert: 16 slots would end the table at byte
  // 96, while the first text starts at 186.
  auto loaded = LetterImage::load(image.bytes(), {15, 16, 0});
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->check, LetterCheck::Recovered);
  EXPECT_EQ(loaded->image.count(), 16);
  EXPECT_EQ(loaded->image.capacity(), 31);
}

}  // namespace
}  // namespace kestrune::database
