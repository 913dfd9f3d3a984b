/*
 * Sets the window layer up for one test and takes it down again. The constructor installs a fixed
 * fake clock, chooses a backend, wraps it when a drawing log is given and starts the host; the
 * destructor stops the host first and only then removes the recording printer and the clock. The
 * free functions drain pending messages and take pictures of top-level windows through the active
 * backend.
 */
#include "platform/testing/session.h"

#include "platform/testing/recording_printer.h"
#include "platform/win/backend.h"
#include "platform/win/message_loop.h"
#include "platform/win/window.h"
#ifdef DIALDESK_TESTING_HAS_QT
#include "platform/qt/qt_backend.h"
#endif

namespace plat::testing {

bool qtAvailable() {
#ifdef DIALDESK_TESTING_HAS_QT
  return true;
#else
  return false;
#endif
}

Session::Session(BackendKind kind, int screenWidth, int screenHeight)
    : Session(kind, nullptr, screenWidth, screenHeight) {}

Session::Session(BackendKind kind, std::shared_ptr<DrawingLog> drawing, int screenWidth,
                 int screenHeight) {
  clock_.time = plat::dos::LocalTime{1991, 3, 5, 14, 7, 9, 0, 2, 64};
  plat::dos::setClock(&clock_);
  host::Config config;
  config.screenWidth = screenWidth;
  config.screenHeight = screenHeight;
#ifdef DIALDESK_TESTING_HAS_QT
  if (kind != BackendKind::Memory) {
    config.backend = plat::qt::makeQtBackend();
    qt_ = config.backend != nullptr;
  }
#else
  (void)kind;
#endif
  if (drawing) {
    // The recorder needs a backend to wrap, so the memory one is made here if none was chosen.
    if (!config.backend) config.backend = backend::makeMemoryBackend(screenWidth, screenHeight);
    config.backend = recordDrawing(std::move(config.backend), std::move(drawing));
  }
  ok_ = host::start(std::move(config));
}

Session::~Session() {
  host::stop();
  uninstallRecordingPrinter();
  plat::dos::setClock(nullptr);
}

void Session::advance(std::uint32_t ms) {
  clock_.advance(ms);
  pump();
}

void pump() { pumpPending(); }

bool screenshot(Window top, const std::string& path) {
  if (!host::started()) return false;
  const std::uint32_t surface = host::surfaceOf(topLevelOf(top));
  if (!surface) return false;
  pumpPending();
  return host::activeBackend().screenshot(surface, path);
}

}  // namespace plat::testing
