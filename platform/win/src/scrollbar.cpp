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
};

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
    case msg::LButtonDoubleClick: {
      const Point p{loSigned(lp), hiSigned(lp)};
      const int code = scrollHit(g, d->vbar, p);
      if (code >= 0) {
        report(w, static_cast<std::uint16_t>(code), d->vbar.pos);
        report(w, sb::EndScroll, d->vbar.pos);
      } else if (data) {
        data->dragging = true;
        data->trackPos = d->vbar.pos;
        setCapture(w);
      }
      return 0;
    }
    case msg::MouseMove:
      if (data && data->dragging) {
        const int pos = thumbPositionAt(g, d->vbar, Point{loSigned(lp), hiSigned(lp)});
        if (pos != data->trackPos) {
          data->trackPos = pos;
          report(w, sb::ThumbTrack, pos);
        }
      }
      return 0;
    case msg::LButtonUp:
      if (data && data->dragging) {
        data->dragging = false;
        releaseCapture();
        report(w, sb::ThumbPosition,
               thumbPositionAt(g, d->vbar, Point{loSigned(lp), hiSigned(lp)}));
        report(w, sb::EndScroll, d->vbar.pos);
      }
      return 0;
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
