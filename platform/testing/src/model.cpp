/*
 * Answers a test's questions about windows, controls, menus and pixels by asking the window layer
 * at that moment. Nothing is cached, so input and paints still waiting in the queue must be
 * delivered first if the answer is to reflect them.
 */
#include "platform/testing/model.h"

#include "platform/win/backend.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/gdi.h"
#include "platform/win/menu.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace plat::testing {

std::string textOf(Window w) { return windowText(w); }
std::string itemText(Window dialog, std::uint16_t id) { return dialogItemText(dialog, id, 65536); }
int checkOf(Window dialog, std::uint16_t id) { return isDialogButtonChecked(dialog, id); }
bool enabledOf(Window dialog, std::uint16_t id) { return isEnabled(dialogItem(dialog, id)); }
std::uint16_t focusedId() { return idOf(focus()); }
std::vector<std::string> listRows(Window list) { return controls::listItems(list); }
std::vector<int> listSelection(Window list) { return controls::listSelection(list); }
std::pair<int, int> editSelection(Window edit) {
  // One result carries both ends, the start in the low word and the end in the high word.
  const Result r = sendMessage(edit, edit::GetSel, 0, 0);
  return {loWord(r), hiWord(r)};
}
std::optional<std::uint16_t> menuState(Window w, std::uint16_t command) {
  const Menu m = menuOf(w);
  if (!m) return std::nullopt;
  return itemState(m, command, mf::ByCommand);
}
bool menuGrayed(Window w, std::uint16_t command) {
  const auto s = menuState(w, command);
  // Either flag counts as grayed, and a window without a menu gives false.
  return s && (*s & (mf::Grayed | mf::Disabled));
}
bool menuChecked(Window w, std::uint16_t command) {
  const auto s = menuState(w, command);
  return s && (*s & mf::Checked);
}
std::optional<Rgb> pixelAt(Window w, Point client) {
  const Dc dc = getDc(w);
  auto p = gdi::getPixel(dc, client);
  // The dc is borrowed from the window and must be given back before returning.
  releaseDc(w, dc);
  return p;
}

}  // namespace plat::testing
