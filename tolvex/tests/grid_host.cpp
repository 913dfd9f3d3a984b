/*
 * Turns pixel drawing calls into changes of a character grid while a target is set. Text must
 * start exactly on a cell and scrolls must move whole rows; others are counted as misplaced and
 * dropped. Fills and scrolls decide by each cell's centre point whether a rectangle covers it.
 */
#include "grid_host.h"

namespace tolvex::testing {

std::string CellGrid::text(int row, int cols) const {
  std::string out;
  for (int c = 1; c <= cols && c <= cols_; ++c) {
    const GridCell& cell = at(row, c);
    out += cell.known ? static_cast<char>(cell.ch) : '?';
  }
  return out;
}

GridHost::GridHost(int cellWidth, int cellHeight) : w_(cellWidth), h_(cellHeight) { setHost(this); }
GridHost::~GridHost() { setHost(nullptr); }

void GridHost::textOut(TXHDC, int x, int y, std::span<const std::uint8_t> text) {
  if (!target) return;
  // With 8x16 cells, x = 4 and y = 16 pass and give column 1, row 2; x = 8 leaves a remainder of
  // 4.
  if ((x + w_ / 2) % w_ != 0 || y % h_ != 0) {
    ++misplaced;
    return;
  }
  const int col = (x + w_ / 2) / w_, row = y / h_ + 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int c = col + static_cast<int>(i);
    if (!target->inside(row, c)) continue;
    target->at(row, c) = {true, text[i], fg_, bg_};
  }
}

void GridHost::fillRect(TXHDC, const TolvexRect& r, TXCOLORREF colour) {
  if (!target) return;
  for (int row = 1; row <= target->rows(); ++row)
    for (int col = 1; col <= target->cols(); ++col)
      if (covers(r, centreX(col), centreY(row))) target->at(row, col) = {true, ' ', colour, colour};
}

void GridHost::scrollWindow(TXHWND, int dx, int dy, const TolvexRect* scroll,
                            const TolvexRect* clip) {
  if (!target) return;
  if (dx != 0 || dy % h_ != 0) {
    ++misplaced;
    return;
  }
  const TolvexRect whole{0, 0, 32767, 32767};
  const TolvexRect& area = scroll ? *scroll : whole;
  const TolvexRect& limit = clip ? *clip : whole;
  // Cells are read from this copy, because a downward scroll would otherwise read rows already
  // overwritten.
  const CellGrid before = *target;
  const int rows = dy / h_;
  scrolledRows += rows < 0 ? -rows : rows;
  for (int row = 1; row <= target->rows(); ++row) {
    for (int col = 1; col <= target->cols(); ++col) {
      const int x = centreX(col), y = centreY(row);
      if (!covers(limit, x, y)) continue;
      // For dy = -16 and 16-pixel rows, rows is -1: row 24 takes row 25, and the last row has no
      // source and becomes unknown.
      const int fromRow = row - rows;
      const bool moved = covers(area, x, y - dy) && before.inside(fromRow, col);
      if (moved)
        target->at(row, col) = before.at(fromRow, col);
      else if (covers(area, x, y))
        target->at(row, col) = GridCell{};  // uncovered: stale until drawn again
    }
  }
}

}  // namespace tolvex::testing
