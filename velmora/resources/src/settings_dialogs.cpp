/*
 * Builds the four settings templates from small helpers that each make one control. The defaults
 * and paths dialogs are generated from lists in the config code, so a new entry there appears here
 * without an edit, while the two creation dialogs are laid out by hand with numbers from
 * resource_ids.h. Rows are placed by a running y, but the frames and group boxes have fixed sizes,
 * so longer lists need those sizes checked. List order also sets the Tab order.
 */
#include <string>

#include "parts.h"
#include "platform/win/messages.h"
#include "velmora/config/defaults_dialog.h"
#include "velmora/config/paths_dialog.h"
#include "velmora/resources/resource_ids.h"

namespace velmora::resources::detail {
namespace {

using plat::DialogItem;
namespace ws = plat::ws;
namespace bs = plat::bs;
namespace ss = plat::ss;
constexpr std::uint32_t kTab = ws::TabStop;

// Only a drawn frame with a title: it has number 0 and no tab stop, and the controls inside it are
// placed separately.
DialogItem group(std::string text, int x, int y, int cx, int cy) {
  return {"BUTTON", std::move(text), 0, bs::GroupBox, x, y, cx, cy};
}
// Moved down by 2 so that its 8 high text sits in the middle of a 12 high edit box given the same
// y.
DialogItem label(std::string text, int x, int y, int cx) {
  return {"STATIC", std::move(text), 0, ss::Left, x, y + 2, cx, 8};
}
// Horizontal scrolling lets a path longer than the box be typed.
DialogItem edit(std::uint16_t id, int x, int y, int cx) {
  return {"EDIT", "", id, std::uint32_t{ws::Border} | kTab | plat::es::AutoHScroll, x, y, cx, 12};
}
// Pass isDefault for one button per dialog, the one Enter should press.
DialogItem button(std::string text, std::uint16_t id, int x, int y, bool isDefault = false) {
  return {"BUTTON", std::move(text),
          id,       std::uint32_t{isDefault ? bs::DefPushButton : bs::PushButton} | kTab,
          x,        y,
          44,       14};
}

// The check boxes of one option word, in the order the model lists them.
void checkColumn(plat::DialogTemplate& t, config::SettingsKey key, int x, int& y) {
  // Boxes whose key differs are skipped without using a row. As y is a reference, the next call
  // goes on below: three boxes from y = 16 land at 16, 27 and 38 and leave y at 49.
  for (const config::DefaultsControl& c : config::DefaultsControls()) {
    if (c.key != key) continue;
    t.items.push_back(DialogItem{"BUTTON", std::string(c.text), static_cast<std::uint16_t>(c.id),
                                 std::uint32_t{bs::CheckBox} | kTab, x, y, 62, 10});
    y += 11;
  }
}

}  // namespace

plat::DialogTemplate DefaultDialog() {
  plat::DialogTemplate t = Frame(std::string(config::DefaultsDialogModel::kCaption), 304, 216);
  // One column of the dialog: message defaults above, area defaults below, with x as the left edge
  // of its group box.
  struct Column {
    const char* title;
    config::SettingsKey messages;
    config::SettingsKey area;
    int x;
  };
  // The boxes are 70 wide and 72 apart: 6 to 76, 78 to 148 and 150 to 220, with System following
  // at 222.
  const Column columns[] = {
      {"NetMail", config::kNetMsgDefaultsKey, config::kNetAreaDefaultsKey, 6},
      {"EchoMail", config::kEchoMsgDefaultsKey, config::kEchoAreaDefaultsKey, 78},
      {"Local", config::kLocalMsgDefaultsKey, config::kLocalAreaDefaultsKey, 150},
  };
  for (const Column& c : columns) {
    t.items.push_back(group(c.title, c.x, 4, 70, 206));
    int y = 16;
    checkColumn(t, c.messages, c.x + 5, y);
    // A gap sets the two blocks apart. The group box ends at 210, so a column holds at most 17
    // check boxes in all; the 17th ends at 208.
    y += 6;
    checkColumn(t, c.area, c.x + 5, y);
  }
  t.items.push_back(group("System", 222, 4, 78, 64));
  int y = 16;
  // This group box ends at 68, which leaves room for four check boxes, the last ending at 59.
  checkColumn(t, config::kSystemDefaultsKey, 227, y);
  t.items.push_back(button("OK", plat::id::Ok, 240, 176, true));
  t.items.push_back(button("Cancel", plat::id::Cancel, 240, 194));
  return t;
}

plat::DialogTemplate PathInfoDialog() {
  plat::DialogTemplate t = Frame(std::string(config::PathsDialogModel::kCaption), 262, 190);
  int y = 6;
  // Each field takes 15 units, 12 for the box and 3 of space.
  for (const config::PathsField& f : config::PathsFields()) {
    t.items.push_back(label(std::string(f.label), 6, y, 64));
    t.items.push_back(edit(static_cast<std::uint16_t>(f.id), 72, y, 184));
    y += 15;
  }
  // The buttons follow the last row, but the frame stays 190 high. Ten fields put them at 162 to
  // 176; an eleventh would push them to 191, past the edge.
  t.items.push_back(button("OK", plat::id::Ok, 80, y + 6, true));
  t.items.push_back(button("Cancel", plat::id::Cancel, 138, y + 6));
  return t;
}

plat::DialogTemplate BinkCfgDialog() {
  plat::DialogTemplate t = Frame("Velmora Configuration Info", 262, 202);
  t.items.push_back(group("File Path Information", 4, 4, 254, 104));
  const std::pair<std::uint16_t, const char*> paths[] = {
      {kBinkleyPathBox, "Binkley.Cfg Path"}, {kAreasPathBox, "Areas.BBS Path"},
      {kNodelistPathBox, "NodeList Path"},   {kUserListBox, "User List File"},
      {kNetmailPathBox, "NetMail Path"},     {kNetFilesBox, "Net Files Path"}};
  // Six rows start at 16 and the last edit box ends at 103, inside the group box that ends at 108.
  // A seventh would run into the address group.
  int y = 16;
  for (const auto& [id, text] : paths) {
    t.items.push_back(label(text, 10, y, 64));
    t.items.push_back(edit(id, 76, y, 176));
    y += 15;
  }
  t.items.push_back(group("Network Address Information", 4, 112, 254, 64));
  t.items.push_back(label("System Name", 10, 124, 64));
  t.items.push_back(edit(kSystemNameBox, 76, 124, 176));
  t.items.push_back(label("Sysop Name", 10, 139, 64));
  t.items.push_back(edit(kSysopNameBox, 76, 139, 176));
  const std::pair<std::uint16_t, const char*> address[] = {
      {kZoneBox, "Zone"}, {kNetBox, "Net"}, {kNodeBox, "Node"}, {kPointBox, "Point"}};
  int x = 10;
  // Each pair uses 54 units, 22 for the label, 2 of space and 30 for the box, and the step of 62
  // leaves 8 between pairs. They start at 10, 72, 134 and 196, the last ending at 250 inside the
  // group's edge at 258.
  for (const auto& [id, text] : address) {
    t.items.push_back(label(text, x, 156, 22));
    t.items.push_back(edit(id, x + 24, 156, 30));
    x += 62;
  }
  t.items.push_back(button("&OK", plat::id::Ok, 78, 182, true));
  t.items.push_back(button("&Cancel", plat::id::Cancel, 140, 182));
  return t;
}

plat::DialogTemplate AreasBbsDialog() {
  plat::DialogTemplate t = Frame("Areas.Bbs Creation", 262, 90);
  // Save is the default button, so Enter stores one area and the dialog stays open for another.
  // Done carries the OK number and finishes the list.
  t.items = {
      label("Path to New Message Area", 6, 6, 120), edit(kEchoPathBox, 128, 6, 128),
      label("EchoMail Area Name", 6, 22, 120),      edit(kEchoNameBox, 128, 22, 128),
      label("Address of Echo Link", 6, 38, 120),    edit(kEchoLinkBox, 128, 38, 128),
      button("&Save", kEchoSave, 44, 66, true),     button("&Done", plat::id::Ok, 108, 66),
      button("&Cancel", plat::id::Cancel, 172, 66),
  };
  return t;
}

}  // namespace velmora::resources::detail
