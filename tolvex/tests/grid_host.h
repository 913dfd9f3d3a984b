#pragma once
// A host that keeps what was drawn in the text window as a grid of character
// cells (character, text and background colour), the way the screen shows it:
// text runs land on the cells under them, fills blank the cells they cover,
// and a window scroll moves cells and leaves the uncovered ones unknown until
// something draws there. Drawing can be pointed at a second grid, so that a
// full repaint can be compared with what incremental drawing left.
#include <cstdint>
#include <string>
#include <vector>

#include "util/host.h"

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

class GridHost : public Host {
 public:
  static constexpr TXHWND kTextWindow = 7;
  static constexpr TXHWND kFrame = 9;
  static constexpr TXHDC kDC = 3;

  // Cells of cellWidth x cellHeight pixels; window column k is drawn at
  // x = k * w - w / 2 and row k at y = (k - 1) * h.
  GridHost(int cellWidth, int cellHeight);
  ~GridHost() override;

  CellGrid* target = nullptr;  // where drawing goes; nothing is kept while null
  int misplaced = 0;           // text or scrolls that fall between cells
  int scrolledRows = 0;        // rows moved by window scrolls, up or down
  int messageBoxes = 0;
  TolvexSession* frameSession = nullptr;

  bool isWindow(TXHWND w) override { return w == kTextWindow; }
  TXHWND parentOf(TXHWND w) override { return w == kTextWindow ? kFrame : 0; }
  TolvexSession* sessionOfFrame(TXHWND w) override { return w == kFrame ? frameSession : nullptr; }
  TXHDC getDC(TXHWND w) override { return isWindow(w) ? kDC : 0; }
  TXHDC beginPaint(TXHWND w) override { return isWindow(w) ? kDC : 0; }
  void setTextColor(TXHDC, TXCOLORREF c) override { fg_ = c; }
  void setBkColor(TXHDC, TXCOLORREF c) override { bg_ = c; }
  void textOut(TXHDC, int x, int y, std::span<const std::uint8_t> text) override;
  void fillRect(TXHDC, const TolvexRect& r, TXCOLORREF colour) override;
  void scrollWindow(TXHWND, int dx, int dy, const TolvexRect* scroll,
                    const TolvexRect* clip) override;
  int messageBox(TXHWND, std::string_view, std::string_view) override {
    ++messageBoxes;
    return kIdCancel;
  }
  void setScrollPos(TXHWND, ScrollBar, int pos, bool) override { scrollPos_ = pos; }
  int scrollPos(TXHWND, ScrollBar) override { return scrollPos_; }

 private:
  // The pixel centre of a cell, and whether a rectangle covers it.
  int centreX(int col) const { return col * w_; }
  int centreY(int row) const { return (row - 1) * h_ + h_ / 2; }
  static bool covers(const TolvexRect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  }

  int w_, h_;
  TXCOLORREF fg_ = 0, bg_ = 0;
  int scrollPos_ = 0;
};

}  // namespace tolvex::testing
