/*
 * Checks the in-memory side of the message base without touching the disk: area titles, the size
 * limit of the area table, entry lookup with flag changes, and bringing the reader's position back
 * into range. Areas and entry lists are filled by hand, so the results depend on nothing but these
 * fields.
 */
#include "velmora/msgbase/area_table.h"

#include <gtest/gtest.h>

namespace velmora::msgbase {
namespace {

MessageArea Area(AreaKind kind, std::string name) {
  MessageArea a;
  a.kind = kind;
  a.name = std::move(name);
  return a;
}

TEST(AreaTitles, MainWindowAndDialogForms) {
  struct Case {
    AreaKind kind;
    const char* name;
    const char* main;
    const char* dialog;
  };
  const Case cases[] = {
      {AreaKind::Netmail, "NetMail", "Velmora - This is the Netmail Area",
       "Group Operations in the Netmail Area"},
      {AreaKind::Storage, "Storage", "Velmora - This is the Storage Area",
       "Group Operations in the Storage Area"},
      {AreaKind::Echo, "Chat", "Velmora - Chat is an Echo Area",
       "Group Operations in Echo Area - Chat"},
      {AreaKind::Local, "Notes", "Velmora - Notes is a Local Area",
       "Group Operations in Local Area - Notes"},
      {AreaKind::PassThru, "Hub", "Velmora - Hub is a PassThru Area",
       "Group Operations in PassThru Area - Hub"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MainWindowAreaTitle(Area(c.kind, c.name)), c.main);
    EXPECT_EQ(GroupDialogAreaTitle(Area(c.kind, c.name)), c.dialog);
  }
  EXPECT_EQ(AreaKindFromLetter('X'), AreaKind::Local);  // unknown letters from application lines
}

TEST(AreaTable, HoldsAtMost256Areas) {
  AreaTable table;
  // The default areas are all alike, so this also shows that Add does not refuse duplicates.
  for (std::size_t i = 0; i < kMaxAreas; ++i) EXPECT_TRUE(table.Add(MessageArea{}));
  EXPECT_FALSE(table.Add(MessageArea{}));
  EXPECT_EQ(table.size(), kMaxAreas);
}

TEST(FindEntry, ExactMatchOnlyAndFlagsChange) {
  // Entries stand in ascending order, as a scan leaves them. The misses tried below lie before the
  // first entry, in a gap and past the end.
  std::vector<MessageEntry> list{{2, 0}, {5, 0}, {9, flag::TagA}};
  EXPECT_EQ(FindEntry(list, 5), &list[1]);
  EXPECT_EQ(FindEntry(list, 4), nullptr);
  EXPECT_EQ(FindEntry(list, 10), nullptr);
  EXPECT_EQ(FindEntry(list, 0), nullptr);
  // Setting adds to the flags already there, so A stays beside B, while toggling A afterwards
  // removes just A. Both return false when the number is not in the list.
  EXPECT_TRUE(SetEntryFlags(list, 9, flag::TagB));
  EXPECT_EQ(list[2].flags, flag::TagA | flag::TagB);
  EXPECT_TRUE(ToggleEntryFlags(list, 9, flag::TagA));
  EXPECT_EQ(list[2].flags, flag::TagB);
  EXPECT_FALSE(ToggleEntryFlags(list, 3, flag::TagA));
}

TEST(ClampCurrentMessage, BringsTheCurrentMessageBackIntoTheArea) {
  MessageArea area;
  area.lowest = 3;
  area.highest = 8;
  area.count = 4;
  area.hasNew = true;
  // 12 lies above the highest, 8, so the position drops to 8, turns backward and clears hasNew, as
  // nothing lies ahead.
  ReaderPosition pos{0, 12, Direction::Forward};
  ClampCurrentMessage(area, pos);
  EXPECT_EQ(pos.current, 8);
  EXPECT_EQ(pos.direction, Direction::Backward);
  EXPECT_FALSE(area.hasNew);

  // 1 lies below the lowest, 3: the mirror case, which turns the direction forward and sets hasNew
  // again.
  pos = {0, 1, Direction::Backward};
  ClampCurrentMessage(area, pos);
  EXPECT_EQ(pos.current, 3);
  EXPECT_EQ(pos.direction, Direction::Forward);
  EXPECT_TRUE(area.hasNew);

  pos = {0, 5, Direction::Backward};
  ClampCurrentMessage(area, pos);
  EXPECT_EQ(pos.current, 5);
  EXPECT_EQ(pos.direction, Direction::Backward);

  // With no messages there is no range to clamp to: the current message stays 0 and the direction
  // becomes forward.
  MessageArea empty;
  pos = {0, 0, Direction::Backward};
  ClampCurrentMessage(empty, pos);
  EXPECT_EQ(pos.current, 0);
  EXPECT_EQ(pos.direction, Direction::Forward);
}

}  // namespace
}  // namespace velmora::msgbase
