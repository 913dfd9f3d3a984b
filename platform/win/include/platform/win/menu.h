#pragma once
// Menus: the layer's model of menu bars and popups is the truth; the backend only shows it.
// Accelerators are translated before any control sees the key and produce nothing while
// their menu item is grayed or disabled.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/handles.h"
#include "platform/win/resources.h"

namespace plat {

Menu createMenu();
Menu createPopupMenu();
Menu menuFromTemplate(const MenuTemplate&);
bool destroyMenu(Menu);  // and its popups
bool isMenu(Menu);

bool setMenu(Window, Menu);  // attaches to a top-level window; {} removes
Menu menuOf(Window);
Menu systemMenu(Window);  // the window's own system menu (created on demand)
// Shows the system menu of the window's top-level window (ws::SysMenu) at its top left
// corner and runs it as a popup; a chosen item arrives as WM_SYSCOMMAND. Alt+Space does
// this through the default window procedure; programs may offer it anywhere else.
void openSystemMenu(Window);
void drawMenuBar(Window);

int itemCount(Menu);
Menu subMenu(Menu, int position);
std::optional<std::uint16_t> itemId(Menu, int position);
std::optional<std::string> itemText(Menu, std::uint16_t idOrPos, std::uint16_t byFlag);
bool appendItem(Menu, std::uint16_t flags, std::uint16_t id, std::string_view text,
                Menu popup = {});
bool insertItem(Menu, std::uint16_t beforeIdOrPos, std::uint16_t flags, std::uint16_t id,
                std::string_view text, Menu popup = {});
bool removeItem(Menu, std::uint16_t idOrPos, std::uint16_t byFlag);  // popups are kept
bool deleteItem(Menu, std::uint16_t idOrPos, std::uint16_t byFlag);  // popups destroyed
bool modifyItemText(Menu, std::uint16_t idOrPos, std::uint16_t byFlag, std::string_view text);
// mf::Grayed / mf::Disabled / mf::Enabled with mf::ByCommand or mf::ByPosition; returns the
// previous state or -1 when the item does not exist. By command, popups are searched too.
int enableItem(Menu, std::uint16_t idOrPos, std::uint16_t flags);
int checkItem(Menu, std::uint16_t idOrPos, std::uint16_t flags);  // mf::Checked or 0
// Flags of an item (mf:: bits) or nullopt when absent.
std::optional<std::uint16_t> itemState(Menu, std::uint16_t idOrPos, std::uint16_t byFlag);

// Chooses a menu command as a click would: WM_INITMENU, WM_INITMENUPOPUP for the item's
// popup, then WM_COMMAND (or WM_SYSCOMMAND) unless the item is grayed. Returns whether a
// command was sent.
bool chooseMenuItem(Window, std::uint16_t command);

// Accelerators: returns true when the message was a key of the table (consumed), whether or
// not a command followed.
bool translateAccelerator(Window target, Accels, const Message&);

}  // namespace plat
