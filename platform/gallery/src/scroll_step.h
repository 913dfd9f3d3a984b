#pragma once
// Both sample scroll bars run from 0 to 100: a line is 1, a page 10.
#include <algorithm>
#include <optional>

#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace gallery {

// Moves a scroll bar control as its owner is told to by WM_HSCROLL; the new position,
// or nothing for a code that does not move it.
inline std::optional<int> stepScrollBar(plat::Window bar, plat::WParam code, int thumb) {
  using namespace plat;
  int pos = scrollPos(bar, sb::Bar::Control);
  switch (code) {
    case sb::LineLeft:
      pos -= 1;
      break;
    case sb::LineRight:
      pos += 1;
      break;
    case sb::PageLeft:
      pos -= 10;
      break;
    case sb::PageRight:
      pos += 10;
      break;
    case sb::ThumbPosition:
    case sb::ThumbTrack:
      pos = thumb;
      break;
    default:
      return std::nullopt;
  }
  pos = std::clamp(pos, 0, 100);
  setScrollPos(bar, sb::Bar::Control, pos, true);
  return pos;
}

}  // namespace gallery
