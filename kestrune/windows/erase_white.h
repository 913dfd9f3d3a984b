#pragma once
// The background every kestrune window paints before its contents: plain white.
#include <cstdint>

#include "platform/win/winapi.h"

namespace kestrune::windows {

// Answers EraseBackground: wp carries the device context to fill.
inline plat::Result eraseWhite(plat::Window w, plat::WParam dcValue) {
  const plat::Dc dc(static_cast<std::uint16_t>(dcValue));
  plat::gdi::fillRect(dc, plat::clientRect(w), plat::gdi::stockBrush({255, 255, 255}));
  return 1;
}

}  // namespace kestrune::windows
