// RescanAllAreas on a large system against the bare cost of the same work:
// listing every area directory and reading every LASTREAD file. Two systems:
// host paths spelled as on disk, and DOS paths over lower-case host names
// (the case-insensitive lookup of every name). The ratios are printed last.
//
// The system is generated once in a temporary directory:
//   VELMORA_BENCH_AREAS     areas (default 200)
//   VELMORA_BENCH_MESSAGES  messages per area (default 2000), sparse numbers
//   VELMORA_BENCH_DIR       use (and keep) this directory instead
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/dos/ascii.h"
#include "platform/dos/path.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/message_file.h"

namespace vm = velmora::msgbase;

namespace {

std::size_t EnvNumber(const char* name, std::size_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? static_cast<std::size_t>(std::strtoul(v, nullptr, 10)) : fallback;
}

// How the areas are named on disk and in the configuration.
enum class Naming {
  // Host paths spelled exactly as on disk: "…/AREA7/", "12.MSG", "LASTREAD".
  HostPathsAsOnDisk,
  // DOS paths through a drive ("C:\FIDO\AREA7\") over host names in lower
  // case ("…/fido/area7/", "12.msg", "lastread"), as real tossers write them:
  // every name goes through the case-insensitive lookup.
  DosPathsOverLowerCase,
};

struct System {
  std::filesystem::path root;
  bool keep = false;
  vm::AreaTable table;
  std::vector<std::string> hostDirectories;  // each area's directory as on disk, ending in "/"
  std::string lastReadName;

  explicit System(Naming naming) {
    const std::size_t areas = EnvNumber("VELMORA_BENCH_AREAS", 200);
    const std::size_t messages = EnvNumber("VELMORA_BENCH_MESSAGES", 2000);
    const bool lower = naming == Naming::DosPathsOverLowerCase;
    const std::string kind = lower ? "lower" : "exact";
    if (const char* dir = std::getenv("VELMORA_BENCH_DIR"); dir && *dir) {
      root = std::filesystem::path(dir) / kind;
      keep = true;
    } else {
      root = std::filesystem::temp_directory_path() /
             ("velmora-rescan-" + kind + "-" + std::to_string(::getpid()));
    }
    if (lower) plat::dos::setDriveMapping('C', root);
    lastReadName = lower ? "lastread" : "LASTREAD";
    vm::MessageHeader header;
    vm::SetFieldText(header.fromName, "Bench Writer");
    vm::SetFieldText(header.toName, "All");
    vm::SetFieldText(header.subject, "Benchmark message");
    const std::string bytes = vm::SerializeMessage(header, "Some text of a message.\r");
    for (std::size_t a = 0; a < areas; ++a) {
      const std::string name = "AREA" + std::to_string(a);
      std::filesystem::path dir = root / (lower ? plat::dos::asciiLowerString(name) : name);
      std::filesystem::create_directories(dir);
      hostDirectories.push_back(dir.string() + "/");
      vm::MessageArea area;
      area.path = lower ? "C:\\" + name + "\\" : dir.string() + "/";
      area.kind = a == 0   ? vm::AreaKind::Netmail
                  : a == 1 ? vm::AreaKind::Storage
                           : vm::AreaKind::Echo;
      if (!std::filesystem::exists(dir / lastReadName)) {
        for (std::size_t m = 0; m < messages; ++m) {
          const std::string file = std::to_string(2 + m * 3) + (lower ? ".msg" : ".MSG");
          std::ofstream(dir / file, std::ios::binary) << bytes;
        }
        const unsigned lastRead = static_cast<unsigned>(messages * 3 / 2);
        std::ofstream(dir / lastReadName, std::ios::binary)
            << static_cast<char>(lastRead & 0xFF) << static_cast<char>(lastRead >> 8);
      }
      table.Add(std::move(area));
    }
  }
  ~System() {
    if (!keep) {
      std::error_code ec;
      std::filesystem::remove_all(root, ec);
    }
  }
};

System& TheSystem(Naming naming) {
  static System exact(Naming::HostPathsAsOnDisk);
  static System lower(Naming::DosPathsOverLowerCase);
  return naming == Naming::HostPathsAsOnDisk ? exact : lower;
}

void RunRescan(benchmark::State& state, Naming naming) {
  System& system = TheSystem(naming);
  for (auto _ : state) {
    vm::RescanAllAreas(system.table);
    benchmark::DoNotOptimize(system.table[0].count);
  }
  if (system.table[2].count == 0) state.SkipWithError("the areas scanned empty");
}

// The floor: read every directory's names and each LASTREAD, nothing else,
// by their host names as they are on disk.
void RunBaseline(benchmark::State& state, Naming naming) {
  System& system = TheSystem(naming);
  std::vector<std::string> names;
  for (auto _ : state) {
    std::size_t total = 0;
    for (const std::string& dirPath : system.hostDirectories) {
      names.clear();
      if (DIR* dir = ::opendir(dirPath.c_str())) {
        while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
        ::closedir(dir);
      }
      total += names.size();
      int fd = ::open((dirPath + system.lastReadName).c_str(), O_RDONLY);
      if (fd >= 0) {
        unsigned char word[2];
        total += static_cast<std::size_t>(::read(fd, word, 2));
        ::close(fd);
      }
    }
    benchmark::DoNotOptimize(total);
  }
}

void BM_BaselineListAndLastRead(benchmark::State& s) { RunBaseline(s, Naming::HostPathsAsOnDisk); }
void BM_RescanAllAreas(benchmark::State& s) { RunRescan(s, Naming::HostPathsAsOnDisk); }
void BM_BaselineListAndLastReadLowerCase(benchmark::State& s) {
  RunBaseline(s, Naming::DosPathsOverLowerCase);
}
void BM_RescanAllAreasDosPathsOverLowerCase(benchmark::State& s) {
  RunRescan(s, Naming::DosPathsOverLowerCase);
}

// Prints each rescan's time over its baseline's after the run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    printRatio("BM_RescanAllAreas", "BM_BaselineListAndLastRead");
    printRatio("BM_RescanAllAreasDosPathsOverLowerCase", "BM_BaselineListAndLastReadLowerCase");
  }

 private:
  void printRatio(const std::string& rescan, const std::string& baseline) {
    auto r = times_.find(rescan), b = times_.find(baseline);
    if (r == times_.end() || b == times_.end() || b->second <= 0) return;
    std::printf("%s / %s = %.2fx\n", rescan.c_str(), baseline.c_str(), r->second / b->second);
  }
  std::map<std::string, double> times_;
};

}  // namespace

BENCHMARK(BM_BaselineListAndLastRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RescanAllAreas)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BaselineListAndLastReadLowerCase)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RescanAllAreasDosPathsOverLowerCase)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
