// The error channel: the notification that offers to end the program, the
// warning beep, the error dialog (resource 750) and the radio-button and
// text-width helpers that need a window or a context.
#include <cstdio>
#include <string>

#include "util/library_state.h"
#include "util/window_layer.h"
#include "util/window_messages.h"

using tolvex::win;

namespace {

// Adapts the window layer's typed callback to the exported C procedure, narrowing the message
// number to 16 bits.
plat::Result errorDialogProc(plat::Window w, plat::MessageId m, plat::WParam wp, plat::LParam lp) {
  return ERRORDLG(w.v, static_cast<std::uint16_t>(m), wp, lp);
}

// Keeps the dialog's size and halves the free space on each axis: a dialog 300 wide on a screen
// 1024 wide starts at x = 362.
void centreOnScreen(plat::Window dialog) {
  const plat::Rect r = plat::windowRect(dialog);
  const int sw = plat::gdi::systemMetric(plat::gdi::Metric::ScreenWidth);
  const int sh = plat::gdi::systemMetric(plat::gdi::Metric::ScreenHeight);
  plat::moveWindow(dialog, (sw - r.width()) / 2, (sh - r.height()) / 2, r.width(), r.height(),
                   false);
}

}  // namespace

extern "C" int16_t MSGNOTIFY(TolvexSession* session, uint16_t code) {
  char local[TOLVEX_MESSAGE_TEXT];
  // With a session the text is left in messageText, where the caller can read it after the box
  // closes; without one a local buffer serves.
  char* text = session ? session->messageText : local;
  std::snprintf(text, TOLVEX_MESSAGE_TEXT, "Error %u Detected\nTerminate?",
                static_cast<unsigned>(code));
  const int answer = plat::messageBox(win(session ? session->frameWindow : 0), text, "Error",
                                      plat::mb::OkCancel | plat::mb::IconQuestion);
  if (answer == plat::id::Ok) plat::fatalExit(code);
  return 0;
}

// The result is 1 whether or not a beep was given, so it does not tell the caller if sound is on.
extern "C" int16_t GENERATESOUND(TolvexSession* session, int16_t kind) {
  if (session && session->soundOn && kind == SOUND_WARNING) plat::messageBeep(0);
  return 1;
}

// The dialog template comes from the library's own module, the string from the caller's. Instance
// and string id travel as the low and high word of the one dialog parameter, and ERRORDLG takes
// them apart in the same order.
extern "C" int16_t ERRORBOX(TXHWND owner, TXHINSTANCE instance, uint16_t stringId) {
  plat::dialogBox(plat::Module{tolvex::libraryState().instance},
                  plat::ResId{std::uint16_t{TOLVEX_DLG_ERROR}}, win(owner), &errorDialogProc,
                  TOLVEX_MAKELONG(instance, stringId));
  return 1;
}

extern "C" int16_t ERRORDLG(TXHWND dialog, uint16_t message, TXWPARAM wParam, TXLPARAM lParam) {
  if (message == tolvex::wm::InitDialog) {
    centreOnScreen(win(dialog));
    // A string that cannot be loaded leaves the text empty, and the dialog still opens.
    std::string text =
        plat::loadString(plat::Module{static_cast<std::uint16_t>(TOLVEX_LOWORD(lParam))},
                         static_cast<std::uint16_t>(TOLVEX_HIWORD(lParam)))
            .value_or(std::string{});
    if (text.size() > 255) text.resize(255);
    plat::setDialogItemText(win(dialog), TOLVEX_IDC_ERRORTEXT, text);
    return 1;
  }
  if (message == tolvex::wm::Command) {
    // Only the low word holds the control's id; the bits above it must not take part in the
    // comparison.
    const unsigned id = static_cast<unsigned>(wParam & 0xFFFF);
    if (id == 1)
      plat::endDialog(win(dialog), 1);
    else if (id == 2)
      plat::endDialog(win(dialog), 0);
    return 1;
  }
  return 0;
}

// Returns the offset of the first checked button, or the number of buttons when none is checked.
// Callers must pass the ids in ascending order, as a reversed range gives 0, just like a checked
// first button.
extern "C" int16_t GETRADIOBUTTON(TXHWND dialog, int16_t first, int16_t last) {
  if (last < first) return 0;
  // The counter is an int, so a last id of 32767 does not overflow it.
  for (int id = first; id <= last; ++id)
    if (plat::sendDialogItemMessage(win(dialog), static_cast<std::uint16_t>(id), TOLVEX_BM_GETCHECK,
                                    0, 0) != 0)
      return static_cast<int16_t>(id - first);
  return static_cast<int16_t>(last - first + 1);
}

// Adds up the widths of the single characters; null and empty text give 0. The cast to uint8_t
// keeps characters from 0x80 up from becoming negative codes.
extern "C" int16_t GETSTRINGWIDTH(TXHDC dc, const char* text) {
  int width = 0;
  for (; text && *text; ++text)
    width += plat::gdi::charWidth(tolvex::dcOf(dc), static_cast<uint8_t>(*text));
  return static_cast<int16_t>(width);
}
