// Reading the window model the way the steps need it: the window a user looks at, its
// controls by number, the texts they show, and how to name them in a failure report.
#include "window_query.h"

#include <algorithm>

#include "platform/dos/ascii.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace plat::play::detail {

namespace {

std::string nameOf(const ResId& id) {
  if (const auto* number = std::get_if<std::uint16_t>(&id)) return std::to_string(*number);
  return std::get<std::string>(id);
}

}  // namespace

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

bool isMessageBox(Window w) {
  return isDialog(w) && sameResId(dialogName(w), ResId{std::string("MessageBox")});
}

// The window a user looks at: the active one, else the first visible top-level window.
Window activeOrFirst() {
  if (const Window a = activeWindow(); isWindow(a)) return a;
  for (Window w : topLevelWindows())
    if (isVisible(w)) return w;
  return {};
}

// What the active window is, in the words of a failure report.
std::string describeActive() {
  const Window w = activeWindow();
  if (!isWindow(w)) return "no active window";
  if (isMessageBox(w)) return "message box " + quoted(dialogItemText(w, msgbox::TextId, 200));
  if (isDialog(w))
    return "dialog " + quoted(nameOf(dialogName(w))) + " titled " + quoted(windowText(w, 200));
  return "window " + quoted(windowText(w, 200));
}

Window findControl(Window parent, std::uint16_t id) {
  for (Window c : children(parent)) {
    if (idOf(c) == id) return c;
    if (const Window inner = findControl(c, id)) return inner;
  }
  return {};
}

bool hasClass(Window w, std::string_view cls) { return dos::asciiEqualNoCase(className(w), cls); }

std::string listRow(Window list, int row) {
  const auto length = sendMessage(list, list::GetTextLen, static_cast<WParam>(row), 0);
  if (length < 0 || length > 65535) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  sendMessage(list, list::GetText, static_cast<WParam>(row), reinterpret_cast<LParam>(text.data()));
  text.resize(std::min(text.size() - 1, text.find('\0')));
  return text;
}

// The text a user reads in a control: a list box shows its selected line.
std::string shownText(Window c) {
  if (hasClass(c, "LISTBOX")) {
    const auto row = sendMessage(c, list::GetCurSel, 0, 0);
    return row < 0 ? std::string{} : listRow(c, static_cast<int>(row));
  }
  return windowText(c, 65536);
}

Window rootOwner(Window w) {
  Window top = topLevelOf(w);
  while (const Window owner = ownerOf(top)) top = topLevelOf(owner);
  return top;
}

}  // namespace plat::play::detail
