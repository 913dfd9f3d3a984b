// The error channel: the notification that offers to end the program, the
// warning beep, the error dialog (resource 750) and the radio-button and
// text-width helpers that need a window or a context.
#include <cstdio>
#include <string>

#include "util/host.h"
#include "util/window_messages.h"

using tolvex::host;

extern "C" int16_t MSGNOTIFY(TolvexSession* session, uint16_t code) {
  char local[TOLVEX_MESSAGE_TEXT];
  char* text = session ? session->messageText : local;
  std::snprintf(text, TOLVEX_MESSAGE_TEXT, "Error %u Detected\nTerminate?",
                static_cast<unsigned>(code));
  const int answer = host().messageBox(session ? session->frameWindow : 0, text, "Error");
  if (answer == tolvex::kIdOk) host().fatalExit(code);
  return 0;
}

extern "C" int16_t GENERATESOUND(TolvexSession* session, int16_t kind) {
  if (session && session->soundOn && kind == SOUND_WARNING) host().messageBeep(0);
  return 1;
}

extern "C" int16_t ERRORBOX(TXHWND owner, TXHINSTANCE instance, uint16_t stringId) {
  host().runErrorDialog(owner, TOLVEX_MAKELONG(instance, stringId));
  return 1;
}

extern "C" int16_t ERRORDLG(TXHWND dialog, uint16_t message, TXWPARAM wParam, TXLPARAM lParam) {
  tolvex::Host& h = host();
  if (message == tolvex::wm::InitDialog) {
    h.centreOnScreen(dialog);
    std::string text = h.loadString(TOLVEX_LOWORD(lParam), TOLVEX_HIWORD(lParam));
    if (text.size() > 255) text.resize(255);
    h.setDlgItemText(dialog, TOLVEX_IDC_ERRORTEXT, text);
    return 1;
  }
  if (message == tolvex::wm::Command) {
    const unsigned id = static_cast<unsigned>(wParam & 0xFFFF);
    if (id == 1)
      h.endDialog(dialog, 1);
    else if (id == 2)
      h.endDialog(dialog, 0);
    return 1;
  }
  return 0;
}

extern "C" int16_t GETRADIOBUTTON(TXHWND dialog, int16_t first, int16_t last) {
  if (last < first) return 0;
  for (int id = first; id <= last; ++id)
    if (host().sendDlgItemMessage(dialog, id, TOLVEX_BM_GETCHECK, 0, 0) != 0)
      return static_cast<int16_t>(id - first);
  return static_cast<int16_t>(last - first + 1);
}

extern "C" int16_t GETSTRINGWIDTH(TXHDC dc, const char* text) {
  int width = 0;
  for (; text && *text; ++text) width += host().charWidth(dc, static_cast<uint8_t>(*text));
  return static_cast<int16_t>(width);
}
