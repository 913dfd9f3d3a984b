#pragma once
// Modules and their resources: strings, bitmaps, menus, accelerators and dialog templates,
// found by name or by number. A module registers its resource set once (programs at
// start-up, libraries at their own start).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/win/handles.h"

namespace plat {

using ResId = std::variant<std::uint16_t, std::string>;
// Names are looked up without regard to case; "#123" means number 123.
bool sameResId(const ResId&, const ResId&);

struct DialogItem {
  std::string cls;  // "BUTTON", "EDIT", "LISTBOX", "STATIC", "SCROLLBAR" or a registered class
  std::string text;
  std::uint16_t id = 0;
  std::uint32_t style = 0;           // ws::Child | ws::Visible are added by the dialog manager
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
};
struct DialogTemplate {
  std::string caption;
  std::uint32_t style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::string font;                  // face; empty = the system font
  int points = 0;
  std::vector<DialogItem> items;
};

struct MenuTemplateItem {
  std::string text;  // "&File"; "\t" separates the shortcut text
  std::uint16_t id = 0;
  std::uint16_t flags = 0;              // mf:: bits (Separator, Grayed, Checked, ...)
  std::vector<MenuTemplateItem> popup;  // non-empty (or flags & Popup) = a popup
};
struct MenuTemplate {
  std::vector<MenuTemplateItem> items;
};

// One accelerator, filled by field name: Accel{.vk = vk::F10, .command = 203} or
// Accel{.vk = 'S', .ctrl = true, .command = 101}. F10 without Alt is a key of its own.
struct Accel {
  std::uint16_t vk = 0;
  bool shift = false, ctrl = false, alt = false;
  std::uint16_t command = 0;
};

struct BitmapResource {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;  // row-major, width * height; empty = filled grey
};

struct ResourceSet {
  std::map<std::uint16_t, std::string> strings;
  std::vector<std::pair<ResId, BitmapResource>> bitmaps;
  std::vector<std::pair<ResId, BitmapResource>> icons;
  std::vector<std::pair<ResId, MenuTemplate>> menus;
  std::vector<std::pair<ResId, std::vector<Accel>>> accelerators;
  std::vector<std::pair<ResId, DialogTemplate>> dialogs;
};

// Registers a module under a name; registering the same name again replaces its resources.
Module registerModule(std::string_view name, ResourceSet resources);
bool unregisterModule(Module);
Module findModule(std::string_view name);
std::string moduleName(Module);

// Copies at most maxBytes - 1 bytes of the string (as a NUL-terminated buffer would);
// nullopt when the module or string is missing.
std::optional<std::string> loadString(Module, std::uint16_t id, std::size_t maxBytes = 256);
Gdi loadBitmap(Module, const ResId&);
Menu loadMenu(Module, const ResId&);
Accels loadAccelerators(Module, const ResId&);
const DialogTemplate* findDialog(Module, const ResId&);
const std::vector<Accel>* acceleratorEntries(Accels);
bool destroyAccelerators(Accels);

}  // namespace plat
