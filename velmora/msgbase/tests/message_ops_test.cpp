/*
 * Checks deleting, copying, moving and quick-tagging messages against real files in a scratch
 * directory. A test lays out message files, calls Rescan() so that the table matches the disk,
 * sets the position where the operation needs a current message, and may queue box answers. It
 * then compares the files, the table, the position, the boxes and the calls the view received.
 * Files written or removed after Rescan() play the part of changes the table has not seen, so the
 * order of these steps is part of what a test checks.
 */
#include <filesystem>

#include "ops_fixture.h"

namespace velmora::msgbase {
namespace {

using testing::Exists;
using testing::OpsFixture;
using testing::ReadBytes;
using testing::WriteBytes;
using testing::WriteMessage;

using Shown = std::pair<std::size_t, std::uint16_t>;

TEST_F(OpsFixture, DeletingTheOnlyMessageEmptiesTheArea) {
  WriteMessage(Dir(3), 4);
  // LASTREAD is a two-byte number, low byte first: 04 00 is 4. The length is given because a plain
  // literal would end at the NUL.
  WriteBytes(Dir(3) + "LASTREAD", std::string("\x04\x00", 2));
  Rescan();
  position = {3, 4, Direction::Forward};
  ui.answers = {BoxAnswer::Yes};
  ASSERT_TRUE(DeleteCurrentMessage(ctx));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].caption, "Delete Message");
  EXPECT_EQ(ui.boxes[0].text, "Delete Message #4?");
  EXPECT_EQ(ui.boxes[0].icon, BoxIcon::Question);
  EXPECT_TRUE(ui.boxes[0].ownedByMainWindow);
  EXPECT_FALSE(Exists(File(3, 4)));
  const MessageArea& a = table[3];
  EXPECT_EQ(a.count, 0);
  // Only the table drops to 0; the file keeps its 4, as the last check shows.
  EXPECT_EQ(a.lastRead, 0);
  EXPECT_EQ(a.highest, 0);
  EXPECT_FALSE(a.hasNew);
  EXPECT_EQ(position.current, 0);
  // An area left without messages is still shown, with number 0.
  EXPECT_EQ(view.shown.back(), (Shown{3, 0}));
  EXPECT_EQ(ReadBytes(Dir(3) + "LASTREAD"), std::string("\x04\x00", 2));  // not written
}

TEST_F(OpsFixture, AnswerNoKeepsTheMessage) {
  WriteMessage(Dir(3), 4);
  Rescan();
  position = {3, 4, Direction::Forward};
  ui.answers = {BoxAnswer::No};
  EXPECT_FALSE(DeleteCurrentMessage(ctx));
  EXPECT_TRUE(Exists(File(3, 4)));
  // After a No the view is not asked to show anything again.
  EXPECT_TRUE(view.shown.empty());
}

TEST_F(OpsFixture, DeletingTheHighestEchoMessageLowersTheHighWaterMark) {
  MessageHeader mark = testing::Header("QMail", "", "");
  // The replyTo field of an echo area's message 1 holds the high-water mark. Here it equals the
  // highest message, so deleting 9 has to pull it down to 6.
  mark.replyTo = 9;
  WriteBytes(File(2, 1), SerializeMessage(mark, ""));
  for (unsigned n : {3u, 6u, 9u}) WriteMessage(Dir(2), n);
  Rescan();
  position = {2, 9, Direction::Forward};
  ASSERT_TRUE(DeleteCurrentMessage(ctx));
  EXPECT_EQ(ReadHighWaterMark(table[2]), 6);
  EXPECT_EQ(position.current, 6);
  EXPECT_EQ(table[2].highest, 6);
  // Message 1 is not counted, so 3 and 6 make two.
  EXPECT_EQ(table[2].count, 2);
  EXPECT_FALSE(table[2].hasNew);
  EXPECT_TRUE(table[2].indexStale);
  EXPECT_EQ(view.shown.back(), (Shown{2, 6}));
}

TEST_F(OpsFixture, HighWaterMarkBelowTheNewHighestIsNotRaised) {
  MessageHeader mark = testing::Header("QMail", "", "");
  mark.replyTo = 3;  // 6 and 9 not yet scanned out
  WriteBytes(File(2, 1), SerializeMessage(mark, ""));
  for (unsigned n : {3u, 6u, 9u}) WriteMessage(Dir(2), n);
  Rescan();
  position = {2, 9, Direction::Forward};
  ASSERT_TRUE(DeleteCurrentMessage(ctx));
  // The mark is only ever limited to the new highest: 3 is already below 6 and stays, or 6 would
  // wrongly pass for scanned.
  EXPECT_EQ(ReadHighWaterMark(table[2]), 3);
}

TEST_F(OpsFixture, DeletingInTheMiddleShowsFromTheDeletedNumber) {
  for (unsigned n : {2u, 5u, 8u}) WriteMessage(Dir(3), n);
  Rescan();
  position = {3, 5, Direction::Backward};
  // No answer is queued, so the test relies on the scripted interface letting the delete go ahead
  // by default.
  ASSERT_TRUE(DeleteCurrentMessage(ctx));
  EXPECT_EQ(table[3].count, 2);
  // RecordingView notes the call and moves nothing, so position.current is not checked here.
  EXPECT_EQ(view.shown.back(), (Shown{3, 5}));  // the view walks on in the last direction
  EXPECT_EQ(position.direction, Direction::Backward);
}

TEST_F(OpsFixture, DeletingTheLowestStepsUpAndClampsLastRead) {
  for (unsigned n : {2u, 5u, 8u}) WriteMessage(Dir(3), n);
  Rescan();
  // No LASTREAD file was laid out, so the number goes straight into the table, after the scan that
  // fills it.
  table[3].lastRead = 2;
  position = {3, 2, Direction::Forward};
  ASSERT_TRUE(DeleteCurrentMessage(ctx));
  EXPECT_EQ(position.current, 5);
  // The area now starts at 5, so a last-read number of 2 would lie below its range.
  EXPECT_EQ(table[3].lastRead, 5);
  EXPECT_EQ(table[3].lowest, 5);
}

TEST_F(OpsFixture, ARefusedDeleteWarnsAndKeepsTheMessage) {
  for (unsigned n : {2u, 5u, 8u}) WriteMessage(Dir(3), n);
  Rescan();
  position = {3, 8, Direction::Forward};
  // The guard comes after the files and the scan: it needs an existing file, and it may make the
  // whole folder read-only. It goes out of scope before the fixture removes the directory.
  testing::UndeletableFile kept(File(3, 8));
  if (!kept.active()) GTEST_SKIP() << "no way to make a file undeletable here";
  ui.answers = {BoxAnswer::Yes};
  EXPECT_FALSE(DeleteCurrentMessage(ctx));
  // The question comes first, then the warning about the refusal.
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].text, "Can't delete " + File(3, 8) + "!");
  EXPECT_EQ(ui.boxes[1].icon, BoxIcon::Exclamation);
  EXPECT_TRUE(Exists(File(3, 8)));
  EXPECT_EQ(Numbers(3), (std::vector<std::uint16_t>{2, 5, 8}));
  EXPECT_EQ(table[3].highest, 8);
  EXPECT_EQ(table[3].count, 3);
  EXPECT_EQ(position.current, 8);
}

TEST_F(OpsFixture, DeletingAFileAlreadyGoneIsNoError) {
  for (unsigned n : {2u, 5u}) WriteMessage(Dir(3), n);
  Rescan();
  std::filesystem::remove(File(3, 5));  // deleted by another program after the scan
  position = {3, 5, Direction::Forward};
  ui.answers = {BoxAnswer::Yes};
  // A file that is already missing counts as deleted: the entry for 5 leaves the table and the
  // position falls back to 2.
  EXPECT_TRUE(DeleteCurrentMessage(ctx));
  EXPECT_EQ(ui.boxes.size(), 1u);  // the question only
  EXPECT_EQ(Numbers(3), std::vector<std::uint16_t>{2});
  EXPECT_EQ(position.current, 2);
}

TEST_F(OpsFixture, ARefusedDeleteAfterAMoveLeavesTheMessageInBothAreas) {
  WriteMessage(Dir(0), 3);
  WriteMessage(Dir(0), 7);
  Rescan();
  position = {0, 7, Direction::Forward};
  view.target = 3;
  testing::UndeletableFile kept(File(0, 7));
  if (!kept.active()) GTEST_SKIP() << "no way to make a file undeletable here";
  ui.answers = {BoxAnswer::Yes};
  // The result is true although the source stays, because the copy was made. The user ends up with
  // the message twice rather than losing it.
  ASSERT_TRUE(MoveCurrentMessage(ctx));
  EXPECT_EQ(ui.boxes.back().text, "Can't delete " + File(0, 7) + "!");
  EXPECT_TRUE(Exists(File(0, 7)));
  EXPECT_TRUE(Exists(File(3, 1)));
  EXPECT_EQ(Numbers(0), (std::vector<std::uint16_t>{3, 7}));
  EXPECT_EQ(position.current, 7);
}

TEST_F(OpsFixture, CopyCountsFilesThatAppearedAboveTheHighest) {
  for (unsigned n : {1u, 2u}) WriteMessage(Dir(3), n);
  WriteMessage(Dir(0), 7);
  Rescan();
  // Stores a last-read number, so that this is not the never-read area, which has a test of its
  // own.
  WriteLastRead(table[3], 2);
  WriteMessage(Dir(3), 3, "Arrived", "meanwhile");  // written by another program after the scan
  WriteMessage(Dir(3), 4, "Arrived", "meanwhile");
  // The table still says highest 2, but 3 and 4 are on disk, so the copy becomes 5 and the count
  // rises from 2 to 5, not to 3.
  EXPECT_EQ(CopyMessageFile(ctx, 3, 0, 7), 5);
  // The area as a rescan would find it.
  const MessageArea before = table[3];
  // The scan overwrites the entry, hence the copy taken just before, which holds what
  // CopyMessageFile left.
  ScanArea(table[3]);
  EXPECT_EQ(before.count, 5);
  EXPECT_EQ(before.count, table[3].count);
  EXPECT_EQ(before.highest, table[3].highest);
  EXPECT_EQ(before.lowest, table[3].lowest);
  EXPECT_EQ(Numbers(3), (std::vector<std::uint16_t>{1, 2, 3, 4, 5}));
}

TEST_F(OpsFixture, CopyIntoAnEmptyAreaStartsItsRangeAtTheCopy) {
  WriteMessage(Dir(0), 7);
  Rescan();
  ASSERT_EQ(CopyMessageFile(ctx, 2, 0, 7), 2);  // an echo area: 1 is the high-water mark
  EXPECT_EQ(table[2].lowest, 2);
  EXPECT_EQ(table[2].highest, 2);
  EXPECT_EQ(table[2].count, 1);
  // Last-read starts at 1 here too, below the copy's own number 2.
  EXPECT_EQ(ReadBytes(Dir(2) + "LASTREAD"), std::string("\x01\x00", 2));
}

TEST_F(OpsFixture, CopyIntoAnAreaNeverReadGivesItLastReadOne) {
  WriteMessage(Dir(0), 7, "Joe", "Ann", "Copied");
  Rescan();
  std::string source = ReadBytes(File(0, 7));
  auto n = CopyMessageFile(ctx, 3, 0, 7);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(ReadBytes(File(3, 1)), source);
  EXPECT_EQ(ReadBytes(Dir(3) + "LASTREAD"), std::string("\x01\x00", 2));
  // Set although the highest number, 1, is not above the last-read number, 1.
  EXPECT_TRUE(table[3].hasNew);
  EXPECT_EQ(table[3].highest, 1);
  EXPECT_EQ(table[3].count, 1);
}

TEST_F(OpsFixture, CopyNeverUsesNumberOneOfAnEchoAreaNorAnExistingFile) {
  WriteMessage(Dir(0), 7);
  Rescan();
  EXPECT_EQ(CopyMessageFile(ctx, 2, 0, 7), 2);
  WriteMessage(Dir(2), 3, "Already", "here");  // appeared after the scan
  // After the first copy the table ends at 2, but 3 exists on disk, so the next free number is 4.
  EXPECT_EQ(CopyMessageFile(ctx, 2, 0, 7), 4);
  EXPECT_EQ(FieldText(ReadMessageHeader(File(2, 3))->fromName), "Already");
}

TEST_F(OpsFixture, CopyFailuresAreReported) {
  Rescan();
  EXPECT_FALSE(CopyMessageFile(ctx, 3, 0, 42));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "File " + File(0, 42) + " not found!");
  EXPECT_EQ(ui.boxes[0].icon, BoxIcon::Exclamation);

  WriteMessage(Dir(0), 7);
  // The source exists now, so this failure comes from the target, whose folder was never created.
  table[3].path = tmp.dir() + "gone/";
  EXPECT_FALSE(CopyMessageFile(ctx, 3, 0, 7));
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].text, "Can't create " + tmp.dir() + "gone/1.MSG!");
}

TEST_F(OpsFixture, MoveAsksBeforeDeletingTheSource) {
  WriteMessage(Dir(0), 3);
  WriteMessage(Dir(0), 7);
  Rescan();
  position = {0, 7, Direction::Forward};
  view.target = 3;
  ui.answers = {BoxAnswer::No};
  // Answering No turns the move into a copy: it succeeds and both files exist.
  ASSERT_TRUE(MoveCurrentMessage(ctx));
  EXPECT_EQ(ui.boxes.back().caption, "Move Message");
  EXPECT_EQ(ui.boxes.back().text, "OK to Delete current message?");
  EXPECT_TRUE(Exists(File(0, 7)));
  EXPECT_TRUE(Exists(File(3, 1)));

  ui.answers = {BoxAnswer::Yes};
  ASSERT_TRUE(MoveCurrentMessage(ctx));
  EXPECT_FALSE(Exists(File(0, 7)));
  // The copy of the first round still holds number 1, so this one gets 2.
  EXPECT_TRUE(Exists(File(3, 2)));
  EXPECT_EQ(position.current, 3);
  EXPECT_EQ(Numbers(0), std::vector<std::uint16_t>{3});
  EXPECT_EQ(Numbers(3), (std::vector<std::uint16_t>{1, 2}));
  // The reader stays in the source area, at the message below the moved one.
  EXPECT_EQ(view.shown.back(), (Shown{0, 3}));
}

TEST_F(OpsFixture, MoveCancelledDoesNothing) {
  WriteMessage(Dir(0), 7);
  Rescan();
  position = {0, 7, Direction::Forward};
  // view.target is left empty, which stands for the user picking no area.
  EXPECT_FALSE(MoveCurrentMessage(ctx));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(Exists(File(0, 7)));
}

TEST_F(OpsFixture, QuickTagToggles) {
  WriteMessage(Dir(0), 7);
  Rescan();
  position = {0, 7, Direction::Forward};
  ToggleQuickTag(ctx);
  EXPECT_EQ(table[0].messages[0].flags, flag::QuickTag);
  ToggleQuickTag(ctx);
  EXPECT_EQ(table[0].messages[0].flags, 0);
  // Setting and clearing the tag each repaint the header once.
  EXPECT_EQ(view.repaints, 2);
}

}  // namespace
}  // namespace velmora::msgbase
