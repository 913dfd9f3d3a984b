#pragma once
// The library's 16-bit handles, colours and rectangles as the window layer's
// types, and the few calls that need more than a conversion: a window that is
// gone draws and scrolls nothing, fills reuse one solid brush per colour, and
// a paint's scope is kept until its end.
#include <cstdint>
#include <optional>
#include <span>

#include "platform/win/winapi.h"
#include "tolvex/tolvex.h"

namespace tolvex {

inline plat::Window win(TXHWND w) { return plat::Window{w}; }
inline plat::Dc dcOf(TXHDC d) { return plat::Dc{d}; }
inline plat::Rgb rgbOf(TXCOLORREF c) {
  return {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
          static_cast<std::uint8_t>((c >> 16) & 0xFF)};
}
inline plat::Rect rectOf(const TolvexRect& r) { return {r.left, r.top, r.right, r.bottom}; }
// A null rectangle means the whole window.
inline std::optional<plat::Rect> rectOrWhole(const TolvexRect* r) {
  return r ? std::optional<plat::Rect>(rectOf(*r)) : std::nullopt;
}

bool isWindow(TXHWND);
// The session a frame window carries in its window slot 0; null without one.
TolvexSession* sessionOfFrame(TXHWND frame);

TXHDC getDc(TXHWND);  // 0 when the window is gone
void releaseDc(TXHWND, TXHDC);
TXHDC beginPaint(TXHWND);
void endPaint(TXHWND, TXHDC);

void textOut(TXHDC, int x, int y, std::span<const std::uint8_t> bytes);
void fillRect(TXHDC, const TolvexRect&, TXCOLORREF);
void freeBrushes();

void validateRect(TXHWND, const TolvexRect* area);
void invalidateRect(TXHWND, const TolvexRect* area, bool erase);
void postMessage(TXHWND, std::uint16_t message, TXWPARAM, TXLPARAM);

}  // namespace tolvex
