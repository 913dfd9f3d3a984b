#include "drawn_window.h"

#include <algorithm>
#include <sstream>

#include "terminal/internal.h"

namespace tolvex::testing {

DrawnWindow::DrawnWindow(const Geometry& g) : drawn_(g.visibleRows, g.visibleCols) {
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
  s.frameWindow = GridHost::kFrame;
  s.textWindow = GridHost::kTextWindow;
  host.frameSession = &s;
  BUFMGR(HIST_CREATE, &s, 0, nullptr);
  BLKSCRMGR(SCR_CREATE, &s, 0, TOLVEX_SIZE(g.rows, g.cols));
  SETSESSIONGEOMETRY(&s, TOLVEX_MAKELONG(g.visibleCols * 8 + 4, g.visibleRows * 16));
  // The first paint of the window.
  host.target = &drawn_;
  repaintView(s);
}

DrawnWindow::~DrawnWindow() {
  host.target = nullptr;
  BLKSCRMGR(SCR_FREE, &s, 0, nullptr);
  BUFMGR(HIST_FREE, &s, 0, nullptr);
}

void DrawnWindow::display(std::string_view bytes) {
  PROCESSDISPLAY(&s, reinterpret_cast<const uint8_t*>(bytes.data()),
                 static_cast<int16_t>(bytes.size()));
}

void DrawnWindow::data(std::string_view bytes) {
  PROCESSDATA(&s, reinterpret_cast<const uint8_t*>(bytes.data()),
              static_cast<int16_t>(bytes.size()));
}

int DrawnWindow::comparedCols() const { return std::min<int>(s.visibleCols, s.bufCols); }

std::string DrawnWindow::mismatch() const {
  std::ostringstream out;
  if (host.misplaced) out << host.misplaced << " draws between cells\n";
  if (host.messageBoxes) out << host.messageBoxes << " error boxes\n";
  if (s.backScroll != s.rowOffset)
    out << "view not live: backScroll " << s.backScroll << ", rowOffset " << s.rowOffset << "\n";
  if (s.winRow != s.bufRow + s.backScroll || s.winCol != s.bufCol)
    out << "window cursor " << s.winRow << "," << s.winCol << " for buffer cursor " << s.bufRow
        << "," << s.bufCol << " (backScroll " << s.backScroll << ")\n";
  // The repaint runs on a copy of the record: it reads the same buffer and
  // history and leaves the session as it was.
  TolvexSession copy = s;
  CellGrid repainted(drawn_.rows(), drawn_.cols());
  auto& h = const_cast<GridHost&>(host);
  h.target = &repainted;
  repaintView(copy);
  h.target = const_cast<CellGrid*>(&drawn_);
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
      break;
    }
  }
  return out.str();
}

}  // namespace tolvex::testing
