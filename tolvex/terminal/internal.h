#pragma once
// Operations the terminal's files share but the library does not export.
#include <cstdint>
#include <span>

#include "tolvex/tolvex.h"

namespace tolvex {

// Screen buffer row records: {u32 link (1-based record index, 0 = none),
// u16 length, cells[bufCols]}. The link is an index rather than a pointer so
// that a record keeps its 6-byte header on every platform.
constexpr int kRowHeader = 6;
std::uint8_t* rowAt(const TolvexSession& s, int row);  // null when the chain is broken

// While one exists for a session, rowAt finds rows without walking the chain.
// Scrolling moves the top record to the end and a reset links memory order,
// so an intact chain is always memory order rotated to start at topLine; the
// scope checks that once, and only the library changes links meanwhile.
class RowCacheScope {
 public:
  explicit RowCacheScope(const TolvexSession& s);
  ~RowCacheScope();
  RowCacheScope(const RowCacheScope&) = delete;
  RowCacheScope& operator=(const RowCacheScope&) = delete;

  const TolvexSession* session;
  const std::uint8_t* top = nullptr;
  int row = 0;
  std::uint8_t* record = nullptr;
  bool rotation = false;  // the chain is memory order rotated to start at topLine
  const std::uint8_t* rotationTop = nullptr;  // topLine when rotationFirst was taken
  std::uint32_t rotationFirst = 0;            // record index of rotationTop
  RowCacheScope* outer;
};
inline std::uint8_t* rowCells(std::uint8_t* row) { return row + kRowHeader; }
int rowLength(const std::uint8_t* row);
bool hasScreen(const TolvexSession& s);
bool hasHistory(const TolvexSession& s);

void updateRowOffset(TolvexSession& s, bool reset);
// rowsShown while the window owes a full repaint: far above any rowsUsed.
constexpr std::int16_t kRepaintOwed = 30000;
void clearWindowRows(TolvexSession& s, int firstRow, int count);
void fillWindowRows(TolvexSession& s, int firstRow, int count, TXCOLORREF colour);
// Window row `row` of the live view, when it shows a buffer row of blanks in
// one colour, drawn with one fill (as a repaint would show it); false otherwise.
bool fillBlankRow(TolvexSession& s, int row);
void drawAtCursor(TolvexSession& s, const std::uint8_t* text, int count);
TXCOLORREF backgroundColour(const TolvexSession& s);
TXCOLORREF foregroundColour(const TolvexSession& s);

// A history line's bytes in place (empty for an empty or bad slot).
std::span<const std::uint8_t> historyLine(const TolvexSession& s, int index);

void updateScrollRange(TolvexSession& s);
void repaintView(TolvexSession& s);
// Window rows at the top of the view that lie above the oldest history line
// (a view taller than the buffer and the history together); they show blank.
int blankRowsAboveHistory(const TolvexSession& s);
// Paints window rows row .. row + count - 1 (count 0: to the bottom) of the view
// as it stands, rows above the oldest history line blank.
void paintViewRows(TolvexSession& s, int row, int count);
// Paints the whole view as it stands; afterwards no window scroll is owed.
void repaintWholeView(TolvexSession& s);
// Shows the caret when the cursor's row is on the window.
void showCaretOnView(TolvexSession& s);
void scrollViewLines(TolvexSession& s, bool up, int n);

// The line shown on window row `row` (0-based) as cells, for the selection.
int lineLengthOnRow(TolvexSession& s, int row);

// Mouse selection (window procedure of the text window).
void selectionButtonDown(TolvexSession& s, TolvexPoint p);
void selectionTrack(TolvexSession& s, TolvexPoint p);
void selectionButtonUp(TolvexSession& s, TolvexPoint p);

// Vertical and horizontal scroll commands of the text window.
void verticalScrollCommand(TolvexSession& s, int code, int position);
void horizontalScrollCommand(TolvexSession& s, int code, int position);

inline int clampInt16(long v) {
  return v > 32767 ? 32767 : (v < -32768 ? -32768 : static_cast<int>(v));
}

}  // namespace tolvex
