// A popup menu opened from the painted menu bar: a frameless top-level window of its own,
// owned by the window of the bar and placed inside the screen, listing the items; a click
// chooses, Esc or a click elsewhere closes it. An item that holds a popup opens it to its
// right, or to its left where the screen ends (click, Return, Right or its mnemonic); Esc
// or Left closes only that one. The window of the bar keeps the activation and the focus.
#include <algorithm>
#include <optional>

#include "control_common.h"
#include "platform/win/gdi.h"
#include "platform/win/menu.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "state.h"

namespace plat::detail {

namespace {
constexpr std::string_view PopupClass = "#MenuPopup";
constexpr int ItemHeight = 20;
// Item states: shown grey and not chosen, or not an item one can choose at all.
constexpr std::uint16_t Unavailable = mf::Grayed | mf::Disabled;
constexpr std::uint16_t NotChoosable = Unavailable | mf::Separator;

struct PopupState {
  Menu menu;
  Window owner;
  std::uint16_t chosen = 0;
  bool done = false;
  int hot = -1;
  bool openSub = false;  // the hot item's popup is to open
  int depth = 0;         // 0 for the popup of the bar or the system menu
};
bool tracking = false;

PopupState* stateOf(Window w) { return reinterpret_cast<PopupState*>(windowSlot(w, 0)); }

std::pair<std::string, std::string> splitLabel(const std::string& text) {
  std::string left, right;
  bool tab = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!tab && text[i] == '\t') {
      tab = true;
      continue;
    }
    (tab ? right : left).push_back(text[i]);
  }
  return {left, right};
}

Result popupProc(Window w, MessageId m, WParam wp, LParam lp) {
  PopupState* current = stateOf(w);
  if (!current) return defWindowProc(w, m, wp, lp);
  MenuData* data = state().menus.get(current->menu.v);
  switch (m) {
    case msg::Paint: {
      PaintScope ps = beginPaint(w);
      const Rect r = clientRect(w);
      gdi::fillRect(ps.dc, r, gdi::stockBrush(Rgb{255, 255, 255}));
      gdi::frameRect(ps.dc, r, gdi::stockBrush(Rgb{0, 0, 0}));
      gdi::setBackMode(ps.dc, gdi::BkMode::Transparent);
      if (data) {
        for (std::size_t i = 0; i < data->items.size(); ++i) {
          const MenuItem& it = data->items[i];
          const int y = 2 + static_cast<int>(i) * ItemHeight;
          if (it.flags & mf::Separator) {
            gdi::fillRect(ps.dc, Rect{2, y + ItemHeight / 2, r.right - 2, y + ItemHeight / 2 + 1},
                          gdi::stockBrush(Rgb{0, 0, 0}));
            continue;
          }
          const bool hot = static_cast<int>(i) == current->hot;
          if (hot)
            gdi::fillRect(ps.dc, Rect{2, y, r.right - 2, y + ItemHeight},
                          gdi::stockBrush(Rgb{0, 0, 128}));
          const bool off = (it.flags & Unavailable) != 0;
          gdi::setTextColor(ps.dc, off   ? Rgb{128, 128, 128}
                                   : hot ? Rgb{255, 255, 255}
                                         : Rgb{0, 0, 0});
          auto [left, right] = splitLabel(it.text);
          if (it.flags & mf::Checked) {  // a check mark: a short stroke down, a long one up
            const Gdi tick = gdi::stockBrush(off   ? Rgb{128, 128, 128}
                                             : hot ? Rgb{255, 255, 255}
                                                   : Rgb{0, 0, 0});
            const int bx = 4, by = y + ItemHeight / 2;
            for (int k = 0; k < 3; ++k)
              gdi::fillRect(ps.dc, Rect{bx + k, by - 1 + k, bx + k + 1, by + 2 + k}, tick);
            for (int k = 0; k < 5; ++k)
              gdi::fillRect(ps.dc, Rect{bx + 3 + k, by + 1 - k, bx + 4 + k, by + 4 - k}, tick);
          }
          gdi::drawText(ps.dc, left, Rect{16, y + 2, r.right - 4, y + ItemHeight},
                        gdi::DtSingleLine);
          if (!right.empty())
            gdi::drawText(ps.dc, right, Rect{16, y + 2, r.right - 8, y + ItemHeight},
                          gdi::DtSingleLine | gdi::DtRight | gdi::DtNoPrefix);
          if (it.flags & mf::Popup) {  // a small solid arrow at the right edge
            const Gdi arrow = gdi::stockBrush(off   ? Rgb{128, 128, 128}
                                              : hot ? Rgb{255, 255, 255}
                                                    : Rgb{0, 0, 0});
            for (int k = 0; k < 4; ++k)
              gdi::fillRect(ps.dc, Rect{r.right - 12 + k, y + 6 + k, r.right - 11 + k, y + 14 - k},
                            arrow);
          }
        }
      }
      endPaint(w, ps);
      return 0;
    }
    case msg::MouseMove: {
      const int hot = (hiSigned(lp) - 2) / ItemHeight;
      if (hot != current->hot) {
        current->hot = hot;
        invalidateRect(w, std::nullopt, false);
      }
      return 0;
    }
    case msg::LButtonDown:
    case msg::RButtonDown:
      // A press outside closes the popup; the release of the press that opened it does not.
      if (!clientRect(w).contains(Point{loSigned(lp), hiSigned(lp)})) current->done = true;
      return 0;
    case msg::LButtonUp: {
      const int index = (hiSigned(lp) - 2) / ItemHeight;
      const Rect r = clientRect(w);
      const Point p{loSigned(lp), hiSigned(lp)};
      if (!r.contains(p)) return 0;
      if (data && index >= 0 && static_cast<std::size_t>(index) < data->items.size()) {
        const MenuItem& it = data->items[static_cast<std::size_t>(index)];
        if (it.flags & NotChoosable) return 0;
        if (it.flags & mf::Popup) {
          current->hot = index;
          current->openSub = true;
        } else {
          current->chosen = it.id;
          current->done = true;
        }
      }
      return 0;
    }
    default:
      return defWindowProc(w, m, wp, lp);
  }
}

// Esc closes, Up and Down move the mark over enabled items, Return chooses, a letter or
// digit chooses the enabled item it is the mnemonic of.
void popupKey(Window w, std::uint16_t key) {
  PopupState* current = stateOf(w);
  if (!current) return;
  MenuData* data = state().menus.get(current->menu.v);
  if (!data) return;
  const int n = static_cast<int>(data->items.size());
  auto usable = [&](int i) {
    return !(data->items[static_cast<std::size_t>(i)].flags & NotChoosable);
  };
  auto isPopup = [&](int i) {
    return (data->items[static_cast<std::size_t>(i)].flags & mf::Popup) != 0;
  };
  const bool hotUsable = current->hot >= 0 && current->hot < n && usable(current->hot);
  if (key == vk::Escape || (key == vk::Left && current->depth > 0) || key == vk::Alt ||
      key == vk::F10) {
    current->done = true;
  } else if ((key == vk::Down || key == vk::Up) && n > 0) {
    int i = current->hot;
    if (i < 0 || i >= n) i = key == vk::Down ? -1 : n;  // no mark yet: from either end
    for (int k = 0; k < n; ++k) {
      i = key == vk::Down ? (i + 1 + n) % n : (i - 1 + n) % n;
      if (usable(i)) break;
    }
    current->hot = i;
    invalidateRect(w, std::nullopt, false);
  } else if ((key == vk::Return || key == vk::Right) && hotUsable && isPopup(current->hot)) {
    current->openSub = true;
  } else if (key == vk::Return && hotUsable) {
    current->chosen = data->items[static_cast<std::size_t>(current->hot)].id;
    current->done = true;
  } else if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
    for (int i = 0; i < n; ++i) {
      const MenuItem& it = data->items[static_cast<std::size_t>(i)];
      if (!usable(i) || mnemonicOf(it.text) != static_cast<char>(key)) continue;
      current->hot = i;
      if (isPopup(i)) {
        current->openSub = true;
      } else {
        current->chosen = it.id;
        current->done = true;
      }
      invalidateRect(w, std::nullopt, false);
      break;
    }
  }
}

int popupWidth(const MenuData& data) {
  int width = 120;
  const gdi::FontDesc font{"System", 0, 700, false, false, gdi::Charset::Ansi};
  for (const MenuItem& it : data.items)
    width = std::max(width, state().backend->textWidth(font, it.text) + 48);
  return width;
}

// Where a popup goes: its top-left at `at` (screen), moved inside the screen. A nested
// popup that would pass the right edge opens to the left of `flipLeftOf` instead.
Point placeInsideScreen(Point at, std::optional<int> flipLeftOf, int width, int height) {
  const Rect screen = state().backend->screen();
  Point p = at;
  if (flipLeftOf && p.x + width > screen.right) p.x = *flipLeftOf - width;
  p.x = std::max(screen.left, std::min(p.x, screen.right - width));
  p.y = std::max(screen.top, std::min(p.y, screen.bottom - height));
  return p;
}

// Shows one popup at screen point `at` (see placeInsideScreen) and runs it until it
// closes; returns the command chosen in it or in a popup opened from it (0 for none).
std::uint16_t runPopup(Window top, Menu popup, Point at, std::optional<int> flipLeftOf, int depth) {
  MenuData* data = state().menus.get(popup.v);
  if (!data || !win(top)) return 0;
  const int width = popupWidth(*data);
  const int height = 4 + ItemHeight * static_cast<int>(data->items.size());
  const Point place = placeInsideScreen(at, flipLeftOf, width, height);
  PopupState st{popup, top, 0, false, -1, false, depth};
  const Window w = createWindow(
      CreateParams{PopupClass, "", ws::Popup, place.x, place.y, width, height, top, 0, {}, {}, 0});
  if (!w) return 0;
  setWindowSlot(w, 0, reinterpret_cast<LParam>(&st));
  showWindow(w, sw::ShowNoActivate);
  // The focus stays where it is, as in menu mode; keys go to the popup meanwhile.
  setCapture(w);
  while (!st.done && isWindow(w) && isWindow(top)) {
    if (st.openSub) {
      st.openSub = false;
      data = state().menus.get(popup.v);
      if (!data || st.hot < 0 || static_cast<std::size_t>(st.hot) >= data->items.size()) continue;
      const Menu sub = data->items[static_cast<std::size_t>(st.hot)].popup;
      if (!state().menus.get(sub.v)) continue;
      sendMessage(top, msg::InitMenuPopup, sub.v, packWords(static_cast<std::uint16_t>(st.hot), 0));
      if (!isWindow(w) || !isWindow(top)) break;
      const std::uint16_t chosen =
          runPopup(top, sub, Point{place.x + width - 4, place.y + 2 + st.hot * ItemHeight},
                   place.x + 4, depth + 1);
      if (chosen) {
        st.chosen = chosen;
        st.done = true;
      }
      if (isWindow(w)) setCapture(w);
      continue;
    }
    Message m;
    if (!peekMessage(m, true)) {
      waitForInput(50);
      continue;
    }
    if (m.id == msg::Quit) {
      postQuitMessage(static_cast<int>(m.w));
      // Every popup of the chain closes.
      st.done = true;
      break;
    }
    if (m.id == msg::KeyDown || m.id == msg::SysKeyDown) {
      popupKey(w, static_cast<std::uint16_t>(m.w));
      continue;
    }
    if (m.id == msg::Char || m.id == msg::SysChar || m.id == msg::KeyUp || m.id == msg::SysKeyUp)
      continue;
    dispatchMessage(m);
  }
  if (capture() == w) releaseCapture();
  if (isWindow(w)) {
    setWindowSlot(w, 0, 0);
    destroyWindow(w);
  }
  return st.chosen;
}

}  // namespace

void trackPopup(Window top, Menu popup, int barPosition, Point imageAt, bool systemMenu) {
  if (tracking || !win(top)) return;
  // The system menu announces itself: its own handle in WM_INITMENU, high word 1 in
  // WM_INITMENUPOPUP.
  sendMessage(top, msg::InitMenu, (systemMenu ? popup : menuOf(top)).v, 0);
  sendMessage(top, msg::InitMenuPopup, popup.v,
              packWords(static_cast<std::uint16_t>(barPosition), systemMenu ? 1 : 0));
  if (!classExists(PopupClass))
    registerClass(
        WindowClass{std::string(PopupClass), 0, popupProc, 1, {}, Cursor::Arrow, {}, {}, {}});
  if (!win(top)) return;
  // Below the bar, under the title that opened it.
  const Point origin = clientOriginInImage(top);
  const Point below = clientToScreen(top, Point{imageAt.x - origin.x, 0});
  tracking = true;
  const std::uint16_t chosen = runPopup(top, popup, below, std::nullopt, 0);
  tracking = false;
  if (!chosen || !isWindow(top)) return;
  if (systemMenu)
    sendMessage(top, msg::SysCommand, chosen, 0);
  else
    chooseMenuItem(top, chosen);
}

}  // namespace plat::detail

namespace plat {

void openSystemMenu(Window w) {
  const Window top = detail::topLevel(w);
  if (!detail::win(top) || !(styleOf(top) & ws::SysMenu) || !isEnabled(top)) return;
  const Menu menu = systemMenu(top);
  // The states follow the window, as they do before the menu shows.
  const std::uint32_t style = styleOf(top);
  const bool iconic = isMinimized(top), zoomed = isMaximized(top);
  auto state = [&](std::uint16_t command, bool enabled) {
    enableItem(menu, command, mf::ByCommand | (enabled ? mf::Enabled : mf::Grayed));
  };
  state(0xF120, iconic || zoomed);
  state(0xF000, !iconic && !zoomed && (style & ws::ThickFrame));
  state(0xF020, !iconic && (style & ws::MinimizeBox));
  state(0xF030, !zoomed && (style & ws::MaximizeBox));
  detail::trackPopup(top, menu, 0, Point{0, 0}, true);
}

}  // namespace plat
