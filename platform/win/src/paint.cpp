// Painting: invalid areas, begin/end paint, window DCs, scrolling pixels, the non-client
// parts the layer draws (child borders and scroll bars) and the caret.
#include <algorithm>

#include "platform/win/gdi.h"
#include "platform/win/menu.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "state.h"

namespace plat {

// Keeps one pending invalid rectangle per window, turns it into paint cycles, and draws child
// borders, scroll bars and the caret into the surface of the top-level window. Invalidation only
// grows the stored bounds; updateWindow sends the paint message, beginPaint takes the bounds and
// hands out a DC, and endPaint must follow for the same window to drop the DC, balance the caret's
// hide count and present the pixels. The caret is a single one in the shared state and is drawn by
// inversion, so painting and scrolling hide it first.
Rect intersect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Rectangles that do not overlap would give crossed edges here; returning {} gives callers one
  // uniform empty value.
  if (r.empty()) return {};
  return r;
}
Rect unite(const Rect& a, const Rect& b) {
  // An empty side must not take part, or a {0,0,0,0} united with {50,50,60,60} would stretch the
  // result to {0,0,60,60}. This also lets loops start from an empty Rect.
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}
Rect offset(const Rect& r, int dx, int dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

namespace detail {

namespace {
constexpr Rgb Grey{192, 192, 192};
constexpr Rgb DarkGrey{128, 128, 128};
constexpr Rgb Black{0, 0, 0};
constexpr Rgb White{255, 255, 255};

// Child windows have no image of their own here: they draw into the surface of their top-level
// window. The surface is 0 when that window is gone, so callers test it before drawing.
backend::Target imageOf(Window w) {
  Window top = topLevel(w);
  WindowData* t = win(top);
  return backend::Target{t ? t->surface : 0, 0};
}

// The non-client area of a window in image coordinates, clipped by its ancestors.
std::vector<Rect> nonClientClip(Window w) {
  WindowData* d = win(w);
  std::vector<Rect> out;
  if (!d) return out;
  if (!d->parent) {
    const Point o = insideOffset(*d);
    out.push_back(offset(insideRect(*d), -o.x, -o.y));
    return out;
  }
  const Point po = clientOriginInImage(d->parent);
  Rect r = offset(d->outer, po.x, po.y);
  // Walks up to the top-level window, cutting by each ancestor's client area. With a parent client
  // area at {0,20,200,120}, a child whose outer is {150,50,250,90} becomes {150,70,250,110} and is
  // cut to {150,70,200,110}. The result holds at most one rectangle; siblings are not taken into
  // account.
  for (Window cur = d->parent; WindowData* cd = win(cur); cur = cd->parent) {
    const Point o = clientOriginInImage(cur);
    const Rect c = clientArea(*cd);
    r = intersect(r, Rect{o.x, o.y, o.x + c.width(), o.y + c.height()});
    if (!cd->parent) break;
  }
  if (!r.empty()) out.push_back(r);
  return out;
}

void bevel(const backend::Target& t, std::span<const Rect> clip, Rect r, bool raised) {
  auto& p = state().backend->painter();
  p.fillRect(t, clip, r, Grey);
  // The first two lines, left and top, take hi and the other two take lo; swapping the colours is
  // all that makes the box look sunken.
  const Rgb hi = raised ? White : DarkGrey, lo = raised ? DarkGrey : White;
  p.line(t, clip, {r.left, r.bottom - 1}, {r.left, r.top}, 1, hi);
  p.line(t, clip, {r.left, r.top}, {r.right - 1, r.top}, 1, hi);
  p.line(t, clip, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, 1, lo);
  p.line(t, clip, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, 1, lo);
}

void drawScrollBar(const backend::Target& t, std::span<const Rect> clip, Rect r, bool vertical,
                   const ScrollInfo& info, bool enabled) {
  auto& p = state().backend->painter();
  p.fillRect(t, clip, r, Rgb{224, 224, 224});
  const int len = vertical ? r.height() : r.width();
  const int thick = vertical ? r.width() : r.height();
  // Two square end buttons of side thick need this much length; a shorter bar stays a plain strip.
  if (len < 2 * thick) return;
  Rect a = vertical ? Rect{r.left, r.top, r.right, r.top + thick}
                    : Rect{r.left, r.top, r.left + thick, r.bottom};
  Rect b = vertical ? Rect{r.left, r.bottom - thick, r.right, r.bottom}
                    : Rect{r.right - thick, r.top, r.right, r.bottom};
  bevel(t, clip, a, true);
  bevel(t, clip, b, true);
  // Arrow marks.
  const Rgb mark = enabled ? Black : DarkGrey;
  // Four strokes, each two pixels longer than the one before, form a triangle that points outwards
  // from each end button.
  for (int i = 0; i < 4; ++i) {
    if (vertical) {
      const int cx = a.left + thick / 2;
      p.line(t, clip, {cx - i, a.top + 5 + i}, {cx + i + 1, a.top + 5 + i}, 1, mark);
      p.line(t, clip, {cx - i, b.bottom - 6 - i}, {cx + i + 1, b.bottom - 6 - i}, 1, mark);
    } else {
      const int cy = a.top + thick / 2;
      p.line(t, clip, {a.left + 5 + i, cy - i}, {a.left + 5 + i, cy + i + 1}, 1, mark);
      p.line(t, clip, {b.right - 6 - i, cy - i}, {b.right - 6 - i, cy + i + 1}, 1, mark);
    }
  }
  // Without a range there is nothing to divide by, and a disabled bar shows no thumb.
  if (info.max > info.min && enabled) {
    const int track = len - 3 * thick;
    // Maps pos to the thumb's offset past the first button. With len 100, thick 16 and range 0 to
    // 100, track is 52: pos 50 gives 16 + 26 = 42, and pos 100 gives 68, so the thumb ends at 84
    // where the second button starts. The product is taken in long long so that a large range does
    // not overflow int.
    const int at = thick + static_cast<int>(static_cast<long long>(track) *
                                            (std::clamp(info.pos, info.min, info.max) - info.min) /
                                            (info.max - info.min));
    Rect thumb = vertical ? Rect{r.left, r.top + at, r.right, r.top + at + thick}
                          : Rect{r.left + at, r.top, r.left + at + thick, r.bottom};
    bevel(t, clip, thumb, true);
  }
}
}  // namespace

// Draws immediately, without waiting for a paint message, and presents the result itself.
// beginPaint calls it for each paint, and redrawBar when a window's own scroll bar changes.
void drawNonClient(Window w) {
  WindowData* d = win(w);
  if (!d || !isVisible(w)) return;
  const backend::Target t = imageOf(w);
  if (!t.surface) return;
  const std::vector<Rect> clip = nonClientClip(w);
  if (clip.empty()) return;
  auto& p = state().backend->painter();
  const backend::FrameMetrics f = state().backend->frame();
  // Outer rectangle in image coordinates.
  Rect o;
  if (d->parent) {
    const Point po = clientOriginInImage(d->parent);
    o = offset(d->outer, po.x, po.y);
    // Border thickness of a child, strongest style first. Caption is compared with its whole mask,
    // because having just some of its bits, such as a plain border, must not count as a caption.
    const int b = (d->style & ws::ThickFrame)                                              ? 3
                  : ((d->style & ws::Caption) == ws::Caption || (d->style & ws::DlgFrame)) ? 2
                  : (d->style & ws::Border)                                                ? 1
                                                                                           : 0;
    // One nested black frame per pixel of thickness, each one pixel further in.
    for (int i = 0; i < b; ++i) {
      const Rect r{o.left + i, o.top + i, o.right - i, o.bottom - i};
      p.line(t, clip, {r.left, r.top}, {r.right - 1, r.top}, 1, Black);
      p.line(t, clip, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, 1, Black);
      p.line(t, clip, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, 1, Black);
      p.line(t, clip, {r.left, r.bottom - 1}, {r.left, r.top}, 1, Black);
    }
  } else {
    const Point io = insideOffset(*d);
    o = offset(Rect{0, 0, d->outer.width(), d->outer.height()}, -io.x, -io.y);
    if (d->menu) drawMenuBar(w);
  }
  const Point co = clientOriginInImage(w);
  const Rect c = clientRect(w);
  const bool enabled = !(d->style & ws::Disabled);
  // The bars lie just outside the right and bottom edges of the client area. An empty range draws
  // them as disabled, the same as a disabled window.
  if (d->style & ws::VScroll) {
    drawScrollBar(t, clip,
                  Rect{co.x + c.right, co.y, co.x + c.right + f.scrollBarSize, co.y + c.bottom},
                  true, d->vbar, enabled && d->vbar.max > d->vbar.min);
  }
  if (d->style & ws::HScroll) {
    drawScrollBar(t, clip,
                  Rect{co.x, co.y + c.bottom, co.x + c.right, co.y + c.bottom + f.scrollBarSize},
                  false, d->hbar, enabled && d->hbar.max > d->hbar.min);
  }
  // With both bars there is a square at the corner that belongs to neither, so it is filled
  // separately.
  if ((d->style & ws::VScroll) && (d->style & ws::HScroll)) {
    p.fillRect(t, clip,
               Rect{co.x + c.right, co.y + c.bottom, co.x + c.right + f.scrollBarSize,
                    co.y + c.bottom + f.scrollBarSize},
               Grey);
  }
  state().backend->present(t.surface, clip.front());
}

// Records the area and sends nothing. No area means the whole client area, and a given one is
// clipped to it. The erase flag is only ever switched on here, so a later call without erase does
// not cancel an earlier request.
void invalidateInternal(Window w, std::optional<Rect> area, bool erase, bool withChildren) {
  WindowData* d = win(w);
  if (!d) return;
  const Rect client = clientRect(w);
  const Rect r = area ? intersect(*area, client) : client;
  if (!r.empty()) {
    // One bounding rectangle is kept, not a list, so two distant areas also invalidate what lies
    // between them.
    d->invalid = d->invalid ? unite(*d->invalid, r) : r;
    if (erase) d->erase = true;
  }
  if (!withChildren || (d->style & ws::ClipChildren)) return;
  for (Window k : std::vector<Window>(d->children)) {
    WindowData* kd = win(k);
    if (!kd || !(kd->style & ws::Visible)) continue;
    // A child's outer is in the parent's client coordinates. With r {0,0,50,50}, outer
    // {10,20,110,80} and a client area starting at 2,2 inside it, the hit is {10,20,50,50} and the
    // child receives {-2,-2,38,28}, which its own call clips again.
    const Rect hitArea = intersect(r, kd->outer);
    if (hitArea.empty()) continue;
    const Rect kc = clientArea(*kd);
    // Child client coordinates; its non-client part repaints with it.
    invalidateInternal(k, offset(hitArea, -kd->outer.left - kc.left, -kd->outer.top - kc.top),
                       erase, true);
  }
}

// The caret is an inverted rectangle in the image, drawn while its hide count is zero and
// it is not in the dark half of a blink.
void invertCaretPixels() {
  CaretData& c = state().caret;
  WindowData* d = win(c.owner);
  if (!d) return;
  const backend::Target t = imageOf(c.owner);
  if (!t.surface) return;
  const Point o = clientOriginInImage(c.owner);
  const std::vector<Rect> clip = clipFor(c.owner, true, std::nullopt);
  const Rect caret{o.x + c.pos.x, o.y + c.pos.y, o.x + c.pos.x + c.width, o.y + c.pos.y + c.height};
  // Inverting the same rectangle twice restores the pixels, so this one method both draws and
  // removes the caret. It leaves the drawn flag to its callers, which must keep it in step.
  state().backend->painter().invertRect(t, clip, caret);
  if (!caret.empty()) state().backend->present(t.surface, caret);
}

// Brings the pixels in line with owner, hideCount and blinkOff. Code that changes one of these
// calls this afterwards; the comparison with drawn prevents a second inversion from undoing the
// first.
void syncCaretPixels() {
  CaretData& c = state().caret;
  const bool want = c.owner && c.hideCount == 0 && !c.blinkOff;
  if (want == c.drawn) return;
  invertCaretPixels();
  c.drawn = want;
}

// Any change that leaves the caret shown starts a new bright half, so it stays visible
// while it is being moved.
void restartBlink() {
  CaretData& c = state().caret;
  c.blinkOff = false;
  c.phaseStart = now();
}

void blinkCaret() {
  CaretData& c = state().caret;
  if (!c.owner || c.hideCount != 0) return;
  if (now() - c.phaseStart < CaretBlinkMs) return;
  c.blinkOff = !c.blinkOff;
  // The new half is timed from now, so a late call flips the caret once and does not catch up on
  // missed halves.
  c.phaseStart = now();
  syncCaretPixels();
}

}  // namespace detail

using namespace detail;

void invalidateRect(Window w, std::optional<Rect> area, bool erase) {
  if (!win(w)) return;
  invalidateInternal(w, area, erase, true);
  state().backend->wake();
}

void validateRect(Window w, std::optional<Rect> area) {
  WindowData* d = win(w);
  if (!d || !d->invalid) return;
  if (!area) {
    d->invalid.reset();
    d->erase = false;
    return;
  }
  // A rectangle that covers the invalid area validates it; a partial one keeps the bounds.
  const Rect inv = *d->invalid;
  // Only the part inside the invalid bounds matters, so a larger area still compares equal below
  // and clears everything.
  const Rect cut = intersect(inv, *area);
  if (cut == inv) {
    d->invalid.reset();
    d->erase = false;
  } else if (!cut.empty()) {
    // The bounds shrink only when the cut spans a full side: {0,0,100,20} taken from {0,0,100,50}
    // leaves {0,20,100,50}. A cut from the middle or a corner would leave a shape that is no
    // rectangle, so the bounds stay as they are. The erase flag is kept either way.
    Rect r = inv;
    if (cut.left == inv.left && cut.right == inv.right) {
      if (cut.top == inv.top)
        r.top = cut.bottom;
      else if (cut.bottom == inv.bottom)
        r.bottom = cut.top;
    } else if (cut.top == inv.top && cut.bottom == inv.bottom) {
      if (cut.left == inv.left)
        r.left = cut.right;
      else if (cut.right == inv.right)
        r.right = cut.left;
    }
    d->invalid = r;
  }
}

// An empty result means either that nothing is invalid or that the window does not exist.
std::optional<Rect> updateRect(Window w) {
  WindowData* d = win(w);
  return d ? d->invalid : std::nullopt;
}

void updateWindow(Window w) {
  WindowData* d = win(w);
  if (!d || !isVisible(w)) return;
  if (d->invalid) sendMessage(w, msg::Paint, 0, 0);
  // The paint handler can destroy the window, so it is looked up again before its children are
  // read.
  if (!win(w)) return;
  // Parents paint before their children. The list is copied because handlers may add or remove
  // children during the loop; a child that has gone is skipped by the check at the top.
  for (Window k : std::vector<Window>(win(w)->children)) updateWindow(k);
}

PaintScope beginPaint(Window w) {
  PaintScope scope;
  WindowData* d = win(w);
  if (!d) return scope;
  scope.area = d->invalid.value_or(Rect{});
  scope.erase = d->erase;
  // Cleared before any message goes out, so an area invalidated while painting is kept for the
  // next cycle.
  d->invalid.reset();
  d->erase = false;
  // Drawing over inverted pixels would make the next inversion leave a false caret behind, so it
  // goes first. endPaint makes the matching showCaret call.
  if (state().caret.owner == w || isChild(w, state().caret.owner)) hideCaret(state().caret.owner);
  drawNonClient(w);
  auto dc = std::make_unique<DcData>();
  dc->kind = DcData::Kind::Paint;
  dc->window = w;
  dc->font = defaultFontFor(w);
  dc->pen = gdi::stockPen(Rgb{0, 0, 0});
  dc->brush = gdi::stockBrush(Rgb{255, 255, 255});
  dc->paintClip = scope.area;
  // The table owns the DC from here until endPaint takes it out.
  scope.dc = Dc{state().dcs.add(std::move(dc))};
  if (scope.erase && scope.dc) {
    // Sent once the DC exists, since the handler draws through it.
    sendMessage(w, msg::EraseBackground, scope.dc.v, 0);
  }
  return scope;
}

namespace {
// Shows again the part of the top-level image that holds `w`'s client area (only that
// part: showing the whole window after every paint costs a copy of every pixel).
void presentClient(Window w) {
  WindowData* t = win(topLevel(w));
  if (!t || !t->surface) return;
  Rect area;
  for (const Rect& r : clipFor(w, false, std::nullopt)) area = unite(area, r);
  if (!area.empty()) state().backend->present(t->surface, area);
}
}  // namespace

void endPaint(Window w, const PaintScope& scope) {
  if (!running()) return;
  if (scope.dc) state().dcs.take(scope.dc.v);
  if (state().caret.owner && (state().caret.owner == w || isChild(w, state().caret.owner)))
    showCaret(state().caret.owner);
  presentClient(w);
}

// getDc({}) is the screen's DC: metrics and device caps work, drawing goes nowhere.
Dc getDc(Window w) {
  // A null window is accepted, but a handle that is no longer known gives an empty DC.
  if (!running() || (w && !win(w))) return {};
  auto dc = std::make_unique<DcData>();
  dc->kind = DcData::Kind::Window;
  dc->window = w;
  dc->font = defaultFontFor(w);
  dc->pen = gdi::stockPen(Rgb{0, 0, 0});
  dc->brush = gdi::stockBrush(Rgb{255, 255, 255});
  return Dc{state().dcs.add(std::move(dc))};
}

void releaseDc(Window w, Dc dc) {
  if (!running()) return;
  DcData* d = dcData(dc);
  // A paint DC is left alone here, since endPaint is what ends it.
  if (!d || d->kind != DcData::Kind::Window) return;
  state().dcs.take(dc.v);
  presentClient(w);
}

// Moves the pixels of area, limited to clip, and invalidates what they uncover. An invalid area
// already pending grows to cover its old and its moved place: {0,0,10,10} with dy 20 becomes
// {0,0,10,30}.
void scrollWindow(Window w, int dx, int dy, std::optional<Rect> area, std::optional<Rect> clip) {
  WindowData* d = win(w);
  if (!d) return;
  const Rect client = clientRect(w);
  const Rect a = area ? intersect(*area, client) : client;
  const Rect c = clip ? intersect(*clip, client) : client;
  const backend::Target t = imageOf(w);
  const Point o = clientOriginInImage(w);
  // Hidden only if it is showing, so its inverted pixels are not copied along; the show at the end
  // restores the count.
  const bool caretHere = state().caret.owner == w && state().caret.hideCount == 0;
  if (caretHere) hideCaret(w);
  if (t.surface && !a.empty()) {
    const std::vector<Rect> clipRects = clipFor(w, false, c);
    state().backend->painter().scroll(t, offset(a, o.x, o.y), dx, dy, clipRects);
    Rect shown;
    for (const Rect& r : clipRects) shown = unite(shown, r);
    shown = intersect(shown, offset(a, o.x, o.y));
    if (!shown.empty()) state().backend->present(t.surface, shown);
  }
  // The invalid area moves with the pixels.
  if (d->invalid)
    d->invalid = intersect(offset(*d->invalid, dx, dy), client).empty()
                     ? *d->invalid
                     : unite(*d->invalid, intersect(offset(*d->invalid, dx, dy), client));
  // Uncovered strips become invalid.
  const Rect moved = intersect(offset(a, dx, dy), c);
  Rect exposed = intersect(a, c);
  std::vector<Rect> strips;
  if (dy > 0)
    strips.push_back({exposed.left, exposed.top, exposed.right,
                      std::min(exposed.bottom, moved.empty() ? exposed.bottom : moved.top)});
  if (dy < 0)
    strips.push_back({exposed.left,
                      std::max(exposed.top, moved.empty() ? exposed.top : moved.bottom),
                      exposed.right, exposed.bottom});
  if (dx > 0)
    strips.push_back({exposed.left, exposed.top,
                      std::min(exposed.right, moved.empty() ? exposed.right : moved.left),
                      exposed.bottom});
  if (dx < 0)
    strips.push_back({std::max(exposed.left, moved.empty() ? exposed.left : moved.right),
                      exposed.top, exposed.right, exposed.bottom});
  for (const Rect& s : strips)
    if (!s.empty()) invalidateInternal(w, s, true, false);
  // Scrolling the whole client area carries the children along; with an explicit area they keep
  // their places.
  if (!area) {
    for (Window k : d->children) {
      if (WindowData* kd = win(k)) kd->outer = offset(kd->outer, dx, dy);
    }
  }
  if (caretHere) showCaret(w);
}

// ---------- caret

bool createCaret(Window owner, int width, int height) {
  if (!win(owner)) return false;
  // There is one caret for all windows, so a new one replaces it whoever owns it, and the old
  // pixels are restored first.
  destroyCaret();
  CaretData& c = state().caret;
  c = CaretData{};
  c.owner = owner;
  c.width = std::max(1, width);
  c.height = std::max(1, height);
  return true;
}
bool destroyCaret() {
  if (!running() || !state().caret.owner) return false;
  CaretData& c = state().caret;
  // Forces the wanted state to hidden, so the sync removes the pixels while owner and position are
  // still known.
  c.hideCount = 1;
  syncCaretPixels();
  c = CaretData{};
  return true;
}
bool showCaret(Window w) {
  if (!running()) return false;
  CaretData& c = state().caret;
  if (!c.owner || (w && w != c.owner)) return false;
  // Hides are counted: after two hides the first show only lowers the count to 1 and the second
  // draws. Extra shows do not take it below zero. A null window stands for the current owner.
  if (c.hideCount > 0 && --c.hideCount == 0) restartBlink();
  syncCaretPixels();
  return true;
}
bool hideCaret(Window w) {
  if (!running()) return false;
  CaretData& c = state().caret;
  if (!c.owner || (w && w != c.owner)) return false;
  ++c.hideCount;
  syncCaretPixels();
  return true;
}
void setCaretPos(Point p) {
  if (!running()) return;
  CaretData& c = state().caret;
  if (!c.owner) return;
  // The old pixels must be restored before pos changes, because the inversion works from the
  // stored position.
  if (c.drawn) {
    invertCaretPixels();
    c.drawn = false;
  }
  c.pos = p;
  if (c.hideCount == 0) restartBlink();
  syncCaretPixels();
}
CaretState caret() {
  if (!running()) return {};
  const CaretData& c = state().caret;
  // The last value ignores blinking, so a caret in its dark half still counts as shown.
  return CaretState{c.owner, c.pos, c.width, c.height, c.owner && c.hideCount == 0};
}

// ---------- window scroll bars

namespace {
ScrollInfo* barOf(Window w, sb::Bar bar) {
  WindowData* d = win(w);
  if (!d) return nullptr;
  if (bar == sb::Bar::Control) return &d->vbar;  // scroll-bar controls keep their state in vbar
  return bar == sb::Bar::Vertical ? &d->vbar : &d->hbar;
}
// A control draws its bar in its client area and so repaints by message; a window's own bars are
// non-client and are drawn at once.
void redrawBar(Window w, sb::Bar bar) {
  if (bar == sb::Bar::Control)
    invalidateRect(w, std::nullopt, false);
  else
    drawNonClient(w);
}
}  // namespace

void setScrollRange(Window w, sb::Bar bar, int min, int max, bool redraw) {
  ScrollInfo* s = barOf(w, bar);
  if (!s) return;
  s->min = min;
  // A max below min is raised to it, giving an empty range. This keeps min <= max, which
  // std::clamp requires here and in setScrollPos.
  s->max = std::max(min, max);
  s->pos = std::clamp(s->pos, s->min, s->max);
  if (redraw) redrawBar(w, bar);
}
// Returns the position before the change; 0 can also mean that there is no such window.
int setScrollPos(Window w, sb::Bar bar, int pos, bool redraw) {
  ScrollInfo* s = barOf(w, bar);
  if (!s) return 0;
  const int old = s->pos;
  s->pos = std::clamp(pos, s->min, s->max);
  if (redraw) redrawBar(w, bar);
  return old;
}
int scrollPos(Window w, sb::Bar bar) {
  ScrollInfo* s = barOf(w, bar);
  return s ? s->pos : 0;
}
std::pair<int, int> scrollRange(Window w, sb::Bar bar) {
  ScrollInfo* s = barOf(w, bar);
  return s ? std::pair{s->min, s->max} : std::pair{0, 0};
}

}  // namespace plat
