#pragma once
// Screenshots of what a user sees of a program: its top-level window together with every
// visible window it owns (dialogs, message boxes, popup menus) where they lie on screen,
// each inside a drawn window frame. Works on every display backend.
#include <string>

#include "platform/win/handles.h"

namespace plat::play {

// Writes the PNG; false when the window is gone or the file cannot be written.
bool writeComposedScreenshot(Window topLevel, const std::string& pngPath);

}  // namespace plat::play
