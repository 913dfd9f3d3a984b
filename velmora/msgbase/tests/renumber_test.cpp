/*
 * Checks that RenumberArea closes the gaps in an area's numbers by renaming files, and keeps the
 * entries and the reader's position in step. A test writes message files, scans them into an area
 * of its own without a table, renumbers, and compares the entries with the files. Sender names
 * such as "Seven" show which message ended up under which number.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "temp_area.h"
#include "velmora/msgbase/area_scan.h"

namespace velmora::msgbase {
namespace {

using testing::Exists;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteMessage;

std::vector<std::uint16_t> Numbers(const MessageArea& area) {
  std::vector<std::uint16_t> n;
  for (const auto& e : area.messages) n.push_back(e.number);
  return n;
}

// Path and kind have to be set before the scan, which looks for files in the one and treats
// message 1 according to the other.
MessageArea ScannedArea(const std::string& dir, AreaKind kind) {
  MessageArea area;
  area.path = dir;
  area.kind = kind;
  ScanArea(area);
  return area;
}

TEST(RenumberArea, StorageAreaBecomesConsecutiveAndTheCurrentMessageFollows) {
  TempDir tmp;
  WriteMessage(tmp.dir(), 2, "Two");
  WriteMessage(tmp.dir(), 3, "Three");
  WriteMessage(tmp.dir(), 7, "Seven");
  MessageArea area = ScannedArea(tmp.dir(), AreaKind::Storage);
  SetEntryFlags(area.messages, 7, flag::TagC);
  ReaderPosition pos{1, 7, Direction::Forward};

  // 2, 3 and 7 become 1, 2 and 3. Taken from the lowest up, each rename frees the name the next
  // one needs.
  RenumberArea(area, &pos);
  EXPECT_EQ(Numbers(area), (std::vector<std::uint16_t>{1, 2, 3}));
  EXPECT_EQ(pos.current, 3);
  EXPECT_EQ(FieldText(ReadMessageHeader(MessageFilePath(tmp.dir(), 1))->fromName), "Two");
  EXPECT_EQ(FieldText(ReadMessageHeader(MessageFilePath(tmp.dir(), 3))->fromName), "Seven");
  EXPECT_FALSE(Exists(MessageFilePath(tmp.dir(), 7)));
  EXPECT_EQ(area.messages[2].flags, flag::TagC);  // the tag went with its message
  EXPECT_EQ(area.messages[0].flags, 0);
  EXPECT_TRUE(area.indexStale);
}

TEST(RenumberArea, EchoAreaStartsAtTwoAndLeavesTheHighWaterMessage) {
  TempDir tmp;
  WriteMessage(tmp.dir(), 1, "QMail");
  WriteMessage(tmp.dir(), 4, "Four");
  WriteMessage(tmp.dir(), 9, "Nine");
  std::string mark = ReadBytes(MessageFilePath(tmp.dir(), 1));
  MessageArea area = ScannedArea(tmp.dir(), AreaKind::Echo);
  // A null position is allowed: there is no current message to follow. Message 1 keeps its place,
  // so 4 becomes 2 and 9 becomes 3.
  RenumberArea(area, nullptr);
  EXPECT_EQ(Numbers(area), (std::vector<std::uint16_t>{2, 3}));
  EXPECT_EQ(ReadBytes(MessageFilePath(tmp.dir(), 1)), mark);
  EXPECT_EQ(FieldText(ReadMessageHeader(MessageFilePath(tmp.dir(), 3))->fromName), "Nine");
}

TEST(RenumberArea, ConsecutiveAreaIsLeftAlone) {
  TempDir tmp;
  for (unsigned n : {1u, 2u, 3u}) WriteMessage(tmp.dir(), n);
  MessageArea area = ScannedArea(tmp.dir(), AreaKind::Storage);
  ReaderPosition pos{1, 2, Direction::Forward};
  RenumberArea(area, &pos);
  EXPECT_EQ(Numbers(area), (std::vector<std::uint16_t>{1, 2, 3}));
  EXPECT_EQ(pos.current, 2);
  // Nothing was renamed, so the index still fits the area.
  EXPECT_FALSE(area.indexStale);
}

TEST(RenumberArea, ATakenNameIsPassedOverAndTheRestStillMoves) {
  TempDir tmp;
  // A folder named 1.MSG is no message, but its name is taken.
  std::filesystem::create_directory(tmp.dir() + "1.MSG");
  WriteMessage(tmp.dir(), 2, "Two");
  WriteMessage(tmp.dir(), 5, "Five");
  WriteMessage(tmp.dir(), 9, "Nine");
  MessageArea area = ScannedArea(tmp.dir(), AreaKind::Storage);
  ReaderPosition pos{1, 9, Direction::Forward};
  RenumberArea(area, &pos);
  // 1 cannot be used, so 2 keeps its number, 5 becomes 3 and 9 becomes 4.
  EXPECT_EQ(Numbers(area), (std::vector<std::uint16_t>{2, 3, 4}));
  EXPECT_EQ(pos.current, 4);
  EXPECT_EQ(FieldText(ReadMessageHeader(MessageFilePath(tmp.dir(), 4))->fromName), "Nine");
  EXPECT_TRUE(std::filesystem::is_directory(tmp.dir() + "1.MSG"));
}

TEST(RenumberArea, TheCurrentMessageStaysWhenItsRenameFails) {
  TempDir tmp;
  WriteMessage(tmp.dir(), 2, "Two");
  WriteMessage(tmp.dir(), 5, "Five");
  WriteMessage(tmp.dir(), 8, "Eight");
  MessageArea area = ScannedArea(tmp.dir(), AreaKind::Storage);
  ReaderPosition pos{1, 5, Direction::Forward};
  {
    // The inner block releases the guard before the checks and before TempDir removes the folder.
    testing::UndeletableFile kept(MessageFilePath(tmp.dir(), 5));
    if (!kept.active()) GTEST_SKIP() << "no way to make a file unrenamable here";
    RenumberArea(area, &pos);
  }
  // Only message 5 is checked. Run as root, the guard holds just that file; otherwise the whole
  // folder is read-only and its neighbours cannot be renamed either.
  EXPECT_EQ(pos.current, 5);
  EXPECT_EQ(FieldText(ReadMessageHeader(MessageFilePath(tmp.dir(), 5))->fromName), "Five");
  EXPECT_TRUE(Exists(MessageFilePath(tmp.dir(), 5)));
}

}  // namespace
}  // namespace velmora::msgbase
