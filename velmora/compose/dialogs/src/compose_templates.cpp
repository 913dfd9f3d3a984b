// The dialog templates of composition, in dialog units.
#include <string>

#include "platform/win/messages.h"
#include "user_list_dialog.h"
#include "velmora/compose/compose_dialogs.h"

namespace velmora::compose {
namespace {

using plat::DialogItem;
using plat::DialogTemplate;
namespace ws = plat::ws;
namespace bs = plat::bs;
namespace ss = plat::ss;
// Controls that take the keyboard carry this style; labels and group boxes don't, so Tab passes
// over them. Tab follows the order in which items are added to a template.
constexpr std::uint32_t kTab = ws::TabStop;

// Sizes are in dialog units and cover the client area, so every item has to end within cx and cy;
// adding a row means raising cy as well.
DialogTemplate frame(std::string caption, int cx, int cy) {
  DialogTemplate t;
  t.caption = std::move(caption);
  t.style =
      std::uint32_t{plat::ws::Popup} | plat::ws::Caption | plat::ws::SysMenu | plat::ds::ModalFrame;
  t.x = 20;
  t.y = 20;
  t.cx = cx;
  t.cy = cy;
  return t;
}
// The text sits 2 units lower and is 8 high, which centres it on a 12-unit edit box given the same
// y. The default id marks a label that nobody looks up; pass a real one when the text has to
// change while the dialog is open. A "&" letter in a label moves the focus to the next control
// that can take it, so a label must come directly before its edit box.
DialogItem label(std::string text, int x, int y, int cx, std::uint16_t id = 0xFFFF) {
  return {"STATIC", std::move(text), id, ss::Left, x, y + 2, cx, 8};
}
DialogItem edit(std::uint16_t id, int x, int y, int cx) {
  return {"EDIT", "", id, std::uint32_t{ws::Border} | kTab | plat::es::AutoHScroll, x, y, cx, 12};
}
// A plain CheckBox style doesn't toggle itself on a click: the dialog code has to set the mark.
// The default width of 58 leaves 8 units free in the 66-unit columns of attributeBoxes.
DialogItem check(std::string text, std::uint16_t id, int x, int y, int cx = 58) {
  return {"BUTTON", std::move(text), id, std::uint32_t{bs::CheckBox} | kTab, x, y, cx, 10};
}
DialogItem group(std::string text, int x, int y, int cx, int cy, std::uint16_t id = 0xFFFF) {
  return {"BUTTON", std::move(text), id, bs::GroupBox, x, y, cx, cy};
}
// Enter presses the default button, so pass isDefault for just one button in a template.
DialogItem button(std::string text, std::uint16_t id, int x, int y, bool isDefault = false) {
  return {"BUTTON", std::move(text),
          id,       std::uint32_t{isDefault ? bs::DefPushButton : bs::PushButton} | kTab,
          x,        y,
          44,       14};
}

// One attribute check box: its control id and its caption. The position comes from the place in
// the array, not from here.
struct Box {
  std::uint16_t id;
  const char* text;
};

// Names, addresses, subject, the file box and the user list button.
void netmailFields(DialogTemplate& t) {
  t.items.push_back(label("&From:", 6, 8, 30));
  t.items.push_back(edit(ids::From, 38, 8, 120));
  t.items.push_back(label("Address:", 166, 8, 34));
  t.items.push_back(edit(ids::FromAddress, 202, 8, 92));
  t.items.push_back(label("&To:", 6, 24, 30));
  t.items.push_back(edit(ids::To, 38, 24, 120));
  t.items.push_back(label("Address:", 166, 24, 34));
  t.items.push_back(edit(ids::ToAddress, 202, 24, 92));
  t.items.push_back(label("&Subj:", 6, 40, 30));
  t.items.push_back(edit(ids::Subject, 38, 40, 256));
  // This label has an id of its own, unlike the ones above, so its text can be replaced at run
  // time; the text given here is just the starting one.
  t.items.push_back(
      label(std::string(NetmailFields::kDefaultFilesLabel), 6, 58, 72, ids::FilesLabel));
  t.items.push_back(edit(ids::Files, 80, 56, 214));
  // The button ends at y 88, and both callers start their attribute group at 94. A further row
  // here would run into that group unless their y moves too.
  t.items.push_back(button("&Users", ids::UserListButton, 6, 74));
  t.items.push_back(label("Sysop Name Lookup", 54, 76, 110, ids::UserListLabel));
}

// Lays the boxes out column by column inside a group box that is sized to fit them. The row count
// is rounded up: 10 boxes in 2 columns give (10 + 1) / 2 = 5 rows, and a group 140 wide and 76
// high. A count of zero adds just the empty group, since the loop that divides by rows never runs;
// columns must not be zero.
void attributeBoxes(DialogTemplate& t, const Box* boxes, std::size_t count, int columns, int y) {
  const int rows = static_cast<int>((count + static_cast<std::size_t>(columns) - 1) /
                                    static_cast<std::size_t>(columns));
  t.items.push_back(group("Attributes", 6, y, 66 * columns + 8, rows * 12 + 16));
  for (std::size_t i = 0; i < count; ++i) {
    // Boxes fill downwards first. With 5 rows, index 7 lands in column 1, row 2, so at y 94 its
    // box is placed at x 78, y 130.
    const int column = static_cast<int>(i) / rows;
    const int row = static_cast<int>(i) % rows;
    t.items.push_back(check(boxes[i].text, boxes[i].id, 12 + 66 * column, y + 12 + 12 * row));
  }
}

DialogTemplate matrixMsg() {
  DialogTemplate t = frame(std::string(MatrixMsgForm::kCaption), 300, 172);
  netmailFields(t);
  // The array order is the screen order, read down the columns: the first five fill the left one,
  // File Attach starts the right one. The group ends at y 170, just inside the 172-unit frame.
  constexpr Box kBoxes[] = {{900, "Private"},    {907, "Kill/Sent"},  {901, "Crash"},
                            {909, "Hold"},       {903, "Sent"},       {904, "File Attach"},
                            {911, "File Req"},   {915, "Update Req"}, {913, "Receipt"},
                            {912, "Receipt Req"}};
  attributeBoxes(t, kBoxes, std::size(kBoxes), 2, 94);
  t.items.push_back(button("&OK", plat::id::Ok, 200, 110, true));
  t.items.push_back(button("&Cancel", plat::id::Cancel, 250, 110));
  return t;
}

DialogTemplate editMsg() {
  DialogTemplate t = frame("Edit a Message", 300, 184);
  netmailFields(t);
  // Boxes that also occur in matrixMsg keep the same ids there and here, so change them together.
  // Fifteen boxes in 3 columns again make 5 rows, but the group is now 206 wide and ends at x 212,
  // which is why the buttons are stacked at 220.
  constexpr Box kBoxes[] = {{900, "Private"},  {907, "Kill/Sent"},   {902, "Read"},
                            {901, "Crash"},    {909, "Hold"},        {904, "File Attach"},
                            {911, "File Req"}, {915, "Update Req"},  {914, "Audit Trail"},
                            {913, "Receipt"},  {912, "Receipt Req"}, {905, "In Transit"},
                            {903, "Sent"},     {906, "Orphan"},      {908, "Local"}};
  attributeBoxes(t, kBoxes, std::size(kBoxes), 3, 94);
  t.items.push_back(button("&OK", plat::id::Ok, 220, 112, true));
  t.items.push_back(button("&Cancel", plat::id::Cancel, 220, 132));
  return t;
}

DialogTemplate echoMsg() {
  DialogTemplate t = frame("Enter an Echo Message", 240, 96);
  t.items = {
      label("&From:", 6, 8, 36),
      edit(ids::From, 44, 8, 190),
      label("&To:", 6, 24, 36),
      edit(ids::To, 44, 24, 190),
      label("&Subject:", 6, 40, 36),
      edit(ids::Subject, 44, 40, 190),
      check("Private", ids::EchoPrivate, 44, 60),
      check("Read", ids::EchoRead, 44, 74),
      button("&OK", plat::id::Ok, 140, 72, true),
      button("&Cancel", plat::id::Cancel, 190, 72),
  };
  return t;
}

DialogTemplate freq() {
  DialogTemplate t = frame(std::string(FreqForm::kCaption), 220, 104);
  // The Mail Status group is only a drawn frame; the two check boxes belong to it by position, so
  // they must move along with it.
  t.items = {
      label("Filename of request", 6, 6, 100),
      edit(FreqForm::kFiles, 6, 18, 208),
      label("Address", 6, 36, 100),
      edit(FreqForm::kAddress, 6, 48, 100),
      group("Mail Status", 116, 36, 98, 38, 104),
      check("Crash", FreqForm::kCrash, 124, 48, 50),
      check("Hold", FreqForm::kHold, 124, 60, 50),
      button("&OK", plat::id::Ok, 60, 84, true),
      button("&Cancel", plat::id::Cancel, 116, 84),
  };
  return t;
}

DialogTemplate origin() {
  DialogTemplate t = frame(std::string(OriginForm::kCaption), 280, 60);
  // Erase is an ordinary button with its own id, so it reaches the dialog code apart from OK and
  // Cancel.
  t.items = {
      label("Origin line:", 6, 6, 100),
      edit(OriginForm::kTextBox, 6, 18, 268),
      button("&OK", plat::id::Ok, 80, 40, true),
      button("&Cancel", plat::id::Cancel, 130, 40),
      button("&Erase", OriginForm::kEraseButton, 180, 40),
  };
  return t;
}

DialogTemplate setHighWater() {
  DialogTemplate t = frame(std::string(SetHighWaterForm::kCaption), 200, 110);
  using F = SetHighWaterForm;
  // The four "0" labels are placeholders with ids, so the dialog can put the current marks in
  // them. Only the two new values are edit boxes, and therefore the only fields that can be typed
  // into.
  t.items = {
      label("Low Water:", 6, 6, 50),
      label("0", 58, 6, 36, F::kLow),
      label("High Water:", 100, 6, 50),
      label("0", 152, 6, 40, F::kHigh),
      label("Lowest:", 6, 20, 50),
      label("0", 58, 20, 36, F::kLowest),
      label("Highest:", 100, 20, 50),
      label("0", 152, 20, 40, F::kHighest),
      label("New Low Water", 6, 40, 70),
      edit(F::kNewLow, 80, 40, 60),
      label("New High Water", 6, 58, 70),
      edit(F::kNewHigh, 80, 58, 60),
      button("&OK", plat::id::Ok, 50, 86, true),
      button("&Cancel", plat::id::Cancel, 104, 86),
  };
  return t;
}

DialogTemplate userList() {
  DialogTemplate t = frame(std::string(config::UserPickList::kCaption), 180, 150);
  // The Notify style makes the list box report selection changes and double clicks to the dialog;
  // without it the dialog would hear of neither.
  t.items = {
      label("Names", 6, 4, 168, kUserListLabel),
      DialogItem{"LISTBOX", "", kUserListBox,
                 std::uint32_t{plat::lbs::Notify} | ws::VScroll | ws::Border | kTab, 6, 16, 168,
                 108},
      button("&OK", plat::id::Ok, 36, 130, true),
      button("&Cancel", plat::id::Cancel, 100, 130),
  };
  return t;
}

}  // namespace

plat::ResourceSet ComposeResources() {
  plat::ResourceSet set;
  // Each template is stored under the resource name its form declares, so dialog and template are
  // matched by that name. A new dialog needs its own line below.
  auto add = [&](std::string_view name, DialogTemplate t) {
    set.dialogs.push_back({plat::ResId{std::string(name)}, std::move(t)});
  };
  add(MatrixMsgForm::kResource, matrixMsg());
  add(EditMsgForm::kResource, editMsg());
  add(EchoMsgForm::kResource, echoMsg());
  add(FreqForm::kResource, freq());
  add(OriginForm::kResource, origin());
  add(SetHighWaterForm::kResource, setHighWater());
  add(config::UserPickList::kResource, userList());
  return set;
}

plat::Module ComposeModule() {
  // Looked up each time: a window layer started again has forgotten it.
  constexpr std::string_view kName = "VelmoraCompose";
  // The templates are built only when no module of this name is found, so repeated calls share one
  // registration. Keeping the result in a static would leave a stale handle after a restart of the
  // window layer.
  if (plat::Module found = plat::findModule(kName)) return found;
  return plat::registerModule(kName, ComposeResources());
}

}  // namespace velmora::compose
