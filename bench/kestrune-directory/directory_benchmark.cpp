// The directory window over a full database (27 letters of 250 records, 6,750
// in all), shown offscreen on the Qt backend, against the baseline measured in
// the same run: the index and the 27 letter files read once with plain reads.
//   ShowEveryLetter     the 27 letters shown one after another and painted
//   SearchRoundLetters  one search whose match lies in the letter before the
//                       current one (it goes round every letter), then shown
//   ReadLetterFiles     the baseline
//   PaintListsOnce      a floor for the pixels: the two lists' areas filled and copied
//                       once per letter (not part of the goal, shown for where time goes)
// At the end the ratio of each to the baseline is printed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "kestrune/database/database.h"
#include "kestrune/session/fake_port.h"
#include "kestrune_resources.h"
#include "message_loop.h"
#include "platform/dos/credentials.h"
#include "platform/dos/environment.h"
#include "platform/dos/file.h"
#include "platform/dos/path.h"
#include "platform/testing/session.h"
#include "platform/win/winapi.h"
#include "program.h"

namespace {

namespace fs = std::filesystem;
namespace db = kestrune::database;
namespace win = kestrune::windows;
namespace cmd = kestrune::session::command;

constexpr int kPerLetter = 250;
constexpr std::uint16_t kSearchText = 178;

// The first character of letter `letter`'s records: A-Z, then a digit for "#".
char firstCharacter(int letter) { return letter < 26 ? static_cast<char>('A' + letter) : '4'; }

// A word found only in letter `letter`'s records, for the search.
std::string letterTag(int letter) {
  return "Tag" + std::string(1, 'a' + letter % 26) + std::to_string(letter);
}

std::string recordText(int letter, int n, std::mt19937& rng) {
  const char* streets[] = {"High Street", "Mill Lane", "Low Road", "Church Walk", "Station Road"};
  return std::string(1, firstCharacter(letter)) + "urname" + std::to_string(rng() % 100000) + " " +
         static_cast<char>('A' + rng() % 26) + "\r\n" + std::to_string(rng() % 200) + " " +
         streets[rng() % 5] + "\r\nAnytown " + (n == kPerLetter / 2 ? letterTag(letter) : "") +
         "\r\nAB" + std::to_string(rng() % 10) + " " + std::to_string(rng() % 10) + "CD\r\n01234 " +
         std::to_string(600000 + rng() % 100000) + "\r\n";
}

// Everything the window needs: a scratch current directory that is also the
// Windows directory, the full database in it, the layer on the Qt backend and
// the program in database mode.
class Desk {
 public:
  Desk() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string pattern = (fs::temp_directory_path() / "kdirbenchXXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    previous_ = plat::dos::currentDirectory();
    plat::dos::setCurrentDirectory(dir_);
    ::setenv("WINDIR", dir_.c_str(), 1);
    plat::dos::resetEnvironmentCache();
    fillDatabase();
    plat::dos::writeFileAtomic("kestrune.ini", "1");  // start in database mode
    layer_ = std::make_unique<plat::testing::Session>(plat::testing::BackendKind::Qt);
    module_ = plat::registerModule("kestrune", kestrune::resources::KestruneResources());
    program_ = std::make_unique<win::Program>(
        module_, std::make_unique<kestrune::session::FakePort>(), *store_);
    ok_ = layer_->usesQt() && program_->create();
    if (ok_) win::deliverPending(*program_);
  }
  ~Desk() {
    program_.reset();
    plat::unregisterModule(module_);
    layer_.reset();
    plat::dos::setCurrentDirectory(previous_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  bool ok() const { return ok_; }
  win::Program& program() { return *program_; }
  const std::string& dir() const { return dir_; }
  const db::DatabaseFileNames& names() { return program_->database().names(); }
  plat::Window directory() { return program_->child(win::ChildWindow::Directory); }

  // What the user's Alt+letter does, and the painting that follows.
  void showLetter(int letter) {
    plat::sendMessage(directory(), plat::msg::Command, cmd::FirstLetter + letter, 0);
    win::deliverPending(*program_);
  }
  void search(const std::string& text) {
    plat::setWindowText(program_->control(win::ChildWindow::Directory, kSearchText), text);
    plat::sendMessage(directory(), plat::msg::Command, cmd::Search, 0);
    win::deliverPending(*program_);
  }

 private:
  void fillDatabase() {
    db::Database d("", "t");
    d.open();
    std::mt19937 rng(42);
    d.beginRun();
    for (int letter = 0; letter < db::kLetterCount; ++letter) {
      for (int n = 0; n < kPerLetter; ++n) d.insert(recordText(letter, n, rng));
    }
    d.commitRun();
  }

  std::string dir_, previous_;
  std::unique_ptr<plat::testing::Session> layer_;
  std::unique_ptr<plat::dos::CredentialStore> store_ = plat::dos::makeMemoryCredentialStore();
  plat::Module module_{};
  std::unique_ptr<win::Program> program_;
  bool ok_ = false;
};

Desk& desk() {
  static Desk instance;
  return instance;
}

bool checkFull(benchmark::State& state) {
  Desk& d = desk();
  if (!d.ok()) {
    state.SkipWithError("the program did not start on the Qt backend");
    return false;
  }
  if (d.program().database().total() != db::kLetterCount * kPerLetter) {
    state.SkipWithError("the database is not full");
    return false;
  }
  return true;
}

std::size_t readWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  std::vector<char> buffer(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)));
  std::size_t got = 0;
  if (::lseek(fd, 0, SEEK_SET) == 0) {
    while (got < buffer.size()) {
      const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  benchmark::DoNotOptimize(buffer.data());
  return got;
}

void BM_ReadLetterFiles(benchmark::State& state) {
  if (!checkFull(state)) return;
  Desk& d = desk();
  std::vector<std::string> files{d.dir() + "/" + d.names().indexFile()};
  for (int letter = 0; letter < db::kLetterCount; ++letter)
    files.push_back(d.dir() + "/" + d.names().dataFile(letter));
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const auto& f : files) bytes += readWhole(f);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// A second floor, for the pixels: the client areas of the two lists (the letter's rows
// and the record's lines) filled once and copied once, as a backing store receives them,
// for each of the 27 letters. Showing a letter paints at least this much.
void BM_PaintListsOnce(benchmark::State& state) {
  if (!checkFull(state)) return;
  Desk& d = desk();
  std::size_t pixels = 0;
  for (std::uint16_t id : {std::uint16_t{176}, std::uint16_t{177}}) {
    const plat::Rect r = plat::clientRect(d.program().control(win::ChildWindow::Directory, id));
    pixels += static_cast<std::size_t>(r.width()) * static_cast<std::size_t>(r.height());
  }
  std::vector<std::uint32_t> image(pixels), store(pixels);
  for (auto _ : state) {
    for (int letter = 0; letter < db::kLetterCount; ++letter) {
      std::fill(image.begin(), image.end(), 0xFFFFFFu - static_cast<std::uint32_t>(letter));
      std::memcpy(store.data(), image.data(), pixels * sizeof(std::uint32_t));
      benchmark::ClobberMemory();
    }
  }
  state.counters["pixels"] = static_cast<double>(pixels);
}

void BM_ShowEveryLetter(benchmark::State& state) {
  if (!checkFull(state)) return;
  Desk& d = desk();
  for (auto _ : state) {
    for (int letter = 0; letter < db::kLetterCount; ++letter) d.showLetter(letter);
  }
  if (plat::sendMessage(d.program().control(win::ChildWindow::Directory, 176),
                        plat::list::GetCount) != kPerLetter)
    state.SkipWithError("the letter's list is not full");
}

void BM_SearchRoundLetters(benchmark::State& state) {
  if (!checkFull(state)) return;
  Desk& d = desk();
  d.showLetter(0);
  int wanted = db::kLetterCount - 1;
  for (auto _ : state) {
    d.search(letterTag(wanted));
    if (d.program().database().currentLetter() != wanted) state.SkipWithError("search missed");
    wanted = (wanted + db::kLetterCount - 1) % db::kLetterCount;
  }
}

BENCHMARK(BM_ReadLetterFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintListsOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowEveryLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchRoundLetters)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration and prints the ratios to the baseline.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // The median of repetitions when there are any, else the one run.
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const std::string& name = r.run_name.function_name;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        times_[name] = r.GetAdjustedRealTime();
        medians_.insert(name);
      } else if (r.run_type == Run::RT_Iteration && !medians_.count(name)) {
        times_[name] = r.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto base = times_.find("BM_ReadLetterFiles");
    if (base == times_.end() || base->second <= 0) return;
    const auto paint = times_.find("BM_PaintListsOnce");
    for (const auto& [name, t] : times_) {
      if (name == base->first) continue;
      std::printf("%-24s %.2f x reading the letter files once", name.c_str(), t / base->second);
      if (paint != times_.end() && paint->second > 0 && name != paint->first)
        std::printf(" (goal: at most 2), %.2f x painting the lists once", t / paint->second);
      std::printf("\n");
    }
  }

 private:
  std::map<std::string, double> times_;
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  desk();  // the database and the program are made before any timing
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
