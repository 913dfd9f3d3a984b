#pragma once
// What the library keeps between LIBMAIN and WEP: its instance and the
// drawing resources its bars share. Nothing per session.
#include <span>
#include <string_view>

#include "util/host.h"

namespace tolvex {

struct LibraryState {
  bool loaded = false;
  TXHINSTANCE instance = 0;
};

LibraryState& libraryState();

struct ClassEntry {
  std::string_view name;
  Host::WindowProc procedure;
  bool hasBackground;
  TXCOLORREF background;
};

// Registers "TxtWindow" and the classes given (the bars, which live with the
// platform); false, with nothing left registered, when one fails.
bool startLibrary(TXHINSTANCE instance, std::span<const ClassEntry> more = {});
void stopLibrary();

}  // namespace tolvex
