// velmora's start-up and reading against the bare cost of the same file work.
//
//   StartupToFirstMessage  configuration, settings, the scan of every area, the
//                          window and the first message shown
//   ListAreasAndLastRead   baseline: listing every area directory and reading
//                          every LASTREAD file
//   NextOverArea           Next through every message of one area, drawn
//   ReadAreaAndRepaint     baseline: for each of those messages, reading its
//                          file whole and one forced repaint of the main window
//   NextAcrossGap / NextOne  one Next over 30,000 missing numbers, and one Next
//                          to the neighbouring number
//
// The system (fidogen's stress system) is written once:
//   VELMORA_BENCH_AREAS     areas (default 200)
//   VELMORA_BENCH_MESSAGES  messages per area (default 2000)
//   VELMORA_BENCH_DIR       use (and keep) this directory
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/dos/environment.h"
#include "platform/qt/qt_backend.h"
#include "platform/win/gdi.h"
#include "platform/win/host.h"
#include "platform/win/message_loop.h"
#include "platform/win/window.h"
#include "program.h"
#include "tools/fidogen/system.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/message_file.h"

namespace {

namespace fs = std::filesystem;
using velmora::reader::Program;

int EnvNumber(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

struct BenchSystem {
  fs::path root;
  bool keep = false;
  int areas = 0;

  BenchSystem() {
    fidogen::StressOptions options;
    options.areas = EnvNumber("VELMORA_BENCH_AREAS", 200);
    options.messagesPerArea = EnvNumber("VELMORA_BENCH_MESSAGES", 2000);
    areas = options.areas;
    if (const char* dir = std::getenv("VELMORA_BENCH_DIR"); dir && *dir) {
      root = dir;
      keep = true;
    } else {
      root = fs::temp_directory_path() / ("velmora-reader-" + std::to_string(::getpid()));
    }
    if (!fs::exists(root / "BINK" / "BINKLEY.CFG")) {
      fidogen::SystemDescription s = fidogen::StressSystem(options, root.string() + "/");
      // Start in the first echo area, so start-up ends with a message shown.
      s.extraSettings = {{"SystemDefaults", "8"}, {"DefaultArea", "2"}};
      fidogen::WriteSystem(s, root);
    }
    setenv("WINDIR", (root / "WINDOWS").c_str(), 1);
    setenv("BINKLEY", (root / "BINK/").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    plat::dos::resetEnvironmentCache();
    // Two more areas for the gap: 1 and 30001, and 1 and 2.
    for (const char* name : {"GAP", "NEXT"}) fs::create_directories(root / name);
    velmora::msgbase::MessageHeader header;
    velmora::msgbase::SetFieldText(header.subject, "Gap");
    const std::string bytes = velmora::msgbase::SerializeMessage(header, "Text\r");
    for (auto [dir, number] : {std::pair{"GAP", 2}, {"GAP", 30002}, {"NEXT", 2}, {"NEXT", 3}})
      std::ofstream(root / dir / (std::to_string(number) + ".MSG"), std::ios::binary) << bytes;
  }
  ~BenchSystem() {
    if (!keep) {
      std::error_code ec;
      fs::remove_all(root, ec);
    }
  }
};

BenchSystem& System() {
  static BenchSystem system;
  return system;
}

void StartLayer() {
  static bool started = [] {
    plat::host::Config config;
    config.backend = plat::qt::makeQtBackend();
    return plat::host::start(std::move(config));
  }();
  (void)started;
}

// One program kept running for the reading benchmarks (ended before the layer stops).
std::unique_ptr<Program> gRunning;
Program& Running() {
  if (!gRunning) {
    System();
    StartLayer();
    gRunning = std::make_unique<Program>();
    gRunning->Start(plat::sw::ShowNormal);
    gRunning->PumpPending();
  }
  return *gRunning;
}

std::size_t AddArea(Program& program, const char* dir) {
  auto& table = program.system().table;
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].path == (System().root / dir).string() + "/") return i;
  velmora::msgbase::MessageArea area;
  area.path = (System().root / dir).string() + "/";
  area.name = dir;
  area.kind = velmora::msgbase::AreaKind::Local;
  velmora::msgbase::ScanArea(area);
  table.Add(std::move(area));
  return table.size() - 1;
}

void StartupToFirstMessage(benchmark::State& state) {
  System();
  StartLayer();
  for (auto _ : state) {
    auto program = std::make_unique<Program>();
    if (!program->Start(plat::sw::ShowNormal)) state.SkipWithError("start-up failed");
    program->PumpPending();
    state.PauseTiming();
    plat::destroyWindow(program->mainWindow()->handle());
    program->PumpPending();
    program.reset();
    plat::Message m;
    while (plat::peekMessage(m, true)) {
    }
    state.ResumeTiming();
  }
}
BENCHMARK(StartupToFirstMessage)->Unit(benchmark::kMillisecond)->Iterations(5);

void ListAreasAndLastRead(benchmark::State& state) {
  const BenchSystem& s = System();
  std::vector<fs::path> dirs = {s.root / "NETMAIL", s.root / "BINK"};
  for (int i = 0; i < s.areas; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "S%03d", i);
    dirs.push_back(s.root / "ECHO" / name);
  }
  for (auto _ : state) {
    std::size_t entries = 0;
    for (const fs::path& dir : dirs) {
      if (DIR* d = ::opendir(dir.c_str())) {
        while (::readdir(d)) ++entries;
        ::closedir(d);
      }
      const int fd = ::open((dir / "LASTREAD").c_str(), O_RDONLY);
      if (fd >= 0) {
        char word[2];
        benchmark::DoNotOptimize(::read(fd, word, 2));
        ::close(fd);
      }
    }
    benchmark::DoNotOptimize(entries);
  }
}
BENCHMARK(ListAreasAndLastRead)->Unit(benchmark::kMillisecond);

constexpr std::size_t kReadArea = 2;

void NextOverArea(benchmark::State& state) {
  Program& program = Running();
  auto& reader = program.mainWindow()->reader();
  const auto& area = program.system().table[kReadArea];
  for (auto _ : state) {
    reader.ShowMessage(kReadArea, area.lowest);
    for (std::size_t i = 1; i < area.messages.size(); ++i) {
      reader.Navigate(velmora::reader::cmd::Next);
      program.PumpPending();
    }
  }
  state.counters["messages"] = static_cast<double>(area.messages.size());
}
BENCHMARK(NextOverArea)->Unit(benchmark::kMillisecond);

void ReadAreaAndRepaint(benchmark::State& state) {
  Program& program = Running();
  const auto& area = program.system().table[kReadArea];
  const auto* main = program.mainWindow();
  for (auto _ : state) {
    for (const auto& entry : area.messages) {
      const auto path = velmora::msgbase::MessageFilePath(area.path, entry.number);
      std::ifstream in(path, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      benchmark::DoNotOptimize(bytes);
      for (plat::Window w : {main->handle(), main->headerBand(), main->editControl()})
        plat::invalidateRect(w, std::nullopt, true);
      program.PumpPending();
    }
  }
}
BENCHMARK(ReadAreaAndRepaint)->Unit(benchmark::kMillisecond);

void NextFrom(benchmark::State& state, const char* dir) {
  Program& program = Running();
  auto& reader = program.mainWindow()->reader();
  const std::size_t area = AddArea(program, dir);
  for (auto _ : state) {
    state.PauseTiming();
    reader.ShowMessage(area, 2);
    program.PumpPending();
    state.ResumeTiming();
    reader.Navigate(velmora::reader::cmd::Next);
    program.PumpPending();
  }
  if (reader.currentNumber() == 2) state.SkipWithError("Next did not move");
}
void NextAcrossGap(benchmark::State& state) { NextFrom(state, "GAP"); }
void NextOne(benchmark::State& state) { NextFrom(state, "NEXT"); }
BENCHMARK(NextAcrossGap)->Unit(benchmark::kMicrosecond);
BENCHMARK(NextOne)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The windows and the layer go before the program's statics do.
  gRunning.reset();
  if (plat::host::started()) plat::host::stop();
  return 0;
}
