/*
 * Builds the templates of four small dialogs with fixed layouts: choosing an area, setting header
 * colours, the about box and jumping to a message. Each builder takes an empty captioned frame
 * from Frame, fills in its list of controls and returns it by value. The order of that list is
 * also the order in which the Tab key visits the controls, so moving an entry changes keyboard use
 * as well as the source.
 */
#include "parts.h"
#include "platform/win/messages.h"
#include "velmora/resources/resource_ids.h"

namespace velmora::resources::detail {
namespace {

using plat::DialogItem;
namespace ws = plat::ws;
namespace bs = plat::bs;
namespace ss = plat::ss;
constexpr std::uint32_t kTab = ws::TabStop;

// The default push button style makes Enter press it. The group style starts a new control group,
// which closes the one before it, such as the radio buttons in TextColorDialog.
DialogItem okButton(int x, int y, std::string text = "OK") {
  return {"BUTTON",
          std::move(text),
          plat::id::Ok,
          std::uint32_t{bs::DefPushButton} | kTab | ws::Group,
          x,
          y,
          44,
          14};
}
// Has no group style, so placed after okButton it belongs to the same group.
DialogItem cancelButton(int x, int y, std::string text = "Cancel") {
  return {
      "BUTTON", std::move(text), plat::id::Cancel, std::uint32_t{bs::PushButton} | kTab, x, y, 44,
      14};
}

}  // namespace

plat::DialogTemplate ChangeMoveDialog() {
  plat::DialogTemplate t = Frame("Change Area", 150, 150);
  // Tab characters in a row are expanded to columns because of the tab stop style, and the notify
  // style reports selection and double clicks to the dialog. The buttons cover 20 to 64 and 86 to
  // 130, leaving 20 units at either side of the 150 wide frame.
  t.items = {
      DialogItem{"LISTBOX", "", kAreaList,
                 std::uint32_t{plat::lbs::Notify} | plat::lbs::UseTabStops | ws::VScroll |
                     ws::Border | kTab,
                 8, 8, 134, 112},
      okButton(20, 128),
      cancelButton(86, 128),
  };
  return t;
}

plat::DialogTemplate TextColorDialog() {
  plat::DialogTemplate t = Frame("Header Information Color", 168, 124);
  auto bar = [](std::uint16_t id, int x) {
    return DialogItem{"SCROLLBAR", "", id, std::uint32_t{plat::sbs::Vertical} | kTab,
                      x,           34, 10, 66};
  };
  // Starts 8 left of the bar and is 26 wide, so it shares the centre of the 10 wide bar: for x =
  // 12 it covers 4 to 30 and the bar 12 to 22, both centred on 17.
  auto label = [](std::string text, int x) {
    return DialogItem{"STATIC", std::move(text), 0, ss::Center, x - 8, 24, 26, 8};
  };
  // Unlike the label it has a number, so the dialog code can replace the "0" as the bar moves.
  auto value = [](std::uint16_t id, int x) {
    return DialogItem{"STATIC", "0", id, ss::Center, x - 8, 104, 26, 8};
  };
  // Each label comes right before its bar because the "&" letter of a static text moves the focus
  // to the next control that can take it. "New Msg" opens a group and "Old Msg" has no group
  // style, so the two form one choice.
  t.items = {
      label("&Red", 12),
      bar(kRedBar, 12),
      value(kRedValue, 12),
      label("&Green", 44),
      bar(kGreenBar, 44),
      value(kGreenValue, 44),
      label("&Blue", 76),
      bar(kBlueBar, 76),
      value(kBlueValue, 76),
      DialogItem{"BUTTON", "New Msg", kNewMsg, std::uint32_t{bs::RadioButton} | kTab | ws::Group,
                 104, 34, 56, 12},
      DialogItem{"BUTTON", "Old Msg", kOldMsg, bs::RadioButton, 104, 50, 56, 12},
      okButton(110, 76),
      cancelButton(110, 96),
  };
  return t;
}

plat::DialogTemplate AboutDialog() {
  plat::DialogTemplate t = Frame("About Velmora", 160, 100);
  // An icon control's text is the name of an icon resource, not words to show. The three empty
  // lines have numbers so that system, sysop and address can be set at run time.
  t.items = {
      DialogItem{"STATIC", std::string(kIconName), 0, ss::Icon, 10, 8, 16, 16},
      DialogItem{"STATIC", "Velmora", 0, ss::Center, 30, 8, 100, 8},
      DialogItem{"STATIC", "Version 2.03", 0, ss::Center, 30, 18, 100, 8},
      DialogItem{"STATIC", "", kAboutSystem, ss::Center, 4, 38, 152, 8},
      DialogItem{"STATIC", "", kAboutSysop, ss::Center, 4, 50, 152, 8},
      DialogItem{"STATIC", "", kAboutAddress, ss::Center, 4, 62, 152, 8},
      okButton(58, 80),
  };
  return t;
}

plat::DialogTemplate JumpDialog() {
  plat::DialogTemplate t = Frame("Jump to Message", 130, 62);
  t.items = {
      DialogItem{"STATIC", "Goto Message Number", 0, ss::Left, 8, 8, 114, 8},
      DialogItem{"EDIT", "", kJumpNumber, std::uint32_t{ws::Border} | kTab | plat::es::AutoHScroll,
                 8, 20, 114, 12},
      okButton(14, 42),
      cancelButton(72, 42),
  };
  return t;
}

}  // namespace velmora::resources::detail
