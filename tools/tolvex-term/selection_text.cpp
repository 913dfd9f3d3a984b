/*
 * Turns two mouse points into text: both are limited to the visible rows, put in reading order and
 * converted to rows and columns, and the cells between them are read row by row through the
 * callback.
 */
#include "selection_text.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace term {

std::string selectedText(TolvexPoint anchor, TolvexPoint point, int w, int h, int visibleRows,
                         const RowCells& rowCells) {
  if (w <= 0 || h <= 0 || visibleRows <= 0) return {};
  const int lowestY = visibleRows * h - 1;
  auto clampPoint = [&](TolvexPoint p) {
    return TolvexPoint{static_cast<int16_t>(std::max<int>(0, p.x)),
                       static_cast<int16_t>(std::clamp<int>(p.y, 0, lowestY))};
  };
  const TolvexPoint a = clampPoint(anchor), b = clampPoint(point);
  const int ra = a.y / h, rb = b.y / h;
  const int count = std::abs(ra - rb);
  TolvexPoint start = a, end = b;
  if (rb < ra)
    std::swap(start, end);
  else if (rb == ra) {
    start.x = std::min(a.x, b.x);
    end.x = std::max(a.x, b.x);
  }
  const auto column = [&](int x) { return x > w ? x / w : 0; };
  const int firstRow = start.y > h ? start.y / h : 0;
  std::string text;
  std::array<std::uint8_t, TOLVEX_MAX_LINE_BYTES> cells{};
  for (int i = 0; i <= count; ++i) {
    // A row that cannot be read (-1) counts as empty, and no count can run past the buffer.
    const int n = std::clamp(rowCells(firstRow + i, cells.data()), 0, TOLVEX_MAX_LINE_BYTES / 3);
    const int from = i == 0 ? column(start.x) : 0;
    const int to = i == count ? std::min(n, column(end.x)) : n;
    // With cells 8 wide, x from 9 to 24 on one row gives from = 1 and to = 3, so cells 1 and 2 are
    // copied.
    for (int c = from; c < to; ++c)
      text += static_cast<char>(cells[static_cast<std::size_t>(3 * c + 2)]);
    if (i != count) text += "\r\n";
  }
  return text;
}

}  // namespace term
