// Arbitrary bytes through display processing on small and large screens and
// histories, with and without a window, split into blocks at arbitrary places.
#include <cstddef>
#include <cstdint>

#include "tolvex/tolvex.h"
#include "util/host.h"

namespace {

// A window and device context that accept everything and draw nothing.
struct SilentWindow : tolvex::Host {
  bool isWindow(TXHWND w) override { return w == 7; }
  TXHDC getDC(TXHWND w) override { return w == 7 ? 3 : 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static SilentWindow window;
  const uint8_t shape = data[0], block = data[1], flags = data[2];
  data += 3;
  size -= 3;
  tolvex::setHost(flags & 1 ? &window : nullptr);

  TolvexSession s{};
  const int rows = 1 + shape % 30;
  const int cols = 1 + (shape / 30) * 31 % 255;
  s.historyLines = static_cast<int16_t>(2 + (flags >> 1) % 64 * (flags & 0x80 ? 90 : 1));
  s.terminalColumns = static_cast<int16_t>(cols);
  s.charWidth = 8;
  s.charHeight = 16;
  s.ansiColors = flags & 2 ? 1 : 0;
  s.autoWrap = flags & 4 ? 1 : 0;
  s.displayMode = flags & 8 ? DISPLAY_PLAIN : DISPLAY_ANSI;
  s.historyEnabled = 1;
  s.textWindow = flags & 1 ? 7 : 0;
  BUFMGR(HIST_CREATE, &s, 0, nullptr);
  BLKSCRMGR(SCR_CREATE, &s, 0, TOLVEX_SIZE(rows, cols));
  SETSESSIONGEOMETRY(&s, TOLVEX_MAKELONG(cols * 8 + 4, (1 + (flags >> 4) % 40) * 16));

  const size_t step = block == 0 ? size : block;
  for (size_t at = 0; at < size; at += step) {
    const size_t n = size - at < step ? size - at : step;
    PROCESSDISPLAY(&s, data + at, static_cast<int16_t>(n > 32767 ? 32767 : n));
  }
  // Views and lines of whatever came out.
  VKKEY(&s, 33);
  VKKEY(&s, 38);
  uint8_t line[TOLVEX_MAX_LINE_BYTES];
  for (int r = 0; r < s.visibleRows; ++r)
    EXTRACTLINE(&s, EXTRACT_CELLS, static_cast<int16_t>(r), line);
  VKKEY(&s, 36);
  VKKEY(&s, 40);
  VKKEY(&s, 12);
  PROCESSDISPLAY(&s, data, static_cast<int16_t>(size > 200 ? 200 : size));

  BLKSCRMGR(SCR_FREE, &s, 0, nullptr);
  BUFMGR(HIST_FREE, &s, 0, nullptr);
  tolvex::setHost(nullptr);
  return 0;
}
