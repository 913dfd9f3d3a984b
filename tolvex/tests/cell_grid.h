#pragma once
// What a text window shows as a grid of character cells (character, text and
// background colour), rebuilt from the drawing log the way the screen shows
// it: text runs land on the cells under them, fills blank the cells they
// cover, and a window scroll moves cells and leaves the uncovered ones unknown
// until something draws there.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/testing/drawing_log.h"
#include "tolvex/tolvex.h"

namespace tolvex::testing {

struct GridCell {
  bool known = false;
  std::uint8_t ch = 0;
  TXCOLORREF fg = 0, bg = 0;
  // Blanks compare by background only: their text colour is never seen.
  bool sameLook(const GridCell& o) const {
    if (known != o.known) return false;
    if (!known) return true;
    return ch == o.ch && bg == o.bg && (ch == ' ' || fg == o.fg);
  }
};

class CellGrid {
 public:
  CellGrid(int rows, int cols) : rows_(rows), cols_(cols), cells_(size_t(rows) * cols) {}
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  GridCell& at(int row, int col) { return cells_[size_t(row - 1) * cols_ + (col - 1)]; }
  const GridCell& at(int row, int col) const { return cells_[size_t(row - 1) * cols_ + (col - 1)]; }
  bool inside(int row, int col) const {
    return row >= 1 && row <= rows_ && col >= 1 && col <= cols_;
  }
  // Row `row` as text, '?' for unknown cells.
  std::string text(int row, int cols) const;

 private:
  int rows_, cols_;
  std::vector<GridCell> cells_;
};

// Applies drawing ops to a grid of cellWidth x cellHeight cells: window column k
// is drawn at x = k * w - w / 2 and row k at y = (k - 1) * h, in the client
// coordinates of a window whose client area starts at `origin` on `surface`.
class GridReplay {
 public:
  GridReplay(int cellWidth, int cellHeight) : w_(cellWidth), h_(cellHeight) {}
  void apply(const plat::testing::DrawnOp& op, std::uint32_t surface, plat::Point origin,
             CellGrid& target);

  int misplaced = 0;     // text or scrolls that fall between cells
  int scrolledRows = 0;  // rows moved by window scrolls, up or down

 private:
  // The pixel centre of a cell, and whether a rectangle covers it.
  int centreX(int col) const { return col * w_; }
  int centreY(int row) const { return (row - 1) * h_ + h_ / 2; }
  static bool covers(const plat::Rect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  }
  void text(int x, int y, const plat::testing::DrawnOp& op, CellGrid& target);
  void fill(const plat::Rect& r, TXCOLORREF colour, CellGrid& target);
  void scroll(const plat::Rect& area, int dx, int dy, CellGrid& target);

  int w_, h_;
};

}  // namespace tolvex::testing
