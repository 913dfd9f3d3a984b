// The menu's dialogs: About, Modem / System / Operation Settings and the cost
// of enquiries.
#include "dialogs.h"

#include "kestrune/session/call_cost.h"
#include "kestrune/session/device_string.h"
#include "kestrune_resources.h"
#include "platform/win/winapi.h"
#include "program.h"

namespace kestrune::windows {
namespace {

// The dialog procedures get no Program argument, so the one being served is kept here. runDialog
// sets it before the modal call and clears it after, and it is null at other times.
Program* dialogProgram = nullptr;
// Dereferences without a test, so call it only from code that runs while runDialog is showing a
// dialog, as the cost dialog does.
Program& program() { return *dialogProgram; }

// Blocks until the dialog closes and hands back the value its procedure gave to endDialog. The
// settings dialogs compare that value with Ok to decide whether to keep the edits.
plat::Result runDialog(Program& p, const char* name, plat::DialogProc proc) {
  dialogProgram = &p;
  const plat::Result result = plat::dialogBox(p.module(), std::string(name), p.mainWindow(), proc);
  dialogProgram = nullptr;
  return result;
}

// ---- About -----------------------------------------------------------------------

plat::Result aboutProc(plat::Window d, plat::MessageId m, plat::WParam, plat::LParam) {
  if (m == plat::msg::InitDialog) return 1;
  if (m == plat::msg::Command) {
    plat::endDialog(d, plat::id::Ok);  // any command closes it
    return 1;
  }
  return 0;
}

// ---- Operation Settings ------------------------------------------------------------

struct OptionBox {
  std::uint16_t id;
  // A pointer to member lets one loop serve all the check boxes: a new option needs a row in
  // kOptions and a control with that id.
  bool session::Settings::*option;
};
constexpr OptionBox kOptions[] = {{105, &session::Settings::viewDialogue},
                                  {101, &session::Settings::alarm},
                                  {102, &session::Settings::handsOff},
                                  {104, &session::Settings::printResults}};
// Working copy shared by the three settings dialogs. Their run functions fill it from the
// program's settings first and copy it back only after Ok, so leaving by Cancel drops the changes.
session::Settings editedSettings;

plat::Result operationProc(plat::Window d, plat::MessageId m, plat::WParam wp, plat::LParam) {
  if (m == plat::msg::InitDialog) {
    for (const auto& o : kOptions) plat::checkDialogButton(d, o.id, editedSettings.*o.option);
    return 1;
  }
  if (m != plat::msg::Command) return 0;
  for (const auto& o : kOptions) {
    if (wp == o.id) {
      // The flag is flipped first and the box is then drawn from it, so the mark on screen follows
      // the stored value.
      editedSettings.*o.option = !(editedSettings.*o.option);
      plat::checkDialogButton(d, o.id, editedSettings.*o.option);
      return 1;
    }
  }
  if (wp == plat::id::Ok || wp == plat::id::Cancel) {
    plat::endDialog(d, static_cast<plat::Result>(wp));
    return 1;
  }
  return 0;
}

// ---- Modem Settings ---------------------------------------------------------------------

constexpr int kBauds[] = {300, 1200, 2400, 9600};
constexpr std::size_t kCommandLimit = 23;

struct TextField {
  std::uint16_t id;
  std::string session::Settings::*text;
  std::size_t limit;
};
constexpr TextField kModemTexts[] = {{118, &session::Settings::initCommand, kCommandLimit},
                                     {119, &session::Settings::dialCommand, kCommandLimit},
                                     {120, &session::Settings::escapeSequence, kCommandLimit},
                                     {121, &session::Settings::hangUpCommand, kCommandLimit}};

// Sets the radio buttons from the settings, not from the click. Parity 1 checks button 107, for
// example. A baud rate that is not in kBauds checks nothing in the group 102 to 105.
void showModemChoices(plat::Window d, const session::Settings& s) {
  plat::checkRadioButton(d, 100, 101, s.port == 0 ? 100 : 101);
  for (std::uint16_t i = 0; i < 4; ++i) {
    if (kBauds[i] == s.baud)
      plat::checkRadioButton(d, 102, 105, static_cast<std::uint16_t>(102 + i));
  }
  plat::checkRadioButton(d, 106, 108, static_cast<std::uint16_t>(106 + s.parity));
  plat::checkRadioButton(d, 110, 111, s.dataBits == 7 ? 110 : 111);
}

// Radio clicks change the working copy at once, while the command texts stay in their controls and
// are read when Ok is pressed.
plat::Result modemProc(plat::Window d, plat::MessageId m, plat::WParam wp, plat::LParam) {
  session::Settings& s = editedSettings;
  if (m == plat::msg::InitDialog) {
    showModemChoices(d, s);
    for (const auto& t : kModemTexts) {
      plat::sendDialogItemMessage(d, t.id, plat::edit::LimitText, t.limit);
      plat::setDialogItemText(d, t.id, s.*t.text);
    }
    return 1;
  }
  if (m != plat::msg::Command) return 0;
  if (wp == 100 || wp == 101) s.port = static_cast<int>(wp - 100);
  // The button ids follow the order of kBauds: id 104 gives index 2, which is 2400. Reordering
  // either one breaks the match, here and in showModemChoices.
  if (wp >= 102 && wp <= 105) s.baud = kBauds[wp - 102];
  if (wp >= 106 && wp <= 108) s.parity = static_cast<int>(wp - 106);
  if (wp == 110 || wp == 111) s.dataBits = wp == 110 ? 7 : 8;
  // The range also takes in 109, which no line above handles. It changes no setting and merely
  // redraws the buttons.
  if (wp >= 100 && wp <= 111) {
    showModemChoices(d, s);
    return 1;
  }
  if (wp == plat::id::Ok) {
    // The size is one above the limit because a Windows text read counts the terminating null: 24
    // for a limit of 23.
    for (const auto& t : kModemTexts) s.*t.text = plat::dialogItemText(d, t.id, t.limit + 1);
    plat::endDialog(d, plat::id::Ok);
    return 1;
  }
  if (wp == plat::id::Cancel) {
    plat::endDialog(d, plat::id::Cancel);
    return 1;
  }
  return 0;
}

// ---- System Settings ---------------------------------------------------------------------

constexpr std::size_t kSystemTextLimit = 23;
constexpr TextField kSystemTexts[] = {{100, &session::Settings::numberToDial, kSystemTextLimit},
                                      {101, &session::Settings::userId, kSystemTextLimit},
                                      {102, &session::Settings::password, kSystemTextLimit},
                                      {104, &session::Settings::databaseName, 15},
                                      {126, &session::Settings::statsFileName, kSystemTextLimit},
                                      {123, &session::Settings::localCode, kSystemTextLimit}};
struct NumberField {
  std::uint16_t id;
  double session::Settings::*number;
  // Selects both the validity rule and the wording of the error message: true for a time per unit,
  // false for a price in pence.
  bool seconds;
};
constexpr NumberField kSystemNumbers[] = {{117, &session::Settings::cheapSecondsPerUnit, true},
                                          {118, &session::Settings::standardSecondsPerUnit, true},
                                          {119, &session::Settings::peakSecondsPerUnit, true},
                                          {130, &session::Settings::pencePerUnit, false}};

// Ok works in two passes. All the numbers are checked before anything is stored, so a rejected
// value leaves the working copy as it was.
plat::Result systemProc(plat::Window d, plat::MessageId m, plat::WParam wp, plat::LParam) {
  session::Settings& s = editedSettings;
  if (m == plat::msg::InitDialog) {
    for (const auto& t : kSystemTexts) {
      plat::sendDialogItemMessage(d, t.id, plat::edit::LimitText, t.limit);
      plat::setDialogItemText(d, t.id, s.*t.text);
    }
    for (const auto& n : kSystemNumbers) {
      plat::setDialogItemText(d, n.id, session::FormatDialogNumber(s.*n.number));
    }
    return 1;
  }
  if (m != plat::msg::Command) return 0;
  if (wp == plat::id::Ok) {
    // A time per unit of zero or less would divide the call cost by zero.
    for (const auto& n : kSystemNumbers) {
      const double value = session::ParseDialogNumber(plat::dialogItemText(d, n.id, 16));
      const bool valid =
          n.seconds ? session::IsValidSecondsPerUnit(value) : session::IsValidPencePerUnit(value);
      if (!valid) {
        plat::messageBox(d,
                         n.seconds ? "A time per unit must be a number of seconds above 0"
                                   : "The cost per unit must be a number of pence, 0 or above",
                         "System Settings", plat::mb::Ok | plat::mb::IconExclamation);
        // Puts the user at the rejected field. Returning without endDialog keeps the dialog open
        // with the other entries still in place.
        plat::setFocus(plat::dialogItem(d, n.id));
        return 1;
      }
    }
    for (const auto& t : kSystemTexts) s.*t.text = plat::dialogItemText(d, t.id, t.limit + 1);
    for (const auto& n : kSystemNumbers) {
      s.*n.number = session::ParseDialogNumber(plat::dialogItemText(d, n.id, 16));
    }
    // Must come before the dialog ends, because runSystemSettingsDialog saves this name and
    // compares it with the old one to decide whether to change the database.
    s.databaseName = session::SanitizeDatabaseName(s.databaseName);
    plat::endDialog(d, plat::id::Ok);
    return 1;
  }
  if (wp == plat::id::Cancel) {
    plat::endDialog(d, plat::id::Cancel);
    return 1;
  }
  return 0;
}

// ---- Cost of Enquiries ---------------------------------------------------------------------

void showCosts(plat::Window d) {
  // Takes the file name and price from the program's live settings; editedSettings plays no part
  // in this dialog.
  const session::Settings& s = program().settings();
  const session::StatisticsTotals totals = session::ReadStatistics(s.statsFileName);
  plat::setDialogItemText(d, 100, "Total calls to Phonebase : " + std::to_string(totals.calls));
  plat::setDialogItemText(d, 101, "Total enquiries made : " + std::to_string(totals.enquiries));
  plat::setDialogItemText(d, 102, "Total units used : " + std::to_string(totals.units));
  plat::setDialogItemText(
      d, 103, "Average enquiry cost : " + session::AverageEnquiryCostText(totals, s.pencePerUnit));
}

plat::Result costProc(plat::Window d, plat::MessageId m, plat::WParam wp, plat::LParam) {
  if (m == plat::msg::InitDialog) {
    showCosts(d);
    return 1;
  }
  if (m != plat::msg::Command) return 0;
  if (wp == 110) {
    if (plat::messageBox(d, "This will clear call cost file", "Reset Count", plat::mb::OkCancel) ==
        plat::id::Ok) {
      if (!session::ResetStatistics(program().settings().statsFileName)) {
        plat::messageBox(d, "The call cost file could not be deleted", "Reset Count",
                         plat::mb::Ok | plat::mb::IconExclamation);
      }
      // Reads the file again even when the deletion failed, so the figures shown come from the
      // file and not from an assumed reset.
      showCosts(d);
    }
    return 1;
  }
  if (wp == plat::id::Ok || wp == plat::id::Cancel) {
    plat::endDialog(d, plat::id::Ok);
    return 1;
  }
  return 0;
}

}  // namespace

void runAboutDialog(Program& p) { runDialog(p, resources::kAboutDialog, aboutProc); }

void runOperationSettingsDialog(Program& p) {
  editedSettings = p.settings();
  if (runDialog(p, resources::kOperationSettingsDialog, operationProc) != plat::id::Ok) return;
  p.settings() = editedSettings;
  p.writeSettings();
  // The toggle runs only when the saved option and the current view disagree; a toggle on every Ok
  // would turn a matching view into the wrong one.
  if (p.settings().viewDialogue != p.dialogueShowing()) p.toggleView();
}

void runModemSettingsDialog(Program& p) {
  editedSettings = p.settings();
  if (runDialog(p, resources::kModemSettingsDialog, modemProc) != plat::id::Ok) return;
  // Built from the edited values before they are copied and written, so the stored device string
  // belongs to the settings saved with it.
  editedSettings.deviceString = session::BuildDeviceString(editedSettings);
  p.settings() = editedSettings;
  p.writeSettings();
}

void runSystemSettingsDialog(Program& p) {
  editedSettings = p.settings();
  if (runDialog(p, resources::kSystemSettingsDialog, systemProc) != plat::id::Ok) return;
  // A copy, taken before the assignment below overwrites the name; changeDatabase needs the old
  // name after the new one is in the settings.
  const std::string oldName = p.settings().databaseName;
  p.settings() = editedSettings;
  p.writeSettings();
  if (p.settings().databaseName != oldName) p.changeDatabase(oldName);
}

void runCostDialog(Program& p) { runDialog(p, resources::kCostDialog, costProc); }

}  // namespace kestrune::windows
