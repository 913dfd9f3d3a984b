// Merging large ASCII lists into an empty directory database, against a
// baseline that writes the bytes the merge leaves on disk once, sequentially,
// into one file (with one sync, as each database file gets one).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kestrune/database/ascii_list.h"
#include "kestrune/database/database.h"
#include "platform/dos/file.h"

namespace {

using namespace kestrune::database;
namespace fs = std::filesystem;

std::string ScratchDir() {
  std::string pattern = (fs::temp_directory_path() / "kmergebenchXXXXXX").string();
  return std::string(::mkdtemp(pattern.data())) + "/";
}

// A list of `count` records; letters run over A-Z and digits when `spread`,
// otherwise every record starts with "S".
std::string MakeList(int count, bool spread) {
  std::mt19937 rng(42);
  const char* streets[] = {"High Street", "Mill Lane", "Low Road", "Church Walk", "Station Road"};
  std::ostringstream list;
  for (int i = 0; i < count; ++i) {
    std::string first;
    if (spread) {
      const int letter = i % 27;
      first = letter < 26 ? std::string(1, static_cast<char>('A' + letter)) : std::string("4");
    } else {
      first = "S";
    }
    list << first << "urname" << rng() % 100000 << " " << static_cast<char>('A' + rng() % 26) << "\r\n"
         << rng() % 200 << " " << streets[rng() % 5] << "\r\n"
         << "Anytown\r\nAB" << rng() % 10 << " " << rng() % 10 << "CD\r\n"
         << "01234 " << 600000 + rng() % 100000 << "\r\n\r\n";
  }
  return list.str();
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void RunMerge(benchmark::State& state, bool spread, int count) {
  const std::string list = MakeList(count, spread);
  const std::string source = ScratchDir();
  const std::string listPath = source + "input.lst";
  std::ofstream(listPath, std::ios::binary) << list;
  std::size_t bytesWritten = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string dir = ScratchDir();
    Database db(dir, "t");
    db.open();
    state.ResumeTiming();
    const MergeResult r = MergeFile(db, listPath);
    benchmark::DoNotOptimize(r.stored);
    state.PauseTiming();
    if (!r.complete()) state.SkipWithError("merge incomplete");
    bytesWritten = 0;
    for (const auto& e : fs::directory_iterator(dir)) bytesWritten += fs::file_size(e.path());
    fs::remove_all(dir);
    state.ResumeTiming();
  }
  state.counters["bytes_on_disk"] = static_cast<double>(bytesWritten);
  fs::remove_all(source);
}

// Writes the bytes one merge leaves on disk once, sequentially.
void RunBaseline(benchmark::State& state, bool spread, int count) {
  const std::string list = MakeList(count, spread);
  const std::string dir = ScratchDir();
  std::ofstream(dir + "input.lst", std::ios::binary) << list;
  std::string merged;
  {
    Database db(dir, "t");
    db.open();
    MergeFile(db, dir + "input.lst");
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().filename() != "input.lst") merged += ReadAll(e.path());
    }
  }
  const std::string out = dir + "baseline.bin";
  for (auto _ : state) {
    if (!plat::dos::writeFileAtomic(out, merged)) state.SkipWithError("write failed");
  }
  state.counters["bytes_on_disk"] = static_cast<double>(merged.size());
  fs::remove_all(dir);
}

// A second reference: the same files written as the merge writes them (each
// to a temporary file, one sync, renamed over the old file), without the
// merge's own work. The difference to the merge is the cost of the merge
// itself; the difference to the plain baseline is the cost of many files.
void RunSameFilesBaseline(benchmark::State& state, bool spread, int count) {
  const std::string list = MakeList(count, spread);
  const std::string dir = ScratchDir();
  std::ofstream(dir + "input.lst", std::ios::binary) << list;
  std::vector<std::pair<std::string, std::string>> files;
  {
    Database db(dir, "t");
    db.open();
    MergeFile(db, dir + "input.lst");
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().filename() != "input.lst") files.emplace_back(e.path().string(), ReadAll(e.path()));
    }
  }
  for (auto _ : state) {
    std::vector<int> fds;
    for (const auto& [path, bytes] : files) {
      const int fd = ::open((path + ".new").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        state.SkipWithError("write failed");
      }
      fds.push_back(fd);
    }
    if (!fds.empty()) ::syncfs(fds.front());
    for (int fd : fds) ::close(fd);
    for (const auto& f : files) ::rename((f.first + ".new").c_str(), f.first.c_str());
  }
  fs::remove_all(dir);
}

void BM_Merge7000SpreadOverAllLetters(benchmark::State& s) { RunMerge(s, true, 7000); }
void BM_Baseline7000SpreadOverAllLetters(benchmark::State& s) { RunBaseline(s, true, 7000); }
void BM_SameFiles7000SpreadOverAllLetters(benchmark::State& s) { RunSameFilesBaseline(s, true, 7000); }
void BM_SameFiles10000SameLetter(benchmark::State& s) { RunSameFilesBaseline(s, false, 10000); }
void BM_Merge10000SameLetter(benchmark::State& s) { RunMerge(s, false, 10000); }
void BM_Baseline10000SameLetter(benchmark::State& s) { RunBaseline(s, false, 10000); }

BENCHMARK(BM_Merge7000SpreadOverAllLetters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline7000SpreadOverAllLetters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameFiles7000SpreadOverAllLetters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Merge10000SameLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline10000SameLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameFiles10000SameLetter)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
