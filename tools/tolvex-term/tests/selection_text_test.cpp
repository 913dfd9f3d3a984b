// The copied text follows the highlight: same rows, same columns, the same snapping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selection_text.h"

namespace {

// Cells 8 x 16. Row r holds "<letter r>bcdefghij" (10 cells), except row 3 ("ab") and row 4 (no
// line).
int rowCells(int row, std::uint8_t* cells) {
  // Returns the number of cells written, or -1 for a row without a line. A cell takes three bytes
  // and the character is the third, so the code under test has to pick every third byte.
  if (row == 4) return -1;
  std::string text = row == 3 ? "ab" : std::string(1, static_cast<char>('A' + row)) + "bcdefghij";
  for (std::size_t i = 0; i < text.size(); ++i) {
    cells[3 * i] = 7;
    cells[3 * i + 1] = 0;
    cells[3 * i + 2] = static_cast<std::uint8_t>(text[i]);
  }
  return static_cast<int>(text.size());
}

struct Case {
  const char* what;
  TolvexPoint anchor, point;
  const char* text;
};

TEST(SelectionText, FollowsTheHighlight) {
  // In the first case y 20 lies in row 1, "Bbcdefghij", and x 20 to 44 covers three cells of 8
  // that snap to columns 3 to 5, "cde". In the clamped case y 360 gives row 22 (W) and y 5000
  // stops at row 24 (Y), the last of 25.
  const Case cases[] = {
      {"within a row", {20, 20}, {44, 20}, "cde"},
      {"within a row, dragged left", {44, 20}, {20, 20}, "cde"},
      {"inside the first cell starts at column 1", {3, 20}, {20, 20}, "Bb"},
      {"exactly one cell in also starts at column 1", {8, 20}, {20, 20}, "Bb"},
      {"down two rows", {20, 20}, {28, 40}, "cdefghij\r\nCbc"},
      {"up two rows", {28, 40}, {20, 20}, "cdefghij\r\nCbc"},
      {"exactly one cell down is the top row", {20, 16}, {44, 16}, "cde"},
      {"a short row and a row without a line", {20, 40}, {20, 88}, "cdefghij\r\nab\r\n\r\nFb"},
      {"outside the window: clamped to it",
       {-30, 360},
       {20, 5000},
       "Wbcdefghij\r\nXbcdefghij\r\nYb"},
      {"no width", {20, 20}, {20, 20}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(term::selectedText(c.anchor, c.point, 8, 16, 25, rowCells), c.text) << c.what;
}

TEST(SelectionText, NothingWithoutCellsOrRows) {
  // The drag spans 80 pixels, so the empty result comes from the zero cell width or the zero row
  // count, not from an empty selection.
  EXPECT_EQ(term::selectedText({0, 0}, {80, 0}, 0, 16, 25, rowCells), "");
  EXPECT_EQ(term::selectedText({0, 0}, {80, 0}, 8, 16, 0, rowCells), "");
}

}  // namespace
