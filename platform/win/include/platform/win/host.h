#pragma once
// Starting and stopping the window layer, and the hooks that tests and the backend set.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/backend.h"
#include "platform/win/handles.h"
#include "platform/win/printer.h"
#include "platform/win/resources.h"

namespace plat::host {

// Hooks the layer calls instead of its own behaviour when set (test seams).
struct Hooks {
  // Answers a message box without showing it; return nullopt to show it normally.
  std::function<std::optional<int>(Window owner, std::string_view text, std::string_view caption,
                                   std::uint16_t style)>
      messageBox;
  // Runs whenever a loop of the layer is about to wait for input with nothing queued: the
  // main loop's getMessage, nested loops, modal dialogs, message boxes and menus (never
  // pumpPending). Returns true when it acted, so the loop looks at the queue again instead
  // of waiting. It may send and post messages and run nested loops itself.
  std::function<bool()> inputIdle;
  std::function<void(std::string_view commandLine)> startProgram;  // replaces the real start
  std::function<void(unsigned kind)> beep;
  std::function<void(int code)> fatalExit;  // must not return normally (throw or longjmp)
};

struct Config {
  std::unique_ptr<backend::Backend> backend;   // nullptr = the built-in in-memory backend
  int screenWidth = 1024, screenHeight = 768;  // for the in-memory backend
};

bool start(Config config = {});  // false if already started or the backend failed
void stop();                     // destroys every window and object; safe to call twice
bool started();
Hooks& hooks();
backend::Backend& activeBackend();  // only while started
// The host session ends (logout, shutdown; the backend reports it): every top-level window
// is asked with msg::QueryEndSession; when all consent (or `canRefuse` is false) each hears
// msg::EndSession (w = 1) and true is returned, otherwise they hear msg::EndSession (w = 0).
// A session end that went ahead happens once: the quit message is posted, later calls
// return true without asking again, and stop() takes the windows down without sending them
// messages, as the process would end at that point.
bool endSession(bool canRefuse = true);

// Feeds input as if the backend had reported it (tests, tools).
void injectInput(const backend::InputEvent&);
// The backend surface of a top-level window (0 for none) and where a client point of any
// window lies in that surface's image.
std::uint32_t surfaceOf(Window topLevel);
Point toSurface(Window, Point client);

}  // namespace plat::host
