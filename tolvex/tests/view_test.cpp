// The back-scroll view: line positions, the scroll bar and repainting.
#include <gtest/gtest.h>

#include <array>

#include "screen_fixture.h"

namespace tolvex::testing {
namespace {

class ViewTest : public ScreenTest {
 protected:
  void SetUp() override { open({5, 10, 20, 5, true}); }
  void lines(int from, int to) {
    for (int i = from; i <= to; ++i) push(std::to_string(i) + "\r\n");
  }
};

TEST_F(ViewTest, LiveViewWithEmptyHistoryIsTheBuffer) {
  EXPECT_EQ(CALCBSOFF(&s, BSOFF_SET, 0), s.rowOffset);
  push("top");
  desk.clearDrawing();
  SCREENPAINT(&s, CALCBSOFF(&s, BSOFF_SET, 0), 1, 0);
  EXPECT_EQ(rowDrawnLast(desk.draws(), 0).substr(0, 3), "top");
  EXPECT_EQ(desk.draws().size(), 5u + 1u);  // "top" and its tail, then four blank rows
}

TEST_F(ViewTest, ScrollingBackFurtherThanTheHistoryStopsAtTheOldestLine) {
  lines(1, 7);  // history 1, 2, 3
  ASSERT_EQ(s.lineCount, 3);
  EXPECT_EQ(CALCBSOFF(&s, BSOFF_SET, 10), s.oldestLine + 1);
  EXPECT_EQ(s.backScroll, 3);
  EXPECT_EQ(CALCBSOFF(&s, 12, 0), 0);
}

TEST_F(ViewTest, ScrollBarStandsAtItsMaximumWhileLive) {
  lines(1, 7);
  EXPECT_EQ(scrollMax(plat::sb::Bar::Vertical), s.lineCount - s.rowOffset);
  EXPECT_EQ(scrollPos(plat::sb::Bar::Vertical), s.lineCount);
  VKKEY(&s, 38);
  VKKEY(&s, 38);
  EXPECT_EQ(s.backScroll, 2);
  EXPECT_EQ(scrollPos(plat::sb::Bar::Vertical), s.lineCount - 2);
}

TEST_F(ViewTest, ScrollBarStandsAtItsMaximumInAWindowTallerThanBufferAndHistory) {
  open({5, 10, 20, 8, true});  // three rows above the buffer, no history yet
  lines(1, 4);                 // the cursor reaches the last row
  ASSERT_EQ(s.rowOffset, 3);
  ASSERT_EQ(s.lineCount, 0);
  EXPECT_EQ(scrollMax(plat::sb::Bar::Vertical), 1);
  EXPECT_EQ(scrollPos(plat::sb::Bar::Vertical), 1);
  lines(5, 5);  // one line in the history: still fewer than the rows above
  EXPECT_EQ(s.lineCount, 1);
  EXPECT_EQ(scrollPos(plat::sb::Bar::Vertical), scrollMax(plat::sb::Bar::Vertical));
}

TEST_F(ViewTest, ScrollRangeFollowsTheHistorySwitchEvenWithAFullRing) {
  open({5, 10, 5, 5, true});  // 5 slots: the ring is full at 4 lines
  lines(1, 12);
  ASSERT_EQ(s.lineCount, 4);
  ASSERT_EQ(scrollMax(plat::sb::Bar::Vertical), 4);
  s.historyEnabled = 0;
  lines(13, 13);  // lineCount stays 4, but the bar must drop to 1
  EXPECT_EQ(s.vScrollMax, 1);
  EXPECT_EQ(scrollMax(plat::sb::Bar::Vertical), 1);
  s.historyEnabled = 1;
  lines(14, 14);
  EXPECT_EQ(scrollMax(plat::sb::Bar::Vertical), 4);
}

TEST_F(ViewTest, PaintFromAHistoryPositionShowsHistoryThenBuffer) {
  lines(1, 7);  // history 1..3, buffer 4..7 and an empty row
  desk.clearDrawing();
  SCREENPAINT(&s, 2, 1, 0);  // history slot 1 ("2") at the top
  EXPECT_EQ(rowDrawnLast(desk.draws(), 0).substr(0, 1), "2");
  EXPECT_EQ(rowDrawnLast(desk.draws(), 16).substr(0, 1), "3");
  EXPECT_EQ(rowDrawnLast(desk.draws(), 32).substr(0, 1), "4");
  EXPECT_EQ(rowDrawnLast(desk.draws(), 64).substr(0, 1), "6");
}

TEST_F(ViewTest, RepaintKeepsTheStreamsColours) {
  push("\x1b[31;44mred\r\n\x1b[32;40m");
  SCREENPAINT(&s, CALCBSOFF(&s, BSOFF_SET, 0), 1, 0);
  push("x");
  EXPECT_EQ(cell(2, 1).fg, 2);
  EXPECT_EQ(cell(2, 1).bg, 0);
}

TEST_F(ViewTest, RepaintDrawsColourRunsAndABlankTail) {
  push("\x1b[31mab\x1b[32mc");
  desk.clearDrawing();
  SCREENPAINT(&s, CALCBSOFF(&s, BSOFF_SET, 0), 1, 1);
  ASSERT_EQ(desk.draws().size(), 3u);
  EXPECT_EQ(desk.draws()[0].text, "ab");
  EXPECT_EQ(desk.draws()[0].fg, TOLVEX_PALETTE[1]);
  EXPECT_EQ(desk.draws()[1].text, "c");
  EXPECT_EQ(desk.draws()[1].x, 3 * 8 - 4);
  EXPECT_EQ(desk.draws()[2].text, std::string(7, ' '));
  EXPECT_EQ(desk.draws()[2].fg, desk.draws()[2].bg);  // the tail is drawn foreground = background
}

TEST_F(ViewTest, BlankTailsKeepTheirRowsColoursNotThePreviousCells) {
  push("\x1b[47mX\x1b[40m\r\n\x1b[44m\x1b[K");  // row 2 erased in blue
  desk.clearDrawing();
  SCREENPAINT(&s, CALCBSOFF(&s, BSOFF_SET, 0), 1, 3);
  ASSERT_EQ(desk.draws().size(), 5u);
  EXPECT_EQ(desk.draws()[0].text, "X");
  EXPECT_EQ(desk.draws()[0].bg, TOLVEX_PALETTE[7]);
  EXPECT_EQ(desk.draws()[1].bg, TOLVEX_PALETTE[0]);  // row 1's blanks were stored black
  EXPECT_EQ(desk.draws()[2].text, " ");              // ESC[K at column 1 leaves length 1
  EXPECT_EQ(desk.draws()[3].bg, TOLVEX_PALETTE[4]);  // row 2's blanks are blue
  EXPECT_EQ(desk.draws()[4].bg, TOLVEX_PALETTE[0]);
}

TEST_F(ViewTest, ClientLinesWithAnyBytesRepaintSafely) {
  const std::string junk(4082, '\xff');
  BUFMGR(HIST_ADD, &s, static_cast<int16_t>(junk.size()), const_cast<char*>(junk.data()));
  desk.clearDrawing();
  SCREENPAINT(&s, static_cast<int16_t>(s.oldestLine + 1), 1, 1);
  ASSERT_FALSE(desk.draws().empty());
  EXPECT_EQ(desk.draws()[0].fg, TOLVEX_PALETTE[15]);
}

TEST_F(ViewTest, ExtractLineGivesTheCellsOfAnyWindowRow) {
  lines(1, 7);
  std::array<uint8_t, TOLVEX_MAX_LINE_BYTES> cells{};
  EXPECT_EQ(EXTRACTLINE(&s, EXTRACT_CELLS, -1, cells.data()), -1);
  EXPECT_EQ(EXTRACTLINE(&s, EXTRACT_CELLS, s.visibleRows, cells.data()), -1);
  ASSERT_EQ(EXTRACTLINE(&s, EXTRACT_CELLS, 0, cells.data()), 1);
  EXPECT_EQ(cells[2], '4');
  VKKEY(&s, 38);  // one line back: history line "3" on top
  ASSERT_EQ(EXTRACTLINE(&s, EXTRACT_CELLS, 0, cells.data()), 1);
  EXPECT_EQ(cells[2], '3');
  ASSERT_EQ(EXTRACTLINE(&s, EXTRACT_CELLS, 1, cells.data()), 1);
  EXPECT_EQ(cells[2], '4');
  const int beeps = desk.beeps();
  EXTRACTLINE(&s, 3, 0, cells.data());
  EXPECT_EQ(desk.beeps(), beeps + 1);
}

}  // namespace
}  // namespace tolvex::testing
