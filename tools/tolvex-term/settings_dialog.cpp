/*
 * Builds the settings dialog, runs it on a working copy and writes the copy back only when OK
 * passes the checks. editSettings points editing at the copy; settingsProc fills the fields when
 * the dialog starts and has accept check them on OK. A refused field leaves the dialog open with
 * that field selected, and Cancel leaves the caller's settings as they were.
 */
#include "settings_dialog.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/win/winapi.h"
#include "tolvex/tolvex.h"

namespace term {
namespace {

// The values must stay in runs: settingsTemplate numbers its edit fields as IdTitle + i in the
// order of its labels, and parity is shown as a distance from IdParityNone, so parity 1 checks
// 111, Even.
enum : std::uint16_t {
  IdTitle = 101,
  IdPhone,
  IdInit,
  IdDownloads,
  IdCapture,
  IdBaud,
  IdScreen,
  IdParityNone = 110,
  IdParityEven,
  IdParityOdd
};

plat::DialogTemplate settingsTemplate() {
  using plat::DialogItem;
  plat::DialogTemplate d;
  d.caption = "Terminal Settings";
  d.style = plat::ws::Popup | plat::ws::Caption | plat::ws::SysMenu | plat::ds::ModalFrame;
  d.cx = 220;
  d.cy = 170;
  d.font = "Helv";
  d.points = 8;
  const std::uint32_t edit = plat::ws::Border | plat::ws::TabStop | plat::es::AutoHScroll;
  const char* labels[] = {"&Session name:", "&Phone:",      "&Modem init:",       "&Downloads:",
                          "&Capture file:", "&Baud (0-5):", "&Rows,cols,history:"};
  // Rows are 16 units apart, so the seventh field (i = 6) has its top at 102 and ends at 114, just
  // above the Parity box at 118.
  for (int i = 0; i < 7; ++i) {
    d.items.push_back(
        DialogItem{"STATIC", labels[i], 0xFFFF, plat::ss::Left, 6, 8 + 16 * i, 70, 10});
    d.items.push_back(DialogItem{"EDIT", "", static_cast<std::uint16_t>(IdTitle + i), edit, 80,
                                 6 + 16 * i, 130, 12});
  }
  d.items.push_back(DialogItem{"BUTTON", "Parity", 0xFFFF, plat::bs::GroupBox, 6, 118, 130, 26});
  d.items.push_back(
      DialogItem{"BUTTON", "&None", IdParityNone,
                 std::uint32_t{plat::bs::AutoRadioButton} | plat::ws::Group | plat::ws::TabStop, 12,
                 128, 36, 12});
  d.items.push_back(
      DialogItem{"BUTTON", "&Even", IdParityEven, plat::bs::AutoRadioButton, 52, 128, 36, 12});
  d.items.push_back(
      DialogItem{"BUTTON", "&Odd", IdParityOdd, plat::bs::AutoRadioButton, 92, 128, 36, 12});
  // Ids 1 and 2 are the values settingsProc tests for OK and Cancel.
  d.items.push_back(DialogItem{"BUTTON", "OK", 1,
                               std::uint32_t{plat::bs::DefPushButton} | plat::ws::TabStop, 150, 120,
                               56, 14});
  d.items.push_back(DialogItem{"BUTTON", "Cancel", 2,
                               std::uint32_t{plat::bs::PushButton} | plat::ws::TabStop, 150, 140,
                               56, 14});
  return d;
}

// The settings the open dialog edits. The dialog procedure has no parameter for them and
// dereferences this on each message, so it must stay set for as long as the dialog runs, and only
// one such dialog can be open at a time.
Settings* editing = nullptr;

// Returns false in each case so that accept can return its result directly. The focus is set after
// the message box, and the entry is selected so that typing replaces it.
bool refuse(plat::Window dlg, std::uint16_t id, const char* why) {
  plat::messageBox(dlg, why, "Terminal Settings", plat::mb::Ok | plat::mb::IconExclamation);
  const plat::Window field = plat::dialogItem(dlg, id);
  plat::setFocus(field);
  plat::sendMessage(field, plat::edit::SetSel, 0, plat::packWords(0, 0xFFFF));
  return false;
}

// Reads and checks every field; on the first bad one, says so and keeps the dialog open.
bool accept(plat::Window dlg, Settings& out) {
  // The checks fill a copy, so a refusal halfway leaves out untouched.
  Settings s = out;
  s.title = plat::dialogItemText(dlg, IdTitle);
  s.phone = plat::dialogItemText(dlg, IdPhone);
  s.initString = plat::dialogItemText(dlg, IdInit);
  if (!ISVALIDTITLE(s.title.c_str()))
    return refuse(dlg, IdTitle, "The session name may not hold \"~\" or \"*\".");
  if (!ISVALIDPHONE(s.phone.c_str()))
    return refuse(dlg, IdPhone, "A phone number holds no letters and no \"~\".");
  if (!ISVALIDINITSTRING(s.initString.c_str()))
    return refuse(dlg, IdInit, "The modem init string may not dial, hang up or reset the modem.");

  std::string downloads = plat::dialogItemText(dlg, IdDownloads);
  if (!downloads.empty()) {
    // The check gets a writable buffer and the result is read back from it, so a change it makes
    // to the path is kept.
    std::vector<char> path(downloads.begin(), downloads.end());
    path.push_back('\0');
    if (!ISVALIDPATH(path.data()))
      return refuse(dlg, IdDownloads,
                    "The download directory must be a drive and directory, such as C:\\DOWNLOAD.");
    s.downloads = path.data();
  }
  std::string capture = plat::dialogItemText(dlg, IdCapture);
  std::vector<char> name(capture.begin(), capture.end());
  name.resize(capture.size() + 16, '\0');  // room for ".CAP"
  if (!ISVALIDFILENAME(name.data(), "CAP"))
    return refuse(dlg, IdCapture, "The capture file needs a name of up to 8 characters (.CAP).");
  s.captureFile = name.data();

  const std::string baud = plat::dialogItemText(dlg, IdBaud);
  s.baudIndex = LATOI(baud.c_str());
  // The second argument lets the check tell a blank field from a typed 0.
  if (!ISVALIDNUMBER(static_cast<int16_t>(s.baudIndex), !baud.empty(), 0, 5))
    return refuse(dlg, IdBaud, "The baud rate is a number from 0 to 5.");

  const std::string screen = plat::dialogItemText(dlg, IdScreen);
  // Numbers missing from the text stay 0 and fail the ranges below: 25,80 gives no history and is
  // refused.
  int16_t rows = 0, cols = 0;
  uint16_t history = 0;
  _WSSCANF(screen.c_str(), "%d,%d,%u", &rows, &cols, &history);
  if (!ISVALIDNUMBER(rows, 1, 1, 85) || !ISVALIDNUMBER(cols, 1, 20, 255) || history < 2 ||
      history > 6553)
    return refuse(dlg, IdScreen, "Rows 1-85, columns 20-255 and history 2-6553, as 25,80,500.");
  s.rows = rows;
  s.cols = cols;
  s.history = history;
  s.parity = GETRADIOBUTTON(dlg.v, IdParityNone, IdParityOdd) % 3;
  out = s;
  return true;
}

plat::Result settingsProc(plat::Window dlg, plat::MessageId message, plat::WParam wp,
                          plat::LParam) {
  Settings& s = *editing;
  switch (message) {
    case plat::msg::InitDialog: {
      plat::setDialogItemText(dlg, IdTitle, s.title);
      plat::setDialogItemText(dlg, IdPhone, s.phone);
      plat::setDialogItemText(dlg, IdInit, s.initString);
      plat::setDialogItemText(dlg, IdDownloads, s.downloads);
      plat::setDialogItemText(dlg, IdCapture, s.captureFile);
      plat::setDialogItemInt(dlg, IdBaud, s.baudIndex, false);
      // Written in the form that accept reads back, such as 25,80,500.
      char screen[32];
      std::snprintf(screen, sizeof screen, "%d,%d,%u", s.rows, s.cols, s.history);
      plat::setDialogItemText(dlg, IdScreen, screen);
      plat::checkRadioButton(dlg, IdParityNone, IdParityOdd,
                             static_cast<std::uint16_t>(IdParityNone + s.parity));
      return 1;
    }
    case plat::msg::Command:
      // If accept refuses, neither branch ends the dialog and the user can correct the field.
      if (wp == 1 && accept(dlg, s))
        plat::endDialog(dlg, 1);
      else if (wp == 2)
        plat::endDialog(dlg, 0);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

bool editSettings(plat::Window owner, Settings& settings) {
  Settings copy = settings;
  editing = &copy;
  const plat::Result result = plat::dialogBoxFromTemplate(settingsTemplate(), owner, settingsProc);
  editing = nullptr;
  // Only an accepted OK ends the dialog with 1; any other result, Cancel included, drops the copy.
  if (result != 1) return false;
  settings = copy;
  return true;
}

}  // namespace term
