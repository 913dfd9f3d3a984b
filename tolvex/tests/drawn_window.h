#pragma once
// A terminal session drawing into a text window of the window layer, and the
// check that the window as drawn equals the window after a full repaint, with
// the window cursor where the buffer's cursor is shown. What was drawn is
// rebuilt as character cells from the layer's drawing log.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "cell_grid.h"
#include "geometry.h"
#include "test_desk.h"
#include "tolvex/tolvex.h"

namespace tolvex::testing {

class DrawnWindow {
 public:
  explicit DrawnWindow(const Geometry& g);
  ~DrawnWindow();
  DrawnWindow(const DrawnWindow&) = delete;
  DrawnWindow& operator=(const DrawnWindow&) = delete;

  void display(std::string_view bytes);  // PROCESSDISPLAY in one call
  void data(std::string_view bytes);     // PROCESSDATA in one call
  // Empty when the window as drawn equals a full repaint of the view and the
  // window cursor is on the buffer's cursor; otherwise what differs.
  std::string mismatch() const;
  // Window row of text on the drawn window ('?' unknown), cut to the compared columns.
  std::string drawnRow(int row) const;
  // Rows moved by window scrolls since the last reset.
  int scrolledRows() const;
  void resetScrolledRows();

  std::unique_ptr<TestDesk> desk;  // made before the session uses it
  TolvexSession s{};

 private:
  int comparedCols() const;
  // Brings the drawn grid up to the end of the log.
  void catchUp() const;

  mutable CellGrid drawn_;
  mutable GridReplay replay_{8, 16};
  mutable std::size_t applied_ = 0;  // ops of the log already in drawn_
};

}  // namespace tolvex::testing
