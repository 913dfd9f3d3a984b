#pragma once
// The bars' arithmetic, apart from their windows: button rows, info-bar
// fields and the modem lights' places.
#include <span>
#include <vector>

namespace tolvex::bars {

struct Placement {
  int x, y;
};

struct ButtonLayout {
  int height = 0;                  // of the bar
  std::vector<Placement> buttons;  // top-left of each button, in order
};

// Buttons of bw x bh in rows across W pixels, spaced evenly (gap / 2 at the
// ends). A bar narrower than one button still holds one per row; a bar with
// no buttons is 2 pixels high.
ButtonLayout layoutButtons(int W, int count, int bw, int bh);

// Left edge of info-bar field i: margin plus, for each field before it, its width and a margin.
int fieldLeft(std::span<const int> widths, int margin, int index);

// Left edge of light i (0-based) and of its label.
int lightLeft(int index, int sysCharWidth, int lightWidth);
int lightLabelLeft(int index, int sysCharWidth, int lightWidth);

}  // namespace tolvex::bars
