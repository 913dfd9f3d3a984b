// Mouse selection: rectangles per row crossed, the notifications and removal.
#include <gtest/gtest.h>

#include <cstring>

#include "screen_fixture.h"
#include "util/window_messages.h"

namespace tolvex::testing {
namespace {

// The text gives each row a different length: row 0 has 20 characters, row 1 has 15 and row 2 has
// none. With cells of 8 by 16 pixels, y 5 falls on row 0, y 20 on row 1 and y 40 on row 2.
class SelectionTest : public ScreenTest {
 protected:
  void SetUp() override {
    open({25, 80, 20, 25, true});
    push(std::string(20, 'a') + "\r\n" + std::string(15, 'b') + "\r\n\r\n");
  }
  static TXLPARAM at(int x, int y) { return static_cast<TXLPARAM>(TOLVEX_MAKELONG(x, y)); }
  void mouse(std::uint16_t message, int x, int y) {
    // The window procedure is called directly, so the session has reacted by the time this
    // returns.
    TXTWINDOWWNDPROC(desk.textWindow(), message, 0, at(x, y));
  }
  // Reads the session's current rectangle list; no list at all gives an empty vector.
  std::vector<TolvexRect> drawn() {
    std::vector<TolvexRect> rects;
    if (!s.selPrevRects) return rects;
    uint16_t count;
    std::memcpy(&count, s.selPrevRects, 2);
    // The leading 16-bit number is the index of the last rectangle, not a count, hence the <=: a
    // stored 0 still means one rectangle. The 8-byte rectangles follow it directly.
    for (int i = 0; i <= count; ++i) {
      TolvexRect r;
      std::memcpy(&r, s.selPrevRects + 2 + 8 * i, 8);
      rects.push_back(r);
    }
    return rects;
  }
  // Counts from the start of the test, because the desk's message list is not emptied between
  // calls; posted also delivers what is still queued.
  int selChanges() {
    int n = 0;
    for (const Posted& p : desk.posted()) n += p.message == TXM_SELCHANGED;
    return n;
  }
};

bool same(const TolvexRect& a, const TolvexRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(SelectionTest, ClickWithoutDragSelectsNothing) {
  mouse(wm::LButtonDown, 50, 5);
  mouse(wm::LButtonUp, 50, 5);
  // A plain click still leaves one rectangle, of zero width, and the selection stays active
  // although tracking has ended. No characters are selected, so the frame is not notified.
  ASSERT_EQ(drawn().size(), 1u);
  EXPECT_EQ(drawn()[0].left, drawn()[0].right);
  EXPECT_EQ(s.selectedChars, 0);
  EXPECT_EQ(selChanges(), 0);
  EXPECT_EQ(s.selActive, 1);
  EXPECT_EQ(s.selTracking, 0);
}

TEST_F(SelectionTest, DragAcrossTwoRowsFollowsTheirText) {
  mouse(wm::LButtonDown, 74, 5);  // snaps to the boundary before column 10
  mouse(wm::MouseMove, 26, 20);   // the boundary before column 4 of the next row
  mouse(wm::LButtonUp, 26, 20);
  const auto rects = drawn();
  ASSERT_EQ(rects.size(), 2u);
  // Column 10 starts at 4 + 9 * 8 = 76, and the first row's rectangle ends where its 20 characters
  // end, at 164, not at the window's edge.
  EXPECT_TRUE(same(rects[0], {76, 0, 4 + 20 * 8, 16}));
  EXPECT_TRUE(same(rects[1], {4, 16, 28, 32}));
  // Row 0 gives 20 - 9 = 11 characters, row 1 gives (28 - 4) / 8 = 3.
  EXPECT_EQ(s.selectedChars, 11 + 3);
  EXPECT_EQ(s.selectionShown, 1);
  EXPECT_EQ(selChanges(), 1);
}

TEST_F(SelectionTest, BackwardDragGivesTheSameRectangles) {
  mouse(wm::LButtonDown, 26, 20);
  mouse(wm::MouseMove, 74, 5);
  const auto rects = drawn();
  ASSERT_EQ(rects.size(), 2u);
  // The list runs from top to bottom whichever way the mouse went, so the upper row comes first
  // here too.
  EXPECT_TRUE(same(rects[0], {76, 0, 164, 16}));
  EXPECT_TRUE(same(rects[1], {4, 16, 28, 32}));
}

TEST_F(SelectionTest, CoordinatesOfExactlyOneCellSnapToZero) {
  mouse(wm::LButtonDown, 8, 16);  // row 1, but y = h and x = w snap to 0
  mouse(wm::MouseMove, 40, 20);
  const auto rects = drawn();
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_TRUE(same(rects[0], {4, 0, 44, 16}));  // drawn over row 0, with row 0's text
}

TEST_F(SelectionTest, EmptyRowHasZeroWidth) {
  mouse(wm::LButtonDown, 30, 20);
  mouse(wm::MouseMove, 60, 40);
  const auto rects = drawn();
  ASSERT_EQ(rects.size(), 2u);
  // Row 2 has no text, so its rectangle shrinks to nothing even with the mouse at x 60, but it
  // keeps its place in the list.
  EXPECT_EQ(rects[1].left, rects[1].right);
}

TEST_F(SelectionTest, OnlyChangedRectanglesAreInvertedAgain) {
  mouse(wm::LButtonDown, 74, 5);
  mouse(wm::MouseMove, 26, 20);
  desk.clearDrawing();
  mouse(wm::MouseMove, 42, 20);  // only the second row's rectangle changes
  // Inverting twice restores the pixels: the old rectangle is inverted once more to remove it,
  // then the new one is inverted to show it. Row 0 is not touched, since a second inversion would
  // erase its highlight.
  ASSERT_EQ(desk.inversions().size(), 2u);
  EXPECT_TRUE(same(desk.inversions()[0], {4, 16, 28, 32}));
  EXPECT_TRUE(same(desk.inversions()[1], {4, 16, 44, 32}));
}

TEST_F(SelectionTest, NextClickOnlyRemovesTheSelection) {
  mouse(wm::LButtonDown, 74, 5);
  mouse(wm::MouseMove, 26, 20);
  mouse(wm::LButtonUp, 26, 20);
  desk.clearDrawing();
  mouse(wm::LButtonDown, 10, 10);
  EXPECT_EQ(s.selRectsHandle, 0);
  EXPECT_EQ(s.selectionShown, 0);
  // One notification came from the end of the drag and the second comes from the removal.
  EXPECT_EQ(selChanges(), 2);
  EXPECT_EQ(desk.inversions().size(), 2u);  // the highlight taken away
  // With nothing selected any more, the same click now starts a new selection.
  mouse(wm::LButtonDown, 10, 10);
  EXPECT_NE(s.selRectsHandle, 0);
}

TEST_F(SelectionTest, DraggingFarBelowTheWindowStaysInTheLists) {
  open({25, 80, 2, 25, true});
  push("x");
  mouse(wm::LButtonDown, 10, 5);
  mouse(wm::MouseMove, 10, 32767);
  // Pixel 32767 would be row 2047 at 16 pixels a row; the drag is held to the last visible row
  // instead.
  EXPECT_EQ(drawn().size(), 25u);  // rows 0 to 24, the window's last row
  // Negative coordinates are held to the first row, which leaves only the row where the drag
  // began.
  mouse(wm::MouseMove, -40, -40);
  EXPECT_EQ(drawn().size(), 1u);
}

TEST_F(SelectionTest, AWindowThatGrowsDuringADragKeepsTheListsInBounds) {
  open({25, 80, 2, 10, true});  // lists made for 10 + 1 rows
  push("x");
  mouse(wm::LButtonDown, 10, 5);
  // The window now shows 25 rows, but the lists still have the size they got when the session was
  // opened with 10.
  SETSESSIONGEOMETRY(&s, TOLVEX_MAKELONG(80 * 8 + 4, 25 * 16));
  mouse(wm::MouseMove, 10, 32767);
  EXPECT_EQ(drawn().size(), 11u);  // as many rows as the lists hold
  mouse(wm::LButtonUp, 10, 32767);
  CLEANUPRECTQ(&s);
  EXPECT_EQ(s.selRectsHandle, 0);
}

TEST_F(SelectionTest, RemovingTheSelectionReleasesOnlyItsOwnCapture) {
  mouse(wm::LButtonDown, 10, 5);
  EXPECT_EQ(plat::capture().v, desk.textWindow());
  mouse(wm::MouseMove, 60, 20);
  mouse(wm::LButtonUp, 60, 20);
  EXPECT_EQ(plat::capture().v, 0);
  const TXHWND pressedButton = desk.otherWindow();
  plat::setCapture(
      plat::Window{pressedButton});  // the user holds a bar button while the highlight is on
  // Removal has to compare the capture's owner with the text window; releasing without that check
  // would break the press on the other window.
  CLEANUPRECTQ(&s);
  EXPECT_EQ(s.selRectsHandle, 0);
  EXPECT_EQ(plat::capture().v, pressedButton);
  // Clears the capture so that the next drag starts with none held.
  plat::releaseCapture();
  mouse(wm::LButtonDown, 10, 5);
  mouse(wm::MouseMove, 60, 20);
  CLEANUPRECTQ(&s);  // during the drag: the drag's capture goes
  EXPECT_EQ(plat::capture().v, 0);
}

}  // namespace
}  // namespace tolvex::testing
