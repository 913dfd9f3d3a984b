#pragma once
// The text of a mouse selection, worked out the way the library highlights it:
// the same rows (a point exactly one cell height down counts as the top row)
// and the same columns (a point within the first cell, or exactly one cell
// width in, starts at the first column).
#include <cstdint>
#include <functional>
#include <string>

#include "tolvex/tolvex.h"

namespace term {

// Cells of window row `row` (0-based) into `cells` (TOLVEX_MAX_LINE_BYTES); the cell count or -1.
using RowCells = std::function<int(int row, std::uint8_t* cells)>;

// Rows are joined with CR LF.
std::string selectedText(TolvexPoint anchor, TolvexPoint point, int charWidth, int charHeight,
                         int visibleRows, const RowCells& rowCells);

}  // namespace term
