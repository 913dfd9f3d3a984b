/*
 * Describes the main menu bar and the keyboard table as plain data. The two meet only through
 * command numbers: a key and a menu item that carry the same number ask for the same command. The
 * key named in a menu text is display only, and many of those keys have no entry in the table
 * here, so changing a text does not change a key. The numbers are written out as literals, so a
 * change to one must be made in both places and wherever the command is handled.
 */
#include <string>

#include "parts.h"
#include "platform/win/messages.h"

namespace velmora::resources::detail {
namespace {

using plat::MenuTemplateItem;

// With no flags the item is enabled; the empty braces are its list of sub-items.
MenuTemplateItem item(std::string text, std::uint16_t id, std::uint16_t flags = 0) {
  return {std::move(text), id, flags, {}};
}
// Shown dimmed from the start but still given its command number, so it can be addressed by that
// number.
MenuTemplateItem grayed(std::string text, std::uint16_t id) {
  return item(std::move(text), id, plat::mf::Grayed);
}
MenuTemplateItem separator() { return {"", 0, plat::mf::Separator, {}}; }
// The number is 0 because opening a popup is not a command in itself; its items carry the numbers.
MenuTemplateItem popup(std::string text, std::vector<MenuTemplateItem> items) {
  return {std::move(text), 0, plat::mf::Popup, std::move(items)};
}

}  // namespace

plat::MenuTemplate MainMenu() {
  plat::MenuTemplate m;
  // "&" underlines the next letter as the item's key, "\t" pushes the key name to the right, and
  // "&&" shows one ampersand, so "&Paths && Files" reads "Paths & Files". The letters should
  // differ within a popup: File uses T, S, F, R, W, P, X and A. "Change Area" and "List MSGs" sit
  // on the bar without a popup, so a click sends 700 or 701 at once.
  m.items = {
      popup("&File",
            {item("Save MSG &Text...\tShift+F4", 300), item("&Save Message to file...\tF4", 301),
             item("&File Request...\tF5", 307), item("&Rescan Message Areas\tShift+F2", 302),
             grayed("Set High &Water Mark\tW", 303), item("&Print Message\tP", 304), separator(),
             item("E&xit\tAlt+F4", 306), item("&About", 305)}),
      popup("&Edit", {grayed("&Undo\tAlt+BS", 400), separator(), grayed("Cu&t\tShift+Del", 401),
                      grayed("&Copy\tCtrl+Ins", 402), grayed("&Paste\tShift+Ins", 403),
                      grayed("C&lear\tDel", 404), separator(), grayed("Sa&ve\tCtrl+S", 405),
                      grayed("C&ancel\tCtrl+C", 406), grayed("&Merge...\tCtrl+M", 407), separator(),
                      grayed("&Select All\tAlt+Ins", 408), item("Edit &Header...\tH", 409),
                      item("&Edit MSG text\tE", 550)}),
      popup("&View",
            {item("&Jump to message...\tJ", 500), item("&Next MSG\t->", 109),
             item("&Previous MSG\t<-", 108), item("Read Thread &Fwd\tF", 104),
             item("Read Thread &Back\tB", 103), item("Ne&xt MSG To You\tShift+<-", 501),
             item("P&revious MSG To You\tShift+<-", 502), item("Nex&t MSG From You\tCtrl+->", 503),
             item("Pre&vious MSG From You\tCtrl+<-", 504), item("Default MS&G\tG", 505)}),
      popup("&Message",
            {separator(), item("Enter &New Message...\tN", 105), item("&Quoted Reply...\tQ", 107),
             item("&Reply...\tR", 106), item("&Another...\tA", 555), separator(),
             item("Stor&e Message\tS", 102), item("&Delete Message\tD", 101),
             item("&Move Message...\tM", 551), item("For&ward Message...", 552),
             item("Quick &Tag MSG\tT", 553), separator(), item("&Copy Machine...\tC", 600),
             item("Group &Operations...\tO", 601), item("&Search...\tF2", 554),
             item("S&can To/From Sysop\tCtrl+F2", 602)}),
      item("Change &Area", 700),
      item("&List MSGs", 701),
      popup(
          "&Services",
          {item("&Default Attributes...\tShift+F1", 800), item("&Paths && Files...\tCtrl+F1", 801),
           item("Toggle &Video Mode\tV", 100), item("&Adjust Text Color\tCtrl+F3", 803),
           separator(), item("&Mail Scanner...\tF9", 804), item("&Edit Origin Line\tShift+F9", 805),
           separator(), item("&Build Msg Index\tCtrl+F9", 806)}),
  };
  return m;
}

std::vector<plat::Accel> MainAccelerators() {
  using plat::vk::Back, plat::vk::Delete, plat::vk::Insert, plat::vk::F4;
  // The three flags are Shift, Ctrl and Alt in that order, then the command: {Delete, true, false,
  // false, 401} is Shift+Del for Cut, {Back, false, false, true, 400} is Alt+BS for Undo and {'M',
  // false, true, false, 407} is Ctrl+M for Merge. Letters are given as capitals, which are their
  // virtual key codes.
  return {
      {Delete, true, false, false, 401}, {Insert, true, false, false, 403},
      {Back, false, false, true, 400},   {Insert, false, false, true, 408},
      {F4, false, false, true, 204},     {'M', false, true, false, 407},
      {'C', false, true, false, 406},    {'S', false, true, false, 405},
  };
}

}  // namespace velmora::resources::detail
