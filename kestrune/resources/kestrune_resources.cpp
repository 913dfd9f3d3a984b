/*
 * Builds the program's menu, keyboard shortcuts and dialogs as data in code and returns them in
 * one resource set. Small helpers make one control each with the right class and style, a function
 * per dialog lays them out, and the last function files each result under the name it is looked up
 * by. Nothing is shared between calls. The numeric ids are the link to the code that handles
 * commands, so an id changed here has to change there too.
 */
#include "kestrune_resources.h"

#include "platform/win/messages.h"

namespace kestrune::resources {
namespace {

using plat::DialogItem;
using plat::DialogTemplate;
namespace ws = plat::ws;
namespace bs = plat::bs;
namespace es = plat::es;
namespace ss = plat::ss;
namespace lbs = plat::lbs;

// Goes into the controls that the Tab key should reach. Labels and group boxes leave it out, so
// the focus passes over them.
constexpr std::uint32_t kTab = ws::TabStop;
constexpr std::uint32_t kFrame = ws::Caption | ws::SysMenu | plat::ds::ModalFrame;

// The braces fill the item's fields by position: class, text, id, style, then the rectangle. An id
// of 0xFFFF is for text that no code needs to find; a label whose text is filled in later needs an
// id of its own.
DialogItem label(std::string text, std::uint16_t id, int x, int y, int cx, int cy,
                 std::uint32_t style = ss::Left) {
  return {"STATIC", std::move(text), id, style, x, y, cx, cy};
}
// Only one button in a dialog should be the default, as that is the one Enter presses.
DialogItem button(std::string text, std::uint16_t id, int x, int y, int cx, int cy,
                  bool isDefault = false) {
  return {"BUTTON", std::move(text),
          id,       (isDefault ? bs::DefPushButton : bs::PushButton) | kTab,
          x,        y,
          cx,       cy};
}
// Pass group = true for the first radio button of a set only. The set runs on to the next control
// that has the Group style, so a missing flag would join two sets into one. The style is the plain
// one, not the automatic one, so the dialog's code has to move the mark itself when a button is
// clicked.
DialogItem radio(std::string text, std::uint16_t id, int x, int y, int cx, bool group = false) {
  return {
      "BUTTON", std::move(text), id, bs::RadioButton | kTab | (group ? ws::Group : 0u), x, y, cx,
      12};
}
// Like the radio buttons this is not the automatic style: a click only reports itself, and the
// dialog's code has to flip the mark.
DialogItem check(std::string text, std::uint16_t id, int x, int y, int cx) {
  return {"BUTTON", std::move(text), id, bs::CheckBox | kTab, x, y, cx, 12};
}
// Only a drawn frame with a title. It does not tie the radio buttons inside it together; their
// Group style does that.
DialogItem group(std::string text, int x, int y, int cx, int cy) {
  return {"BUTTON", std::move(text), 0xFFFF, bs::GroupBox, x, y, cx, cy};
}
// AutoHScroll lets the user type past the visible width; without it, input would stop at the right
// edge of the field.
DialogItem edit(std::uint16_t id, int x, int y, int cx, std::uint32_t extra = 0) {
  return {"EDIT", "", id, ws::Border | es::AutoHScroll | kTab | extra, x, y, cx, 12};
}
// Notify makes the list tell its dialog about selection changes and double clicks. Sorting,
// multiple selection and a horizontal bar come in through extra.
DialogItem listBox(std::uint16_t id, int x, int y, int cx, int cy, std::uint32_t extra = 0) {
  return {"LISTBOX", "", id, lbs::Notify | ws::Border | ws::VScroll | kTab | extra, x, y, cx, cy};
}

// Gives the dialogs the same frame and starting position. The order of items is also the order in
// which Tab visits the controls, so moving an entry in a list changes keyboard use even if its
// place on screen stays the same.
DialogTemplate dialog(std::string caption, int cx, int cy, std::vector<DialogItem> items) {
  DialogTemplate t;
  t.caption = std::move(caption);
  t.style = kFrame;
  t.x = 20;
  t.y = 20;
  t.cx = cx;
  t.cy = cy;
  t.items = std::move(items);
  return t;
}

// Three kinds of entry come out of this: a command has text and an id, a submenu has id 0, the
// Popup flag and its children, and a separator has empty text and id 0.
plat::MenuTemplateItem menuItem(std::string text, std::uint16_t id = 0, std::uint16_t flags = 0,
                                std::vector<plat::MenuTemplateItem> popup = {}) {
  return {std::move(text), id, flags, std::move(popup)};
}

plat::MenuTemplate mainMenu() {
  plat::MenuTemplate m;
  m.items.push_back(
      menuItem("&Configuration", 0, plat::mf::Popup,
               {menuItem("&Modem Settings", 26), menuItem("&System Settings", 115),
                menuItem("&Operation Settings", 161), menuItem("", 0, plat::mf::Separator),
                menuItem("&Cost of Enquiries", 195)}));
  // Call Mode starts with the check mark. The ids 33, 32 and 35 are also in the accelerator table,
  // so a menu choice and its ^ key send the same command.
  m.items.push_back(
      menuItem("&Mode", 0, plat::mf::Popup,
               {menuItem("&Call Mode (^C)", 33, plat::mf::Checked),
                menuItem("&Database Mode (^D)", 32), menuItem("&Terminal Mode (^T)", 35)}));
  // The commands in this menu start greyed and cannot be chosen until code enables them. The ids
  // do not follow the order on screen: 64, 65, 68, then 66.
  m.items.push_back(menuItem(
      "&Database Functions", 0, plat::mf::Popup,
      {menuItem("&Merge ASCII Data File", 64, plat::mf::Grayed),
       menuItem("&Save Database to ASCII File", 65, plat::mf::Grayed),
       menuItem("&Reset Database", 68, plat::mf::Grayed), menuItem("", 0, plat::mf::Separator),
       menuItem("&Copy Record to Clipboard", 66, plat::mf::Grayed)}));
  // The host's window manager owns the title bar's menu, so About is offered here too.
  m.items.push_back(menuItem("&Help", 0, plat::mf::Popup, {menuItem("A&bout Kestrune", 15)}));
  return m;
}

// Each row holds a key, three modifier flags and the command id it sends. A key may appear twice
// if its flags differ: C, D and T are mode keys with the middle flag set and letter keys with the
// last one set.
std::vector<plat::Accel> accelerators() {
  namespace vk = plat::vk;
  std::vector<plat::Accel> a;
  // F1 to F9 give the consecutive ids 241 to 249, for example F3 (i = 2) gives 243. F10 stands
  // apart below because its id does not continue the run. The casts are needed because the sums
  // are int and braces reject a narrowing conversion.
  for (std::uint16_t i = 0; i < 9; ++i) {
    a.push_back({static_cast<std::uint16_t>(vk::F1 + i), false, false, false,
                 static_cast<std::uint16_t>(241 + i)});
  }
  a.push_back({vk::F10, false, false, false, 3856});
  a.push_back({vk::Return, false, false, true, 145});
  a.push_back({vk::Delete, false, false, true, 146});
  a.push_back({vk::PageUp, false, false, false, 149});
  a.push_back({vk::PageDown, false, false, false, 148});
  a.push_back({'C', false, true, false, 33});
  a.push_back({'D', false, true, false, 32});
  a.push_back({'T', false, true, false, 35});
  // The virtual key codes of the letters equal their upper-case ASCII codes, so 'A' + i works as a
  // key. A gives 208 and Z gives 233; the key 0 takes the next id, 234.
  for (std::uint16_t i = 0; i < 26; ++i) {
    a.push_back({static_cast<std::uint16_t>('A' + i), false, false, true,
                 static_cast<std::uint16_t>(208 + i)});
  }
  a.push_back({'0', false, false, true, 234});
  return a;
}

// The button is centred by hand: 98 + 40 / 2 = 118, half of the width of 236. A new width means
// working out the button and label positions again.
DialogTemplate aboutDialog() {
  return dialog(
      "Kestrune", 236, 96,
      {label("Automated telephone enquiry system.", 0xFFFF, 4, 8, 228, 10, ss::Center),
       label("Version 1.0", 0xFFFF, 4, 22, 228, 10, ss::Center),
       label("Before accessing the Phone Base service you must", 0xFFFF, 4, 40, 228, 10,
             ss::Center),
       label("register to obtain a user ID code and password.", 0xFFFF, 4, 50, 228, 10, ss::Center),
       button("Ok", 1, 98, 72, 40, 14, true)});
}

DialogTemplate localityDialog() {
  return dialog("Select Locality", 238, 117,
                {label("Page 1", 105, 6, 4, 100, 10), listBox(100, 6, 16, 226, 62, ws::HScroll),
                 label("", 101, 6, 80, 226, 10), button("Next page", 102, 50, 96, 60, 14),
                 button("Ok", 1, 128, 96, 60, 14, true)});
}

// MultipleSel lets several rows be marked at once, so code must ask for a set of rows and not for
// one current row. The two radio buttons form one set, started by the first.
DialogTemplate namesDialog() {
  return dialog("Select Name(s) From List", 303, 174,
                {label("Page 1", 105, 6, 4, 100, 10),
                 listBox(100, 6, 16, 291, 104, lbs::MultipleSel | ws::HScroll),
                 label("", 101, 6, 122, 291, 10), label("No names selected", 104, 6, 134, 150, 10),
                 radio("View this page only", 102, 6, 150, 100, true),
                 radio("View next page", 103, 110, 150, 80), button("Cancel", 2, 200, 150, 44, 14),
                 button("Ok", 1, 252, 150, 44, 14, true)});
}

// Enquiry Not Found and Change Enquiry Details are wide enough that no text is
// cut in the layer's font.
DialogTemplate notFoundDialog() {
  return dialog(
      "Enquiry Not Found", 112, 78,
      {radio("Search phonetically", 100, 6, 4, 100, true),
       radio("Expand locality", 101, 6, 18, 100), radio("Change call details", 102, 6, 32, 100),
       radio("Next enquiry", 103, 6, 46, 100), button("Ok", 1, 36, 60, 40, 14, true)});
}

// The labels are right-aligned and end at 2 + 52 = 54, which leaves a gap of 4 before the fields
// at 58. Each label sits 2 lower than its field so that the texts line up.
DialogTemplate editEnquiryDialog() {
  return dialog("Change Enquiry Details", 184, 121,
                {radio("Business", 111, 58, 4, 55, true), radio("Residential", 112, 116, 4, 60),
                 label("Locality", 0xFFFF, 2, 22, 52, 10, ss::Right), edit(100, 58, 20, 120),
                 label("Street No", 0xFFFF, 2, 38, 52, 10, ss::Right), edit(101, 58, 36, 120),
                 label("Street Name", 0xFFFF, 2, 54, 52, 10, ss::Right), edit(102, 58, 52, 120),
                 label("Name", 0xFFFF, 2, 70, 52, 10, ss::Right), edit(103, 58, 68, 120),
                 label("Post Code", 0xFFFF, 2, 86, 52, 10, ss::Right), edit(104, 58, 84, 120),
                 button("Cancel", 2, 44, 102, 44, 14), button("Ok", 1, 96, 102, 44, 14, true)});
}

// Four separate radio sets, each started by its first button. Their ids are not one unbroken run:
// parity ends at 108 and data bits begin at 110, so code that works out a setting from an id has
// to treat each set by itself. The Disconnect label serves two fields, 120 and 121.
DialogTemplate modemSettingsDialog() {
  return dialog(" Modem Settings ", 284, 89,
                {group("Comms Port", 4, 2, 52, 40),
                 radio("Com 1", 100, 10, 14, 42, true),
                 radio("Com 2", 101, 10, 26, 42),
                 group("Baud Rate", 60, 2, 48, 62),
                 radio("300", 102, 66, 14, 38, true),
                 radio("1200", 103, 66, 26, 38),
                 radio("2400", 104, 66, 38, 38),
                 radio("9600", 105, 66, 50, 38),
                 group("Parity", 112, 2, 50, 50),
                 radio("None", 106, 118, 14, 40, true),
                 radio("Odd", 107, 118, 26, 40),
                 radio("Even", 108, 118, 38, 40),
                 group("Data Bits", 166, 2, 48, 40),
                 radio("7", 110, 172, 14, 36, true),
                 radio("8", 111, 172, 26, 36),
                 button("Ok", 1, 224, 8, 54, 14, true),
                 button("Cancel", 2, 224, 28, 54, 14),
                 label("Initialize", 0xFFFF, 4, 74, 36, 10),
                 edit(118, 40, 72, 56),
                 label("Dial", 0xFFFF, 100, 74, 16, 10),
                 edit(119, 116, 72, 36),
                 label("Disconnect", 0xFFFF, 155, 74, 48, 10),
                 edit(120, 204, 72, 34),
                 edit(121, 241, 72, 39)});
}

// The password field shows a mask in place of the typed characters. Field ids follow neither the
// screen order nor the modem dialog: 118 and 119 are rates here and modem strings there, so the
// two dialogs cannot share a table from id to setting.
DialogTemplate systemSettingsDialog() {
  return dialog("System Settings", 264, 132,
                {group("Codes", 4, 2, 132, 52),
                 label("Number to dial", 0xFFFF, 8, 14, 62, 10),
                 edit(100, 72, 12, 60),
                 label("User ID", 0xFFFF, 8, 26, 62, 10),
                 edit(101, 72, 24, 60),
                 label("Password", 0xFFFF, 8, 38, 62, 10),
                 edit(102, 72, 36, 60, es::Password),
                 label("Directory File Name", 0xFFFF, 4, 62, 76, 10),
                 edit(104, 82, 60, 54),
                 label("Stats File Name", 0xFFFF, 4, 78, 76, 10),
                 edit(126, 82, 76, 54),
                 label("Local STD code", 0xFFFF, 4, 94, 76, 10),
                 edit(123, 82, 92, 54),
                 group("Time Per Unit (seconds)", 140, 2, 120, 52),
                 label("Cheap rate", 0xFFFF, 144, 14, 54, 10),
                 edit(117, 200, 12, 54),
                 label("Standard rate", 0xFFFF, 144, 26, 54, 10),
                 edit(118, 200, 24, 54),
                 label("Peak rate", 0xFFFF, 144, 38, 54, 10),
                 edit(119, 200, 36, 54),
                 label("Cost per unit", 0xFFFF, 144, 62, 54, 10),
                 edit(130, 200, 60, 44),
                 label("p", 0xFFFF, 247, 62, 10, 10),
                 button("Cancel", 2, 150, 112, 44, 14),
                 button("OK", 1, 206, 112, 44, 14, true)});
}

// These are independent check boxes, so they need no Group flag. Their ids run 105, 101, 102, 104
// down the screen; match them by id and not by position.
DialogTemplate operationSettingsDialog() {
  return dialog("Operation Settings", 190, 122,
                {group("Style", 4, 2, 182, 42), check("View dialogue during call", 105, 7, 14, 178),
                 check("Warning Alarm given before user input", 101, 7, 28, 178),
                 group("Function", 4, 48, 182, 42),
                 check("Hands off Mode, no user input during call", 102, 7, 60, 178),
                 check("Print Results of enquiry", 104, 7, 74, 178),
                 button("Cancel", 2, 44, 100, 44, 14), button("Ok", 1, 100, 100, 44, 14, true)});
}

// The four lines carry ids, unlike plain captions, so code can reach them and replace their text
// with one that includes the figures.
DialogTemplate costDialog() {
  return dialog(
      "Cost of Enquiries", 162, 95,
      {label("Total calls to Phonebase :", 100, 6, 6, 150, 10),
       label("Total enquiries made :", 101, 6, 20, 150, 10),
       label("Total units used :", 102, 6, 34, 150, 10),
       label("Average enquiry cost :", 103, 6, 48, 150, 10),
       button("Reset Count", 110, 20, 72, 56, 14), button("Ok", 1, 86, 72, 56, 14, true)});
}

DialogTemplate recordDialog() {
  // Written out in full because edit() makes a field one line high. This one takes several lines,
  // scrolls both ways as text is typed and has a vertical bar.
  DialogItem text{
      "EDIT", "",
      100,    ws::Border | ws::VScroll | es::MultiLine | es::AutoVScroll | es::AutoHScroll | kTab,
      4,      4,
      285,    93};
  // Ok has id 101 here, not 1 as in the other dialogs, and neither button is the default. Code
  // that closes dialogs on id 1 will not see this one.
  return dialog(
      "New Database Record", 293, 120,
      {text, button("Ok (F1)", 101, 90, 102, 50, 14), button("Cancel", 2, 152, 102, 50, 14)});
}

// Sort makes the list box order its own entries, so a row number refers to the sorted list and not
// to the order in which names were added. The Name label has an id, which lets code change or hide
// it.
DialogTemplate fileDialog() {
  // Wide enough for both captions.
  return dialog(
      "Select Ascii File to Merge into Database", 200, 130,
      {listBox(100, 6, 6, 110, 118, lbs::Sort), label("Path", 0xFFFF, 124, 6, 70, 10),
       edit(102, 124, 18, 70), label("Name", 103, 124, 38, 70, 10), edit(101, 124, 50, 70),
       button("Cancel", 2, 132, 88, 56, 14), button("Ok", 1, 132, 108, 56, 14, true)});
}

// The empty labels 100 and 101 are filled in before the user reads them, with the indices that
// overflowed and the name of the file that took the excess. Long sentences are split over several
// labels because each is only one line high. The 250 in the text is the record limit of a letter
// file and has to change with it.
DialogTemplate overflowDialog() {
  return dialog(
      "Kestrune Warning", 240, 120,
      {label("The database has a limit of 250 records per index field.", 0xFFFF, 6, 4, 228, 10),
       label("This limit has been exceeded in the following indices:", 0xFFFF, 6, 16, 228, 10),
       label("", 100, 6, 28, 228, 10, ss::Center),
       label("The excess records have been stored in the ascii file :", 0xFFFF, 6, 42, 228, 10),
       label("", 101, 6, 54, 228, 10, ss::Center),
       label("To enter these into the database, delete all unwanted records", 0xFFFF, 6, 68, 228,
             10),
       label("from the database then select 'Merge Ascii File' from the menu", 0xFFFF, 6, 78, 228,
             10),
       label("to add in the excess records", 0xFFFF, 6, 88, 228, 10),
       button("Ok", 1, 98, 102, 44, 14, true)});
}

}  // namespace

// Builds the whole set anew on each call and hands it over by value, so a caller may alter its
// copy freely. A new dialog has to be added here under its own name constant, or a lookup in the
// set will not find it.
plat::ResourceSet KestruneResources() {
  plat::ResourceSet r;
  r.strings[kClassNameString] = "Element";
  r.menus.push_back({std::string(kMainMenu), mainMenu()});
  r.accelerators.push_back({std::string(kAccelerators), accelerators()});
  r.dialogs.push_back({std::string(kAboutDialog), aboutDialog()});
  r.dialogs.push_back({std::string(kLocalityDialog), localityDialog()});
  r.dialogs.push_back({std::string(kNamesDialog), namesDialog()});
  r.dialogs.push_back({std::string(kNotFoundDialog), notFoundDialog()});
  r.dialogs.push_back({std::string(kEditEnquiryDialog), editEnquiryDialog()});
  r.dialogs.push_back({std::string(kModemSettingsDialog), modemSettingsDialog()});
  r.dialogs.push_back({std::string(kSystemSettingsDialog), systemSettingsDialog()});
  r.dialogs.push_back({std::string(kOperationSettingsDialog), operationSettingsDialog()});
  r.dialogs.push_back({std::string(kCostDialog), costDialog()});
  r.dialogs.push_back({std::string(kRecordDialog), recordDialog()});
  r.dialogs.push_back({std::string(kFileDialog), fileDialog()});
  r.dialogs.push_back({std::string(kOverflowDialog), overflowDialog()});
  return r;
}

}  // namespace kestrune::resources
