#pragma once
// What the library keeps between LIBMAIN and WEP: its module and the window
// classes it registered. Nothing per session.
#include <span>
#include <string_view>

#include "tolvex/tolvex.h"

namespace tolvex {

struct LibraryState {
  bool loaded = false;
  TXHINSTANCE instance = 0;
};

LibraryState& libraryState();

using WindowProcedure = TXLRESULT (*)(TXHWND, std::uint16_t, TXWPARAM, TXLPARAM);

struct ClassEntry {
  std::string_view name;
  WindowProcedure procedure;
  bool hasBackground;
  TXCOLORREF background;
};

// Registers "TxtWindow" and the classes given (the bars) in the library's
// module; false, with nothing left registered, when one fails.
bool startLibrary(TXHINSTANCE instance, std::span<const ClassEntry> more = {});
void stopLibrary();

}  // namespace tolvex
