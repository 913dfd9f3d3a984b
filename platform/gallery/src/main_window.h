#pragma once
// The gallery's main window: every standard control on a grey face, a menu bar with
// accelerators, and a panel of drawing.
#include <string>

#include "platform/win/handles.h"

namespace gallery {

// What the main window shows; the caller owns it and keeps it alive while the window is.
struct MainState {
  plat::Module module;
  bool oemText = true;
  bool statusBar = true;
  bool readOnlyNotes = true;
  std::string status = "Ready";
};

bool registerMainClass(plat::Module module);
plat::Window createMainWindow(plat::Module module, MainState& state);

}  // namespace gallery
