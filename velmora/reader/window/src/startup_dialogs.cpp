/*
 * Runs the two modal dialogs that gather the configuration at start-up. Each Run method builds its
 * state on the stack and passes the address to the dialog procedure, which reads the boxes and
 * hands their text to ApplyBinkCfg or to the AreasBbsSession. Those decide whether the input is
 * accepted; the procedures only close the dialog or put the focus back. Both dialogs run without
 * an owner, as the main window does not exist yet.
 */
#include "startup_dialogs.h"

#include <string>

#include "dialog_state.h"
#include "platform/win/dialog.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "velmora/reader/config_creation.h"
#include "velmora/resources/resource_ids.h"

namespace velmora::reader {
namespace {

using namespace plat;
namespace res = velmora::resources;

void focusWithSelection(Window dialog, std::uint16_t id) {
  setFocus(dialogItem(dialog, id));
  sendDialogItemMessage(dialog, id, edit::SetSel, 0, packWords(0, 0xFFFF));
}

// ---- BinkCfg

struct BinkCfgDialog {
  ReaderSystem& system;
  msgbase::UserInterface& ui;
  BinkCfgFields fields;
  // Keeps the change notifications raised by the initial filling from marking the netmail path as
  // edited by the user.
  bool filling = true;
};

// Ties an edit box to the string member it fills, so one loop can load the boxes and another can
// read them back. A new field needs only a row in the table below.
struct BinkBox {
  std::uint16_t id;
  std::string BinkCfgFields::*field;
};
constexpr BinkBox kBinkBoxes[] = {
    {res::kBinkleyPathBox, &BinkCfgFields::binkleyPath},
    {res::kAreasPathBox, &BinkCfgFields::areasPath},
    {res::kNodelistPathBox, &BinkCfgFields::nodelistPath},
    {res::kUserListBox, &BinkCfgFields::userList},
    {res::kNetmailPathBox, &BinkCfgFields::netmailPath},
    {res::kNetFilesBox, &BinkCfgFields::netFilesPath},
    {res::kSystemNameBox, &BinkCfgFields::systemName},
    {res::kSysopNameBox, &BinkCfgFields::sysopName},
    {res::kZoneBox, &BinkCfgFields::zone},
    {res::kNetBox, &BinkCfgFields::net},
    {res::kNodeBox, &BinkCfgFields::node},
    {res::kPointBox, &BinkCfgFields::point},
};

Result binkCfgProc(Window dialog, MessageId m, WParam w, LParam l) {
  BinkCfgDialog* s = DialogState<BinkCfgDialog>(dialog, m, l);
  if (!s) return 0;
  switch (m) {
    case msg::InitDialog:
      for (const BinkBox& box : kBinkBoxes) setDialogItemText(dialog, box.id, s->fields.*box.field);
      s->filling = false;
      focusWithSelection(dialog, res::kBinkleyPathBox);
      return 0;
    case msg::Command: {
      const auto id = static_cast<std::uint16_t>(w & 0xFFFF);
      if (id == res::kNetmailPathBox && hiWord(l) == edit::Change && !s->filling) {
        // Records only that the user touched this path; its text is read with the others on OK.
        s->fields.netmailEdited = true;
        return 1;
      }
      if (id == id::Ok) {
        for (const BinkBox& box : kBinkBoxes)
          s->fields.*box.field = dialogItemText(dialog, box.id, 256);
        // A refused input leaves the dialog open with the netmail path selected. The fields keep
        // what was typed, and the next OK reads the boxes afresh.
        if (ApplyBinkCfg(s->fields, s->system, s->ui))
          endDialog(dialog, 1);
        else
          focusWithSelection(dialog, res::kNetmailPathBox);
        return 1;
      }
      if (id == id::Cancel) {
        endDialog(dialog, 0);
        return 1;
      }
      return 0;
    }
    default:
      return 0;
  }
}

// ---- AreasBbs

struct AreasBbsDialog {
  msgbase::UserInterface& ui;
  AreasBbsSession session;
};

// Translates the session's idea of a box into a control id, so the session needs no knowledge of
// the dialog's resources. The return after the switch covers a value outside the enumeration.
std::uint16_t boxId(AreasBbsSession::Box box) {
  switch (box) {
    case AreasBbsSession::Box::Path:
      return res::kEchoPathBox;
    case AreasBbsSession::Box::Name:
      return res::kEchoNameBox;
    case AreasBbsSession::Box::Link:
      return res::kEchoLinkBox;
  }
  return res::kEchoPathBox;
}

Result areasBbsProc(Window dialog, MessageId m, WParam w, LParam l) {
  AreasBbsDialog* s = DialogState<AreasBbsDialog>(dialog, m, l);
  if (!s) return 0;
  auto text = [&](std::uint16_t id) { return dialogItemText(dialog, id, 256); };
  switch (m) {
    case msg::InitDialog:
      setFocus(dialogItem(dialog, res::kEchoPathBox));
      return 0;
    case msg::Command:
      switch (w & 0xFFFF) {
        case res::kEchoSave: {
          const auto result = s->session.Save(text(res::kEchoPathBox), text(res::kEchoNameBox),
                                              text(res::kEchoLinkBox), s->ui);
          // The boxes are emptied for the next entry only after a successful save; otherwise the
          // text stays for correction. The focus follows the session's answer in both cases.
          if (result.saved)
            for (std::uint16_t id : {res::kEchoPathBox, res::kEchoNameBox, res::kEchoLinkBox})
              setDialogItemText(dialog, id, "");
          focusWithSelection(dialog, boxId(result.focus));
          return 1;
        }
        case id::Ok:
          // Done also receives the current text of the boxes, so an entry not yet saved is put
          // before the session. While it answers false the dialog stays open.
          if (s->session.Done(text(res::kEchoPathBox), text(res::kEchoNameBox),
                              text(res::kEchoLinkBox), s->ui))
            endDialog(dialog, 1);
          return 1;
        case id::Cancel:
          // The session is told of the cancel before the dialog ends, as its state goes away once
          // RunAreasBbs returns.
          s->session.Cancel();
          endDialog(dialog, 0);
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

}  // namespace

bool WindowStartupDialogs::RunBinkCfg(ReaderSystem& system) {
  BinkCfgDialog state{system, ui_, BinkCfgDefaults(system)};
  return dialogBox(module_, ResId{std::string(res::dialog::BinkCfg)}, Window{}, binkCfgProc,
                   reinterpret_cast<LParam>(&state)) == 1;
}

bool WindowStartupDialogs::RunAreasBbs(ReaderSystem& system) {
  AreasBbsDialog state{ui_, AreasBbsSession(system)};
  // If the session cannot open, no dialog appears and the caller gets the same false as after
  // Cancel.
  if (!state.session.Open(ui_)) return false;
  return dialogBox(module_, ResId{std::string(res::dialog::AreasBbs)}, Window{}, areasBbsProc,
                   reinterpret_cast<LParam>(&state)) == 1;
}

}  // namespace velmora::reader
