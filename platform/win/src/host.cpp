// Start and stop of the layer: the state tables, the backend and the standard classes.
#include <cstdio>

#include "platform/win/backend.h"
#include "platform/win/host.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "state.h"

namespace plat {
namespace detail {

namespace {
std::unique_ptr<State>& holder() {
  static std::unique_ptr<State> s;
  return s;
}
host::Hooks& hookStorage() {
  static host::Hooks h;
  return h;
}
// Set once the host session has ended with the programs' consent.
bool sessionEnded = false;
}  // namespace

State& state() { return *holder(); }
bool running() { return holder() != nullptr; }

}  // namespace detail

namespace host {

using namespace detail;

bool start(Config config) {
  if (running()) return false;
  auto s = std::make_unique<State>();
  s->backend = config.backend ? std::move(config.backend)
                              : backend::makeMemoryBackend(config.screenWidth, config.screenHeight);
  if (!s->backend) return false;
  holder() = std::move(s);
  if (!state().backend->start([](const backend::InputEvent& e) { deliverInput(e); })) {
    holder().reset();
    return false;
  }
  sessionEnded = false;
  state().backend->setSessionEndHandler([](bool canRefuse) { return endSession(canRefuse); });
  registerStandardClasses();
  registerDialogClasses();
  return true;
}

void stop() {
  if (!running()) return;
  // After the session ended the programs have done their exit steps; they hear no more.
  if (sessionEnded) state().windows.forEach([](std::uint16_t, WindowData& d) { d.proc = nullptr; });
  for (Window w : topLevelWindows()) destroyWindow(w);
  // Windows left over (children whose parent vanished oddly) go without messages.
  state().windows.forEach([](std::uint16_t, WindowData& d) {
    if (d.surface) state().backend->destroySurface(d.surface);
    d.surface = 0;
  });
  state().gdi.forEach([](std::uint16_t, GdiObject& o) {
    if (o.image) state().backend->destroyImage(o.image);
  });
  state().backend->stop();
  holder().reset();
  hookStorage() = Hooks{};
  resetClipboard();
}

bool started() { return running(); }
Hooks& hooks() { return hookStorage(); }
backend::Backend& activeBackend() { return *state().backend; }

void injectInput(const backend::InputEvent& e) { deliverInput(e); }

bool endSession(bool canRefuse) {
  if (!running()) return false;
  if (sessionEnded) return true;
  bool consent = true;
  for (Window w : topLevelWindows())
    if (isWindow(w) && sendMessage(w, msg::QueryEndSession, 0, 0) == 0) consent = false;
  if (!canRefuse) consent = true;
  if (consent) sessionEnded = true;
  for (Window w : topLevelWindows())
    if (isWindow(w)) sendMessage(w, msg::EndSession, consent ? 1 : 0, 0);
  if (consent) postQuitMessage(0);
  return consent;
}

std::uint32_t surfaceOf(Window top) {
  WindowData* d = win(top);
  return d ? d->surface : 0;
}
Point toSurface(Window w, Point client) {
  const Point o = clientOriginInImage(w);
  return {o.x + client.x, o.y + client.y};
}

}  // namespace host
}  // namespace plat
