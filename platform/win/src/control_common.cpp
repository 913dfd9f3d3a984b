// Shared helpers of the standard controls and the scroll-bar mouse logic.
#include <algorithm>

#include "control_common.h"
#include "platform/dos/ascii.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace plat::detail {

// Gives the controls their common messages to the parent, their drawing helpers, label parsing and
// scroll-bar geometry. Labels are parsed in shownLabel, which withoutPrefix reuses for widths.
// Scroll-bar hit tests, thumb spans and drag positions all start from partsOf, so drawing and
// mouse handling agree on where the thumb is.
void notifyParent(Window control, std::uint16_t code) {
  WindowData* d = win(control);
  if (!d || !d->parent) return;
  sendMessage(d->parent, msg::Command, d->id, packWords(control.v, code));
}

Gdi backgroundBrush(Window control, Dc dc, int kind) {
  WindowData* d = win(control);
  if (d && d->parent) {
    const Result r = sendMessage(d->parent, msg::CtlColor, dc.v,
                                 packWords(control.v, static_cast<std::uint16_t>(kind)));
    const Gdi brush{static_cast<std::uint16_t>(r)};
    // The reply counts only when it fits a 16-bit handle and names an existing GDI object;
    // otherwise the control gets white.
    if (r > 0 && r <= 0xFFFF && gdi::isObject(brush)) return brush;
  }
  return gdi::stockBrush(colour::Window);
}

void drawBevel(Dc dc, Rect r, bool raised) {
  const Gdi hi = gdi::stockBrush(raised ? colour::Light : colour::Shadow);
  const Gdi lo = gdi::stockBrush(raised ? colour::Shadow : colour::Light);
  gdi::fillRect(dc, Rect{r.left, r.top, r.right, r.top + 1}, hi);
  gdi::fillRect(dc, Rect{r.left, r.top, r.left + 1, r.bottom}, hi);
  // The lower and right edges are drawn last, so they own the two corners they share with the
  // other sides.
  gdi::fillRect(dc, Rect{r.left, r.bottom - 1, r.right, r.bottom}, lo);
  gdi::fillRect(dc, Rect{r.right - 1, r.top, r.right, r.bottom}, lo);
}

// A dotted frame: every other pixel of each side, all drawn through one target.
void drawFocusRect(Dc dc, Rect r) {
  std::vector<Rect> dots;
  for (int x = r.left; x < r.right; x += 2) {
    dots.push_back(Rect{x, r.top, x + 1, r.top + 1});
    dots.push_back(Rect{x, r.bottom - 1, x + 1, r.bottom});
  }
  for (int y = r.top; y < r.bottom; y += 2) {
    dots.push_back(Rect{r.left, y, r.left + 1, y + 1});
    dots.push_back(Rect{r.right - 1, y, r.right, y + 1});
  }
  fillRects(dc, dots, gdi::stockBrush(colour::Black));
}

ShownLabel shownLabel(std::string_view label, bool stopAtTab) {
  ShownLabel out;
  for (std::size_t i = 0; i < label.size(); ++i) {
    // A lone "&" at the end is kept as text. "Save && E&xit" gives "Save & Exit" with underline 8,
    // the index of the x.
    if (label[i] == '&' && i + 1 < label.size()) {
      ++i;
      if (label[i] != '&' && out.underline < 0) out.underline = static_cast<int>(out.text.size());
    }
    if (stopAtTab && label[i] == '\t') break;
    out.text.push_back(label[i]);
  }
  return out;
}

std::string withoutPrefix(std::string_view text) { return shownLabel(text).text; }

char mnemonicOf(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    // Skips both characters of "&&", so "R&&D &Lab" yields L and not a second "&".
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    const char c = text[i + 1];
    return plat::dos::asciiUpper(c);
  }
  return 0;
}

void updateWindowBar(Window w, sb::Bar bar, int min, int max, int pos) {
  // A max below min is compared as the empty range from min to min.
  if (scrollRange(w, bar) == std::pair{min, std::max(min, max)} && scrollPos(w, bar) == pos) return;
  // The range is set without a redraw and the position with one, so the bar is drawn once with
  // both new values.
  setScrollRange(w, bar, min, max, false);
  setScrollPos(w, bar, pos, true);
}

namespace {
struct BarParts {
  int start, end;  // along the bar
  int thick;
  int thumbAt;  // start of the thumb along the bar, -1 when none
};
BarParts partsOf(const BarGeometry& g, const ScrollInfo& s) {
  const Rect& r = g.area;
  BarParts p{g.vertical ? r.top : r.left, g.vertical ? r.bottom : r.right,
             g.vertical ? r.width() : r.height(), -1};
  const int len = p.end - p.start;
  // A thumb needs a range and room for two arrows and itself, each as long as the bar is thick.
  if (s.max > s.min && len >= 3 * p.thick) {
    const int track = len - 3 * p.thick;
    // For length 200, thickness 16, range 0 to 100 and position 50, the track is 152 and the thumb
    // starts at 16 + 76 = 92. The wide type keeps the product from overflowing.
    p.thumbAt = p.start + p.thick +
                static_cast<int>(static_cast<long long>(track) *
                                 (std::clamp(s.pos, s.min, s.max) - s.min) / (s.max - s.min));
  }
  return p;
}
}  // namespace

int scrollHit(const BarGeometry& g, const ScrollInfo& s, Point pt) {
  const BarParts p = partsOf(g, s);
  const int at = g.vertical ? pt.y : pt.x;
  if (at < p.start + p.thick) return sb::LineUp;
  if (at >= p.end - p.thick) return sb::LineDown;
  // Without a thumb, the two halves between the arrows act as the page parts.
  if (p.thumbAt < 0) return at < (p.start + p.end) / 2 ? sb::PageUp : sb::PageDown;
  if (at < p.thumbAt) return sb::PageUp;
  if (at >= p.thumbAt + p.thick) return sb::PageDown;
  return -1;
}

std::optional<std::pair<int, int>> thumbSpan(const BarGeometry& g, const ScrollInfo& s) {
  const BarParts p = partsOf(g, s);
  if (p.thumbAt < 0) return std::nullopt;
  return std::pair{p.thumbAt, p.thumbAt + p.thick};
}

int thumbPositionAt(const BarGeometry& g, const ScrollInfo& s, Point pt) {
  const BarParts p = partsOf(g, s);
  const int track = (p.end - p.start) - 3 * p.thick;
  if (track <= 0 || s.max <= s.min) return s.pos;
  // Reverses partsOf for the thumb's centre: in the example there, a point at 100 gives 100 - 16 -
  // 8 = 76, which maps back to position 50.
  const int at = (g.vertical ? pt.y : pt.x) - (p.start + p.thick) - p.thick / 2;
  return s.min + static_cast<int>(static_cast<long long>(std::clamp(at, 0, track)) *
                                  (s.max - s.min) / track);
}

}  // namespace plat::detail
