#pragma once
// What a program on the Qt backend calls at start.
#include <string>
#include <string_view>

#include "platform/win/handles.h"

namespace plat::qt {

struct StartOptions {
  // Draw offscreen (headless runs, screenshot tours) instead of on the desktop; an
  // explicit QT_QPA_PLATFORM still wins.
  bool offscreen = false;
  // Where printer device contexts write their PDF files; empty = printDirectory().
  std::string printDirectory;
};

// Starts the window layer on the Qt backend; printer device contexts then write PDF files.
// On failure writes "<program>: the window layer did not start" to stderr and returns
// false. host::stop() ends it as usual.
bool startLayer(std::string_view program, const StartOptions& options = {});

}  // namespace plat::qt
