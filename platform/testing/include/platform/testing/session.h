#pragma once
// A running window layer for one test: starts it with a backend and a fake clock, stops
// it (and removes every hook) at the end.
#include <memory>
#include <ostream>

#include "platform/dos/clock.h"
#include "platform/testing/drawing_log.h"
#include "platform/win/host.h"

namespace plat::testing {

enum class BackendKind {
  Memory,   // the layer's in-memory backend: fixed 8x16 metrics
  Qt,       // the Qt backend (offscreen in tests); falls back to Memory when not built
  Default,  // Qt when it is built in, else Memory
};

// Test runners print a parameter with this instead of its raw bytes.
inline void PrintTo(BackendKind kind, std::ostream* os) {
  *os << (kind == BackendKind::Qt ? "Qt" : kind == BackendKind::Memory ? "Memory" : "Default");
}

class Session {
 public:
  explicit Session(BackendKind kind = BackendKind::Default, int screenWidth = 1024,
                   int screenHeight = 768);
  // With a log: everything drawn is recorded there as well.
  Session(BackendKind kind, std::shared_ptr<DrawingLog> drawing, int screenWidth = 1024,
          int screenHeight = 768);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool ok() const { return ok_; }
  bool usesQt() const { return qt_; }
  plat::dos::FakeClock& clock() { return clock_; }
  // Advances the clock and delivers what became due (timers, paints).
  void advance(std::uint32_t ms);

 private:
  plat::dos::FakeClock clock_;
  bool ok_ = false;
  bool qt_ = false;
};

// Whether this build can run the Qt backend.
bool qtAvailable();

// Delivers everything waiting (input, posts, paints, due timers).
void pump();

// Writes a PNG of a top-level window through the backend.
bool screenshot(Window topLevel, const std::string& pngPath);

}  // namespace plat::testing
