/*
 * Runs group operations on the tagged messages of one area: select, move, copy, delete, tag, store
 * and print. The fixture supplies the areas, a scripted user interface and a view that names the
 * target area. Most tests then compare three things that must agree afterwards: the scanned area,
 * the rows of the group list, and the returned outcome with its failed numbers. The cases where a
 * copy or a delete fails matter most, since no message may be lost or dropped from the list while
 * its file remains.
 */
#include <filesystem>

#include "ops_fixture.h"

namespace velmora::msgbase {
namespace {

using testing::Exists;
using testing::OpsFixture;
using testing::WriteMessage;

// Adds a filled area 3 and its group list to the common fixture. Row and entry indexes match at
// the start: row 0 is message 3 and row 4 is message 11.
class GroupFixture : public OpsFixture {
 protected:
  // Area 3 holds 3, 5, 7, 9, 11; 5, 7 and 9 (the area's highest is 11) carry tag A.
  void SetUp() override {
    OpsFixture::SetUp();
    for (unsigned n : {3u, 5u, 7u, 9u, 11u}) WriteMessage(Dir(3), n);
    // The scan has to come after the files are written and before the tags are set, because tags
    // are put on entries that the scan creates.
    Rescan();
    for (std::uint16_t n : {5, 7, 9}) SetEntryFlags(table[3].messages, n, flag::TagA);
    for (const auto& e : table[3].messages) list.Add(e.number);
    position = {3, 11, Direction::Forward};
  }
  GroupList list;
};

TEST_F(GroupFixture, SelectTaggedIncludesTheHighestAndKeepsEarlierSelections) {
  SetEntryFlags(table[3].messages, 11, flag::TagB);
  // Row 0 is message 3, which has no B tag; it must stay selected beside 11, which the tag adds.
  list.selected[0] = true;
  SelectTagged(list, table[3], flag::TagB);
  EXPECT_EQ(list.SelectedNumbers(), (std::vector<std::uint16_t>{3, 11}));
  // No message carries C, so nothing is added, and the earlier selection is not cleared.
  SelectTagged(list, table[3], flag::TagC);
  EXPECT_EQ(list.SelectedNumbers(), (std::vector<std::uint16_t>{3, 11}));
}

TEST_F(GroupFixture, GroupMoveCopiesAndDeletesExactlyTheTaggedMessages) {
  view.target = 0;
  GroupOutcome out = MoveGroup(ctx, list, flag::TagA);
  EXPECT_TRUE(out.done);
  EXPECT_EQ(view.prepared, std::vector<std::size_t>{0});
  // The target was empty, so the three messages take the numbers 1 to 3 there instead of keeping
  // 5, 7 and 9.
  EXPECT_EQ(Numbers(0), (std::vector<std::uint16_t>{1, 2, 3}));
  EXPECT_EQ(Numbers(3), (std::vector<std::uint16_t>{3, 11}));
  EXPECT_EQ(list.numbers, (std::vector<std::uint16_t>{3, 11}));
  EXPECT_EQ(out.highest, 11);
  EXPECT_EQ(out.count, 2);
  EXPECT_TRUE(out.failed.empty());
}

TEST_F(GroupFixture, GroupMoveKeepsMessagesThatCouldNotBeCopied) {
  // The target directory does not exist, so every copy fails. The sources must then stay, with one
  // box shown for each of the three.
  table[0].path = tmp.dir() + "gone/";
  view.target = 0;
  GroupOutcome out = MoveGroup(ctx, list, flag::TagA);
  EXPECT_EQ(out.failed, (std::vector<std::uint16_t>{5, 7, 9}));
  for (unsigned n : {5u, 7u, 9u}) EXPECT_TRUE(Exists(File(3, n))) << n;
  EXPECT_EQ(ui.boxes.size(), 3u);
}

TEST_F(GroupFixture, GroupMoveCountsOnlyWhatArrived) {
  std::filesystem::remove(File(3, 7));  // gone since the list was built: skipped
  view.target = 0;
  GroupOutcome out = MoveGroup(ctx, list, flag::TagA);
  // 7 is reported as failed, yet it leaves the area list, as its file no longer exists. The other
  // two arrive as 1 and 2, with no gap for the missing one.
  EXPECT_EQ(out.failed, std::vector<std::uint16_t>{7});
  EXPECT_EQ(Numbers(0), (std::vector<std::uint16_t>{1, 2}));
  EXPECT_EQ(table[0].count, 2);
  EXPECT_EQ(table[0].highest, 2);
  EXPECT_EQ(Numbers(3), (std::vector<std::uint16_t>{3, 11}));
}

TEST_F(GroupFixture, GroupDeleteKeepsTheRowOfAFileTheFileSystemKeeps) {
  testing::UndeletableFile kept(File(3, 7));
  // Where the system cannot protect a single file, the other deletes would fail as well and the
  // expected lists would not hold, so the test is skipped.
  if (!kept.onlyThisFile()) GTEST_SKIP() << "no way to make one file undeletable here";
  GroupOutcome out = DeleteGroup(ctx, list, flag::TagA);
  EXPECT_EQ(out.failed, std::vector<std::uint16_t>{7});
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Can't delete " + File(3, 7) + "!");
  // 5 and 9 are gone while 7 keeps its row, so the list still matches the files on disk.
  EXPECT_EQ(list.numbers, (std::vector<std::uint16_t>{3, 7, 11}));
  EXPECT_EQ(Numbers(3), (std::vector<std::uint16_t>{3, 7, 11}));
  EXPECT_EQ(out.count, 3);
}

TEST_F(GroupFixture, GroupMoveLeavesAMessageTheFileSystemKeepsInBothAreas) {
  testing::UndeletableFile kept(File(3, 9));
  if (!kept.onlyThisFile()) GTEST_SKIP() << "no way to make one file undeletable here";
  view.target = 0;
  GroupOutcome out = MoveGroup(ctx, list, flag::TagA);
  EXPECT_EQ(out.failed, std::vector<std::uint16_t>{9});
  EXPECT_EQ(ui.boxes.back().text, "Can't delete " + File(3, 9) + "!");
  // 9 was copied before its delete failed, so the target has all three. The message then exists
  // twice, which is preferred to losing it.
  EXPECT_EQ(Numbers(0), (std::vector<std::uint16_t>{1, 2, 3}));
  EXPECT_EQ(Numbers(3), (std::vector<std::uint16_t>{3, 9, 11}));
  EXPECT_EQ(list.numbers, (std::vector<std::uint16_t>{3, 9, 11}));
}

TEST_F(GroupFixture, GroupCopyLeavesTheSource) {
  view.target = 1;
  GroupOutcome out = CopyGroup(ctx, list, flag::TagA);
  EXPECT_TRUE(out.done);
  EXPECT_EQ(Numbers(1), (std::vector<std::uint16_t>{1, 2, 3}));
  EXPECT_EQ(Numbers(3), (std::vector<std::uint16_t>{3, 5, 7, 9, 11}));
}

TEST_F(GroupFixture, CancelledOrEmptySelectionDoesNothing) {
  // view.target has not been set yet, which counts as the user cancelling the choice of area.
  EXPECT_FALSE(MoveGroup(ctx, list, flag::TagA).done);  // no target chosen
  view.target = 0;
  EXPECT_FALSE(CopyGroup(ctx, list, flag::TagD).done);  // nothing tagged D
  // With nothing tagged the operation ends before the target is prepared, even though a target is
  // now set.
  EXPECT_TRUE(view.prepared.empty());
  EXPECT_TRUE(Numbers(0).empty());
}

TEST_F(GroupFixture, GroupDeleteOfTheHighestClampsTheCurrentMessage) {
  SetEntryFlags(table[3].messages, 11, flag::TagA);
  GroupOutcome out = DeleteGroup(ctx, list, flag::TagA);
  EXPECT_EQ(Numbers(3), std::vector<std::uint16_t>{3});
  EXPECT_EQ(out.highest, 3);
  EXPECT_EQ(out.count, 1);
  // The current message was 11, which is deleted. 3 is all that remains, so the position drops to
  // it and turns backward.
  EXPECT_EQ(position.current, 3);
  EXPECT_EQ(position.direction, Direction::Backward);
  EXPECT_EQ(list.numbers, std::vector<std::uint16_t>{3});
  // The busy state is switched on once and off once for the whole group, not per message.
  EXPECT_EQ(ui.busyChanges, (std::vector<bool>{true, false}));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(GroupFixture, SetAndResetTagsOverARange) {
  // Collects the rows reported by the callback, in the order of the calls.
  std::vector<std::size_t> changed;
  auto note = [&](std::size_t row) { changed.push_back(row); };
  // 4..10 shrinks to the rows of 5 and 9.
  SetTags(list, table[3], flag::TagC | flag::ReadFlag, TagRange{4, 10}, note);
  EXPECT_EQ(list.SelectedNumbers(), (std::vector<std::uint16_t>{5, 7, 9}));
  EXPECT_EQ(changed, (std::vector<std::size_t>{3, 2, 1}));         // last row first
  EXPECT_EQ(table[3].messages[1].flags, flag::TagA | flag::TagC);  // ReadFlag is no tag
  EXPECT_EQ(table[3].messages[0].flags, 0);

  changed.clear();
  // Without a range the whole list is covered; three calls come back, matching the three messages
  // that carried A, and their C tags stay.
  ResetTags(list, table[3], flag::TagA, std::nullopt, note);
  EXPECT_EQ(table[3].messages[1].flags, flag::TagC);
  EXPECT_EQ(table[3].messages[3].flags, flag::TagC);
  EXPECT_EQ(changed.size(), 3u);

  GroupList fresh;
  for (const auto& e : table[3].messages) fresh.Add(e.number);
  // The range starts above the highest message, 11, so no row may be selected or tagged.
  SetTags(fresh, table[3], flag::TagD, TagRange{12, 20}, note);  // no message in range
  EXPECT_TRUE(fresh.SelectedNumbers().empty());
}

TEST_F(GroupFixture, StoreAndPrintGoFromTheLastRowToTheFirst) {
  GroupOutcome stored = StoreGroup(ctx, list, flag::TagA);
  EXPECT_EQ(view.stored, (std::vector<std::uint16_t>{9, 7, 5}));
  EXPECT_TRUE(stored.done);
  SetEntryFlags(table[3].messages, 3, flag::TagA);
  // Message 3 now has the tag too; being in the first row, it is printed last.
  PrintGroup(ctx, list, flag::TagA);
  EXPECT_EQ(view.printed, (std::vector<std::uint16_t>{9, 7, 5, 3}));
}

}  // namespace
}  // namespace velmora::msgbase

namespace velmora::msgbase {
namespace {

TEST_F(OpsFixture, GroupDeleteOfAnEchoAreasHighestLowersTheHighWaterMark) {
  MessageHeader mark = testing::Header("QMail", "", "");
  // The mark equals the highest message, so once 11 is deleted it would point past the end of the
  // area.
  mark.replyTo = 11;
  testing::WriteBytes(File(2, 1), SerializeMessage(mark, ""));
  for (unsigned n : {3u, 5u, 11u}) testing::WriteMessage(Dir(2), n);
  Rescan();
  SetEntryFlags(table[2].messages, 11, flag::TagA);
  GroupList list;
  for (const auto& e : table[2].messages) list.Add(e.number);
  // The reader stands on 3, not on the deleted message, so lowering the mark does not depend on
  // the current position.
  position = {2, 3, Direction::Forward};
  DeleteGroup(ctx, list, flag::TagA);
  // 5 is the highest message left, and the mark comes down to it from 11.
  EXPECT_EQ(ReadHighWaterMark(table[2]), 5);
  // Message 1 holds the mark and is not in the scanned list, so the group delete must leave its
  // file in place.
  EXPECT_TRUE(testing::Exists(File(2, 1)));
  EXPECT_TRUE(table[2].indexStale);
}

}  // namespace
}  // namespace velmora::msgbase
