// The scroll bars a window carries itself (ws::VScroll / ws::HScroll): a press on an arrow
// or page part sends its code and repeats it while held; a press on the thumb drags it,
// sending ThumbTrack while it moves and ThumbPosition when released. The bar never moves by
// itself: the window sets the new position.
#include "control_common.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace plat::detail {

namespace {

// The bar in the window's client coordinates.
BarGeometry geometryOf(Window w, bool vertical) {
  const Rect c = clientRect(w);
  const int size = state().backend->frame().scrollBarSize;
  return vertical ? BarGeometry{Rect{c.right, 0, c.right + size, c.bottom}, true}
                  : BarGeometry{Rect{0, c.bottom, c.right, c.bottom + size}, false};
}

const ScrollInfo& infoOf(const WindowData& d, bool vertical) { return vertical ? d.vbar : d.hbar; }

void post(Window w, bool vertical, int code, int pos) {
  postMessage(w, vertical ? msg::VScroll : msg::HScroll, static_cast<WParam>(code),
              packWords(static_cast<std::uint16_t>(static_cast<std::int16_t>(pos)), 0));
}

int along(const BarGeometry& g, Point p) { return g.vertical ? p.y : p.x; }

// The pointer moved the grabbed thumb: the position under its centre.
int draggedPosition(const BarTracking& t, const BarGeometry& g, const ScrollInfo& s, Point p) {
  const Point centre = g.vertical ? Point{p.x, p.y - t.grab} : Point{p.x - t.grab, p.y};
  return thumbPositionAt(g, s, centre);
}

}  // namespace

bool nonClientMouse(Window w, MessageId id, Point p) {
  WindowData* d = win(w);
  if (!d || id != msg::LButtonDown) return false;
  for (const bool vertical : {true, false}) {
    if (!(d->style & (vertical ? ws::VScroll : ws::HScroll))) continue;
    const BarGeometry g = geometryOf(w, vertical);
    if (!g.area.contains(p)) continue;
    const ScrollInfo& s = infoOf(*d, vertical);
    BarTracking t{.window = w,
                  .vertical = vertical,
                  .code = scrollHit(g, s, p),
                  .trackPos = s.pos,
                  .nextRepeat = now() + sb::RepeatDelayMs};
    if (t.code >= 0) {
      post(w, vertical, t.code, s.pos);
    } else if (const auto thumb = thumbSpan(g, s)) {
      t.grab = along(g, p) - (thumb->first + thumb->second) / 2;
    }
    state().barTracking = t;
    return true;
  }
  return false;
}

bool trackWindowBar(const backend::InputEvent& e, Point screen) {
  using K = backend::InputEvent::Kind;
  auto& tracking = state().barTracking;
  if (!tracking) return false;
  BarTracking& t = *tracking;
  WindowData* d = win(t.window);
  if (!d) {
    tracking.reset();
    return false;
  }
  const Point p = screenToClient(t.window, screen);
  const BarGeometry g = geometryOf(t.window, t.vertical);
  const ScrollInfo& s = infoOf(*d, t.vertical);
  if (t.code < 0) {
    const int pos = draggedPosition(t, g, s, p);
    if (e.kind == K::ButtonUp) {
      post(t.window, t.vertical, sb::ThumbPosition, pos);
    } else if (pos != t.trackPos) {
      t.trackPos = pos;
      post(t.window, t.vertical, sb::ThumbTrack, pos);
    }
  } else {
    t.inside = g.area.contains(p) && scrollHit(g, s, p) == t.code;
  }
  if (e.kind == K::ButtonUp) {
    post(t.window, t.vertical, sb::EndScroll, s.pos);
    tracking.reset();
  }
  return true;
}

void repeatWindowBar() {
  auto& tracking = state().barTracking;
  if (!tracking) return;
  BarTracking& t = *tracking;
  WindowData* d = win(t.window);
  if (!d) {
    tracking.reset();
    return;
  }
  if (t.code < 0 || !t.inside) return;
  const std::uint32_t tick = now();
  if (static_cast<std::int32_t>(tick - t.nextRepeat) < 0) return;
  t.nextRepeat = tick + sb::RepeatIntervalMs;
  post(t.window, t.vertical, t.code, infoOf(*d, t.vertical).pos);
}

}  // namespace plat::detail
