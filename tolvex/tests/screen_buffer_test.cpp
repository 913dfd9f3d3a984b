// The screen buffer manager's operations, called directly.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "screen_fixture.h"
#include "util/memory.h"

namespace tolvex::testing {
namespace {

TEST(ScreenBufferCreate, RefusesSizesThatDoNotFitTheRowRecords) {
  struct Size {
    int rows, cols;
    bool ok;
  };
  for (const Size size :
       {Size{25, 80, true}, Size{1, 1, true}, Size{85, 255, true}, Size{86, 255, false},
        Size{100, 255, false}, Size{25, 256, false}, Size{0, 80, false}, Size{25, 0, false}}) {
    TolvexSession s{};
    EXPECT_EQ(BLKSCRMGR(SCR_CREATE, &s, 0, TOLVEX_SIZE(size.rows, size.cols)) == 0, size.ok)
        << size.rows << "x" << size.cols;
    BLKSCRMGR(SCR_FREE, &s, 0, nullptr);
  }
}

TEST(ScreenBufferCreate, LaysOutLinkedBlankRowsAndSetsColours) {
  TolvexSession s{};
  ASSERT_EQ(BLKSCRMGR(SCR_CREATE, &s, 0, TOLVEX_SIZE(3, 2)), 0);
  EXPECT_EQ(s.lineSize, 2 * 3 + 6);
  // Three records of {u32 link, u16 length, 2 cells {fg 7, bg 0, ' '}}.
  const uint8_t expected[36] = {2, 0, 0,   0, 0, 0,   7, 0, ' ', 7, 0, ' ', 3, 0, 0,   0, 0, 0,
                                7, 0, ' ', 7, 0, ' ', 0, 0, 0,   0, 0, 0,   7, 0, ' ', 7, 0, ' '};
  EXPECT_EQ(std::memcmp(s.bufferBase, expected, sizeof expected), 0);
  EXPECT_EQ(s.textColor, TOLVEX_RGB(255, 255, 255));
  EXPECT_EQ(s.winRow, 1);
  EXPECT_EQ(s.winCol, 1);
  EXPECT_EQ(BLKSCRMGR(SCR_CREATE, &s, 0, TOLVEX_SIZE(3, 2)), -1);  // one exists
  BLKSCRMGR(SCR_FREE, &s, 0, nullptr);
  EXPECT_EQ(s.screenHandle, 0);
  EXPECT_EQ(s.topLine, nullptr);
}

TEST(ScreenBufferOps, NeedTheBufferAndIgnoreUnknownOps) {
  TolvexSession s{};
  for (int op : {1, 3, 4, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38})
    EXPECT_EQ(BLKSCRMGR(op, &s, 1, nullptr), -1) << op;
  EXPECT_EQ(BLKSCRMGR(5, &s, 1, nullptr), 0);
  EXPECT_EQ(BLKSCRMGR(99, &s, 1, nullptr), 0);
}

// A column move past the last column wraps to the next row and keeps the
// column the arithmetic gives, on the last row as on any other: scrolling the
// row out does not move the cursor to column 1.
TEST_F(ScreenTest, ColumnMoveWrapsToTheSameColumnOnEveryRow) {
  open({3, 10, 10, 3, false});
  struct Start {
    int row;
    int expectedRow;
    std::size_t historyLines;
  };
  for (const Start start : {Start{1, 2, 0}, Start{3, 3, 1}}) {
    BLKSCRMGR(SCR_RESET, &s, 0, nullptr);
    BUFMGR(HIST_RESET, &s, 0, nullptr);
    BLKSCRMGR(SCR_SET_ROW, &s, static_cast<int16_t>(start.row), nullptr);
    BLKSCRMGR(SCR_SET_COL, &s, 5, nullptr);
    BLKSCRMGR(SCR_MOVE_COL, &s, 13, nullptr);
    EXPECT_EQ(s.bufRow, start.expectedRow) << "from row " << start.row;
    EXPECT_EQ(s.bufCol, 8) << "from row " << start.row;
    EXPECT_EQ(history().size(), start.historyLines) << "from row " << start.row;
  }
}

TEST_F(ScreenTest, ScrollOutRelinksRowsAndHandsThemToTheHistory) {
  open({3, 4, 10, 3, false});
  BLKSCRMGR(SCR_WRITE, &s, 6, const_cast<char*>("abcdef"));
  uint8_t* firstRecord = s.topLine;
  BLKSCRMGR(SCR_SCROLL_OUT, &s, 1, nullptr);
  EXPECT_EQ(history(), std::vector<std::string>{"abcd"});
  EXPECT_EQ(row(1), "ef");
  EXPECT_NE(s.topLine, firstRecord);
  EXPECT_EQ(rowAtForTest(s, 3), firstRecord);  // the old top row is now the last
  EXPECT_EQ(row(3), " ");                      // blanked from column 1: length 1
  EXPECT_EQ(s.linesScrolledOut, 1);
  EXPECT_EQ(s.bufCol, 1);
}

TEST_F(ScreenTest, MoveAndSetOperationsClampAndWrap) {
  open({3, 4, 10, 3, false});
  BLKSCRMGR(SCR_MOVE_COL, &s, -5, nullptr);
  EXPECT_EQ(BLKSCRMGR(SCR_GET_COL, &s, 0, nullptr), 1);
  BLKSCRMGR(SCR_MOVE_COL, &s, 9, nullptr);  // 10 -> row 3 column 2
  EXPECT_EQ(BLKSCRMGR(SCR_GET_ROW, &s, 0, nullptr), 3);
  EXPECT_EQ(BLKSCRMGR(SCR_GET_COL, &s, 0, nullptr), 2);
  BLKSCRMGR(SCR_MOVE_ROW, &s, -7, nullptr);
  EXPECT_EQ(s.bufRow, 1);
  BLKSCRMGR(SCR_SET_ROW, &s, 5, nullptr);  // two rows past the bottom scroll out
  EXPECT_EQ(s.bufRow, 3);
  EXPECT_EQ(history().size(), 2u);
  BLKSCRMGR(SCR_SCROLL_OUT, &s, 30000, nullptr);  // capped at one screen
  EXPECT_EQ(history().size(), 5u);
}

TEST_F(ScreenTest, CopyRowAndBlankRow) {
  open({3, 4, 10, 3, false});
  std::array<uint8_t, 12> cells{};
  EXPECT_EQ(BLKSCRMGR(SCR_COPY_ROW, &s, 0, cells.data()), -1);
  EXPECT_EQ(BLKSCRMGR(SCR_COPY_ROW, &s, 4, cells.data()), -1);
  PROCESSCOLORFUNC(&s, 31);
  BLKSCRMGR(SCR_WRITE, &s, 2, const_cast<char*>("xy"));
  ASSERT_EQ(BLKSCRMGR(SCR_COPY_ROW, &s, 1, cells.data()), 2);
  const uint8_t expected[6] = {1, 0, 'x', 1, 0, 'y'};
  EXPECT_EQ(std::memcmp(cells.data(), expected, 6), 0);
  EXPECT_EQ(BLKSCRMGR(SCR_BLANK_ROW, &s, 2, s.topLine), 0);
  EXPECT_EQ(row(1), "x ");  // length 2: column 2 is now a blank
  uint8_t notARow[16] = {};
  EXPECT_EQ(BLKSCRMGR(SCR_BLANK_ROW, &s, 1, notARow), -1);
  EXPECT_EQ(BLKSCRMGR(SCR_WRITE, &s, -3, const_cast<char*>("abc")), 0);
  EXPECT_EQ(row(1), "x ");
}

TEST_F(ScreenTest, BrokenChainIsReportedNotFollowed) {
  open({3, 4, 10, 3, false});
  std::memset(s.topLine, 0, 4);  // row 1 no longer links to row 2
  BLKSCRMGR(SCR_SET_ROW, &s, 2, nullptr);
  BLKSCRMGR(SCR_WRITE, &s, 1, const_cast<char*>("x"));
  BLKSCRMGR(SCR_ERASE_EOL, &s, 0, nullptr);
  ASSERT_EQ(desk.boxes().size(), 2u);
  EXPECT_EQ(desk.boxes()[0], "Error 2950 Detected\nTerminate?");
  EXPECT_EQ(desk.boxes()[1], "Error 2952 Detected\nTerminate?");
}

}  // namespace
}  // namespace tolvex::testing
