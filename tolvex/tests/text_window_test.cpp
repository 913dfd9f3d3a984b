// The text window: geometry, caret, keys and the window procedure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_fixture.h"
#include "util/window_messages.h"

namespace tolvex::testing {
namespace {

TEST_F(ScreenTest, GeometryCountsWholeRowsAndColumns) {
  struct Case {
    int w, h, rows, bottom, cols;
  };
  // Partial cells are dropped: 410 / 16 gives 25 rows, so the text ends at 400 while the client
  // keeps 410. The width loses its margin first: (644 - 4) / 8 = 80. An area smaller than the
  // margin and one row gives zeros, not negative counts.
  for (const Case c :
       {Case{644, 400, 25, 400, 80}, Case{644, 410, 25, 400, 80}, Case{3, 15, 0, 0, 0}}) {
    SETSESSIONGEOMETRY(&s, TOLVEX_MAKELONG(c.w, c.h));
    EXPECT_EQ(s.visibleRows, c.rows);
    EXPECT_EQ(s.textRect.bottom, c.bottom);
    EXPECT_EQ(s.clientRect.bottom, c.h);
    EXPECT_EQ(s.visibleCols, c.cols);
  }
  SETSESSIONGEOMETRY(&s, TOLVEX_MAKELONG(644, 400));
  // All 80 columns fit, so nothing is left to scroll, yet the range is 1 and not 0.
  EXPECT_EQ(s.hScrollMax, 1);
}

TEST_F(ScreenTest, GeometryBeforeTheCellSizeIsKnownIsEmpty) {
  // The counts come from dividing by the cell size, so a size of zero must be caught and give an
  // empty geometry.
  s.charWidth = s.charHeight = 0;
  SETSESSIONGEOMETRY(&s, TOLVEX_MAKELONG(640, 400));
  EXPECT_EQ(s.visibleRows, 0);
  EXPECT_EQ(s.visibleCols, 0);
}

// Virtual keys 112 to 127 are F1 to F16; the window has no use for them and hands them back to the
// caller. Escape, 27, gives 0.
TEST_F(ScreenTest, FunctionKeysAreReturnedOthersGiveZero) {
  EXPECT_EQ(VKKEY(&s, 116), 116);
  EXPECT_EQ(VKKEY(&s, 112), 112);
  EXPECT_EQ(VKKEY(&s, 127), 127);
  EXPECT_EQ(VKKEY(&s, 27), 0);
  EXPECT_EQ(desk.beeps(), 0);
}

TEST_F(ScreenTest, PageUpAtTheOldestLineBeepsAndPaintsNothing) {
  open({5, 10, 20, 5, true});
  // After seven line ends the cursor is on an eighth line. The buffer holds five, so "1", "2" and
  // "3" have moved into the history.
  for (int i = 1; i <= 7; ++i) push(std::to_string(i) + "\r\n");
  VKKEY(&s, 36);  // Home: oldest line on top
  ASSERT_EQ(s.viewLine, s.oldestLine);
  desk.clearDrawing();
  desk.resetBeeps();
  VKKEY(&s, 33);
  // The view cannot move, so the key must only beep; a repaint here would be wasted.
  EXPECT_EQ(desk.beeps(), 1);
  EXPECT_TRUE(desk.draws().empty());
  // With the sound off the key is still refused, but the count stays at 1.
  s.soundOn = 0;
  VKKEY(&s, 33);
  EXPECT_EQ(desk.beeps(), 1);
}

TEST_F(ScreenTest, EndReturnsToLiveAndDownBeepsThere) {
  open({5, 10, 20, 5, true});
  for (int i = 1; i <= 7; ++i) push(std::to_string(i) + "\r\n");
  VKKEY(&s, 33);
  // The view is live exactly when backScroll equals rowOffset, so this shows that Page Up has left
  // it.
  EXPECT_NE(s.backScroll, s.rowOffset);
  VKKEY(&s, 35);
  EXPECT_EQ(s.backScroll, s.rowOffset);
  desk.resetBeeps();
  VKKEY(&s, 40);
  EXPECT_EQ(desk.beeps(), 1);
}

TEST_F(ScreenTest, ClearResetsEverythingAndTellsTheFrame) {
  open({5, 10, 20, 5, true});
  for (int i = 1; i <= 7; ++i) push(std::to_string(i) + "\r\n");
  // Key 12 is the Clear key. It empties buffer and history together and also switches the history
  // off.
  VKKEY(&s, 12);
  EXPECT_EQ(s.lineCount, 0);
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(s.historyEnabled, 0);
  ASSERT_EQ(desk.posted().size(), 1u);
  EXPECT_EQ(desk.posted()[0].message, TXM_HISTORYCLEARED);
  EXPECT_EQ(desk.posted()[0].window, desk.frame());
  VKKEY(&s, 12);
  // The list still holds the first message, so a size of 1 means that the second Clear sent none.
  EXPECT_EQ(desk.posted().size(), 1u);
}

TEST_F(ScreenTest, HorizontalKeysStayWithinTheRange) {
  open({25, 80, 20, 25, true});
  SETSESSIONGEOMETRY(&s, TOLVEX_MAKELONG(324, 400));  // 40 columns shown
  // The range is the number of hidden columns: (324 - 4) / 8 = 40 are shown, which leaves 80 - 40.
  EXPECT_EQ(s.hScrollMax, 40);
  VKKEY(&s, 37);
  EXPECT_EQ(desk.beeps(), 1);
  VKKEY(&s, 39);
  EXPECT_EQ(s.hScrollPos, 1);
  EXPECT_EQ(scrollPos(plat::sb::Bar::Horizontal), 1);
}

TEST_F(ScreenTest, CaretFollowsShapeWishAndColumn) {
  open({25, 80, 20, 25, true});
  s.caretShape = CARET_UNDERLINE;
  EXPECT_EQ(CARETSUPPORT(CARET_CREATE, &s, 0, 0, 0), 0);
  // Only one caret can exist, so a second create is refused with -1, as is a second destroy below.
  EXPECT_EQ(CARETSUPPORT(CARET_CREATE, &s, 0, 0, 0), -1);
  const int border = plat::gdi::systemMetric(plat::gdi::Metric::BorderWidth);
  EXPECT_EQ(plat::caret().owner.v, desk.textWindow());
  EXPECT_EQ(plat::caret().width, 8);
  EXPECT_EQ(plat::caret().height, border);
  // Showing needs caretWanted, which is still 0 here; creating the caret is not enough.
  EXPECT_EQ(CARETSUPPORT(CARET_SHOW, &s, 0, 0, 0), -1);  // not wanted
  EXPECT_EQ(s.caretVisible, 0);
  s.caretWanted = 1;
  // Displaying text places and shows the caret by itself, with no call to CARET_SHOW.
  push("ab");
  EXPECT_EQ(s.caretVisible, 1);
  EXPECT_TRUE(plat::caret().shown);
  // Two characters put the caret at 4 + 2 * 8.
  EXPECT_EQ(plat::caret().pos.x, 20);               // column 3
  EXPECT_EQ(plat::caret().pos.y, 16 - border / 2);  // the underline half a border above 16
  // Five columns are now hidden on the left, so column 3 is out of view and placing the caret must
  // hide it.
  s.hScrollPos = 5;
  CARETSUPPORT(CARET_PLACE, &s, 0, 0, 0);
  EXPECT_EQ(s.caretVisible, 0);  // scrolled off to the left
  EXPECT_EQ(CARETSUPPORT(CARET_DESTROY, &s, 0, 0, 0), 0);
  EXPECT_EQ(CARETSUPPORT(CARET_DESTROY, &s, 0, 0, 0), -1);
}

TEST_F(ScreenTest, WindowProcedureSizesOnlyWhenRestoredOrMaximized) {
  open({25, 80, 20, 25, true});
  const auto size = [](int w, int h) { return static_cast<TXLPARAM>(TOLVEX_MAKELONG(w, h)); };
  // A minimized window reports a tiny size; taking it over would lose the 25 rows.
  TXTWINDOWWNDPROC(desk.textWindow(), wm::Size, 1, size(100, 100));  // minimized
  EXPECT_EQ(s.visibleRows, 25);
  TXTWINDOWWNDPROC(desk.textWindow(), wm::Size, 2, size(644, 160));
  EXPECT_EQ(s.visibleRows, 10);
  // Sizing only marks the repaint as due; the picture is drawn by a later paint.
  EXPECT_EQ(s.repaintPending, 1);
}

TEST_F(ScreenTest, PaintRepaintsAndKeepsAContextHeldOutside) {
  open({25, 80, 20, 25, true});
  push("hello");
  desk.clearDrawing();
  s.paintDC = 44;  // as if PROCESSDATA held one while a modal loop painted
  TXTWINDOWWNDPROC(desk.textWindow(), wm::Paint, 0, 0);
  // Painting uses a context of its own and must leave the held one in the field, or its holder
  // would lose it.
  EXPECT_EQ(s.paintDC, 44);
  EXPECT_EQ(s.repaintPending, 0);
  // The row may be drawn beyond the text, so only the first five characters are compared.
  EXPECT_EQ(rowDrawnLast(desk.draws(), 0).substr(0, 5), "hello");
}

TEST_F(ScreenTest, ThumbTrackMovesTheViewWithinTheHistory) {
  open({5, 10, 20, 5, true});
  for (int i = 1; i <= 9; ++i) push(std::to_string(i) + "\r\n");  // history 1..5
  // The last argument carries the thumb position, counted from the oldest line: position 2 of 5
  // history lines leaves the view 5 - 2 = 3 lines back.
  TXTWINDOWWNDPROC(desk.textWindow(), wm::VScroll, 4, 2);
  EXPECT_EQ(s.backScroll, s.lineCount - 2);
  EXPECT_EQ(scrollPos(plat::sb::Bar::Vertical), 2);
  // A position below zero is held to 0, which puts the oldest line on top.
  TXTWINDOWWNDPROC(desk.textWindow(), wm::VScroll, 4, -50);
  EXPECT_EQ(s.backScroll, s.lineCount);
}

// Keys from the live view of a 5-row window on a 5-row buffer whose history
// holds "1", "2", "3" (ring slots 0-2, write position 3, rowOffset 0).
struct KeyCase {
  const char* name;
  std::vector<int> keys;
  int displayMode;
  // The expected state after the last key. While scrolled back, viewLine is the write position 3
  // less backScroll: one line up shows slot 2, three lines up slot 0. Live, it rests on slot 2,
  // the newest line, so 2 alone does not tell the two apart.
  int backScroll, viewLine, beeps;
};

// Joins the screen fixture with the key table, so each row runs as its own test with a fresh desk
// and session.
class KeyTableTest : public ScreenTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTableTest, MovesTheView) {
  const KeyCase& c = GetParam();
  open({5, 10, 20, 5, true});
  for (int i = 1; i <= 7; ++i) push(std::to_string(i) + "\r\n");
  // The table's numbers hold only for this starting state, so a different one stops the test
  // before any key is sent.
  ASSERT_EQ(s.lineCount, 3);
  ASSERT_EQ(s.rowOffset, 0);
  ASSERT_EQ(s.backScroll, 0);
  desk.resetBeeps();
  s.displayMode = static_cast<int16_t>(c.displayMode);
  // The keys in the table are handled here and return 0; only function keys come back as
  // themselves.
  for (int key : c.keys) EXPECT_EQ(VKKEY(&s, static_cast<int16_t>(key)), 0);
  EXPECT_EQ(s.backScroll, c.backScroll);
  EXPECT_EQ(s.viewLine, c.viewLine);
  EXPECT_EQ(desk.beeps(), c.beeps);
}

// Mode 2 turns off the vertical keys without a beep, while Left still beeps at column 0; mode 1
// scrolls as mode 0 does. The names become part of the test names, so they must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTableTest,
    ::testing::Values(
        // A page back asks for 5 lines; the history has 3, so the oldest is on top.
        KeyCase{"PageUpStopsAtTheOldest", {33}, 0, 3, 0, 0},
        KeyCase{"PageUpAgainBeeps", {33, 33}, 0, 3, 0, 1},
        KeyCase{"PageDownReturnsToLive", {33, 34}, 0, 0, 2, 0},
        KeyCase{"PageDownWhenLiveBeeps", {34}, 0, 0, 2, 1}, KeyCase{"UpOneLine", {38}, 0, 1, 2, 0},
        KeyCase{"UpTwoLines", {38, 38}, 0, 2, 1, 0},
        KeyCase{"UpTwiceDownOnce", {38, 38, 40}, 0, 1, 2, 0},
        KeyCase{"HomeShowsTheWholeHistory", {36}, 0, 3, 0, 0},
        KeyCase{"HomeThenEnd", {36, 35}, 0, 0, 2, 0}, KeyCase{"EndWhenLiveBeeps", {35}, 0, 0, 2, 1},
        KeyCase{"EscapeDoesNothing", {27}, 0, 0, 2, 0},
        KeyCase{"PlainModeScrollsToo", {38}, 1, 1, 2, 0},
        KeyCase{"TerminalKeysIdleWhenOff", {33, 36, 38, 40, 34, 35}, 2, 0, 2, 0},
        KeyCase{"LeftAtZeroBeepsEvenWhenOff", {37}, 2, 0, 2, 1}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolvex::testing
