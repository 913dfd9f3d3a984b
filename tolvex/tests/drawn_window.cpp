/*
 * Drives a terminal session in a test desk's text window and rebuilds what it drew as character
 * cells from the desk's drawing log. Input passed to the session adds drawing to that log, and the
 * readers first replay the entries not yet applied. The comparison then repaints a copy of the
 * session, replays that part of the log into a fresh grid and compares cell by cell. Both replays
 * share one log, so applied_ has to be moved past the repaint's entries.
 */
#include "drawn_window.h"

#include <algorithm>
#include <sstream>

#include "platform/win/host.h"
#include "platform/win/winapi.h"
#include "terminal/internal.h"

namespace tolvex::testing {
namespace {

std::uint32_t surfaceOf(TXHWND w) {
  return plat::host::surfaceOf(plat::topLevelOf(plat::Window{w}));
}
plat::Point originOf(TXHWND w) { return plat::host::toSurface(plat::Window{w}, {0, 0}); }

}  // namespace

DrawnWindow::DrawnWindow(const Geometry& g)
    : desk(std::make_unique<TestDesk>(g.visibleCols * 8 + 4, g.visibleRows * 16)),
      drawn_(g.visibleRows, g.visibleCols) {
  s.charWidth = 8;
  s.charHeight = 16;
  s.historyLines = static_cast<int16_t>(g.historyLines);
  s.terminalColumns = static_cast<int16_t>(g.cols);
  s.ansiColors = g.ansiColors ? 1 : 0;
  s.autoWrap = g.autoWrap ? 1 : 0;
  s.displayMode = g.plain ? DISPLAY_PLAIN : DISPLAY_ANSI;
  s.defaultTextColor = TOLVEX_RGB(0, 0, 0);
  s.defaultBackColor = TOLVEX_RGB(255, 255, 255);
  s.historyEnabled = 1;
  s.frameWindow = desk->frame();
  s.textWindow = desk->textWindow();
  desk->attach(&s);
  BUFMGR(HIST_CREATE, &s, 0, nullptr);
  BLKSCRMGR(SCR_CREATE, &s, 0, TOLVEX_SIZE(g.rows, g.cols));
  // The 4 extra pixels are half a cell: 80 columns give 644 pixels, a half-cell margin and 80
  // cells of 8.
  SETSESSIONGEOMETRY(&s, TOLVEX_MAKELONG(g.visibleCols * 8 + 4, g.visibleRows * 16));
  // The first paint of the window: what was drawn before it does not count.
  applied_ = desk->drawing->ops().size();
  // This repaint is logged after applied_, so the first catchUp replays it and gives the grid its
  // starting content.
  repaintView(s);
}

// The desk is a member and is destroyed after this body, so its windows still exist while the
// screen and history are freed.
DrawnWindow::~DrawnWindow() {
  BLKSCRMGR(SCR_FREE, &s, 0, nullptr);
  BUFMGR(HIST_FREE, &s, 0, nullptr);
}

void DrawnWindow::display(std::string_view bytes) {
  // The length is passed as int16_t, so one call can take at most 32767 bytes.
  PROCESSDISPLAY(&s, reinterpret_cast<const uint8_t*>(bytes.data()),
                 static_cast<int16_t>(bytes.size()));
}

void DrawnWindow::data(std::string_view bytes) {
  PROCESSDATA(&s, reinterpret_cast<const uint8_t*>(bytes.data()),
              static_cast<int16_t>(bytes.size()));
}

void DrawnWindow::catchUp() const {
  const auto& ops = desk->drawing->ops();
  const std::uint32_t surface = surfaceOf(s.textWindow);
  const plat::Point origin = originOf(s.textWindow);
  for (; applied_ < ops.size(); ++applied_) replay_.apply(ops[applied_], surface, origin, drawn_);
}

std::string DrawnWindow::drawnRow(int row) const {
  catchUp();
  return drawn_.text(row, comparedCols());
}

int DrawnWindow::scrolledRows() const {
  catchUp();
  return replay_.scrolledRows;
}

void DrawnWindow::resetScrolledRows() {
  // Scrolls logged but not yet replayed must be counted before the zeroing, or they would show up
  // in the next count.
  catchUp();
  replay_.scrolledRows = 0;
}

int DrawnWindow::comparedCols() const { return std::min<int>(s.visibleCols, s.bufCols); }

std::string DrawnWindow::mismatch() const {
  catchUp();
  std::ostringstream out;
  if (replay_.misplaced) out << replay_.misplaced << " draws between cells\n";
  if (const std::size_t boxes = desk->boxes().size()) out << boxes << " error boxes\n";
  if (s.backScroll != s.rowOffset)
    out << "view not live: backScroll " << s.backScroll << ", rowOffset " << s.rowOffset << "\n";
  // The window row is the buffer row shifted by backScroll: buffer row 25 with backScroll 1 must
  // be window row 26.
  if (s.winRow != s.bufRow + s.backScroll || s.winCol != s.bufCol)
    out << "window cursor " << s.winRow << "," << s.winCol << " for buffer cursor " << s.bufRow
        << "," << s.bufCol << " (backScroll " << s.backScroll << ")\n";
  // The repaint runs on a copy of the record: it reads the same buffer and
  // history and leaves the session as it was. What it draws goes into a grid of
  // its own and is left out of the drawn one.
  TolvexSession copy = s;
  const std::size_t from = desk->drawing->ops().size();
  repaintView(copy);
  CellGrid repainted(drawn_.rows(), drawn_.cols());
  GridReplay repaint(8, 16);
  const auto& ops = desk->drawing->ops();
  const std::uint32_t surface = surfaceOf(s.textWindow);
  const plat::Point origin = originOf(s.textWindow);
  for (std::size_t i = from; i < ops.size(); ++i) repaint.apply(ops[i], surface, origin, repainted);
  // Without this skip the next catchUp would replay the repaint into drawn_ and cover up stale
  // cells.
  applied_ = ops.size();
  const int cols = comparedCols();
  for (int row = 1; row <= drawn_.rows(); ++row) {
    for (int col = 1; col <= cols; ++col) {
      const GridCell& a = drawn_.at(row, col);
      const GridCell& b = repainted.at(row, col);
      if (a.sameLook(b)) continue;
      out << "window row " << row << " differs at column " << col << " (colours " << std::hex
          << a.fg << "/" << a.bg << " drawn, " << b.fg << "/" << b.bg << " repainted)" << std::dec
          << "\n  drawn:    '" << drawn_.text(row, cols) << "'\n  repaint:  '"
          << repainted.text(row, cols) << "'\n";
      // One report per row is enough, since it prints the whole row from both grids.
      break;
    }
  }
  return out.str();
}

}  // namespace tolvex::testing
