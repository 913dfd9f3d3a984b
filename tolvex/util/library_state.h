#pragma once
// What the library keeps between LIBMAIN and WEP: its instance and the
// drawing resources its bars share. Nothing per session.
#include "tolvex/tolvex.h"

namespace tolvex {

struct LibraryState {
  bool loaded = false;
  TXHINSTANCE instance = 0;
};

LibraryState& libraryState();

// Registers the window classes; false (and nothing registered) when one fails.
bool startLibrary(TXHINSTANCE instance);
void stopLibrary();

}  // namespace tolvex
