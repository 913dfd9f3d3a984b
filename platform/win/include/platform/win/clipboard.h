#pragma once
// The clipboard: text as bytes (CF_TEXT with CR LF line ends). The backend mirrors it to
// the host clipboard, decoding as Windows-1252.
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/handles.h"

namespace plat::clipboard {

bool open(Window owner);  // false when already open
bool close();
bool empty();                          // needs open()
bool setText(std::string_view bytes);  // needs open(); replaces the contents
std::optional<std::string> text();     // no open() needed
bool hasText();

}  // namespace plat::clipboard
