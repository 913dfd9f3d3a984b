/*
 * Rebuilds the character grid of a window from logged drawing operations. Each operation for the
 * wanted surface is shifted by the window's origin and then writes text, blanks cells or moves
 * rows in the caller's grid. The grid carries the picture from one operation to the next, so they
 * must be applied in the order they were drawn.
 */
#include "cell_grid.h"

#include "test_desk.h"

namespace tolvex::testing {

std::string CellGrid::text(int row, int cols) const {
  std::string out;
  for (int c = 1; c <= cols && c <= cols_; ++c) {
    const GridCell& cell = at(row, c);
    out += cell.known ? static_cast<char>(cell.ch) : '?';
  }
  return out;
}

void GridReplay::apply(const plat::testing::DrawnOp& op, std::uint32_t surface, plat::Point origin,
                       CellGrid& target) {
  if (op.surface != surface) return;
  const plat::Rect area{op.area.left - origin.x, op.area.top - origin.y, op.area.right - origin.x,
                        op.area.bottom - origin.y};
  switch (op.kind) {
    case plat::testing::DrawnOp::Kind::Text:
      text(op.at.x - origin.x, op.at.y - origin.y, op, target);
      break;
    case plat::testing::DrawnOp::Kind::Fill:
      fill(area, colourOf(op.fore), target);
      break;
    case plat::testing::DrawnOp::Kind::Scroll:
      scroll(area, op.dx, op.dy, target);
      break;
    default:
      break;
  }
}

void GridReplay::text(int x, int y, const plat::testing::DrawnOp& op, CellGrid& target) {
  // Accepts a run that starts exactly on a cell. With cells 8 wide, x = 4 gives (4 + 4) / 8 =
  // column 1; x = 5 is counted as misplaced and leaves the grid alone.
  if ((x + w_ / 2) % w_ != 0 || y % h_ != 0) {
    ++misplaced;
    return;
  }
  const int col = (x + w_ / 2) / w_, row = y / h_ + 1;
  const TXCOLORREF fg = colourOf(op.fore), bg = colourOf(op.back);
  for (std::size_t i = 0; i < op.bytes.size(); ++i) {
    const int c = col + static_cast<int>(i);
    if (!target.inside(row, c)) continue;
    target.at(row, c) = {true, static_cast<std::uint8_t>(op.bytes[i]), fg, bg};
  }
}

void GridReplay::fill(const plat::Rect& r, TXCOLORREF colour, CellGrid& target) {
  for (int row = 1; row <= target.rows(); ++row)
    for (int col = 1; col <= target.cols(); ++col)
      if (covers(r, centreX(col), centreY(row))) target.at(row, col) = {true, ' ', colour, colour};
}

// The cells of the scrolled area move by dy (the library's clips always hold
// where they land); the cells of the area that nothing moved onto become unknown.
void GridReplay::scroll(const plat::Rect& area, int dx, int dy, CellGrid& target) {
  if (dx != 0 || dy % h_ != 0) {
    ++misplaced;
    return;
  }
  // Without the copy a downward scroll would read rows that this loop has already overwritten.
  const CellGrid before = target;
  const int rows = dy / h_;
  scrolledRows += rows < 0 ? -rows : rows;
  for (int row = 1; row <= target.rows(); ++row) {
    for (int col = 1; col <= target.cols(); ++col) {
      const int x = centreX(col), y = centreY(row);
      // For dy = -16 and rows of 16, rows is -1 and row 1 takes the old row 2.
      const int fromRow = row - rows;
      if (covers(area, x, y - dy) && before.inside(fromRow, col))
        target.at(row, col) = before.at(fromRow, col);
      else if (covers(area, x, y))
        target.at(row, col) = GridCell{};  // uncovered: stale until drawn again
    }
  }
}

}  // namespace tolvex::testing
