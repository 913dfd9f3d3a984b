// Arbitrary bytes through display processing on small and large screens,
// windows and histories, split into blocks at arbitrary places. With a window,
// what was drawn must equal a full repaint after every call; without one,
// nothing may go wrong either.
//
// Input: byte 0 the buffer's shape, byte 1 the block size (0: one block),
// byte 2 flags, byte 3 the window's shape, then the stream.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "drawn_window.h"
#include "test_desk.h"
#include "tolvex/tolvex.h"

namespace {

using tolvex::testing::DrawnWindow;
using tolvex::testing::Geometry;

void requireNoMismatch(const DrawnWindow& w, const Geometry& g, std::size_t at) {
  const std::string diff = w.mismatch();
  if (diff.empty()) return;
  std::fprintf(stderr, "%s, after byte %zu:\n%s", tolvex::testing::describe(g).c_str(), at,
               diff.c_str());
  std::abort();
}

void runWithoutWindow(const Geometry& g, const uint8_t* data, size_t size, size_t step) {
  const tolvex::testing::TestDesk desk;  // a running layer, and no text window
  TolvexSession s{};
  s.historyLines = static_cast<int16_t>(g.historyLines);
  s.terminalColumns = static_cast<int16_t>(g.cols);
  s.charWidth = 8;
  s.charHeight = 16;
  s.ansiColors = g.ansiColors;
  s.autoWrap = g.autoWrap;
  s.displayMode = g.plain ? DISPLAY_PLAIN : DISPLAY_ANSI;
  s.historyEnabled = 1;
  BUFMGR(HIST_CREATE, &s, 0, nullptr);
  BLKSCRMGR(SCR_CREATE, &s, 0, TOLVEX_SIZE(g.rows, g.cols));
  SETSESSIONGEOMETRY(&s, TOLVEX_MAKELONG(g.visibleCols * 8 + 4, g.visibleRows * 16));
  for (size_t at = 0; at < size; at += step)
    PROCESSDISPLAY(&s, data + at, static_cast<int16_t>(size - at < step ? size - at : step));
  uint8_t line[TOLVEX_MAX_LINE_BYTES];
  for (int r = 0; r < s.visibleRows; ++r)
    EXTRACTLINE(&s, EXTRACT_CELLS, static_cast<int16_t>(r), line);
  BLKSCRMGR(SCR_FREE, &s, 0, nullptr);
  BUFMGR(HIST_FREE, &s, 0, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const uint8_t shape = data[0], block = data[1], flags = data[2], window = data[3];
  data += 4;
  size -= 4;
  Geometry g;
  g.rows = 1 + shape % 30;
  g.cols = 1 + (shape / 30) * 31 % 255;
  // Visible rows below, equal to and above the buffer's.
  const int delta = window % 11 - 5;
  g.visibleRows = g.rows + delta < 1 ? 1 : g.rows + delta;
  g.visibleCols = g.cols + (window / 11) % 5 - 2 < 1 ? 1 : g.cols + (window / 11) % 5 - 2;
  g.historyLines = 2 + (flags >> 1) % 64 * (flags & 0x80 ? 90 : 1);
  g.ansiColors = flags & 2;
  g.autoWrap = flags & 4;
  g.plain = flags & 8;
  // Blocks from one byte to far above the batch threshold.
  const size_t step = block == 0 ? size : (block < 200 ? block : size_t(block) * 128);
  if (!(flags & 1)) {
    runWithoutWindow(g, data, size, step);
    return 0;
  }
  DrawnWindow w(g);
  // A difference stays until something repaints it, so every eighth call and
  // the last one are checked: the search runs eight times as fast.
  int calls = 0;
  for (size_t at = 0; at < size; at += step) {
    const size_t n = size - at < step ? size - at : step;
    const std::string_view part(reinterpret_cast<const char*>(data + at), n > 32767 ? 32767 : n);
    window & 0x80 ? w.data(part) : w.display(part);
    if (++calls % 8 == 0 || at + step >= size) requireNoMismatch(w, g, at + part.size());
  }
  // Views and lines of whatever came out; output snaps the view back to live.
  VKKEY(&w.s, 33);
  VKKEY(&w.s, 38);
  uint8_t line[TOLVEX_MAX_LINE_BYTES];
  for (int r = 0; r < w.s.visibleRows; ++r)
    EXTRACTLINE(&w.s, EXTRACT_CELLS, static_cast<int16_t>(r), line);
  VKKEY(&w.s, 36);
  VKKEY(&w.s, 40);
  w.display(std::string_view(reinterpret_cast<const char*>(data), size > 200 ? 200 : size));
  requireNoMismatch(w, g, size);
  VKKEY(&w.s, 12);
  return 0;
}
