/*
 * Checks the message list window: the text of its lines, where they come from, and the group
 * operations on them. Lines are taken from the index when it fits the areas and otherwise built
 * from the message files, and files newer than the index are appended. Group operations work on
 * the selected rows plus an optional range and change both the message table and the letters
 * shown. The tests run on a scratch message base; the group store test goes through the real
 * storing code.
 */
#include "velmora/output/message_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "output_fixture.h"
#include "velmora/msgbase/scripted_user_interface.h"
#include "velmora/output/store_message.h"

namespace velmora::output {
namespace {

using namespace msgbase::flag;
using testing::Header;

// Letters come out in a fixed order, tags first and then k, o and p. The read bit has no letter,
// so a message that was just read shows an empty column.
TEST(ListLines, FlagLettersSkipTheReadBit) {
  const std::pair<std::uint16_t, const char*> cases[] = {
      {0, ""},
      {ReadFlag, ""},
      {TagA | TagC, "ac"},
      {TagI, "i"},
      {QuickTag, "k"},
      {ToSysop, "o"},
      {FromSysop, "p"},
      {TagA | ReadFlag | QuickTag | FromSysop, "akp"},
  };
  for (auto [flags, letters] : cases) EXPECT_EQ(FlagLetters(flags), letters) << flags;
}

TEST(ListLines, ColumnsAreCutToTheirWidths) {
  // The flags are cut to 4 characters, the sender to 18 and the subject to 30, which leaves its
  // last blank standing. Tabs separate the columns.
  EXPECT_EQ(ListLine(12, "abcde", "Joe Smith the Third Esq", "All",
                     "A subject that is longer than thirty characters"),
            "12:\tabcd\tJoe Smith the Thir\tAll\tA subject that is longer than ");
  EXPECT_EQ(ListLine(7, "", "", "", ""), "7:\t\t\t\t");
  // Replaces the whole flag column with the letters of the new flags and leaves the other columns
  // alone.
  EXPECT_EQ(WithLetters("12:\tp\tJoe\tAll\tHi", TagB | FromSysop), "12:\tbp\tJoe\tAll\tHi");
  EXPECT_EQ(WithLetters("12:\tbp\tJoe\tAll\tHi", ReadFlag), "12:\t\tJoe\tAll\tHi");
  // The number is read back from the text before the colon; a line without one gives nothing.
  EXPECT_EQ(LineNumber("125:\tp\tJoe"), 125);
  EXPECT_EQ(LineNumber("x:\t"), std::nullopt);
}

TEST(ListLines, LowMidHighOfSevenLinesAreOneFourSeven) {
  // Rows count from 0, so lines one, four and seven are rows 0, 3 and 6. An empty list has no row
  // to select.
  EXPECT_EQ(LowRow(7), 0u);
  EXPECT_EQ(MidRow(7), 3u);
  EXPECT_EQ(HighRow(7), 6u);
  EXPECT_EQ(HighRow(0), std::nullopt);
}

TEST(ListLines, ARangeNeedsTwoNumbers) {
  EXPECT_EQ(ParseRange("5", "9")->to, 9);
  EXPECT_FALSE(ParseRange("5", ""));
  EXPECT_FALSE(ParseRange("x", "9"));
  // 70000 does not fit into a 16-bit message number and must be refused, not cut down to 4464.
  EXPECT_FALSE(ParseRange("5", "70000"));
}

class RecordingView : public msgbase::ReaderView {
 public:
  bool ShowMessage(std::size_t, std::uint16_t) override { return true; }
};

// Local area 0 ("LOCAL") holds 1-5; the sysop is "Joe Sysop".
class ListFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    base.AddArea("LOCAL", msgbase::AreaKind::Local);
    base.Write(0, 1, Header("Joe Sysop", "Ann", "one"), "");
    // Addressed to the bare word "SYSOP" and not to the configured name, which is where index and
    // file lines differ.
    base.Write(0, 2, Header("Ann", "SYSOP", "two"), "");
    for (unsigned n = 3; n <= 5; ++n) base.Write(0, n, Header("Bob", "Cid", "n"), "");
    base.Scan();
    settings.nodelistDirectory = base.tmp.sub("nodelist");
    settings.sysopName = "Joe Sysop";
  }
  MessageListModel List(ListMode mode, std::uint16_t current) {
    // The list takes its lines when it is made, so tags and files have to be prepared before this
    // call.
    return MessageListModel(mode, base.table, 0, current, settings, index, ui);
  }
  testing::MessageBase base;
  msgbase::IndexSettings settings;
  msgbase::IndexState index;
  msgbase::ScriptedUserInterface ui;
  msgbase::ReaderPosition position{0, 1, msgbase::Direction::Forward};
  RecordingView view;
  msgbase::MessageBaseContext ctx{base.table, position, ui, view};
};

TEST_F(ListFixture, IndexedLinesFirstThenTheFilesWrittenSince) {
  ASSERT_TRUE(msgbase::BuildIndex(base.table, settings, index, ui));
  // The index still has an entry for 3, which must not become a line. That leaves four indexed
  // lines.
  std::filesystem::remove(base.Path(0, 3));  // deleted after the build
  base.Write(0, 6, Header("Ann", "SYSOP", "six"), "");
  base.Write(0, 7, Header("Cid", "joe sysop", "seven"), "");
  // Without this scan the table would not know of 6 and 7 or of the missing 3.
  base.Scan();
  MessageListModel list = List(ListMode::Select, 4);
  EXPECT_EQ(list.linesFromIndex(), 4u);
  // The index counts the word "sysop"; the file-built lines do not.
  EXPECT_EQ(list.lines(),
            (std::vector<std::string>{"1:\tp\tJoe Sysop\tAnn\tone", "2:\to\tAnn\tSYSOP\ttwo",
                                      "4:\t\tBob\tCid\tn", "5:\t\tBob\tCid\tn",
                                      "6:\t\tAnn\tSYSOP\tsix", "7:\to\tCid\tjoe sysop\tseven"}));
  EXPECT_EQ(list.caption(), "Message Selection");
  // Message 4 sits in row 2, not 3, because 3 is gone.
  EXPECT_EQ(list.topRow(), 2u);
  EXPECT_EQ(list.Chosen(), 4);
  // The highest number is 7 while the count is 6; the gap keeps them apart.
  EXPECT_EQ(list.highestText(), "7");
  EXPECT_EQ(list.countText(), "6");
}

TEST_F(ListFixture, WithoutAUsableIndexEveryLineComesFromTheFiles) {
  index.valid = true;  // but there is no file: the question is declined
  ui.answers = {msgbase::BoxAnswer::No};
  // Message 9 does not exist, so the list opens without a selected row.
  MessageListModel list = List(ListMode::Select, 9);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Velmora.Idx missing - Create?");
  // Declining marks the index as unusable, so the question does not have to come again.
  EXPECT_FALSE(index.valid);
  EXPECT_EQ(list.linesFromIndex(), 0u);
  EXPECT_EQ(list.lines().front(), "1:\tp\tJoe Sysop\tAnn\tone");
  EXPECT_EQ(list.lines()[1], "2:\t\tAnn\tSYSOP\ttwo");
  EXPECT_EQ(list.lines().size(), 5u);
  // No current line: OK is ignored until a line is chosen.
  EXPECT_EQ(list.Chosen(), std::nullopt);
  list.SelectMid();
  // The middle of five lines is row 2, message 3.
  EXPECT_EQ(list.Chosen(), 3);
  list.SelectHigh();
  // Choosing High moves the selection instead of adding to it.
  EXPECT_EQ(list.SelectedRows(), std::vector<std::size_t>{4});
}

TEST_F(ListFixture, AnIndexOfAnotherAreaSetIsPassedOverForTheFiles) {
  ASSERT_TRUE(msgbase::BuildIndex(base.table, settings, index, ui));
  // The index was built for one area and now there are two, so its contents can no longer be
  // matched to the table.
  base.AddArea("ADDED", msgbase::AreaKind::Local);
  // Drops anything the build reported, so the last check sees just the boxes of the list.
  ui.boxes.clear();
  MessageListModel list = List(ListMode::Select, 1);
  EXPECT_EQ(list.linesFromIndex(), 0u);
  EXPECT_EQ(list.lines().size(), 5u);
  EXPECT_EQ(list.lines()[1], "2:\t\tAnn\tSYSOP\ttwo");  // built from the file
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ListFixture, SetAndResetOverARangeRewriteTheLetters) {
  MessageListModel list = List(ListMode::GroupOps, 1);
  EXPECT_EQ(list.caption(), "Group Operations in Local Area - LOCAL");
  list.ToggleTag(list_control::FirstTag);      // A
  list.ToggleTag(list_control::FirstTag + 2);  // C
  EXPECT_EQ(list.tagMask(), TagA | TagC);
  list.SetTags("2", "4");
  EXPECT_EQ(list.lines()[0], "1:\tac\tJoe Sysop\tAnn\tone");  // the current line was selected
  EXPECT_EQ(list.lines()[3], "4:\tac\tBob\tCid\tn");
  EXPECT_EQ(list.lines()[4], "5:\t\tBob\tCid\tn");
  EXPECT_EQ(base.Flags(0, 3) & (TagA | TagC), TagA | TagC);
  // Toggling C again takes it out of the mask, which leaves A alone for the reset.
  list.ToggleTag(list_control::FirstTag + 2);
  list.ResetTags("", "");  // no range: the selected rows
  // The earlier range is still selected, so row 3 loses A. C stays because it was not in the mask.
  EXPECT_EQ(list.lines()[3], "4:\tc\tBob\tCid\tn");
  EXPECT_EQ(base.Flags(0, 4) & (TagA | TagC), TagC);
}

TEST_F(ListFixture, AGroupDeleteDropsExactlyTheTaggedLines) {
  for (std::uint16_t n : {2, 4}) msgbase::SetEntryFlags(base.table[0].messages, n, TagB);
  MessageListModel list = List(ListMode::GroupOps, 5);
  // The list opens with message 5 selected. Unselecting it leaves the tag as the one reason for a
  // delete, so 5 has to survive.
  list.Select(list.topRow().value(), false);
  list.ToggleTag(list_control::FirstTag + 1);
  const auto outcome = list.Delete(ctx);
  EXPECT_TRUE(outcome.done);
  // Rows and lines shrink together; row 1 now belongs to message 3.
  EXPECT_EQ(list.rows().numbers, (std::vector<std::uint16_t>{1, 3, 5}));
  EXPECT_EQ(list.lines()[1], "3:\t\tBob\tCid\tn");
  EXPECT_FALSE(base.tmp.exists("LOCAL/2.MSG"));
  EXPECT_FALSE(base.tmp.exists("LOCAL/4.MSG"));
  EXPECT_TRUE(base.tmp.exists("LOCAL/3.MSG"));
  EXPECT_EQ(list.countText(), "3");
}

// A reader whose Store writes into the storage area as the program does.
class StoringView : public msgbase::ReaderView {
 public:
  bool ShowMessage(std::size_t, std::uint16_t) override { return true; }
  bool StoreMessage(std::size_t area, std::uint16_t number) override {
    // True once a copy was written, even if the user then keeps the source.
    return output::StoreMessage(*ctx, area, number).stored.has_value();
  }
  msgbase::MessageBaseContext* ctx = nullptr;
};

TEST_F(ListFixture, AGroupStoreAsksAboutEachStoredMessageAndDropsTheDeletedLines) {
  // Storing needs this area at its fixed index, which the added area must hit.
  ASSERT_EQ(base.AddArea("STORAGE", msgbase::AreaKind::Storage), msgbase::kStorageArea);
  for (std::uint16_t n : {2, 4}) msgbase::SetEntryFlags(base.table[0].messages, n, TagD);
  StoringView storing;
  position = {0, 5, msgbase::Direction::Forward};
  msgbase::MessageBaseContext storeCtx{base.table, position, ui, storing};
  // The context refers to the view and the view needs the context, so the pointer is set after
  // both exist.
  storing.ctx = &storeCtx;
  MessageListModel list = List(ListMode::GroupOps, 5);
  // Takes message 5 out of the selection so that the store is driven by tag D alone.
  list.Select(list.topRow().value(), false);
  list.ToggleTag(list_control::FirstTag + 3);
  ui.answers = {msgbase::BoxAnswer::Yes, msgbase::BoxAnswer::No};  // 4 first, then 2
  const auto outcome = list.Store(storeCtx);
  EXPECT_TRUE(outcome.failed.empty());
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text, "Delete Message #4?");
  EXPECT_EQ(ui.boxes[1].text, "Delete Message #2?");
  // Yes removed 4, No kept 2, and the untagged lines are untouched.
  EXPECT_EQ(list.rows().numbers, (std::vector<std::uint16_t>{1, 2, 3, 5}));
  // Both messages reached storage, whatever was answered about their sources.
  EXPECT_EQ(base.table[1].count, 2);
  // Deleting 4 went through a position of its own, so the reader stays on 5.
  EXPECT_EQ(position.current, 5);
}

}  // namespace
}  // namespace velmora::output
