#pragma once
// The shape of a terminal session for the drawing tests: its screen buffer,
// its window, its history and its options.
#include <sstream>
#include <string>

namespace tolvex::testing {

struct Geometry {
  int rows = 25, cols = 80;                // the screen buffer
  int visibleRows = 25, visibleCols = 80;  // the window
  int historyLines = 100;
  bool autoWrap = false, ansiColors = true, plain = false;
};

inline std::string describe(const Geometry& g) {
  std::ostringstream out;
  out << g.rows << "x" << g.cols << " buffer, " << g.visibleRows << "x" << g.visibleCols
      << " window, " << g.historyLines << " history slots" << (g.autoWrap ? ", wrap" : "")
      << (g.ansiColors ? "" : ", no colours") << (g.plain ? ", plain" : "");
  return out.str();
}

}  // namespace tolvex::testing
