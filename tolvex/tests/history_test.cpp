// The history ring: adding and dropping lines, its blocks, the ring
// arithmetic of SETDBFREQ and SAVEDATA's line building.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "test_desk.h"
#include "tolvex/tolvex.h"
#include "util/memory.h"

namespace tolvex::testing {
namespace {

class HistoryTest : public ::testing::Test {
 protected:
  // The old table has to be freed before the session is reset, since clearing the session loses
  // its handles. SetUp makes the first call on an all-zero session, so HIST_FREE must accept one
  // that owns nothing.
  void make(int slots) {
    BUFMGR(HIST_FREE, &s, 0, nullptr);
    s = TolvexSession{};
    s.historyLines = static_cast<int16_t>(slots);
    s.terminalColumns = 80;
    ASSERT_EQ(BUFMGR(HIST_CREATE, &s, 0, nullptr), 0);
  }
  void SetUp() override { make(5); }
  void TearDown() override { BUFMGR(HIST_FREE, &s, 0, nullptr); }
  void add(const std::string& line) {
    BUFMGR(HIST_ADD, &s, static_cast<int16_t>(line.size()), const_cast<char*>(line.data()));
  }
  // A negative result becomes an empty string, so a caller cannot tell a refused read from an
  // empty line.
  std::string get(int index) {
    std::array<char, TOLVEX_MAX_LINE_BYTES> bytes{};
    const int n = BUFMGR(HIST_GET, &s, static_cast<int16_t>(index), bytes.data());
    return std::string(bytes.data(), static_cast<std::size_t>(std::max(n, 0)));
  }
  // Collects the live lines from oldest to newest. Equal positions mean an empty ring, which
  // returns before any walk starts. A length of zero still counts as a line; only a negative
  // result ends the loop. Each call reuses the buffer, so the text is copied out before the next
  // one.
  std::vector<std::string> all() {
    std::vector<std::string> lines;
    std::array<char, TOLVEX_MAX_LINE_BYTES> bytes{};
    if (s.oldestLine == s.nextLine) return lines;
    for (int n = BUFMGR(HIST_FIRST, &s, 0, bytes.data()); n >= 0;
         n = BUFMGR(HIST_NEXT, &s, 0, bytes.data())) {
      lines.emplace_back(bytes.data(), static_cast<std::size_t>(n));
      if (lines.size() > 100) break;  // a ring walk that never ends
    }
    return lines;
  }
  void save(const std::string& text) {
    SAVEDATA(&s, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int16_t>(text.size()));
  }

  TestDesk desk;
  TolvexSession s{};
};

// One slot stays free so that equal positions can mean empty. Seven adds move the write position
// to 7 mod 5 = 2, and the oldest line sits just after it in slot 3. The live slots are then 3, 4,
// 0 and 1, holding "4" to "7".
TEST_F(HistoryTest, KeepsOneLineFewerThanItHasSlots) {
  for (int i = 1; i <= 7; ++i) add(std::to_string(i));
  EXPECT_EQ(s.lineCount, 4);
  EXPECT_EQ(s.oldestLine, 3);
  EXPECT_EQ(s.nextLine, 2);
  EXPECT_EQ(all(), (std::vector<std::string>{"4", "5", "6", "7"}));
  // Going forward from slot 3 to slot 2 wraps: 2 - 3 + 5 = 4, the same as the line count.
  EXPECT_EQ(SETDBFREQ(DBF_TO_NEXT, &s, s.oldestLine, 0), s.lineCount);
}

TEST_F(HistoryTest, FirstNextWalkEndsBeforeTheRingWraps) {
  add("a");
  add("b");
  EXPECT_EQ(all(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(HistoryTest, BlockAndSlotBytes) {
  add("abc");
  const uint8_t* block = memory::lock(s.firstBlock);
  ASSERT_NE(block, nullptr);
  const uint8_t header[15] = {'B', 'H', 'D', 0, 0, 0, 1, 0, 0x00, 0x10, 3, 0, 'a', 'b', 'c'};
  EXPECT_EQ(std::memcmp(block, header, sizeof header), 0);
  const uint8_t* table = memory::lock(s.lineTable);
  // The slot names its line's block by handle, low byte first, so the expected bytes are built at
  // run time.
  const uint8_t slot[10] = {0,
                            0,
                            static_cast<uint8_t>(s.firstBlock & 0xFF),
                            static_cast<uint8_t>(s.firstBlock >> 8),
                            0,
                            0,
                            3,
                            0,
                            0,
                            0};
  EXPECT_EQ(std::memcmp(table, slot, sizeof slot), 0);
}

TEST_F(HistoryTest, BlocksAreFreedOnlyWhenTheirLastLineGoes) {
  make(4);
  // Two such lines fit in a block's 4082 bytes, but a third would need 6000, so every odd-numbered
  // line here starts a new block.
  const std::string big(2000, 'x');
  const std::size_t base = memory::liveBlocks();  // table, line buffer, first block
  add(big);
  add(big);  // block 1 holds two lines (4000 of 4082)
  add(big);  // block 2
  EXPECT_EQ(memory::liveBlocks(), base + 1);
  add(big);
  add(big);  // drops line 1: block 1 still holds line 2; block 3 made
  EXPECT_EQ(memory::liveBlocks(), base + 2);
  add(big);  // drops line 2: block 1 freed
  EXPECT_EQ(memory::liveBlocks(), base + 1);
  EXPECT_EQ(all().size(), 3u);
}

// 4082 bytes is the longest line accepted. One byte more leaves the line count at 1 and raises the
// only box, so the longest line itself was stored without a report.
TEST_F(HistoryTest, LinesOverTheBlockBudgetAreRefused) {
  add(std::string(4082, 'y'));
  EXPECT_EQ(get(0).size(), 4082u);
  add(std::string(4083, 'z'));
  EXPECT_EQ(s.lineCount, 1);
  ASSERT_EQ(desk.boxes().size(), 1u);
  EXPECT_EQ(desk.boxes()[0], "Error 9001 Detected\nTerminate?");
}

// Slots run from 0 to 4, so 5 is the first index past the end. The result is 0 rather than a
// negative number, the same as for an empty line, which leaves the box as the sign of the error.
TEST_F(HistoryTest, OutOfRingIndexIsReported) {
  EXPECT_EQ(BUFMGR(HIST_GET, &s, 5, nullptr), 0);
  EXPECT_EQ(BUFMGR(HIST_GET, &s, -1, nullptr), 0);
  EXPECT_EQ(desk.boxes().size(), 2u);
  EXPECT_EQ(desk.boxes()[0], "Error 6002 Detected\nTerminate?");
}

// With one slot always kept free, a single-slot ring could hold nothing, so it is refused and no
// table is left behind. Creating over an existing table succeeds without a box. The explicit
// HIST_FREE clears the handles, and TearDown then frees the same session again, so a repeated free
// must do no harm.
TEST_F(HistoryTest, CreateRefusesTooFewSlotsAndReplacesAnExistingTable) {
  TolvexSession one{};
  one.historyLines = 1;
  EXPECT_EQ(BUFMGR(HIST_CREATE, &one, 0, nullptr), -1);
  EXPECT_EQ(one.lineTable, 0);
  const std::size_t before = memory::liveBlocks();
  EXPECT_EQ(BUFMGR(HIST_CREATE, &s, 0, nullptr), 0);
  EXPECT_EQ(memory::liveBlocks(), before);  // the old table and block were freed
  ASSERT_EQ(desk.boxes().size(), 1u);
  EXPECT_EQ(desk.boxes()[0], "Error 6000 Detected\nTerminate?");
  BUFMGR(HIST_FREE, &s, 0, nullptr);
  EXPECT_EQ(s.lineTable, 0);
  EXPECT_EQ(s.firstBlock, 0);
  EXPECT_EQ(s.lineBufHandle, 0);
}

struct ViewCase {
  const char* name;
  int lines;  // added to a 10-slot ring before the call
  int kind, y;
  int startView;  // viewLine before the call
  int expected;
};

class SetViewTest : public HistoryTest, public ::testing::WithParamInterface<ViewCase> {};

// SetUp has already built a 5-slot ring, which make(10) replaces. The start view is set after the
// lines are added, so adding cannot disturb it.
TEST_P(SetViewTest, PlacesTheView) {
  const ViewCase& c = GetParam();
  make(10);
  for (int i = 0; i < c.lines; ++i) add(std::to_string(i));
  s.viewLine = static_cast<int16_t>(c.startView);
  SETDBFREQ(DBF_SET_VIEW, &s, static_cast<int16_t>(c.kind), static_cast<int16_t>(c.y));
  EXPECT_EQ(s.viewLine, c.expected);
  EXPECT_TRUE(desk.boxes().empty());
}

// Kind 22 counts back from the newest line, with -1 as the newest itself: in the wrapped ring -4
// gives 1 - 3 = -2, which wraps to 8. Kind 23 counts forward from the oldest: 3 + 8 = 11 wraps to
// 1. Kind 24 moves from the current view and is held between oldest and newest, so 8 + 5 stops at
// 1.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SetViewTest,
    ::testing::Values(ViewCase{"EmptyHistoryIsZero", 0, 22, -1, 4, 0},
                      ViewCase{"MinusOneIsNewest", 3, 22, -1, 0, 2},
                      ViewCase{"NonNegativeIsNewest", 3, 22, 5, 0, 2},
                      ViewCase{"BackThree", 3, 22, -3, 2, 0},
                      ViewCase{"BeyondOldestBeforeWrap", 3, 22, -7, 2, 0},
                      ViewCase{"WrappedRingWrapsBack", 12, 22, -4, 0, 8},
                      ViewCase{"WrappedRingHeldAtLineCount", 12, 22, -30, 0, 3},
                      ViewCase{"Oldest", 12, 23, 0, 0, 3},
                      ViewCase{"FromOldestForward", 12, 23, 8, 0, 1},
                      ViewCase{"FromOldestBeyondWritePosition", 3, 23, 5, 0, 3},
                      ViewCase{"RelativeBackStopsAtOldest", 12, 24, -5, 4, 3},
                      ViewCase{"RelativeForwardStopsAtNewest", 3, 24, 5, 1, 2},
                      ViewCase{"RelativePastTheEndToNewest", 12, 24, 5, 8, 1},
                      ViewCase{"RelativeZeroKeeps", 12, 24, 0, 5, 5},
                      // 12 lines in 10 slots: oldest 3, write position 2, newest 1.
                      ViewCase{"RelativeBackAcrossTheWrap", 12, 24, -3, 1, 8},
                      ViewCase{"RelativeBackWithinTheWrappedPart", 12, 24, -1, 1, 0},
                      ViewCase{"RelativeForwardAcrossTheWrap", 12, 24, 1, 9, 0},
                      ViewCase{"RelativeForwardStopsAtNewestAfterTheWrap", 12, 24, 4, 0, 1}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

// Distances run forward and wrap at 5 slots. From the oldest, slot 1 is 1 - 3 + 5 = 3 steps on.
// DBF_KIND_NEWEST measures to the write position, not to the newest line, so slot 3 gives 4 and
// slot 2 gives 0. An unknown kind or operation gives 0.
TEST_F(HistoryTest, RingDistances) {
  for (int i = 1; i <= 7; ++i) add(std::to_string(i));  // oldest 3, next 2
  EXPECT_EQ(SETDBFREQ(DBF_TO_NEXT, &s, 1, 0), 1);
  EXPECT_EQ(SETDBFREQ(DBF_FROM_OLDEST, &s, 1, 0), 3);
  EXPECT_EQ(SETDBFREQ(DBF_DISTANCE, &s, 3, DBF_KIND_NEWEST), 4);
  EXPECT_EQ(SETDBFREQ(DBF_DISTANCE, &s, 2, DBF_KIND_NEWEST), 0);
  EXPECT_EQ(SETDBFREQ(DBF_DISTANCE, &s, 1, DBF_KIND_OLDEST), 2);
  EXPECT_EQ(SETDBFREQ(DBF_DISTANCE, &s, 1, 99), 0);
  EXPECT_EQ(SETDBFREQ(12, &s, 1, 0), 0);
}

// A bare line feed keeps the column, so "c" starts at the third column behind two blanks. The
// carriage return before the second line feed resets the column but does not discard the text
// already built.
TEST_F(HistoryTest, SaveDataIndentsAfterABareLineFeed) {
  save("ab\nc\r\n");
  EXPECT_EQ(s.linesSaved, 2);
  EXPECT_EQ(all(), (std::vector<std::string>{"ab", "  c"}));
}

// The 81st character starts a new line that stays pending in saveCol and saveLen; it is not in the
// history yet.
TEST_F(HistoryTest, SaveDataWrapsAtTheTerminalWidth) {
  save(std::string(81, 'q'));
  EXPECT_EQ(all(), std::vector<std::string>{std::string(80, 'q')});
  EXPECT_EQ(s.saveCol, 1);
  EXPECT_EQ(s.saveLen, 1);
}

TEST_F(HistoryTest, SaveDataBackspaceShortensTheLine) {
  save("abc\b\b\n");
  EXPECT_EQ(all(), std::vector<std::string>{"a"});
}

// Unlike a bare line feed, a form feed also returns to the first column, so "cd" has no indent.
TEST_F(HistoryTest, SaveDataFormFeedStoresAndRestarts) {
  save("ab\fcd\f");
  EXPECT_EQ(all(), (std::vector<std::string>{"ab", "cd"}));
}

// Plain mode ignores the 80-column width and stores a line only when 1024 bytes are full. The
// other 976 stay pending.
TEST_F(HistoryTest, SaveDataInPlainModeStopsAtTheLineBuffer) {
  s.displayMode = DISPLAY_PLAIN;
  save(std::string(2000, 'p'));
  EXPECT_EQ(all(), std::vector<std::string>{std::string(1024, 'p')});
  EXPECT_EQ(s.saveCol, 2000 - 1024);
}

TEST_F(HistoryTest, SaveDataReportsMissingBufferAndEmptyInput) {
  save("");
  // This session never went through HIST_CREATE, so it has no line buffer to build in.
  TolvexSession none{};
  SAVEDATA(&none, reinterpret_cast<const uint8_t*>("x"), 1);
  ASSERT_EQ(desk.boxes().size(), 2u);
  EXPECT_EQ(desk.boxes()[0], "Error 4001 Detected\nTerminate?");
  EXPECT_EQ(desk.boxes()[1], "Error 4000 Detected\nTerminate?");
}

// A window taller than a full buffer, with no history to fill the rows above:
// the buffer stays at the bottom of the view, where live output draws it, the
// rows above it are blank, and EXTRACTLINE reads the rows the paint shows.
TEST(ExtractLineWithoutHistory, ReadsTheRowsThePaintShows) {
  TestDesk desk;
  TolvexSession s{};
  s.charWidth = 8;
  s.charHeight = 16;
  ASSERT_EQ(BLKSCRMGR(SCR_CREATE, &s, 0, TOLVEX_SIZE(3, 10)), 0);
  // The window is five rows of 16 pixels and the buffer has three, which gives the row offset of 2
  // checked below.
  SETSESSIONGEOMETRY(&s, TOLVEX_MAKELONG(84, 5 * 16));
  const std::string first = "abc", third = "xy";
  BLKSCRMGR(SCR_WRITE, &s, static_cast<int16_t>(first.size()), const_cast<char*>(first.data()));
  BLKSCRMGR(SCR_SET_ROW, &s, 3, nullptr);
  BLKSCRMGR(SCR_SET_COL, &s, 1, nullptr);
  BLKSCRMGR(SCR_WRITE, &s, static_cast<int16_t>(third.size()), const_cast<char*>(third.data()));
  ASSERT_EQ(s.rowOffset, 2);
  s.rowsShown = 3;  // as display processing counts the rows it has reached
  std::array<uint8_t, TOLVEX_MAX_LINE_BYTES> cells{};
  EXPECT_EQ(EXTRACTLINE(&s, EXTRACT_CELLS, 0, cells.data()), -1);
  EXPECT_EQ(EXTRACTLINE(&s, EXTRACT_CELLS, 1, cells.data()), -1);
  // View row 2 is the first buffer row, and the result counts cells. A cell is foreground,
  // background and character, so index 2 is the first character.
  ASSERT_EQ(EXTRACTLINE(&s, EXTRACT_CELLS, 2, cells.data()), 3);
  EXPECT_EQ(cells[2], 'a');
  ASSERT_EQ(EXTRACTLINE(&s, EXTRACT_CELLS, 4, cells.data()), 2);
  EXPECT_EQ(cells[2], 'x');
  BLKSCRMGR(SCR_FREE, &s, 0, nullptr);
}

}  // namespace
}  // namespace tolvex::testing
