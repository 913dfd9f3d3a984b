#pragma once
// Helpers shared by the standard controls: notifying the parent, the colours and bevels
// of the grey look, and the parent's background brush.
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/handles.h"
#include "state.h"

namespace plat::detail {

namespace colour {
inline constexpr Rgb Face{192, 192, 192};
inline constexpr Rgb Shadow{128, 128, 128};
inline constexpr Rgb Light{255, 255, 255};
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb Window{255, 255, 255};
inline constexpr Rgb Highlight{0, 0, 128};
inline constexpr Rgb HighlightText{255, 255, 255};
inline constexpr Rgb GrayText{128, 128, 128};
}  // namespace colour

// WM_COMMAND to the parent: id in the word parameter, (control, code) in the long one.
void notifyParent(Window control, std::uint16_t code);
// The brush the parent wants behind the control (msg::CtlColor), white by default.
Gdi backgroundBrush(Window control, Dc dc, int kind);
void drawBevel(Dc dc, Rect r, bool raised);
void drawFocusRect(Dc dc, Rect r);
// Fills every rectangle with the brush, working out where the DC draws only once.
bool fillRects(Dc dc, std::span<const Rect> rects, Gdi brush);
// A label as shown: "&x" shows x and underlines it (the first one only), "&&" shows one "&".
// Menu bar titles stop at a tab, where the accelerator text begins.
struct ShownLabel {
  std::string text;
  int underline = -1;  // index in `text` of the mnemonic letter, -1 if none
};
ShownLabel shownLabel(std::string_view label, bool stopAtTab = false);
// Text without "&" prefixes (for widths) and the mnemonic letter of a label (0 if none).
std::string withoutPrefix(std::string_view text);
char mnemonicOf(std::string_view text);

// Mouse on a scroll bar (window bar or control): which sb code a point means.
struct BarGeometry {
  Rect area;  // the bar in the coordinates of the point
  bool vertical = true;
};
int scrollHit(const BarGeometry&, const ScrollInfo&, Point);  // sb code or -1 on the thumb
// The thumb's start and end along the bar; nullopt when it has no thumb (nothing to scroll).
std::optional<std::pair<int, int>> thumbSpan(const BarGeometry&, const ScrollInfo&);
// The position whose thumb centre lies at the point.
int thumbPositionAt(const BarGeometry&, const ScrollInfo&, Point);

// Sets a window bar's range and position and redraws it only when one of them changed
// (controls update their bar after every keystroke).
void updateWindowBar(Window w, sb::Bar bar, int min, int max, int pos);

// A window's own scroll bars (ws::VScroll / ws::HScroll, outside the client area): a press
// starts tracking it (window_scrollbars.cpp). Returns true when the press hit a bar.
bool nonClientMouse(Window w, MessageId id, Point clientPoint);
// While a window bar is tracked, every mouse event goes to it; true when it took the event.
bool trackWindowBar(const backend::InputEvent&, Point screen);
// Sends the repeat of a held arrow or page part when it is due (the loop calls it when the
// queue is empty); ends tracking of a window that went away.
void repeatWindowBar();

template <class T>
T* controlData(Window w) {
  WindowData* d = win(w);
  return d ? dynamic_cast<T*>(d->control.get()) : nullptr;
}

// Fills a list box from a directory pattern (list::Dir); returns the last index or an error.
Result fillFromDirectory(Window list, std::string_view pattern, std::uint16_t kinds);

void registerEdit();
void registerListBox();
void registerButton();
void registerStatic();
void registerScrollBar();

}  // namespace plat::detail
