// Menus: the model of bars and popups, the painted menu bar, choosing items, and the
// accelerator translation that honours grayed items.
#include <algorithm>

#include "control_common.h"
#include "platform/win/gdi.h"
#include "platform/win/menu.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "state.h"

namespace plat {

using namespace detail;

namespace {

// Gives null when the state is not running as well as when the table finds no menu, so the
// functions built on it report failure instead of touching the state.
MenuData* menuData(Menu m) { return running() ? state().menus.get(m.v) : nullptr; }

Menu newMenu(bool popup) {
  if (!running()) return {};
  auto d = std::make_unique<MenuData>();
  d->popup = popup;
  return Menu{state().menus.add(std::move(d))};
}

void fromTemplate(Menu into, const std::vector<MenuTemplateItem>& items) {
  for (const MenuTemplateItem& t : items) {
    // An entry with the Popup flag but no children still becomes an empty popup. Popup entries are
    // stored with id 0, since they are found by position and not by command.
    if (!t.popup.empty() || (t.flags & mf::Popup)) {
      Menu sub = newMenu(true);
      // Children are added first, each level recursing into its own new menu, and then the
      // finished popup is attached to its parent.
      fromTemplate(sub, t.popup);
      appendItem(into, static_cast<std::uint16_t>(t.flags | mf::Popup), 0, t.text, sub);
    } else {
      appendItem(into, t.flags, t.id, t.text);
    }
  }
}

// Finds an item by command (searching popups) or by position; returns the menu holding it.
MenuItem* findItem(Menu m, std::uint16_t idOrPos, std::uint16_t flags, Menu* holder = nullptr,
                   int* position = nullptr) {
  MenuData* d = menuData(m);
  if (!d) return nullptr;
  // A position refers to this menu alone; popups are searched only by command. The returned
  // pointer leads into the items vector, so adding or removing items there invalidates it.
  if (flags & mf::ByPosition) {
    if (idOrPos >= d->items.size()) return nullptr;
    if (holder) *holder = m;
    if (position) *position = idOrPos;
    return &d->items[idOrPos];
  }
  for (std::size_t i = 0; i < d->items.size(); ++i) {
    MenuItem& it = d->items[i];
    // Popup titles and separators are passed over because their ids are not commands; a separator
    // added with id 0 must not answer a search for command 0.
    if (!(it.flags & mf::Popup) && !(it.flags & mf::Separator) && it.id == idOrPos) {
      if (holder) *holder = m;
      if (position) *position = static_cast<int>(i);
      return &it;
    }
    // The search goes depth first in item order, so the first match wins. The innermost call fills
    // in holder and position, which then name the nested menu.
    if (it.flags & mf::Popup)
      if (MenuItem* found = findItem(it.popup, idOrPos, flags, holder, position)) return found;
  }
  return nullptr;
}

// The popup that holds a command, searched from a bar; with its position on the bar.
Menu popupHolding(Menu bar, std::uint16_t command, int* barPos) {
  MenuData* d = menuData(bar);
  if (!d) return {};
  for (std::size_t i = 0; i < d->items.size(); ++i) {
    const MenuItem& it = d->items[i];
    // The search inside goes to any depth, but the result is the popup directly on the bar. A
    // command two levels down still yields the title through which the user would reach it.
    if ((it.flags & mf::Popup) && findItem(it.popup, command, mf::ByCommand)) {
      if (barPos) *barPos = static_cast<int>(i);
      return it.popup;
    }
  }
  return {};
}

// Builds a detached copy of the whole tree, nested popups included, so the backend holds no
// pointers into the menu table. An unknown menu gives an empty list.
std::vector<backend::MenuView> viewOf(Menu m) {
  std::vector<backend::MenuView> out;
  MenuData* d = menuData(m);
  if (!d) return out;
  for (const MenuItem& it : d->items) {
    backend::MenuView v{it.text, it.id, it.flags, {}};
    if (it.flags & mf::Popup) v.items = viewOf(it.popup);
    out.push_back(std::move(v));
  }
  return out;
}

// Either flag alone is enough to keep an item from being chosen.
bool blocked(std::uint16_t flags) { return (flags & (mf::Grayed | mf::Disabled)) != 0; }

}  // namespace

Menu createMenu() { return newMenu(false); }
Menu createPopupMenu() { return newMenu(true); }
Menu menuFromTemplate(const MenuTemplate& t) {
  Menu m = createMenu();
  fromTemplate(m, t.items);
  return m;
}
bool destroyMenu(Menu m) {
  MenuData* d = menuData(m);
  if (!d) return false;
  // Works on a copy of the items, so the recursion does not depend on this menu's data staying
  // put. Popups go first and the menu's own handle last.
  const std::vector<MenuItem> items = d->items;
  for (const MenuItem& it : items)
    if (it.flags & mf::Popup) destroyMenu(it.popup);
  state().menus.take(m.v);
  return true;
}
bool isMenu(Menu m) { return menuData(m) != nullptr; }

bool setMenu(Window w, Menu m) {
  WindowData* d = win(w);
  // Only windows without a parent carry a bar. The menu that was set before is not destroyed, so
  // the caller still has to deal with it.
  if (!d || d->parent) return false;
  // The client area is measured on both sides of the assignment, because gaining or losing a bar
  // can change its height. Swapping one menu for another of equal bar height sends no Size
  // message.
  const Rect c = clientRect(w);
  d->menu = m;
  const Rect after = clientRect(w);
  drawMenuBar(w);
  if (c.height() != after.height()) {
    sendMessage(w, msg::Size, d->maximized ? sizekind::Maximized : sizekind::Restored,
                packWords(static_cast<std::uint16_t>(after.width()),
                          static_cast<std::uint16_t>(after.height())));
    invalidateRect(w, std::nullopt, true);
  }
  return true;
}
Menu menuOf(Window w) {
  WindowData* d = win(w);
  return d ? d->menu : Menu{};
}
Menu systemMenu(Window w) {
  WindowData* d = win(w);
  if (!d) return {};
  // Built on first request and then kept with the window, so changes made to its items last. Later
  // style changes do not rebuild it.
  if (!d->sysMenu) {
    // A window that can change its size has the full menu; a dialog frame only moves and
    // closes.
    d->sysMenu = createPopupMenu();
    // Any one of the three styles gives the full seven entries; without them the menu is Move, a
    // separator and Close.
    const bool sizable = (d->style & (ws::ThickFrame | ws::MinimizeBox | ws::MaximizeBox)) != 0;
    if (sizable) appendItem(d->sysMenu, 0, 0xF120, "&Restore");
    appendItem(d->sysMenu, 0, 0xF010, "&Move");
    if (sizable) {
      appendItem(d->sysMenu, 0, 0xF000, "&Size");
      appendItem(d->sysMenu, 0, 0xF020, "Mi&nimize");
      appendItem(d->sysMenu, 0, 0xF030, "Ma&ximize");
    }
    appendItem(d->sysMenu, mf::Separator, 0, "");
    appendItem(d->sysMenu, 0, 0xF060, "&Close\tAlt+F4");
  }
  return d->sysMenu;
}

// The bar is painted by the layer at the top of the window's image.
void drawMenuBar(Window w) {
  WindowData* d = win(w);
  if (!d || d->parent || !d->surface) return;
  // Comes before the visibility test so that the backend also learns of changes to a hidden
  // window's menu, and gets an empty list when the menu is taken away.
  state().backend->setMenuBar(d->surface, viewOf(d->menu));
  if (!d->menu || !isVisible(w)) return;
  const backend::FrameMetrics f = state().backend->frame();
  const Rect inside = insideRect(*d);
  const Rect bar{0, 0, inside.width(), f.menuBarHeight};
  const std::vector<Rect> clip{bar};
  const backend::Target t{d->surface, 0};
  auto& p = state().backend->painter();
  p.fillRect(t, clip, bar, Rgb{255, 255, 255});
  p.line(t, clip, {0, bar.bottom - 1}, {bar.right, bar.bottom - 1}, 1, Rgb{0, 0, 0});
  const gdi::FontDesc font{"System", 0, 700, false, false, gdi::Charset::Ansi};
  const backend::FontMetrics fm = state().backend->metrics(font);
  int x = 8;
  int index = 0;
  // The layout in this loop must match barItemSpans, which turns clicks into items: same font,
  // same start at 8, same step.
  for (const MenuItem& it : menuData(d->menu)->items) {
    // openBarItem is -1 while no popup is open, so then no index matches. The counter moves on for
    // every item, drawn open or not.
    const bool open = index++ == d->openBarItem;
    const auto [shown, underline] = shownLabel(it.text, true);
    // Inside the loop this w is the text width and hides the window handle of the same name.
    const int w = state().backend->textWidth(font, shown);
    // The title of the open popup is inverted, white on black.
    if (open) p.fillRect(t, clip, Rect{x - 8, 0, x + w + 8, bar.bottom - 1}, Rgb{0, 0, 0});
    const Rgb colour = open                ? Rgb{255, 255, 255}
                       : blocked(it.flags) ? Rgb{128, 128, 128}
                                           : Rgb{0, 0, 0};
    // Centres the text: a 20 pixel bar with a 16 pixel font gives y = 2.
    const int y = (f.menuBarHeight - fm.height) / 2;
    p.text(t, clip, Point{x, y}, shown, font, colour, std::nullopt);
    // A negative index means no mnemonic. Otherwise the width of the text before that character
    // gives the start of the underline, drawn one row below the ascent.
    if (underline >= 0) {
      const int ux =
          x + state().backend->textWidth(
                  font, std::string_view(shown).substr(0, static_cast<std::size_t>(underline)));
      const int uw = state().backend->charWidth(
          font, static_cast<std::uint8_t>(shown[static_cast<std::size_t>(underline)]));
      p.line(t, clip, {ux, y + fm.ascent + 1}, {ux + uw, y + fm.ascent + 1}, 1, colour);
    }
    x += w + 16;
  }
  state().backend->present(d->surface, bar);
}

int itemCount(Menu m) {
  // An empty menu gives 0, which callers can tell from the -1 for no menu.
  MenuData* d = menuData(m);
  return d ? static_cast<int>(d->items.size()) : -1;
}
Menu subMenu(Menu m, int position) {
  MenuData* d = menuData(m);
  if (!d || position < 0 || static_cast<std::size_t>(position) >= d->items.size()) return {};
  const MenuItem& it = d->items[static_cast<std::size_t>(position)];
  return (it.flags & mf::Popup) ? it.popup : Menu{};
}
std::optional<std::uint16_t> itemId(Menu m, int position) {
  MenuData* d = menuData(m);
  if (!d || position < 0 || static_cast<std::size_t>(position) >= d->items.size())
    return std::nullopt;
  const MenuItem& it = d->items[static_cast<std::size_t>(position)];
  // A popup has no command of its own, so it answers 0xFFFF; an empty result means a bad menu or
  // position.
  if (it.flags & mf::Popup) return std::uint16_t{0xFFFF};
  return it.id;
}
std::optional<std::string> itemText(Menu m, std::uint16_t idOrPos, std::uint16_t byFlag) {
  MenuItem* it = findItem(m, idOrPos, byFlag);
  if (!it) return std::nullopt;
  return it->text;
}
bool appendItem(Menu m, std::uint16_t flags, std::uint16_t id, std::string_view text, Menu popup) {
  MenuData* d = menuData(m);
  if (!d) return false;
  // A valid popup handle sets the flag by itself. ByPosition is stripped before storing because it
  // tells how to look an item up and is not part of its state.
  if (popup) flags |= mf::Popup;
  d->items.push_back(
      MenuItem{std::string(text), id, static_cast<std::uint16_t>(flags & ~mf::ByPosition), popup});
  return true;
}
bool insertItem(Menu m, std::uint16_t before, std::uint16_t flags, std::uint16_t id,
                std::string_view text, Menu popup) {
  MenuData* d = menuData(m);
  if (!d) return false;
  Menu holder;
  int pos = -1;
  // Inserts only before an item of this very menu. If the item is not found, or is found inside a
  // nested popup, the new one goes to the end of m.
  if (!findItem(m, before, flags, &holder, &pos) || holder != m)
    return appendItem(m, flags, id, text, popup);
  if (popup) flags |= mf::Popup;
  d->items.insert(
      d->items.begin() + pos,
      MenuItem{std::string(text), id, static_cast<std::uint16_t>(flags & ~mf::ByPosition), popup});
  return true;
}
bool removeItem(Menu m, std::uint16_t idOrPos, std::uint16_t byFlag) {
  Menu holder;
  int pos = -1;
  if (!findItem(m, idOrPos, byFlag, &holder, &pos)) return false;
  // Erases from the menu that holds the item, which may be a nested popup. A removed popup keeps
  // its handle and contents so that it can be attached again; deleteItem destroys it.
  auto& items = menuData(holder)->items;
  items.erase(items.begin() + pos);
  return true;
}
bool deleteItem(Menu m, std::uint16_t idOrPos, std::uint16_t byFlag) {
  Menu holder;
  int pos = -1;
  MenuItem* it = findItem(m, idOrPos, byFlag, &holder, &pos);
  if (!it) return false;
  // The popup handle is copied out first, because the erase leaves the item pointer dangling.
  const Menu popup = (it->flags & mf::Popup) ? it->popup : Menu{};
  auto& items = menuData(holder)->items;
  items.erase(items.begin() + pos);
  if (popup) destroyMenu(popup);
  return true;
}
bool modifyItemText(Menu m, std::uint16_t idOrPos, std::uint16_t byFlag, std::string_view text) {
  MenuItem* it = findItem(m, idOrPos, byFlag);
  if (!it) return false;
  // Changes the model only. The painted bar shows the new text after the next drawMenuBar, and the
  // same goes for the other functions that edit items.
  it->text = std::string(text);
  return true;
}
int enableItem(Menu m, std::uint16_t idOrPos, std::uint16_t flags) {
  MenuItem* it = findItem(m, idOrPos, flags);
  if (!it) return -1;
  // The flags argument carries both the lookup mode and the new state, so passing neither Grayed
  // nor Disabled enables the item. The old bits are returned: enabling a grayed item returns
  // Grayed, and -1 means no such item.
  const int previous = it->flags & (mf::Grayed | mf::Disabled);
  it->flags = static_cast<std::uint16_t>((it->flags & ~(mf::Grayed | mf::Disabled)) |
                                         (flags & (mf::Grayed | mf::Disabled)));
  return previous;
}
int checkItem(Menu m, std::uint16_t idOrPos, std::uint16_t flags) {
  MenuItem* it = findItem(m, idOrPos, flags);
  if (!it) return -1;
  const int previous = it->flags & mf::Checked;
  // Only the Checked bit changes; a grayed item stays grayed.
  it->flags = static_cast<std::uint16_t>((it->flags & ~mf::Checked) | (flags & mf::Checked));
  return previous;
}
std::optional<std::uint16_t> itemState(Menu m, std::uint16_t idOrPos, std::uint16_t byFlag) {
  MenuItem* it = findItem(m, idOrPos, byFlag);
  if (!it) return std::nullopt;
  return it->flags;
}

bool chooseMenuItem(Window w, std::uint16_t command) {
  WindowData* d = win(w);
  if (!d) return false;
  const Menu bar = d->menu;
  // The window gets InitMenu and InitMenuPopup before the item is looked up, so its handlers can
  // gray or enable items first and the lookup sees the result.
  if (bar) sendMessage(w, msg::InitMenu, bar.v, 0);
  // A handler may have destroyed the window, so it is looked up again after the messages.
  if (!win(w)) return false;
  int barPos = -1;
  if (const Menu popup = popupHolding(bar, command, &barPos)) {
    sendMessage(w, msg::InitMenuPopup, popup.v, packWords(static_cast<std::uint16_t>(barPos), 0));
  }
  if (!win(w)) return false;
  if (MenuItem* it = findItem(bar, command, mf::ByCommand)) {
    if (blocked(it->flags)) return false;
    sendMessage(w, msg::Command, command, 0);
    return true;
  }
  // Reached only when the bar does not hold the command. The system menu counts once systemMenu
  // has created it, and its commands go out as SysCommand.
  if (d->sysMenu) {
    if (MenuItem* it = findItem(d->sysMenu, command, mf::ByCommand)) {
      if (blocked(it->flags)) return false;
      sendMessage(w, msg::SysCommand, command, 0);
      return true;
    }
  }
  return false;
}

bool translateAccelerator(Window target, Accels table, const Message& m) {
  const std::vector<Accel>* entries = acceleratorEntries(table);
  if (!entries || !win(target)) return false;
  // Key releases and characters never fire an accelerator. The result true means the key is used
  // up, even if no command was sent.
  if (m.id != msg::KeyDown && m.id != msg::SysKeyDown) return false;
  // F10 arrives as a system key without Alt; every other system key means Alt is held.
  const bool shift = isKeyDown(vk::Shift), ctrl = isKeyDown(vk::Control),
             alt = isKeyDown(vk::Alt) || (m.id == msg::SysKeyDown && m.w != vk::F10);
  for (const Accel& a : *entries) {
    // Modifiers must match exactly, so an entry for Ctrl+S does not fire on Ctrl+Shift+S. The
    // first matching entry ends the search.
    if (a.vk != m.w || a.shift != shift || a.ctrl != ctrl || a.alt != alt) continue;
    WindowData* d = win(target);
    const Menu bar = d->menu;
    if (bar) {
      sendMessage(target, msg::InitMenu, bar.v, 0);
      int barPos = -1;
      if (const Menu popup = popupHolding(bar, a.command, &barPos))
        sendMessage(target, msg::InitMenuPopup, popup.v,
                    packWords(static_cast<std::uint16_t>(barPos), 0));
      if (!win(target)) return true;
      // The key of a blocked item is swallowed, so it does not go on to be handled as ordinary
      // input.
      if (MenuItem* it = findItem(bar, a.command, mf::ByCommand); it && blocked(it->flags))
        return true;
    }
    // The window is fetched anew because the messages above ran its handlers. A command that is on
    // the bar takes precedence over the same id in the system menu.
    if (WindowData* dd = win(target);
        dd && dd->sysMenu && !findItem(bar, a.command, mf::ByCommand)) {
      if (MenuItem* it = findItem(dd->sysMenu, a.command, mf::ByCommand)) {
        if (!blocked(it->flags)) sendMessage(target, msg::SysCommand, a.command, 0);
        return true;
      }
    }
    // A command found in no menu is sent too, so accelerators work without a menu item. The packed
    // 1 lets the handler tell this from a menu choice, which passes 0.
    sendMessage(target, msg::Command, a.command, packWords(0, 1));
    return true;
  }
  return false;
}

}  // namespace plat

namespace plat::detail {

// Where each bar item starts and ends in the image (the painted bar's layout).
std::vector<std::pair<int, int>> barItemSpans(Window top) {
  std::vector<std::pair<int, int>> spans;
  WindowData* d = win(top);
  MenuData* m = d && d->menu ? state().menus.get(d->menu.v) : nullptr;
  if (!m) return spans;
  const gdi::FontDesc font{"System", 0, 700, false, false, gdi::Charset::Ansi};
  int at = 8;
  for (const MenuItem& it : m->items) {
    const int w = state().backend->textWidth(font, shownLabel(it.text, true).text);
    // Each span takes in 8 pixels of padding on both sides, so neighbours touch without a gap.
    // Text widths of 32 and 40 give spans 0 to 48 and 48 to 104.
    spans.emplace_back(at - 8, at + w + 8);
    at += w + 16;
  }
  return spans;
}

namespace {
void openBarItem(Window top, int index) {
  WindowData* d = win(top);
  MenuData* m = d && d->menu ? state().menus.get(d->menu.v) : nullptr;
  if (!m || index < 0 || static_cast<std::size_t>(index) >= m->items.size()) return;
  // A copy, since the messages sent while the item is handled may change the menu's items.
  const MenuItem it = m->items[static_cast<std::size_t>(index)];
  if (it.flags & (mf::Grayed | mf::Disabled)) return;
  if (it.flags & mf::Popup) {
    const auto spans = barItemSpans(top);
    // Set before the redraw so that the title is painted inverted while the popup is tracked.
    d->openBarItem = index;
    drawMenuBar(top);
    trackPopup(top, it.popup, index, Point{spans[static_cast<std::size_t>(index)].first, 0});
    // The window may be gone once tracking ends; if it still exists, the title returns to normal.
    if (WindowData* after = win(top)) {
      after->openBarItem = -1;
      drawMenuBar(top);
    }
  } else {
    chooseMenuItem(top, it.id);
  }
}
}  // namespace

// Bar commands are chosen at once; a popup title opens the popup (trackPopup).
void menuBarClick(Window top, int x) {
  const auto spans = barItemSpans(top);
  for (std::size_t i = 0; i < spans.size(); ++i)
    if (x >= spans[i].first && x < spans[i].second) {
      openBarItem(top, static_cast<int>(i));
      return;
    }
}

// Alt+letter opens the bar item with that mnemonic; F10 the first popup.
bool menuKey(Window top, std::uint16_t key) {
  WindowData* d = win(top);
  MenuData* m = d && d->menu ? state().menus.get(d->menu.v) : nullptr;
  if (!m || m->items.empty()) return false;
  if (key == vk::F10) {
    // F10 opens the first popup of the bar; it never chooses a command on the bar itself.
    for (std::size_t i = 0; i < m->items.size(); ++i)
      if (m->items[i].flags & mf::Popup) {
        // A grayed first popup is not passed over: it does not open, yet the key still counts as
        // handled.
        openBarItem(top, static_cast<int>(i));
        return true;
      }
    return false;
  }
  for (std::size_t i = 0; i < m->items.size(); ++i) {
    // The first item with the mnemonic wins. Returning true even if it is blocked keeps the key
    // from being handled elsewhere; false means that no item claimed it.
    if (mnemonicOf(m->items[i].text) != static_cast<char>(key)) continue;
    openBarItem(top, static_cast<int>(i));
    return true;
  }
  return false;
}

}  // namespace plat::detail
