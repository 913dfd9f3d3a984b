/*
 * Computes the places of the header band, the ten buttons and the edit field, stacked from top to
 * bottom, and checks a stored window place against the screen width.
 */
#include "velmora/reader/layout.h"

#include <algorithm>

namespace velmora::reader {

MainLayout ComputeMainLayout(int clientWidth, int clientHeight, int lineHeight,
                             int buttonLineHeight) {
  MainLayout layout;
  const int width = std::max(clientWidth, 0);
  const int headerHeight = kHeaderLines * lineHeight;
  layout.header = {0, 0, width, headerHeight};
  const int buttonWidth = width / 10;
  // A width of 643 gives ten buttons of 64 and leaves 3 over; the integer half, 1, goes to the
  // left and the rest to the right.
  const int margin = (width % 10) / 2;
  const int buttonHeight = 7 * buttonLineHeight / 4;
  for (int i = 0; i < 10; ++i) {
    const int x = i * buttonWidth + margin;
    layout.buttons[static_cast<std::size_t>(i)] = {x, headerHeight, x + buttonWidth,
                                                   headerHeight + buttonHeight};
  }
  const int editTop = headerHeight + buttonHeight;
  // In a window shorter than header and buttons the edit field gets height 0 instead of a negative
  // one.
  const int editHeight = std::max(clientHeight - editTop, 0);
  layout.edit = {0, editTop, width, editTop + editHeight};
  layout.editText = {kEditInsetLeft, 0, std::max(width - kEditInsetRight, kEditInsetLeft),
                     editHeight};
  return layout;
}

WindowPlace ChooseWindowPlace(WindowPlace stored, int screenWidth) {
  // kDefaultPlace is a marker and not a coordinate, so the sum is formed only when x and width are
  // both real. With x 600 and width 300 on a screen of 800, both sizes fall back to the default
  // while x and y stay.
  const bool xSet = stored.x != kDefaultPlace && stored.width != kDefaultPlace;
  if (xSet && stored.x + stored.width > screenWidth) {
    stored.width = kDefaultPlace;
    stored.height = kDefaultPlace;
  }
  return stored;
}

}  // namespace velmora::reader
