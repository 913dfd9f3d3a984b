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

const std::filesystem::path& area() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "benchdosXXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    std::filesystem::path root(pattern);
    std::filesystem::create_directories(root / "netmail");
    for (int i = 1; i <= MessageCount; ++i) std::ofstream(root / "netmail" / (std::to_string(i) + ".msg")) << "x";
    plat::dos::setDriveMapping('C', root);
    return root;
  }();
  return dir;
}

void StatHostPath(benchmark::State& state) {
  std::string dir = (area() / "netmail/").string();
  int i = 0;
  for (auto _ : state) {
    struct stat info {};
    benchmark::DoNotOptimize(::stat((dir + std::to_string(i++ % MessageCount + 1) + ".msg").c_str(), &info));
  }
}

void DosPathSameCase(benchmark::State& state) {
  area();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(plat::dos::fileExists("C:\\netmail\\" + std::to_string(i++ % MessageCount + 1) + ".msg"));
  }
}

void DosPathOtherCase(benchmark::State& state) {
  area();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(plat::dos::fileExists("C:\\NETMAIL\\" + std::to_string(i++ % MessageCount + 1) + ".MSG"));
  }
}

BENCHMARK(StatHostPath);
BENCHMARK(DosPathSameCase);
BENCHMARK(DosPathOtherCase);

}  // namespace

BENCHMARK_MAIN();
