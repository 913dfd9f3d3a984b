/*
 * Runs the sample dialog and answers its messages. runSampleDialog passes the template's name and
 * sampleProc to dialogBox and returns the id that sampleProc later gives to endDialog. The caller
 * learns only which button ended the dialog, since none of the field values are copied out.
 * sampleProc returns 1 for what it has handled and 0 for the rest.
 */
#include "sample_dialog.h"

#include <string>

#include "gallery_ids.h"
#include "platform/win/dialog.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "scroll_step.h"

namespace gallery {
namespace {

using namespace plat;

constexpr const char* kAreas[] = {"NETMAIL\tnet",  "FIDONEWS\techo", "C_ECHO\techo",
                                  "OS2PROG\techo", "WINDOWS\techo",  "LOCAL\tlocal",
                                  "SYSOP\techo",   "BADMAIL\tlocal"};

void fillAreas(Window dialog) {
  const int tabs[] = {56};
  sendDialogItemMessage(dialog, dlg::Areas, list::SetTabStops, 1, reinterpret_cast<LParam>(tabs));
  for (const char* area : kAreas) {
    sendDialogItemMessage(dialog, dlg::Areas, list::AddString, 0, reinterpret_cast<LParam>(area));
  }
  // Rows count from 0, so FIDONEWS starts selected.
  sendDialogItemMessage(dialog, dlg::Areas, list::SetCurSel, 1);
}

void moveSpeed(Window dialog, WParam code, int thumb) {
  // The new position is not used, as the dialog has no field that shows the number.
  stepScrollBar(dialogItem(dialog, dlg::Speed), code, thumb);
}

Result sampleProc(Window dialog, MessageId message, WParam w, LParam l) {
  switch (message) {
    case msg::InitDialog:
      setDialogItemText(dialog, dlg::Name, "Jo Sysop");
      fillAreas(dialog);
      checkDialogButton(dialog, dlg::Crash, 1);
      // Marks one button and clears the others from the first id to the last, so Normal (109) and
      // Immediate (110) have to keep neighbouring numbers.
      checkRadioButton(dialog, dlg::Normal, dlg::Immediate, dlg::Normal);
      setScrollRange(dialogItem(dialog, dlg::Speed), sb::Bar::Control, 0, 100, false);
      setScrollPos(dialogItem(dialog, dlg::Speed), sb::Bar::Control, 40, false);
      return 1;
    case msg::HScroll:
      moveSpeed(dialog, w & 0xFFFF, loSigned(l));
      return 1;
    case msg::Command:
      switch (w & 0xFFFF) {
        case dlg::Crash:
        case dlg::Hold: {
          // Check boxes change only when the program says so.
          const auto which = static_cast<std::uint16_t>(w & 0xFFFF);
          checkDialogButton(dialog, which, isDialogButtonChecked(dialog, which) ? 0 : 1);
          return 1;
        }
        case dlg::Normal:
        case dlg::Immediate:
          checkRadioButton(dialog, dlg::Normal, dlg::Immediate,
                           static_cast<std::uint16_t>(w & 0xFFFF));
          return 1;
        case id::Ok:
        case id::Cancel:
          // The id of the button becomes the result of runSampleDialog, which the main window
          // compares with id::Ok and id::Cancel.
          endDialog(dialog, static_cast<Result>(w & 0xFFFF));
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

}  // namespace

Result runSampleDialog(Module module, Window owner) {
  return dialogBox(module, ResId{std::string(kDialogName)}, owner, sampleProc);
}

}  // namespace gallery
