#pragma once
// A terminal session drawing into a GridHost, and the check that the window as
// drawn equals the window after a full repaint, with the window cursor where
// the buffer's cursor is shown.
#include <memory>
#include <string>
#include <string_view>

#include "geometry.h"
#include "grid_host.h"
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
  std::string drawnRow(int row) const { return drawn_.text(row, comparedCols()); }

  TolvexSession s{};
  GridHost host{8, 16};

 private:
  int comparedCols() const;
  CellGrid drawn_;
};

}  // namespace tolvex::testing
