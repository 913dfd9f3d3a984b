// Opening message files by DOS name in a large area: names spelled as on disk,
// names in another case (the directory index), against a plain stat of the
// host path as the baseline.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos/file.h"
#include "platform/dos/path.h"

namespace {

constexpr int MessageCount = 5000;

// A scratch area of MessageCount message files, removed at exit.
class ScratchArea {
 public:
  ScratchArea() {
    std::string pattern = (std::filesystem::temp_directory_path() / "benchdosXXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
    std::filesystem::create_directories(root_ / "netmail");
    for (int i = 1; i <= MessageCount; ++i)
      std::ofstream(root_ / "netmail" / (std::to_string(i) + ".msg")) << "x";
    plat::dos::setDriveMapping('C', root_);
  }
  ~ScratchArea() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

const std::filesystem::path& area() {
  static const ScratchArea scratch;
  return scratch.root();
}

void StatHostPath(benchmark::State& state) {
  std::string dir = (area() / "netmail/").string();
  int i = 0;
  for (auto _ : state) {
    struct stat info {};
    benchmark::DoNotOptimize(
        ::stat((dir + std::to_string(i++ % MessageCount + 1) + ".msg").c_str(), &info));
  }
}

void DosPathSameCase(benchmark::State& state) {
  area();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        plat::dos::fileExists("C:\\netmail\\" + std::to_string(i++ % MessageCount + 1) + ".msg"));
  }
}

void DosPathOtherCase(benchmark::State& state) {
  area();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        plat::dos::fileExists("C:\\NETMAIL\\" + std::to_string(i++ % MessageCount + 1) + ".MSG"));
  }
}

// A host path as configuration files may hold it ("/srv/fido/netmail/"): every
// component from the host root is looked up.
void HostPathSameCase(benchmark::State& state) {
  std::string dir = (area() / "netmail/").string();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        plat::dos::fileExists(dir + std::to_string(i++ % MessageCount + 1) + ".msg"));
  }
}

// The name of a message about to be created: it does not exist yet.
void DosPathNewFile(benchmark::State& state) {
  area();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(plat::dos::toHostPath(
        "C:\\netmail\\" + std::to_string(MessageCount + 1 + i++ % 1000) + ".msg"));
  }
}

// The usual set-up: the configuration names the area "C:\NETMAIL\" while the
// host directory is "netmail"; the message names match.
void DosPathOtherCaseDirectory(benchmark::State& state) {
  area();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        plat::dos::fileExists("C:\\NETMAIL\\" + std::to_string(i++ % MessageCount + 1) + ".msg"));
  }
}

BENCHMARK(StatHostPath);
BENCHMARK(DosPathOtherCaseDirectory);
BENCHMARK(HostPathSameCase);
BENCHMARK(DosPathNewFile);
BENCHMARK(DosPathSameCase);
BENCHMARK(DosPathOtherCase);

}  // namespace

BENCHMARK_MAIN();
