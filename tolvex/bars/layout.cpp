/*
 * Turns widths and counts into pixel positions for the bars, with no window calls, no shared state
 * and no order of calls to keep. Button places come back as a whole list, while fields and lights
 * are worked out one index at a time.
 */
#include "bars/layout.h"

#include <algorithm>

namespace tolvex::bars {

ButtonLayout layoutButtons(int W, int count, int bw, int bh) {
  ButtonLayout layout;
  if (count <= 0 || bw <= 0) {
    layout.height = 2;
    return layout;
  }
  const int perRow = std::max(1, W / bw);
  const int rows = (count - 1) / perRow + 1;
  const int n = std::min(count, perRow);
  // With W 640, 12 buttons and bw 60, perRow is 10, rows 2 and gap (640 - 600) / 10 = 4, so a row
  // starts at x 2 and its tenth button ends at 638.
  const int gap = std::max(0, (W - bw * n) / n);
  layout.height = (bh + 6) * rows + 2;
  int x = gap / 2, y = 3;
  for (int i = 0; i < count; ++i) {
    layout.buttons.push_back({x, y});
    x += bw + gap;
    if (x + bw > W) {
      x = gap / 2;
      y += bh + 6;
    }
  }
  return layout;
}

int fieldLeft(std::span<const int> widths, int margin, int index) {
  int x = margin;
  for (int j = 0; j < index && j < static_cast<int>(widths.size()); ++j) x += widths[j] + margin;
  return x;
}

int lightLeft(int index, int sysCharWidth, int lightWidth) {
  return index * (5 * sysCharWidth + lightWidth) + sysCharWidth;
}

int lightLabelLeft(int index, int sysCharWidth, int lightWidth) {
  return lightLeft(index, sysCharWidth, lightWidth) + lightWidth + sysCharWidth;
}

}  // namespace tolvex::bars
