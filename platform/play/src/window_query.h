#pragma once
// Reading the window model the way the steps need it.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/handles.h"

namespace plat::play::detail {

std::string quoted(std::string_view);
bool isMessageBox(Window);
// The window a user looks at: the active one, else the first visible top-level window.
Window activeOrFirst();
// What the active window is, in the words of a failure report.
std::string describeActive();
// A control by number anywhere below `parent`.
Window findControl(Window parent, std::uint16_t id);
bool hasClass(Window, std::string_view cls);
std::string listRow(Window list, int row);
// The text a user reads in a control: a list box shows its selected line.
std::string shownText(Window control);
// The top-level window that owns `w` and is owned by none.
Window rootOwner(Window w);

}  // namespace plat::play::detail
