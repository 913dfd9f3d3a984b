// PROCESSDISPLAY with drawing: a 25 x 80 text window on the Qt backend
// (offscreen), so every run of text and every scroll goes into the window's
// backing image. Same streams and blocks as the no-window benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/qt/qt_backend.h"
#include "platform/win/backend.h"
#include "platform/win/winapi.h"
#include "streams.h"
#include "tolvex/tolvex.h"

namespace {

const std::string& stream(int which) {
  static const std::string streams[3] = {tolvex::bench::plainText(), tolvex::bench::sgrDenseArt(),
                                         tolvex::bench::cursorHeavy()};
  return streams[which];
}

// A session with a real frame and text window, built before timing starts. The frame keeps the
// address of s, so an object of this type must not be copied or moved.
struct DrawnTerminal {
  TolvexSession s{};
  plat::Window frame;

  DrawnTerminal() {
    plat::WindowClass request;
    request.name = "BenchFrame";
    request.proc = plat::defWindowProc;
    // Reserves slot 0, which setWindowSlot fills below with the address of the session.
    request.extraSlots = 1;
    plat::registerClass(request);
    plat::CreateParams create;
    create.cls = "BenchFrame";
    create.style = plat::ws::OverlappedWindow | plat::ws::Visible;
    create.x = create.y = 0;
    create.width = 700;
    create.height = 480;
    frame = plat::createWindow(create);
    plat::setWindowSlot(frame, 0, reinterpret_cast<plat::LParam>(&s));
    const plat::Gdi font = plat::gdi::stockFont(plat::gdi::StockFont::OemFixed);
    const plat::Dc dc = plat::getDc(frame);
    // The font has to be selected before the metrics are read, because they describe the font
    // currently in the device context. The cell size then agrees with the font stored in s.font.
    plat::gdi::selectObject(dc, font);
    const plat::gdi::TextMetrics m = plat::gdi::textMetrics(dc);
    plat::releaseDc(frame, dc);
    s.font = font.v;
    s.charWidth = static_cast<int16_t>(m.averageWidth);
    s.charHeight = static_cast<int16_t>(m.height);
    s.historyLines = 500;
    s.terminalColumns = 80;
    s.ansiColors = 1;
    s.historyEnabled = 1;
    s.frameWindow = frame.v;
    s.textWindow = CREATETXTWINDOW(frame.v);
    BUFMGR(HIST_CREATE, &s, 0, nullptr);
    BLKSCRMGR(SCR_CREATE, &s, 0, TOLVEX_SIZE(25, 80));
    // Leaves room for one column more than the 80 in use, plus 20 pixels each way. With an 8 x 16
    // font that is 668 x 420, against the frame's 700 x 480.
    plat::moveWindow(plat::Window{s.textWindow}, 0, 0, 81 * s.charWidth + 20,
                     25 * s.charHeight + 20, true);
    // Handles the messages queued by creating and moving the windows now, so they do not fall into
    // the timed loop.
    plat::pumpPending();
  }
  // The window goes while s still exists, since its slot points there. The class goes last, after
  // its window, which lets the next run register the same name again.
  ~DrawnTerminal() {
    BLKSCRMGR(SCR_FREE, &s, 0, nullptr);
    BUFMGR(HIST_FREE, &s, 0, nullptr);
    plat::destroyWindow(frame);
    plat::unregisterClass("BenchFrame", {});
  }
};

// The window layer and the library, started once for the whole run and stopped by main
// (an exit handler would run after Qt's own statics are gone).
bool platformStarted = false;

bool startPlatform() {
  // The static initialiser runs once, so a failed start is not retried and every later call
  // returns false as well. The result also stays true after stopPlatform, so no benchmark may run
  // after that.
  static const bool started = [] {
    // The final 0 keeps a value already set in the environment, so another Qt platform can be
    // chosen from outside.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    plat::host::Config config;
    config.backend = plat::qt::makeQtBackend();
    if (!plat::host::start(std::move(config))) return false;
    if (!LIBMAIN(0)) {
      // Undoes the host start, so platformStarted being false means there is nothing left to stop.
      plat::host::stop();
      return false;
    }
    platformStarted = true;
    return true;
  }();
  return started;
}

// Shuts down in the reverse order of startPlatform. It does nothing if no benchmark got as far as
// starting the layer, for example when a filter selected none.
void stopPlatform() {
  if (!platformStarted) return;
  WEP(0);
  plat::host::stop();
  platformStarted = false;
}

void tolvexDrawn(benchmark::State& state) {
  if (!startPlatform()) {
    state.SkipWithError("the window layer did not start");
    return;
  }
  const std::string& bytes = stream(static_cast<int>(state.range(0)));
  const std::size_t block = static_cast<std::size_t>(state.range(1));
  // Needs the running platform, so it comes after the check above. It is destroyed on return,
  // before main stops the platform.
  DrawnTerminal t;
  for (auto _ : state) {
    for (std::size_t at = 0; at < bytes.size(); at += block) {
      const std::size_t n = std::min(block, bytes.size() - at);
      PROCESSDISPLAY(&t.s, reinterpret_cast<const uint8_t*>(bytes.data() + at),
                     static_cast<int16_t>(n));
    }
    // Drops the update region the pass has built up. The loop itself pumps no messages, so the
    // region would otherwise carry over into the next pass.
    plat::validateRect(plat::Window{t.s.textWindow}, std::nullopt);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

}  // namespace

BENCHMARK(tolvexDrawn)
    ->Args({0, 64})
    ->Args({0, 4096})
    ->Args({1, 64})
    ->Args({1, 4096})
    ->Args({2, 64})
    ->Args({2, 4096})
    ->Unit(benchmark::kMillisecond);

// Written out instead of using BENCHMARK_MAIN, so that stopPlatform can run after the last
// benchmark and before static destructors.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  stopPlatform();
  return 0;
}
