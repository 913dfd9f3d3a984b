/*
 * Builds message areas in temporary directories and checks what a scan makes of them: the sorted
 * number list, its limits, and the flags carried from one scan to the next. The LASTREAD file and
 * the high-water mark kept in message 1 are read and rewritten byte by byte, because other bytes
 * in those files must survive. Entering an area is tested with a scripted user interface and a
 * view that records its calls, with no message files at all.
 */
#include "velmora/msgbase/area_scan.h"

#include <gtest/gtest.h>

#include "temp_area.h"
#include "velmora/msgbase/scripted_user_interface.h"

namespace velmora::msgbase {
namespace {

using testing::Exists;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;
using testing::WriteMessage;

// The area is not scanned here: its list and counts stay at their defaults until ScanArea or
// RescanAllAreas fills them.
MessageArea AreaAt(const std::string& dir, AreaKind kind, std::string name = "Area") {
  MessageArea a;
  a.path = dir;
  a.kind = kind;
  a.name = std::move(name);
  return a;
}

std::vector<std::uint16_t> Numbers(const MessageArea& area) {
  std::vector<std::uint16_t> n;
  for (const auto& e : area.messages) n.push_back(e.number);
  return n;
}

TEST(ScanArea, EchoAreaLeavesOutTheHighWaterMessage) {
  TempDir tmp;
  WriteMessage(tmp.dir(), 1);
  MessageArea echo = AreaAt(tmp.dir(), AreaKind::Echo);
  ScanArea(echo);
  EXPECT_EQ(echo.count, 0);
  EXPECT_EQ(echo.lowest, 0);
  EXPECT_EQ(echo.highest, 0);

  // The same directory scanned as another kind does list message 1, so leaving it out depends on
  // the area kind and not on the file.
  MessageArea pass = AreaAt(tmp.dir(), AreaKind::PassThru);
  ScanArea(pass);
  EXPECT_EQ(Numbers(pass), std::vector<std::uint16_t>{1});
}

TEST(ScanArea, IgnoresNamesThatAreNoMessageNumber) {
  TempDir tmp;
  // These fail in different ways: zero, leading zeros, letters, a value above the 16-bit limit of
  // 65535, and a name without the extension.
  for (const char* name : {"0.MSG", "007.MSG", "ABC.MSG", "70000.MSG", "LASTREAD"})
    WriteBytes(tmp.dir() + name, "x");
  WriteMessage(tmp.dir(), 4);
  WriteBytes(tmp.dir() + "12.msg", "lower case");
  MessageArea area = AreaAt(tmp.dir(), AreaKind::Local);
  ScanArea(area);
  // 12.msg counts although its extension is in lower case, and the list comes out in ascending
  // order whatever order the files were made in.
  EXPECT_EQ(Numbers(area), (std::vector<std::uint16_t>{4, 12}));
}

TEST(ScanArea, CapKeepsTheHighestNumbers) {
  TempDir tmp;
  // Empty files are enough, since the scan takes the numbers from the names. With 20 files over
  // the cap, 1 to 20 are dropped and 21 becomes the lowest.
  for (unsigned n = 1; n <= kMaxMessagesPerArea + 20; ++n)
    WriteBytes(MessageFilePath(tmp.dir(), n), "");
  MessageArea area = AreaAt(tmp.dir(), AreaKind::Local);
  ScanArea(area);
  EXPECT_EQ(area.count, kMaxMessagesPerArea);
  EXPECT_EQ(area.lowest, 21);
  EXPECT_EQ(area.highest, kMaxMessagesPerArea + 20);
}

TEST(RescanAllAreas, LastReadAndReadFlagsFollowThePreviousValue) {
  TempDir tmp;
  std::string dir = tmp.sub("local");
  for (unsigned n : {1u, 5u, 9u}) WriteMessage(dir, n);
  // LASTREAD starts with a 16-bit word, low byte first, so 05 00 means 5. The explicit length 2
  // keeps the zero byte in the string.
  WriteBytes(dir + "LASTREAD", std::string("\x05\x00", 2));
  AreaTable table;
  table.Add(AreaAt(dir, AreaKind::Local));

  RescanAllAreas(table);  // at start-up lastRead is still 0 while the list is built
  MessageArea& area = table[0];
  EXPECT_EQ(area.lowest, 1);
  EXPECT_EQ(area.highest, 9);
  EXPECT_EQ(area.count, 3);
  EXPECT_EQ(area.lastRead, 5);
  EXPECT_EQ(area.lastReadAtScan, 5);
  EXPECT_TRUE(area.hasNew);
  for (const auto& e : area.messages) EXPECT_EQ(e.flags & flag::ReadFlag, 0) << e.number;

  // The second scan builds the list with lastRead at 5, so 1 and 5 are marked read and 9 is not.
  // Read flags therefore lag one scan behind the file.
  RescanAllAreas(table);
  EXPECT_EQ(area.messages[0].flags & flag::ReadFlag, flag::ReadFlag);
  EXPECT_EQ(area.messages[1].flags & flag::ReadFlag, flag::ReadFlag);
  EXPECT_EQ(area.messages[2].flags & flag::ReadFlag, 0);
}

TEST(RescanAllAreas, TagsSurviveForMessagesThatStillExist) {
  TempDir tmp;
  for (unsigned n : {2u, 3u, 4u}) WriteMessage(tmp.dir(), n);
  AreaTable table;
  table.Add(AreaAt(tmp.dir(), AreaKind::Local));
  RescanAllAreas(table);
  SetEntryFlags(table[0].messages, 2, flag::TagA);
  SetEntryFlags(table[0].messages, 3, flag::QuickTag);
  SetEntryFlags(table[0].messages, 4, flag::TagI | flag::ToSysop);
  // Removing 3 moves message 4 from index 2 to index 1. It must keep its own flags, which shows
  // that old entries are matched by number and not by position; the new 7 starts with none.
  std::filesystem::remove(MessageFilePath(tmp.dir(), 3));
  WriteMessage(tmp.dir(), 7);
  RescanAllAreas(table);
  ASSERT_EQ(Numbers(table[0]), (std::vector<std::uint16_t>{2, 4, 7}));
  EXPECT_EQ(table[0].messages[0].flags, flag::TagA);
  EXPECT_EQ(table[0].messages[1].flags, flag::TagI | flag::ToSysop);
  EXPECT_EQ(table[0].messages[2].flags, 0);
}

struct LastReadCase {
  const char* name;
  std::optional<std::string> file;  // nullopt: no LASTREAD
  // lastRead is held to the highest message while atScan keeps the value as stored: a file word of
  // 20 in an area ending at 9 gives 9 and 20.
  std::uint16_t lastRead, atScan;
  bool hasNew;
};

TEST(RescanAllAreas, LastReadCases) {
  const LastReadCase cases[] = {
      {"beyond highest", std::string("\x14\x00", 2), 9, 20, false},
      {"below highest", std::string("\x03\x00", 2), 3, 3, true},
      {"longer file: first word", std::string("\x09\x00\x01\x02\x03\x04", 6), 9, 9, false},
      {"one byte counts as 0", std::string("\x07", 1), 0, 0, true},
      {"empty counts as 0", std::string(), 0, 0, true},
      {"missing: fields stay", std::nullopt, 0, 77, true},
  };
  for (const auto& c : cases) {
    TempDir tmp;
    for (unsigned n : {1u, 5u, 9u}) WriteMessage(tmp.dir(), n);
    if (c.file) WriteBytes(tmp.dir() + "LASTREAD", *c.file);
    AreaTable table;
    MessageArea area = AreaAt(tmp.dir(), AreaKind::Local);
    // The presets differ from what the files yield, so a field left alone can be told from one
    // that was set. Without a file, lastReadAtScan keeps 77, but lastRead still goes from 4 to 0.
    area.lastReadAtScan = 77;
    area.lastRead = 4;
    area.hasNew = true;  // as an earlier scan left it: a missing file keeps it
    table.Add(area);
    RescanAllAreas(table);
    EXPECT_EQ(table[0].lastRead, c.lastRead) << c.name;
    EXPECT_EQ(table[0].lastReadAtScan, c.atScan) << c.name;
    EXPECT_EQ(table[0].hasNew, c.hasNew) << c.name;
    EXPECT_EQ(Exists(tmp.dir() + "LASTREAD"), c.file.has_value()) << c.name;  // nothing created
  }
}

TEST(WriteLastRead, WritesTheFirstWordAndKeepsTheRest) {
  TempDir tmp;
  MessageArea area = AreaAt(tmp.dir(), AreaKind::Local);
  // No LASTREAD exists yet, so this call has to create it, with just the one word in it.
  ASSERT_TRUE(WriteLastRead(area, 0x0102));
  EXPECT_EQ(ReadBytes(tmp.dir() + "LASTREAD"), std::string("\x02\x01", 2));
  EXPECT_EQ(area.lastRead, 0x0102);

  WriteBytes(tmp.dir() + "LASTREAD", std::string("\x01\x00\xAA\xBB\xCC", 5));
  ASSERT_TRUE(WriteLastRead(area, 7));
  EXPECT_EQ(ReadBytes(tmp.dir() + "LASTREAD"), std::string("\x07\x00\xAA\xBB\xCC", 5));

  // A file shorter than a word must grow to a whole one: 300 is 0x012C, stored as 2C 01.
  WriteBytes(tmp.dir() + "LASTREAD", std::string("\x01", 1));
  ASSERT_TRUE(WriteLastRead(area, 300));
  EXPECT_EQ(ReadBytes(tmp.dir() + "LASTREAD"), std::string("\x2C\x01", 2));
}

TEST(HighWaterMark, ReadsAndRewritesOnlyItsField) {
  TempDir tmp;
  MessageArea echo = AreaAt(tmp.dir(), AreaKind::Echo);
  EXPECT_EQ(ReadHighWaterMark(echo), 0);  // no 1.MSG
  MessageHeader h = testing::Header("QMail", "", "");
  // An echo area's high-water mark is held in the replyTo field of message 1.
  h.replyTo = 40;
  WriteBytes(MessageFilePath(tmp.dir(), 1), SerializeMessage(h, ""));
  std::string before = ReadBytes(MessageFilePath(tmp.dir(), 1));
  EXPECT_EQ(ReadHighWaterMark(echo), 40);

  LowerHighWaterMark(echo, 50);  // never raised
  EXPECT_EQ(ReadHighWaterMark(echo), 40);
  LowerHighWaterMark(echo, 30);
  EXPECT_EQ(ReadHighWaterMark(echo), 30);
  std::string after = ReadBytes(MessageFilePath(tmp.dir(), 1));
  // Offset 184 is the low byte of replyTo. Both 40 and 30 fit in that byte, so it is the one byte
  // of the file that may differ.
  before[184] = 30;
  EXPECT_EQ(after, before);
}

// Stands in for the reader window: it keeps the area index and message number of every ShowMessage
// call, in call order.
class RecordingView : public ReaderView {
 public:
  bool ShowMessage(std::size_t area, std::uint16_t number) override {
    shown.emplace_back(area, number);
    return showResult;
  }
  std::vector<std::pair<std::size_t, std::uint16_t>> shown;
  bool showResult = true;
};

TEST(EnterArea, AsksBeforeEnteringAnEmptyArea) {
  AreaTable table;
  table.Add(AreaAt("/nowhere/", AreaKind::Netmail, "NetMail"));
  table.Add(AreaAt("/nowhere/", AreaKind::Echo, "Chat"));
  // The directory does not exist, so the count set by hand is what lets this area be entered
  // without a question.
  table[0].count = 2;
  table[0].lastRead = 5;
  ScriptedUserInterface ui;
  RecordingView view;
  EXPECT_TRUE(EnterArea(0, table, ui, view));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(view.shown.back(), (std::pair<std::size_t, std::uint16_t>{0, 5}));

  // The second area still has a count of 0, so a box comes up, and the answer No makes EnterArea
  // return false.
  ui.answers = {BoxAnswer::No};
  EXPECT_FALSE(EnterArea(1, table, ui, view));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "No Messages in Chat.\n    Enter Area?");
  EXPECT_EQ(ui.boxes[0].caption, "Velmora");
  EXPECT_EQ(ui.boxes[0].buttons, BoxButtons::YesNo);

  ui.answers = {BoxAnswer::Yes};
  EXPECT_TRUE(EnterArea(1, table, ui, view));
  // After Yes the view is still called, with the area's lastRead of 0 as the message number.
  EXPECT_EQ(view.shown.back(), (std::pair<std::size_t, std::uint16_t>{1, 0}));
}

}  // namespace
}  // namespace velmora::msgbase

namespace velmora::msgbase {
namespace {

TEST(LastRead, OneThatCannotBeReadIsLeftAlone) {
  testing::TempDir tmp;
  testing::WriteMessage(tmp.dir(), 3);
  // A directory of that name exists but cannot be read as a file. Unlike a missing LASTREAD, which
  // keeps lastReadAtScan, this resets it from 9 to 0.
  std::filesystem::create_directory(tmp.dir() + "LASTREAD");  // there, but no readable file
  AreaTable table;
  MessageArea area;
  area.path = tmp.dir();
  area.lastReadAtScan = 9;
  table.Add(area);
  RescanAllAreas(table);
  EXPECT_EQ(ReadLastReadFile(tmp.dir()).status, LastReadStatus::Unreadable);
  EXPECT_EQ(table[0].lastRead, 0);
  EXPECT_EQ(table[0].lastReadAtScan, 0);
  EXPECT_TRUE(table[0].hasNew);
  // The write has to report failure and must not replace what stands at that name.
  EXPECT_FALSE(WriteLastRead(table[0], 3));
  EXPECT_TRUE(std::filesystem::is_directory(tmp.dir() + "LASTREAD"));
}

}  // namespace
}  // namespace velmora::msgbase
