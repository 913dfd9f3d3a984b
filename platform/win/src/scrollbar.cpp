// The SCROLLBAR control: reports scroll codes to its parent and moves only when the parent
// sets its position.
#include <algorithm>

#include "control_common.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace plat::detail {

namespace {

struct ScrollBarData : ControlData {
  bool dragging = false;
  int trackPos = 0;
  Point trackedAt;      // where the pointer was when trackPos was last taken
  int grab = 0;         // pointer offset from the thumb's centre while dragging
  int repeatCode = -1;  // the arrow or page part held down, -1 for none
  bool inside = false;  // the pointer is over the part held
};

// The control's own timer for repeating a held part; its messages stay inside the control.
constexpr std::uint16_t RepeatTimer = 0xFFF1;

bool isVertical(Window w) { return (styleOf(w) & sbs::Vertical) != 0; }

void report(Window w, std::uint16_t code, int pos) {
  WindowData* d = win(w);
  if (!d || !d->parent) return;
  sendMessage(d->parent, isVertical(w) ? msg::VScroll : msg::HScroll, code,
              packWords(static_cast<std::uint16_t>(static_cast<std::int16_t>(pos)), w.v));
}

void paintBar(Window w, Dc dc) {
  WindowData* d = win(w);
  const Rect r = clientRect(w);
  const bool vertical = isVertical(w);
  gdi::fillRect(dc, r, gdi::stockBrush(Rgb{224, 224, 224}));
  const int thick = vertical ? r.width() : r.height();
  const Rect a = vertical ? Rect{0, 0, r.right, thick} : Rect{0, 0, thick, r.bottom};
  const Rect b = vertical ? Rect{0, r.bottom - thick, r.right, r.bottom}
                          : Rect{r.right - thick, 0, r.right, r.bottom};
  for (const Rect& arrow : {a, b}) {
    gdi::fillRect(dc, arrow, gdi::stockBrush(colour::Face));
    drawBevel(dc, arrow, true);
  }
  const Gdi mark = gdi::stockBrush(isEnabled(w) ? colour::Black : colour::Shadow);
  for (int i = 0; i < 4; ++i) {
    if (vertical) {
      const int cx = thick / 2;
      gdi::fillRect(
          dc, Rect{cx - i, a.top + thick / 2 - 2 + i, cx + i + 1, a.top + thick / 2 - 1 + i}, mark);
      gdi::fillRect(
          dc, Rect{cx - i, b.bottom - thick / 2 + 1 - i, cx + i + 1, b.bottom - thick / 2 + 2 - i},
          mark);
    } else {
      const int cy = thick / 2;
      gdi::fillRect(
          dc, Rect{a.left + thick / 2 - 2 + i, cy - i, a.left + thick / 2 - 1 + i, cy + i + 1},
          mark);
      gdi::fillRect(
          dc, Rect{b.right - thick / 2 + 1 - i, cy - i, b.right - thick / 2 + 2 - i, cy + i + 1},
          mark);
    }
  }
  const ScrollInfo& s = d->vbar;
  const int len = vertical ? r.height() : r.width();
  if (s.max > s.min && len >= 3 * thick) {
    const int track = len - 3 * thick;
    const int at =
        thick + static_cast<int>(static_cast<long long>(track) *
                                 (std::clamp(s.pos, s.min, s.max) - s.min) / (s.max - s.min));
    const Rect thumb =
        vertical ? Rect{0, at, r.right, at + thick} : Rect{at, 0, at + thick, r.bottom};
    gdi::fillRect(dc, thumb, gdi::stockBrush(colour::Face));
    drawBevel(dc, thumb, true);
  }
}

// The point along the bar where the thumb's centre goes for a pointer at p.
Point thumbCentreFor(const ScrollBarData& data, const BarGeometry& g, Point p) {
  return g.vertical ? Point{p.x, p.y - data.grab} : Point{p.x - data.grab, p.y};
}

// A press on an arrow or page part sends its code and repeats it while held; a press on the
// thumb starts dragging it.
void pressBar(Window w, ScrollBarData& data, const BarGeometry& g, Point p) {
  const ScrollInfo& s = win(w)->vbar;
  const int code = scrollHit(g, s, p);
  setCapture(w);
  if (code >= 0) {
    data.repeatCode = code;
    data.inside = true;
    report(w, static_cast<std::uint16_t>(code), s.pos);
    setTimer(w, RepeatTimer, sb::RepeatDelayMs);
    return;
  }
  data.dragging = true;
  data.trackPos = s.pos;
  data.trackedAt = p;
  const auto thumb = thumbSpan(g, s);
  data.grab = thumb ? (g.vertical ? p.y : p.x) - (thumb->first + thumb->second) / 2 : 0;
}

void moveOnBar(Window w, ScrollBarData& data, const BarGeometry& g, Point p) {
  const ScrollInfo& s = win(w)->vbar;
  if (data.repeatCode >= 0) {
    data.inside = g.area.contains(p) && scrollHit(g, s, p) == data.repeatCode;
    return;
  }
  if (!data.dragging) return;
  if (p == data.trackedAt) return;
  const int pos = thumbPositionAt(g, s, thumbCentreFor(data, g, p));
  data.trackedAt = p;
  if (pos != data.trackPos) {
    data.trackPos = pos;
    report(w, sb::ThumbTrack, pos);
  }
}

void releaseBar(Window w, ScrollBarData& data, const BarGeometry& g, Point p) {
  const ScrollInfo& s = win(w)->vbar;
  if (data.repeatCode >= 0) {
    data.repeatCode = -1;
    killTimer(w, RepeatTimer);
  } else if (data.dragging) {
    data.dragging = false;
    // A thumb let go where the pointer last stood keeps the position it had: pixels are
    // coarser than positions, so working it out again from the pointer could move it.
    const int pos =
        p == data.trackedAt ? data.trackPos : thumbPositionAt(g, s, thumbCentreFor(data, g, p));
    report(w, sb::ThumbPosition, pos);
  } else {
    return;
  }
  if (capture() == w) releaseCapture();
  report(w, sb::EndScroll, s.pos);
}

Result scrollBarProc(Window w, MessageId m, WParam wp, LParam lp) {
  WindowData* d = win(w);
  if (!d) return 0;
  auto* data = controlData<ScrollBarData>(w);
  const BarGeometry g{clientRect(w), isVertical(w)};
  switch (m) {
    case msg::Create:
      d->control = std::make_unique<ScrollBarData>();
      return 0;
    case msg::Paint: {
      PaintScope ps = beginPaint(w);
      paintBar(w, ps.dc);
      endPaint(w, ps);
      return 0;
    }
    case msg::EraseBackground:
      return 1;
    case msg::LButtonDown:
    case msg::LButtonDoubleClick:
      if (data) pressBar(w, *data, g, Point{loSigned(lp), hiSigned(lp)});
      return 0;
    case msg::MouseMove:
      if (data) moveOnBar(w, *data, g, Point{loSigned(lp), hiSigned(lp)});
      return 0;
    case msg::LButtonUp:
      if (data) releaseBar(w, *data, g, Point{loSigned(lp), hiSigned(lp)});
      return 0;
    case msg::Timer:
      if (wp != RepeatTimer) return defWindowProc(w, m, wp, lp);
      if (data && data->repeatCode >= 0) {
        setTimer(w, RepeatTimer, sb::RepeatIntervalMs);
        if (data->inside) report(w, static_cast<std::uint16_t>(data->repeatCode), d->vbar.pos);
      }
      return 0;
    case msg::KillFocus:
    case msg::Destroy:
      killTimer(w, RepeatTimer);
      return defWindowProc(w, m, wp, lp);
    case msg::KeyDown: {
      std::uint16_t code = 0xFFFF;
      switch (wp) {
        case vk::Up:
        case vk::Left:
          code = sb::LineUp;
          break;
        case vk::Down:
        case vk::Right:
          code = sb::LineDown;
          break;
        case vk::PageUp:
          code = sb::PageUp;
          break;
        case vk::PageDown:
          code = sb::PageDown;
          break;
        case vk::Home:
          code = sb::Top;
          break;
        case vk::End:
          code = sb::Bottom;
          break;
        default:
          break;
      }
      if (code != 0xFFFF) {
        report(w, code, d->vbar.pos);
        report(w, sb::EndScroll, d->vbar.pos);
      }
      return 0;
    }
    case msg::GetDialogCode:
      return dlgc::WantArrows;
    default:
      return defWindowProc(w, m, wp, lp);
  }
}

}  // namespace

void registerScrollBar() {
  registerClass(WindowClass{.name = "SCROLLBAR", .style = cs::DoubleClicks, .proc = scrollBarProc});
}

}  // namespace plat::detail
