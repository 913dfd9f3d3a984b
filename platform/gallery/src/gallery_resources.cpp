/*
 * Builds the gallery's menu, accelerator table and dialog template as plain values and files each
 * under the name by which the program asks for it. resources() is the only function visible
 * outside, and main passes its result to registerModule before it registers the window class. Menu
 * items and accelerators share the cmd numbers, so a choice by mouse and one by key end in the
 * same case of the main window's switch.
 */
#include "gallery_resources.h"

#include <string>

#include "gallery_ids.h"
#include "platform/win/messages.h"

namespace gallery {
namespace {

using plat::DialogItem;
using plat::MenuTemplateItem;

// The part of the text after the tab only shows a key name. The key works through its entry in
// accelerators(), so the two have to be changed together.
MenuTemplateItem item(std::string text, std::uint16_t id, std::uint16_t flags = 0) {
  return {std::move(text), id, flags, {}};
}
MenuTemplateItem separator() { return {"", 0, plat::mf::Separator, {}}; }
// A popup has no command of its own, so its id is 0; only the items inside it carry one.
MenuTemplateItem popup(std::string text, std::vector<MenuTemplateItem> items) {
  return {std::move(text), 0, plat::mf::Popup, std::move(items)};
}

plat::MenuTemplate menu() {
  plat::MenuTemplate m;
  // The flags here are the starting look. createMainWindow sets the check marks of OEM Font and
  // Read Only Notes again from MainState, but not that of Status Bar, so its flag has to match the
  // default of MainState::statusBar.
  m.items = {
      popup("&File",
            {item("&New\tCtrl+N", cmd::New), separator(), item("&Dialog...\tCtrl+D", cmd::Dialog),
             item("&Message Box...\tCtrl+M", cmd::MessageBox),
             item("&Question...\tCtrl+Q", cmd::Question), item("&Print...\tCtrl+P", cmd::Print),
             separator(), item("E&xit", cmd::Exit)}),
      popup("&Edit",
            {item("&Undo\tAlt+BkSp", cmd::Undo), separator(), item("Cu&t\tShift+Del", cmd::Cut),
             item("&Copy\tCtrl+Ins", cmd::Copy),
             item("&Paste\tShift+Ins", cmd::Paste, plat::mf::Grayed), item("C&lear", cmd::Clear),
             separator(), item("&Read Only Notes", cmd::ReadOnlyNotes, plat::mf::Checked)}),
      popup("&View", {item("&Status Bar", cmd::StatusBar, plat::mf::Checked),
                      item("&OEM Font", cmd::OemFont)}),
      // The nested popup opens to the left where the screen ends.
      popup("&Help", {item("&About Platform Gallery...\tF1", cmd::About),
                      popup("&Keys", {item("In &Menus...", cmd::KeysOfMenus),
                                      item("In &Dialogs...", cmd::KeysOfDialogs)})}),
  };
  return m;
}

std::vector<plat::Accel> accelerators() {
  using namespace plat;
  // The three flags are Shift, Ctrl and Alt in that order: Ctrl+N is false, true, false and
  // Alt+BkSp is false, false, true.
  return {
      {'N', false, true, false, cmd::New},
      {'D', false, true, false, cmd::Dialog},
      {'M', false, true, false, cmd::MessageBox},
      {'Q', false, true, false, cmd::Question},
      {'P', false, true, false, cmd::Print},
      {vk::F1, false, false, false, cmd::About},
      // The edit commands go to the edit control that has the focus.
      {vk::Back, false, false, true, cmd::Undo},
      {vk::Delete, true, false, false, cmd::Cut},
      {vk::Insert, false, true, false, cmd::Copy},
      // Paste is grayed, so Shift+Ins does nothing: the table honours the menu state.
      {vk::Insert, true, false, false, cmd::Paste},
  };
}

plat::DialogTemplate sampleDialog() {
  using namespace plat;
  DialogTemplate t;
  t.caption = std::string(kDialogCaption);
  t.style = std::uint32_t{ws::Popup} | ws::Caption | ws::SysMenu | ds::ModalFrame;
  t.x = 40;
  t.y = 30;
  t.cx = 222;
  t.cy = 142;
  const std::uint32_t tab = ws::TabStop;
  // Positions count from the dialog's own corner. The name field ends at 46 + 168 = 214 and the
  // group boxes at 118 + 96 = 214, which leaves 8 of the width of 222 free on the right, as on the
  // left.
  t.items = {
      DialogItem{"STATIC", "&Name:", dlg::NameLabel, ss::Left, 8, 9, 36, 8},
      DialogItem{"EDIT", "", dlg::Name, std::uint32_t{ws::Border} | tab | es::AutoHScroll, 46, 7,
                 168, 12},
      DialogItem{"STATIC", "&Areas:", dlg::AreaLabel, ss::Left, 8, 25, 60, 8},
      DialogItem{"LISTBOX", "", dlg::Areas,
                 std::uint32_t{lbs::Notify} | lbs::UseTabStops | ws::VScroll | ws::Border | tab, 8,
                 35, 102, 62},
      DialogItem{"BUTTON", "Attributes", dlg::Options, bs::GroupBox, 118, 22, 96, 40},
      DialogItem{"BUTTON", "C&rash", dlg::Crash, std::uint32_t{bs::CheckBox} | tab | ws::Group, 124,
                 33, 80, 10},
      DialogItem{"BUTTON", "&Hold", dlg::Hold, std::uint32_t{bs::CheckBox} | tab, 124, 46, 80, 10},
      DialogItem{"BUTTON", "Flavour", dlg::Flavour, bs::GroupBox, 118, 64, 96, 40},
      DialogItem{"BUTTON", "N&ormal", dlg::Normal, std::uint32_t{bs::RadioButton} | tab | ws::Group,
                 124, 75, 80, 10},
      DialogItem{"BUTTON", "&Immediate", dlg::Immediate, bs::RadioButton, 124, 88, 80, 10},
      DialogItem{"STATIC", "Speed:", dlg::SpeedLabel, ss::Left, 8, 104, 30, 8},
      DialogItem{"SCROLLBAR", "", dlg::Speed, std::uint32_t{sbs::Horizontal} | tab | ws::Group, 40,
                 103, 70, 10},
      DialogItem{"BUTTON", "OK", id::Ok, std::uint32_t{bs::DefPushButton} | tab | ws::Group, 58,
                 120, 48, 14},
      DialogItem{"BUTTON", "Cancel", id::Cancel, std::uint32_t{bs::PushButton} | tab, 116, 120, 48,
                 14},
  };
  return t;
}

}  // namespace

plat::ResourceSet resources() {
  plat::ResourceSet set;
  set.menus.push_back({plat::ResId{std::string(kMenuName)}, menu()});
  set.accelerators.push_back({plat::ResId{std::string(kAccelName)}, accelerators()});
  set.dialogs.push_back({plat::ResId{std::string(kDialogName)}, sampleDialog()});
  return set;
}

}  // namespace gallery
