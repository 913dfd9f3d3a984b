// Window classes and the window tree: creation, destruction, geometry, texts, extra
// words, properties and subclassing.
#include <algorithm>
#include <cstring>

#include "platform/dos/ascii.h"
#include "platform/win/gdi.h"
#include "platform/win/menu.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "state.h"

namespace plat {
namespace detail {

// Names (classes, resources, file names) compare in ASCII only: the host locale, which
// the Qt backend sets from the environment, must not change which names match.
std::string upper(std::string_view s) { return plat::dos::asciiUpperString(s); }
bool equalNoCase(std::string_view a, std::string_view b) {
  return plat::dos::asciiEqualNoCase(a, b);
}

// The result is null when the platform is not running or the handle names no live window. A
// handler run by sendMessage may destroy the window, so look the handle up again after sending
// instead of keeping the pointer.
WindowData* win(Window w) { return running() ? state().windows.get(w.v) : nullptr; }

namespace {
bool isTopLevelStyle(std::uint32_t style) { return (style & ws::Child) == 0; }

// Children draw their own border; the host draws the frame of top-level windows.
int childBorder(std::uint32_t style) {
  // The widest border wins, so the tests run from thick to thin. Caption spans more than one bit
  // and is compared as a whole; a style with only Border must fall through to 1.
  if (style & ws::ThickFrame) return 3;
  if ((style & ws::Caption) == ws::Caption || (style & ws::DlgFrame)) return 2;
  if (style & ws::Border) return 1;
  return 0;
}
}  // namespace

// Where the backend's image starts, relative to a top-level window's outer rectangle.
Point insideOffset(const WindowData& w) {
  const backend::FrameMetrics f = state().backend->frame();
  const bool caption = (w.style & ws::Caption) == ws::Caption;
  const bool framed = caption || (w.style & (ws::ThickFrame | ws::Border | ws::DlgFrame));
  // The caption height replaces the top border and is not added to it. With a border of 4 and a
  // caption of 20, a captioned window gives (4, 20), one with only a border (4, 4), and a bare one
  // (0, 0).
  return {framed ? f.borderWidth : 0, caption ? f.captionHeight : (framed ? f.borderWidth : 0)};
}
Rect insideRect(const WindowData& w) {  // relative to the outer origin
  const backend::FrameMetrics f = state().backend->frame();
  const Point o = insideOffset(w);
  // A border width of zero also counts as unframed here, which is harmless because zero would be
  // subtracted anyway.
  const bool framed = o.x > 0;
  // An outer size of 200 by 100 with a border of 4 and a caption of 20 gives {4, 20, 196, 96}.
  Rect r{o.x, o.y, w.outer.width() - (framed ? f.borderWidth : 0),
         w.outer.height() - (framed ? f.borderWidth : 0)};
  // A window smaller than its frame gets an empty rectangle, not an inverted one.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// The result is relative to the window's outer corner: first the frame is taken off, then the menu
// bar, then the scroll bars, and the clamp comes last to cover them all. A 100 by 50 child with
// Border and VScroll and a bar size of 16 gives {1, 1, 83, 49}.
Rect clientArea(const WindowData& w) {
  const backend::FrameMetrics f = state().backend->frame();
  Rect r;
  if (isTopLevelStyle(w.style)) {
    r = insideRect(w);
    if (w.menu) r.top += f.menuBarHeight;
  } else {
    const int b = childBorder(w.style);
    r = Rect{b, b, w.outer.width() - b, w.outer.height() - b};
  }
  if (w.style & ws::VScroll) r.right -= f.scrollBarSize;
  if (w.style & ws::HScroll) r.bottom -= f.scrollBarSize;
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// Only parent links are followed, not owner links, so an owned dialog is its own top level. A dead
// handle gives an empty window.
Window topLevel(Window w) {
  WindowData* d = win(w);
  while (d && d->parent) {
    w = d->parent;
    d = win(w);
  }
  return d ? w : Window{};
}

// The top-level image covers the top-level window's client area and its scroll bars; a
// child's client origin is found by walking up the tree.
Point clientOriginInImage(Window w) {
  WindowData* d = win(w);
  if (!d) return {};
  const Rect c = clientArea(*d);
  if (!d->parent) {
    // The image starts at the inside offset, so for a top-level window this leaves just the menu
    // bar: a client top of 40 under a caption of 20 gives (0, 20).
    const Point o = insideOffset(*d);
    return {c.left - o.x, c.top - o.y};
  }
  const Point p = clientOriginInImage(d->parent);
  // With the parent's client origin at (0, 20), a child at (10, 5) with a border of 1 has its own
  // at (11, 26).
  return {p.x + d->outer.left + c.left, p.y + d->outer.top + c.top};
}

namespace {
// Each rectangle the hole touches is replaced by up to four pieces that do not overlap: full-width
// strips above and below, then the left and right parts between them. {0, 0, 10, 10} minus {2, 2,
// 5, 5} leaves {0, 0, 10, 2}, {0, 5, 10, 10}, {0, 2, 2, 5} and {5, 2, 10, 5}. A rectangle wholly
// inside the hole disappears.
void subtract(std::vector<Rect>& rects, const Rect& hole) {
  std::vector<Rect> out;
  for (const Rect& r : rects) {
    const Rect i = intersect(r, hole);
    if (i.empty()) {
      out.push_back(r);
      continue;
    }
    if (r.top < i.top) out.push_back({r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom) out.push_back({r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left) out.push_back({r.left, i.top, i.left, i.bottom});
    if (i.right < r.right) out.push_back({i.right, i.top, r.right, i.bottom});
  }
  rects.swap(out);
}
}  // namespace

// The visible part of a window's client area in image coordinates: clipped by every
// ancestor's client area, minus visible children (when asked or the style says so) and
// minus visible siblings above it with ClipSiblings.
std::vector<Rect> clipFor(Window w, bool clipChildren, std::optional<Rect> within) {
  std::vector<Rect> rects;
  WindowData* d = win(w);
  if (!d) return rects;
  const Point o = clientOriginInImage(w);
  const Rect c = clientArea(*d);
  Rect r{o.x, o.y, o.x + c.width(), o.y + c.height()};
  // The optional limit comes in client coordinates and must be shifted to the image before it can
  // be intersected.
  if (within) r = intersect(r, offset(*within, o.x, o.y));
  // Ancestors clip.
  Window cur = w;
  while (WindowData* cd = win(cur)) {
    if (!cd->parent) break;
    WindowData* pd = win(cd->parent);
    if (!pd) break;
    const Point po = clientOriginInImage(cd->parent);
    const Rect pc = clientArea(*pd);
    r = intersect(r, Rect{po.x, po.y, po.x + pc.width(), po.y + pc.height()});
    cur = cd->parent;
  }
  if (r.empty()) return rects;
  rects.push_back(r);
  if (clipChildren || (d->style & ws::ClipChildren)) {
    for (Window child : d->children) {
      WindowData* k = win(child);
      if (!k || !(k->style & ws::Visible)) continue;
      // A child's outer rectangle is relative to this window's client origin, so shifting it by
      // that origin gives image coordinates.
      subtract(rects, offset(k->outer, o.x, o.y));
    }
  }
  if ((d->style & ws::ClipSiblings) && d->parent) {
    WindowData* pd = win(d->parent);
    const Point po = clientOriginInImage(d->parent);
    // Children are listed from bottom to top, so only siblings found after this window in the list
    // cover it.
    bool above = false;
    for (Window sib : pd->children) {
      if (sib == w) {
        above = true;
        continue;
      }
      WindowData* s = win(sib);
      if (above && s && (s->style & ws::Visible)) subtract(rects, offset(s->outer, po.x, po.y));
    }
  }
  return rects;
}

}  // namespace detail

using namespace detail;

// ---------- classes

bool registerClass(const WindowClass& request) {
  if (!running() || request.name.empty() || !request.proc) return false;
  // Keys are upper case, so names that differ only in ASCII case collide. A second registration
  // leaves the first one untouched and returns false.
  auto [it, inserted] = state().classes.emplace(upper(request.name), request);
  (void)it;
  return inserted;
}

bool unregisterClass(std::string_view name, Module) {
  if (!running()) return false;
  const std::string key = upper(name);
  auto it = state().classes.find(key);
  if (it == state().classes.end()) return false;
  // A class stays while a live window uses it. The window keeps the spelling used at registration,
  // so it is folded to the same key before comparing.
  bool inUse = false;
  state().windows.forEach([&](std::uint16_t, const WindowData& w) {
    if (upper(w.cls) == key) inUse = true;
  });
  if (inUse) return false;
  state().classes.erase(it);
  return true;
}

bool classExists(std::string_view name) {
  return running() && state().classes.count(upper(name)) != 0;
}

std::string className(Window w) {
  WindowData* d = win(w);
  return d ? d->cls : std::string{};
}

// ---------- creation and destruction

Window createWindow(const CreateParams& request) {
  // The order matters: the class is found, the data filled in, the position settled and the window
  // linked into the tree before Create, Size and Move are sent, and showing comes last. A handler
  // may destroy the new window, so the handle is checked again between these steps.
  if (!running()) return {};
  auto it = state().classes.find(upper(request.cls));
  if (it == state().classes.end()) return {};
  const WindowClass& klass = it->second;
  const bool child = (request.style & ws::Child) != 0;
  if (child && !win(request.parent)) return {};

  auto data = std::make_unique<WindowData>();
  data->cls = klass.name;
  data->proc = klass.proc;
  data->classStyle = klass.style;
  data->background = klass.background;
  data->cursor = klass.cursor;
  // Visible is held back until the window has handled Create. showWindow then sees a real change
  // from hidden to shown, so it sends ShowWindow and asks for the first paint.
  data->style = request.style & ~ws::Visible;
  data->id = child ? request.id : 0;
  data->text = std::string(request.title);
  data->slots.assign(static_cast<std::size_t>(std::max(0, klass.extraSlots)), 0);
  data->module = request.module ? request.module : klass.module;
  if (child) {
    data->parent = request.parent;
  } else {
    // For a top-level window the parent argument names an owner and is raised to its top level. A
    // dialog opened from a button thus belongs to the button's main window and is destroyed with
    // it.
    data->owner = request.parent ? topLevel(request.parent) : Window{};
  }

  int x = request.x, y = request.y, w = request.width, h = request.height;
  if (!child) {
    const Rect screen = state().backend->screen();
    if (x == UseDefault) {
      // Positions step by 24 pixels and start over after eight windows: a counter of 3 gives (88,
      // 88), and 8 gives (16, 16) again. A defaulted x also replaces whatever y was passed.
      x = 16 + (state().cascade % 8) * 24;
      y = 16 + (state().cascade % 8) * 24;
      ++state().cascade;
    }
    if (y == UseDefault) y = 16;
    // A defaulted width sets the height as well, so a 1024 by 768 screen gives 768 by 576 whatever
    // height was passed.
    if (w == UseDefault) {
      w = screen.width() * 3 / 4;
      h = screen.height() * 3 / 4;
    }
    if (h == UseDefault) h = screen.height() * 3 / 4;
  } else {
    if (x == UseDefault) x = 0;
    if (y == UseDefault) y = 0;
    if (w == UseDefault) w = 0;
    if (h == UseDefault) h = 0;
  }
  data->outer = Rect{x, y, x + std::max(0, w), y + std::max(0, h)};
  Menu menu = request.menu;
  // The class menu is a fallback for top-level windows whose request brings no menu; a child does
  // not store one at all.
  if (!child && !menu && !klass.menu.empty()) menu = loadMenu(data->module, ResId{klass.menu});
  if (!child) data->menu = menu;

  // The table takes ownership and the local pointer is empty afterwards, so the data is fetched
  // again through the handle. A handle of 0 means that no entry could be added.
  const std::uint16_t handle = state().windows.add(std::move(data));
  if (handle == 0) return {};
  const Window self{handle};
  WindowData* d = win(self);
  d->self = self;
  if (child) {
    // The end of the list is the top of the stacking order, so a new child starts above its
    // siblings.
    win(request.parent)->children.push_back(self);
  } else {
    state().tops.push_back(self);
    const Rect inside = offset(insideRect(*d), d->outer.left, d->outer.top);
    const bool framed = insideOffset(*d).x > 0;
    // A window without Popup is a main surface whatever its frame; only popups are split by
    // whether they have one.
    const backend::SurfaceKind kind = !(request.style & ws::Popup) ? backend::SurfaceKind::Main
                                      : framed                     ? backend::SurfaceKind::Dialog
                                                                   : backend::SurfaceKind::Bare;
    d->surface = state().backend->createSurface(d->text, inside, kind);
    if (d->menu) drawMenuBar(self);
  }

  // The record lives on this stack frame, so a Create handler must copy what it needs and not keep
  // the pointer. Its position and size have the defaults filled in, while its style is the
  // requested one, Visible bit included.
  CreateRecord record{request.param, d->module,     menu,       request.parent, x, y, w, h,
                      request.style, request.title, request.cls};
  // A Create handler refuses the window by returning -1; it then goes through the normal teardown,
  // so it still receives Destroy.
  if (sendMessage(self, msg::Create, 0, reinterpret_cast<LParam>(&record)) == -1) {
    destroyWindow(self);
    return {};
  }
  if (!win(self)) return {};
  if (!child || true) {
    const Rect c = clientArea(*win(self));
    sendMessage(
        self, msg::Size, sizekind::Restored,
        packWords(static_cast<std::uint16_t>(c.width()), static_cast<std::uint16_t>(c.height())));
    sendMessage(
        self, msg::Move, 0,
        packPoint(win(self) ? win(self)->outer.left : 0, win(self) ? win(self)->outer.top : 0));
  }
  if (!win(self)) return {};
  // Maximize is tested first and shows the window even when the request lacks Visible.
  if (request.style & ws::Maximize) {
    showWindow(self, sw::ShowMaximized);
  } else if (request.style & ws::Visible) {
    showWindow(self, child ? sw::Show : sw::ShowNormal);
  }
  return self;
}

// Teardown goes from owned windows to focus, capture and caret, then the Destroy message, the
// children, and at last the links and resources. The destroying flag makes a second call from a
// handler return false, so the work is done once.
bool destroyWindow(Window w) {
  WindowData* d = win(w);
  if (!d || d->destroying) return false;
  d->destroying = true;
  // Owned top-level windows go first.
  if (!d->parent) {
    // The handles are collected first because each destroyWindow call erases from the list being
    // walked.
    std::vector<Window> owned;
    for (Window t : state().tops)
      if (WindowData* o = win(t); o && o->owner == w) owned.push_back(t);
    for (Window o : owned) destroyWindow(o);
  }
  // This must come before Visible is cleared, since isVisible would then fail and the parent would
  // not repaint the area.
  if (isVisible(w) && win(w)->parent)
    invalidateRect(win(w)->parent, offset(win(w)->outer, 0, 0), true);
  if (win(w)) win(w)->style &= ~ws::Visible;
  if (state().focus == w || isChild(w, state().focus)) {
    // Focus goes to the parent (or nowhere); the leaving window hears it while alive.
    const Window old = state().focus;
    // The focus is cleared before KillFocus is sent, so a handler that asks for it does not get
    // the leaving window.
    state().focus = Window{};
    sendMessage(old, msg::KillFocus, 0, 0);
  }
  if (state().capture == w) state().capture = {};
  if (state().caret.owner == w) destroyCaret();
  // The window hears Destroy before its children are torn down, so its handler can still read from
  // them.
  sendMessage(w, msg::Destroy, 0, 0);
  if (WindowData* still = win(w)) {
    // A copy is needed because each child removes itself from the parent's list as it goes.
    const std::vector<Window> kids = still->children;
    for (Window k : kids) destroyWindow(k);
  }
  d = win(w);
  if (!d) return true;
  if (d->parent) {
    if (WindowData* p = win(d->parent)) {
      auto& c = p->children;
      c.erase(std::remove(c.begin(), c.end(), w), c.end());
    }
  } else {
    auto& t = state().tops;
    t.erase(std::remove(t.begin(), t.end(), w), t.end());
  }
  // Timers and queued messages are dropped before the handle is released, so none is left naming a
  // dead window.
  for (auto it = state().timers.begin(); it != state().timers.end();) {
    it = it->window == w ? state().timers.erase(it) : it + 1;
  }
  removeWindowMessages(w);
  // The window owns its menus, so a menu passed to createWindow must not be shared with another
  // window.
  if (d->menu && !d->parent) destroyMenu(d->menu);
  if (d->sysMenu) destroyMenu(d->sysMenu);
  if (d->surface) state().backend->destroySurface(d->surface);
  if (state().active == w) state().active = {};
  if (state().lastClickWindow == w) state().lastClickWindow = {};
  // From here on win returns null for this handle, so everything that needs the data has to happen
  // above.
  auto dead = state().windows.take(w.v);
  return true;
}

bool isWindow(Window w) { return win(w) != nullptr; }

// ---------- tree

Window parentOf(Window w) {
  WindowData* d = win(w);
  return d ? d->parent : Window{};
}
Window ownerOf(Window w) {
  WindowData* d = win(w);
  return d ? d->owner : Window{};
}
Window topLevelOf(Window w) { return topLevel(w); }

// Only direct children are searched. If two share an id, the one lower in the stacking order is
// found, as the list runs from bottom to top.
Window childById(Window parent, std::uint16_t id) {
  WindowData* d = win(parent);
  if (!d) return {};
  for (Window c : d->children)
    if (WindowData* k = win(c); k && k->id == id) return c;
  return {};
}
std::uint16_t idOf(Window w) {
  WindowData* d = win(w);
  return d ? d->id : 0;
}
// The list is a copy, so a caller may destroy or reorder children while looping over it.
std::vector<Window> children(Window parent) {
  WindowData* d = win(parent);
  return d ? d->children : std::vector<Window>{};
}
std::vector<Window> topLevelWindows() { return running() ? state().tops : std::vector<Window>{}; }
std::uint32_t styleOf(Window w) {
  WindowData* d = win(w);
  if (!d) return 0;
  return d->style;
}
// Only the bits are stored: unlike showWindow and enableWindow, this sends no message and asks for
// no repaint.
void setStyle(Window w, std::uint32_t style) {
  if (WindowData* d = win(w)) d->style = style;
}
// Matches at any depth but not the window itself, which is why callers test for equality
// separately.
bool isChild(Window parent, Window descendant) {
  WindowData* d = win(descendant);
  while (d && d->parent) {
    if (d->parent == parent) return true;
    d = win(d->parent);
  }
  return false;
}

// ---------- show, enable, move

namespace {
// A window and everything inside it, whatever their clip styles.
void invalidateAll(Window w) {
  invalidateRect(w, std::nullopt, true);
  for (Window k : children(w)) invalidateAll(k);
}
}  // namespace

namespace {
backend::ShowCommand showCommandFor(int cmd) {
  switch (cmd) {
    case sw::Hide:
      return backend::ShowCommand::Hide;
    case sw::ShowMaximized:
      return backend::ShowCommand::Maximized;
    case sw::ShowMinimized:
    case sw::Minimize:
    case sw::ShowMinNoActive:
      return backend::ShowCommand::Minimized;
    case sw::ShowNoActivate:
    case sw::ShowNA:
      return backend::ShowCommand::NoActivate;
    default:
      return backend::ShowCommand::Normal;
  }
}
}  // namespace

void showWindow(Window w, int cmd) {
  WindowData* d = win(w);
  if (!d) return;
  const bool wasVisible = (d->style & ws::Visible) != 0;
  const bool show = cmd != sw::Hide;
  // The old state is kept so that the Size message further down is sent only when one of these
  // flags has changed.
  const bool wasMin = d->minimized, wasMax = d->maximized;
  if (!d->parent) {
    if (cmd == sw::ShowMaximized) {
      if (!d->maximized) {
        const Rect s = state().backend->screen();
        // The flag is set before the move so that the Size message sent by moveWindow already says
        // Maximized. That move can run handlers, hence the new lookup after it.
        d->maximized = true;
        d->minimized = false;
        moveWindow(w, s.left, s.top, s.width(), s.height(), true);
        d = win(w);
        if (!d) return;
      }
    } else if (cmd == sw::ShowMinimized || cmd == sw::Minimize || cmd == sw::ShowMinNoActive) {
      d->minimized = true;
      d->maximized = false;
    } else if (cmd == sw::ShowNormal || cmd == sw::Restore) {
      d->minimized = false;
      d->maximized = false;
    }
  }
  if (show)
    d->style |= ws::Visible;
  else
    d->style &= ~ws::Visible;
  // Showing a window that is already visible sends no ShowWindow message.
  if (wasVisible != show) {
    sendMessage(w, msg::ShowWindow, show ? 1 : 0, 0);
    d = win(w);
    if (!d) return;
    if (d->surface) state().backend->show(d->surface, showCommandFor(cmd));
    // Showing repaints the window itself; hiding a child repaints the area it leaves behind, given
    // in the parent's client coordinates.
    if (show)
      invalidateRect(w, std::nullopt, true);
    else if (d->parent)
      invalidateRect(d->parent, d->outer, true);
  }
  if (!d->parent && (d->minimized != wasMin || d->maximized != wasMax)) {
    const Rect c = clientArea(*d);
    sendMessage(
        w, msg::Size,
        d->minimized   ? sizekind::Minimized
        : d->maximized ? sizekind::Maximized
                       : sizekind::Restored,
        packWords(static_cast<std::uint16_t>(c.width()), static_cast<std::uint16_t>(c.height())));
  }
  if (show && !win(w)->parent && cmd != sw::ShowNoActivate && cmd != sw::ShowNA &&
      cmd != sw::ShowMinNoActive) {
    state().active = w;
  }
  // Focus must not stay inside a hidden window, so it moves to the parent, or to nothing for a
  // top-level window.
  if (!show && state().focus && (state().focus == w || isChild(w, state().focus))) {
    setFocus(win(w) && win(w)->parent ? win(w)->parent : Window{});
  }
}

// A window counts as visible only if it and all its ancestors have the Visible bit.
bool isVisible(Window w) {
  WindowData* d = win(w);
  while (d) {
    if (!(d->style & ws::Visible)) return false;
    if (!d->parent) return true;
    d = win(d->parent);
  }
  return false;
}
bool isMinimized(Window w) {
  WindowData* d = win(w);
  return d && d->minimized;
}
bool isMaximized(Window w) {
  WindowData* d = win(w);
  return d && d->maximized;
}

bool enableWindow(Window w, bool enable) {
  WindowData* d = win(w);
  if (!d) return false;
  const bool wasDisabled = (d->style & ws::Disabled) != 0;
  // The two are equal exactly when something has to change: enabling a disabled window or
  // disabling an enabled one. The return value is the earlier state, true if it was disabled.
  if (enable == wasDisabled) {
    if (enable)
      d->style &= ~ws::Disabled;
    else
      d->style |= ws::Disabled;
    // The Disabled bit is already set here, so a KillFocus handler sees the window as disabled.
    if (!enable && (state().focus == w || isChild(w, state().focus))) setFocus(Window{});
    sendMessage(w, msg::Enable, enable ? 1 : 0, 0);
    invalidateRect(w, std::nullopt, true);
  }
  return wasDisabled;
}
// Only the window's own bit is read; a disabled parent does not make its children report disabled.
bool isEnabled(Window w) {
  WindowData* d = win(w);
  return d && !(d->style & ws::Disabled);
}

// A child's position is in its parent's client coordinates, a top-level window's in screen
// coordinates. An unchanged rectangle returns at once with no messages or repaint. The new
// rectangle is stored before Move and Size are sent, so handlers read the new geometry.
void moveWindow(Window w, int x, int y, int width, int height, bool repaint) {
  WindowData* d = win(w);
  if (!d) return;
  const Rect old = d->outer;
  const Rect next{x, y, x + std::max(0, width), y + std::max(0, height)};
  if (old == next) return;
  const Rect oldClient = clientArea(*d);
  d->outer = next;
  const Rect c = clientArea(*d);
  // The surface covers only the part inside the frame, so it gets the inside rectangle shifted to
  // the screen, not the outer one.
  if (d->surface)
    state().backend->setGeometry(d->surface, offset(insideRect(*d), next.left, next.top));
  if (d->parent && repaint && (d->style & ws::Visible)) {
    // The parent repaints what the window no longer covers.
    std::vector<Rect> uncovered{old};
    // Moving a child from {0, 0, 10, 10} to {4, 0, 14, 10} leaves {0, 0, 4, 10} for the parent to
    // repaint.
    subtract(uncovered, next);
    for (const Rect& r : uncovered) invalidateRect(d->parent, r, true);
  }
  const bool sized = oldClient.width() != c.width() || oldClient.height() != c.height();
  if (old.left != next.left || old.top != next.top)
    sendMessage(w, msg::Move, 0, packPoint(next.left, next.top));
  if (!win(w)) return;
  if (sized) {
    WindowData* dd = win(w);
    sendMessage(
        w, msg::Size, dd->maximized ? sizekind::Maximized : sizekind::Restored,
        packWords(static_cast<std::uint16_t>(c.width()), static_cast<std::uint16_t>(c.height())));
  }
  if (!win(w)) return;
  WindowData* dd = win(w);
  // A child that moved repaints whole; one that only changed size repaints whole with
  // HRedraw / VRedraw and otherwise only the part that grew.
  const bool moved = old.left != next.left || old.top != next.top;
  const bool widthRedraw = (dd->classStyle & cs::HRedraw) && oldClient.width() != c.width();
  const bool heightRedraw = (dd->classStyle & cs::VRedraw) && oldClient.height() != c.height();
  // A top-level window ignores the repaint flag: it repaints whole when its client size changes
  // and not at all when it only moves.
  if (!dd->parent) {
    if (sized) invalidateRect(w, std::nullopt, true);
  } else if (repaint) {
    if (moved) {
      invalidateAll(w);
    } else if (widthRedraw || heightRedraw) {
      invalidateRect(w, std::nullopt, true);
    } else if (sized) {
      // Growing from 100 by 50 to 120 by 60 invalidates {100, 0, 120, 60} and {0, 50, 120, 60};
      // shrinking invalidates neither strip.
      if (c.width() > oldClient.width())
        invalidateRect(w, Rect{oldClient.width(), 0, c.width(), c.height()}, true);
      if (c.height() > oldClient.height())
        invalidateRect(w, Rect{0, oldClient.height(), c.width(), c.height()}, true);
      // Borders and scroll bars lie outside the client area, so the strips above do not cover
      // them.
      drawNonClient(w);
    }
  }
}

void bringToTop(Window w) {
  WindowData* d = win(w);
  if (!d) return;
  if (d->parent) {
    // The last child is the topmost one for clipFor and windowFromPoint, so raising a child means
    // moving it to the end.
    auto& c = win(d->parent)->children;
    c.erase(std::remove(c.begin(), c.end(), w), c.end());
    c.push_back(w);
    invalidateRect(w, std::nullopt, true);
  } else if (d->surface) {
    state().backend->activate(d->surface);
  }
}

Rect windowRect(Window w) {
  WindowData* d = win(w);
  if (!d) return {};
  if (!d->parent) return d->outer;
  const Point p = clientToScreen(d->parent, {d->outer.left, d->outer.top});
  return Rect{p.x, p.y, p.x + d->outer.width(), p.y + d->outer.height()};
}
Rect clientRect(Window w) {
  WindowData* d = win(w);
  if (!d) return {};
  const Rect c = clientArea(*d);
  return Rect{0, 0, c.width(), c.height()};
}
Point clientToScreen(Window w, Point p) {
  WindowData* d = win(w);
  if (!d) return p;
  const Rect c = clientArea(*d);
  // Adding the client offset and the outer corner gives a point in the parent's client
  // coordinates. The recursion repeats this up to the top-level window, whose outer corner is
  // already on the screen.
  Point here{p.x + c.left + d->outer.left, p.y + c.top + d->outer.top};
  return d->parent ? clientToScreen(d->parent, here) : here;
}
Point screenToClient(Window w, Point p) {
  // The client origin is mapped to the screen and subtracted. For a dead window it maps to (0, 0),
  // so the point comes back unchanged.
  const Point o = clientToScreen(w, {0, 0});
  return {p.x - o.x, p.y - o.y};
}

Window windowFromPoint(Point screen) {
  // Top-level windows: the active one first, then the rest.
  std::vector<Window> tops = topLevelWindows();
  std::stable_partition(tops.begin(), tops.end(), [](Window t) { return t == state().active; });
  for (Window t : tops) {
    if (!isVisible(t) || !windowRect(t).contains(screen)) continue;
    Window found = t;
    for (;;) {
      WindowData* d = win(found);
      Window deeper;
      const Point local = screenToClient(found, screen);
      // Walking backwards tries the topmost child first, so an overlapped sibling does not take
      // the point.
      for (auto it = d->children.rbegin(); it != d->children.rend(); ++it) {
        WindowData* k = win(*it);
        if (!k || !(k->style & ws::Visible) || !k->outer.contains(local)) continue;
        // A child that answers Transparent is passed over together with everything inside it,
        // since the search does not descend into it.
        if (sendMessage(*it, msg::HitTest, 0, packPoint(screen.x, screen.y)) == hit::Transparent)
          continue;
        deeper = *it;
        break;
      }
      if (!deeper) break;
      found = deeper;
    }
    return found;
  }
  return {};
}

// ---------- texts

bool setWindowText(Window w, std::string_view bytes) {
  if (!win(w)) return false;
  // The message carries a bare pointer, and a string view need not end in a null byte, so a
  // terminated copy is made that lives until sendMessage returns.
  std::string copy(bytes);
  return sendMessage(w, msg::SetText, 0, reinterpret_cast<LParam>(copy.c_str())) != 0;
}

std::string windowText(Window w, std::size_t maxBytes) {
  if (!win(w) || maxBytes == 0) return {};
  const Result len = sendMessage(w, msg::GetTextLength, 0, 0);
  if (len <= 0) return {};
  // A limit of -1, the largest size, means no limit. With a length of 12, a limit of 5 asks for 5
  // bytes and -1 asks for 12.
  std::size_t want = std::min<std::size_t>(
      static_cast<std::size_t>(len),
      maxBytes == static_cast<std::size_t>(-1) ? static_cast<std::size_t>(len) : maxBytes);
  // One byte more than wanted leaves room for the terminator, and the size sent with GetText
  // includes it.
  std::string buf(want + 1, '\0');
  const Result got = sendMessage(w, msg::GetText, static_cast<WParam>(buf.size()),
                                 reinterpret_cast<LParam>(buf.data()));
  // The count comes from a window procedure that may have been replaced, so it is clamped: a
  // negative one gives an empty string and a large one stops at the wanted length.
  buf.resize(static_cast<std::size_t>(std::clamp<Result>(got, 0, static_cast<Result>(want))));
  return buf;
}

std::size_t getWindowText(Window w, std::span<char> buffer) {
  if (buffer.empty()) return 0;
  // Terminating the buffer first gives the caller a valid empty string even when the window does
  // not exist.
  buffer[0] = '\0';
  if (!win(w)) return 0;
  const Result got = sendMessage(w, msg::GetText, static_cast<WParam>(buffer.size()),
                                 reinterpret_cast<LParam>(buffer.data()));
  // At most one byte less than the buffer is reported, so a buffer of 8 yields up to 7 and the
  // terminator still fits.
  const auto n =
      static_cast<std::size_t>(std::clamp<Result>(got, 0, static_cast<Result>(buffer.size() - 1)));
  buffer[n] = '\0';
  return n;
}

int windowTextLength(Window w) {
  return win(w) ? static_cast<int>(sendMessage(w, msg::GetTextLength, 0, 0)) : 0;
}

// ---------- extra words, properties, subclassing

LParam windowSlot(Window w, int index) {
  WindowData* d = win(w);
  // The number of slots was set at creation from the class. An index outside it reads as 0, which
  // a caller cannot tell from a stored 0.
  if (!d || index < 0 || static_cast<std::size_t>(index) >= d->slots.size()) return 0;
  return d->slots[static_cast<std::size_t>(index)];
}
LParam setWindowSlot(Window w, int index, LParam value) {
  WindowData* d = win(w);
  if (!d || index < 0 || static_cast<std::size_t>(index) >= d->slots.size()) return 0;
  return std::exchange(d->slots[static_cast<std::size_t>(index)], value);
}

WindowProc windowProc(Window w) {
  WindowData* d = win(w);
  return d ? d->proc : nullptr;
}
// Returns the procedure that was in place. The replacement should keep it and pass on what it does
// not handle through callWindowProc; a null replacement is refused and changes nothing.
WindowProc subclassWindow(Window w, WindowProc replacement) {
  WindowData* d = win(w);
  if (!d || !replacement) return nullptr;
  return std::exchange(d->proc, replacement);
}
Result callWindowProc(WindowProc proc, Window w, MessageId m, WParam wp, LParam lp) {
  if (!proc || !win(w)) return 0;
  return proc(w, m, wp, lp);
}

namespace {
// Keys of different kinds do not match. The first kind compares by value, the second as text
// without regard to ASCII case.
bool sameKey(const PropKey& a, const PropKey& b) {
  if (a.index() != b.index()) return false;
  if (a.index() == 0) return std::get<0>(a) == std::get<0>(b);
  return equalNoCase(std::get<1>(a), std::get<1>(b));
}
}  // namespace

bool setProp(Window w, const PropKey& key, LParam value) {
  WindowData* d = win(w);
  if (!d) return false;
  // An existing entry is overwritten, so a key appears once and getProp and removeProp can stop at
  // the first match.
  for (auto& [k, v] : d->props)
    if (sameKey(k, key)) {
      v = value;
      return true;
    }
  d->props.emplace_back(key, value);
  return true;
}
// A missing property gives 0, the same as one stored with the value 0.
LParam getProp(Window w, const PropKey& key) {
  WindowData* d = win(w);
  if (!d) return 0;
  for (auto& [k, v] : d->props)
    if (sameKey(k, key)) return v;
  return 0;
}
LParam removeProp(Window w, const PropKey& key) {
  WindowData* d = win(w);
  if (!d) return 0;
  for (auto it = d->props.begin(); it != d->props.end(); ++it)
    if (sameKey(it->first, key)) {
      const LParam v = it->second;
      d->props.erase(it);
      return v;
    }
  return 0;
}

// ---------- focus, activation, capture, keys

Window setFocus(Window w) {
  if (!running()) return {};
  // A dead handle is refused and the focus stays where it is, while an empty handle is accepted
  // and clears it.
  if (w && !win(w)) return state().focus;
  const Window old = state().focus;
  if (old == w) return old;
  // The new focus is stored before KillFocus is sent, so a handler sees it and can redirect it
  // with its own call.
  state().focus = w;
  if (old && win(old)) sendMessage(old, msg::KillFocus, w.v, 0);
  if (state().focus != w) return old;  // the kill-focus handler moved it elsewhere
  if (w) {
    const Window top = topLevel(w);
    if (top && state().active != top) {
      const Window prev = state().active;
      // The active window is recorded before either message, and the one losing activation hears
      // first, with 0, then the one gaining it, with 1.
      state().active = top;
      if (prev && win(prev)) sendMessage(prev, msg::Activate, 0, top.v);
      sendMessage(top, msg::Activate, 1, prev.v);
    }
    // The Activate handlers may have destroyed the window or moved the focus, so both are checked
    // before SetFocus is sent.
    if (win(w) && state().focus == w) sendMessage(w, msg::SetFocus, old.v, 0);
  }
  return old;
}
Window focus() { return running() ? state().focus : Window{}; }
Window activeWindow() { return running() ? state().active : Window{}; }
Window setCapture(Window w) {
  if (!running()) return {};
  // An empty or dead handle clears the capture; either way the previous holder is returned.
  return std::exchange(state().capture, win(w) ? w : Window{});
}
void releaseCapture() {
  if (running()) state().capture = {};
}
Window capture() { return running() ? state().capture : Window{}; }

// Only the top bit means that the key is down. setKeyDown leaves the other seven alone, so 0x81
// becomes 0x01 on release.
bool isKeyDown(std::uint16_t vk) { return running() && vk < 256 && (state().keys[vk] & 0x80) != 0; }
void setKeyDown(std::uint16_t vk, bool down) {
  if (!running() || vk >= 256) return;
  if (down)
    state().keys[vk] |= 0x80;
  else
    state().keys[vk] &= 0x7F;
}

// ---------- cursor

void setCursor(Cursor c) {
  if (!running()) return;
  state().cursor = c;
  state().backend->setCursor(c == Cursor::Wait    ? backend::CursorShape::Hourglass
                             : c == Cursor::IBeam ? backend::CursorShape::IBeam
                                                  : backend::CursorShape::Arrow);
}
Cursor currentCursor() { return running() ? state().cursor : Cursor::Arrow; }
// The current cursor is saved before the wait cursor is set, so nested objects restore each
// other's cursor in turn as their scopes end.
WaitCursor::WaitCursor() : previous_(currentCursor()) { setCursor(Cursor::Wait); }
WaitCursor::~WaitCursor() { setCursor(previous_); }

}  // namespace plat
