// The settings dialogs "Default" and "PathInfo" over their models.
#include <string>

#include "dialog_state.h"
#include "dialogs.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "velmora/config/defaults_dialog.h"
#include "velmora/config/paths_dialog.h"
#include "velmora/config/reporter.h"
#include "velmora/resources/resource_ids.h"

namespace velmora::reader {
namespace {

using namespace plat;
namespace res = velmora::resources;

struct DefaultsDialog {
  ReaderSystem& system;
  msgbase::UserInterface& ui;
  // Clicks go to this model, and the system's configuration is handed over for change only when OK
  // calls the model's Ok.
  config::DefaultsDialogModel model;
};

// Sets all the check boxes from the model rather than just the one clicked, so a click that alters
// several settings is shown in full.
void showChecks(Window dialog, const config::DefaultsDialogModel& model) {
  for (const config::DefaultsControl& c : config::DefaultsControls())
    checkDialogButton(dialog, static_cast<std::uint16_t>(c.id), model.IsChecked(c.id) ? 1 : 0);
}

bool isDefaultsControl(int id) {
  for (const config::DefaultsControl& c : config::DefaultsControls())
    if (c.id == id) return true;
  return false;
}

Result defaultsProc(Window dialog, MessageId m, WParam w, LParam l) {
  DefaultsDialog* s = DialogState<DefaultsDialog>(dialog, m, l);
  if (!s) return 0;
  switch (m) {
    case msg::InitDialog:
      showChecks(dialog, s->model);
      return 1;
    case msg::Command: {
      const int id = static_cast<int>(w & 0xFFFF);
      if (id == id::Ok) {
        WaitCursor wait;
        config::UserInterfaceReporter reporter(s->ui);
        // The model's result becomes the dialog's result, and RunDefaultsDialog reports true only
        // for 1. The dialog closes whatever the result is; problems reach the user through the
        // reporter.
        endDialog(dialog, s->model.Ok(s->system.config, s->system.declarations, &reporter));
        return 1;
      }
      if (id == id::Cancel) {
        endDialog(dialog, 0);
        return 1;
      }
      // Commands from ids outside the model's table are left unhandled, so Click is called only
      // with ids the model lists.
      if (isDefaultsControl(id)) {
        s->model.Click(id);
        showChecks(dialog, s->model);
        return 1;
      }
      return 0;
    }
    default:
      return 0;
  }
}

struct PathsDialog {
  ReaderSystem& system;
  msgbase::UserInterface& ui;
  config::PathsDialogModel model;
  // True while the boxes are filled from the model. Setting a box's text also raises a change
  // notification, which would otherwise be taken for typing and passed to Edit.
  bool filling = true;
};

Result pathsProc(Window dialog, MessageId m, WParam w, LParam l) {
  PathsDialog* s = DialogState<PathsDialog>(dialog, m, l);
  if (!s) return 0;
  switch (m) {
    case msg::InitDialog:
      for (const config::PathsField& f : config::PathsFields())
        setDialogItemText(dialog, static_cast<std::uint16_t>(f.id), s->model.Text(f.id));
      s->filling = false;
      setFocus(dialogItem(dialog, static_cast<std::uint16_t>(s->model.InitialFocus())));
      // Selects the whole text, from 0 to 0xFFFF, so that typing replaces it.
      sendDialogItemMessage(dialog, static_cast<std::uint16_t>(s->model.InitialFocus()),
                            edit::SetSel, 0, packWords(0, 0xFFFF));
      return 0;
    case msg::Command: {
      const int id = static_cast<int>(w & 0xFFFF);
      if (id == id::Cancel) {
        endDialog(dialog, 0);
        return 1;
      }
      if (id == id::Ok) {
        // Declared outside the inner block so that the wait cursor and the reporter are gone
        // before the outcome's box is shown.
        config::DialogOutcome outcome;
        {
          WaitCursor wait;
          config::UserInterfaceReporter reporter(s->ui);
          outcome = s->model.Ok(s->system.config, s->system.declarations, &reporter);
        }
        if (outcome.box) messageBox(dialog, *outcome.box, "Velmora", mb::Ok);
        // The focus moves after the box has closed, to the field the model names, with its text
        // selected for correction. The dialog stays open unless the outcome also says close, so
        // the user can try again.
        if (outcome.focus) {
          const auto focusId = static_cast<std::uint16_t>(*outcome.focus);
          setFocus(dialogItem(dialog, focusId));
          sendDialogItemMessage(dialog, focusId, edit::SetSel, 0, packWords(0, 0xFFFF));
        }
        if (outcome.close) endDialog(dialog, outcome.result);
        return 1;
      }
      if (hiWord(l) == edit::Change && !s->filling) {
        // Each keystroke updates the model, which is why OK does not read the boxes again. An edit
        // box handled here must therefore have an id the model knows.
        s->model.Edit(id, dialogItemText(dialog, static_cast<std::uint16_t>(id), 256));
        return 1;
      }
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace

bool RunDefaultsDialog(Module module, Window owner, ReaderSystem& system,
                       msgbase::UserInterface& ui) {
  DefaultsDialog state{system, ui, config::DefaultsDialogModel(system.config)};
  return dialogBox(module, ResId{std::string(res::dialog::Default)}, owner, defaultsProc,
                   reinterpret_cast<LParam>(&state)) == 1;
}

// True only for a result of 1; Cancel ends with 0, and a dialog that could not be run does not
// count as accepted either.
bool RunPathsDialog(Module module, Window owner, ReaderSystem& system, msgbase::UserInterface& ui) {
  PathsDialog state{system, ui, config::PathsDialogModel(system.config, system.declarations)};
  return dialogBox(module, ResId{std::string(res::dialog::PathInfo)}, owner, pathsProc,
                   reinterpret_cast<LParam>(&state)) == 1;
}

}  // namespace velmora::reader
