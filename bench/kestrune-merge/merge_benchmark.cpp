// Merging large ASCII lists into an empty directory database, against
// references measured in the same run on exactly the files that the merge
// writes (the letters it changed, the index, the overflow list):
//   Baseline     those bytes written once, sequentially, into one file, synced
//   PlainFiles   the same files written plainly (no temporary file, no sync)
//   AtomicFiles  the same files replaced crash-safely: the floor of the merge
// ratios.py turns a JSON run into medians and ratios.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE  // sync_file_range
#endif
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kestrune/database/ascii_list.h"
#include "kestrune/database/database.h"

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
    list << first << "urname" << rng() % 100000 << " " << static_cast<char>('A' + rng() % 26)
         << "\r\n"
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
  std::vector<std::string> used;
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
    // Removed only after the last iteration: deleting files between timed
    // merges would make the next merge's file creation pay for them (on ext4
    // without a journal new inodes skip those freed moments ago).
    used.push_back(dir);
    state.ResumeTiming();
  }
  state.counters["bytes_on_disk"] = static_cast<double>(bytesWritten);
  for (const auto& dir : used) fs::remove_all(dir);
  fs::remove_all(source);
}

// The files one merge of the list writes into a fresh database directory:
// those that are new after it or were replaced by it (another inode), read
// back after a merge done outside the timing.
std::vector<std::pair<std::string, std::string>> MergedFiles(bool spread, int count) {
  const std::string dir = ScratchDir();
  std::ofstream(dir + "input.lst", std::ios::binary) << MakeList(count, spread);
  std::vector<std::pair<std::string, std::string>> files;
  {
    Database db(dir, "t");
    db.open();
    std::map<std::string, ino_t> before;
    struct stat info {};
    for (const auto& e : fs::directory_iterator(dir)) {
      if (::stat(e.path().c_str(), &info) == 0) before[e.path().filename().string()] = info.st_ino;
    }
    if (!MergeFile(db, dir + "input.lst").complete()) return {};
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name == "input.lst" || ::stat(e.path().c_str(), &info) != 0) continue;
      auto old = before.find(name);
      if (old == before.end() || old->second != info.st_ino)
        files.emplace_back(name, ReadAll(e.path()));
    }
  }
  fs::remove_all(dir);
  return files;
}

bool WriteWhole(int fd, const std::string& bytes) {
  return fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

// The bytes the merge writes, written once, sequentially, into one file with
// one write and made durable with one fdatasync, as the merge makes its files
// durable: what the merge would cost if the disk knew no files.
void RunBaseline(benchmark::State& state, bool spread, int count) {
  const auto files = MergedFiles(spread, count);
  std::string merged;
  for (const auto& f : files) merged += f.second;
  const std::string dir = ScratchDir();
  const std::string out = dir + "baseline.bin";
  for (auto _ : state) {
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (!WriteWhole(fd, merged) || ::fdatasync(fd) != 0) state.SkipWithError("write failed");
    if (fd >= 0) ::close(fd);
  }
  state.counters["bytes_on_disk"] = static_cast<double>(merged.size());
  fs::remove_all(dir);
}

// The same files written plainly: each created, written with one call and
// closed, with no temporary file and no sync.
void RunPlainFiles(benchmark::State& state, bool spread, int count) {
  const auto files = MergedFiles(spread, count);
  const std::string dir = ScratchDir();
  for (auto _ : state) {
    for (const auto& [name, bytes] : files) {
      const int fd = ::open((dir + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (!WriteWhole(fd, bytes)) state.SkipWithError("write failed");
      if (fd >= 0) ::close(fd);
    }
  }
  state.counters["files"] = static_cast<double>(files.size());
  fs::remove_all(dir);
}

// The same files replaced crash-safely (each to a temporary file, write-back
// started for all, one fdatasync each, renamed over the old file, the
// directory synced once), without the merge's own work and without the
// journal that makes them one commit: the floor of a crash-safe merge that
// writes these files.
void RunAtomicFiles(benchmark::State& state, bool spread, int count) {
  const auto files = MergedFiles(spread, count);
  const std::string dir = ScratchDir();
  for (const auto& [name, bytes] : files) std::ofstream(dir + name, std::ios::binary) << bytes;
  for (auto _ : state) {
    std::vector<int> fds;
    for (const auto& [name, bytes] : files) {
      const int fd =
          ::open((dir + name + ".new").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (!WriteWhole(fd, bytes)) state.SkipWithError("write failed");
      fds.push_back(fd);
    }
    for (int fd : fds) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    for (int fd : fds) {
      if (fd >= 0 && ::fdatasync(fd) != 0) state.SkipWithError("sync failed");
      if (fd >= 0) ::close(fd);
    }
    for (const auto& f : files) ::rename((dir + f.first + ".new").c_str(), (dir + f.first).c_str());
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
  }
  state.counters["files"] = static_cast<double>(files.size());
  fs::remove_all(dir);
}

void BM_Merge7000SpreadOverAllLetters(benchmark::State& s) { RunMerge(s, true, 7000); }
void BM_Baseline7000SpreadOverAllLetters(benchmark::State& s) { RunBaseline(s, true, 7000); }
void BM_PlainFiles7000SpreadOverAllLetters(benchmark::State& s) { RunPlainFiles(s, true, 7000); }
void BM_AtomicFiles7000SpreadOverAllLetters(benchmark::State& s) { RunAtomicFiles(s, true, 7000); }
void BM_Merge10000SameLetter(benchmark::State& s) { RunMerge(s, false, 10000); }
void BM_Baseline10000SameLetter(benchmark::State& s) { RunBaseline(s, false, 10000); }
void BM_PlainFiles10000SameLetter(benchmark::State& s) { RunPlainFiles(s, false, 10000); }
void BM_AtomicFiles10000SameLetter(benchmark::State& s) { RunAtomicFiles(s, false, 10000); }

BENCHMARK(BM_Merge7000SpreadOverAllLetters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline7000SpreadOverAllLetters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFiles7000SpreadOverAllLetters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtomicFiles7000SpreadOverAllLetters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Merge10000SameLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline10000SameLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFiles10000SameLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtomicFiles10000SameLetter)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
