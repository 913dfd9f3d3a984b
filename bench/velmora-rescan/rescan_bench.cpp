// RescanAllAreas on a large system against the bare cost of the same work:
// listing every area directory and reading every LASTREAD file.
//
// The system is generated once in a temporary directory:
//   VELMORA_BENCH_AREAS     areas (default 200)
//   VELMORA_BENCH_MESSAGES  messages per area (default 2000), sparse numbers
//   VELMORA_BENCH_DIR       use (and keep) this directory instead
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/message_file.h"

namespace vm = velmora::msgbase;

namespace {

std::size_t EnvNumber(const char* name, std::size_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? static_cast<std::size_t>(std::strtoul(v, nullptr, 10)) : fallback;
}

struct System {
  std::filesystem::path root;
  bool keep = false;
  vm::AreaTable table;

  System() {
    const std::size_t areas = EnvNumber("VELMORA_BENCH_AREAS", 200);
    const std::size_t messages = EnvNumber("VELMORA_BENCH_MESSAGES", 2000);
    if (const char* dir = std::getenv("VELMORA_BENCH_DIR"); dir && *dir) {
      root = dir;
      keep = true;
    } else {
      root =
          std::filesystem::temp_directory_path() / ("velmora-rescan-" + std::to_string(::getpid()));
    }
    vm::MessageHeader header;
    vm::SetFieldText(header.fromName, "Bench Writer");
    vm::SetFieldText(header.toName, "All");
    vm::SetFieldText(header.subject, "Benchmark message");
    const std::string bytes = vm::SerializeMessage(header, "Some text of a message.\r");
    for (std::size_t a = 0; a < areas; ++a) {
      std::filesystem::path dir = root / ("AREA" + std::to_string(a));
      std::filesystem::create_directories(dir);
      vm::MessageArea area;
      area.path = dir.string() + "/";
      area.kind = a == 0   ? vm::AreaKind::Netmail
                  : a == 1 ? vm::AreaKind::Storage
                           : vm::AreaKind::Echo;
      const bool exists = std::filesystem::exists(dir / "LASTREAD");
      if (!exists) {
        for (std::size_t m = 0; m < messages; ++m) {
          std::ofstream(vm::MessageFilePath(area.path, static_cast<unsigned>(2 + m * 3)),
                        std::ios::binary)
              << bytes;
        }
        const unsigned lastRead = static_cast<unsigned>(messages * 3 / 2);
        std::ofstream(dir / "LASTREAD", std::ios::binary)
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

System& TheSystem() {
  static System system;
  return system;
}

void BM_RescanAllAreas(benchmark::State& state) {
  System& system = TheSystem();
  for (auto _ : state) {
    vm::RescanAllAreas(system.table);
    benchmark::DoNotOptimize(system.table[0].count);
  }
}

// The floor: read every directory's names and each LASTREAD, nothing else.
void BM_BaselineListAndLastRead(benchmark::State& state) {
  System& system = TheSystem();
  std::vector<std::string> names;
  for (auto _ : state) {
    std::size_t total = 0;
    for (const vm::MessageArea& area : system.table.areas) {
      names.clear();
      if (DIR* dir = ::opendir(area.path.c_str())) {
        while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
        ::closedir(dir);
      }
      total += names.size();
      int fd = ::open((area.path + "LASTREAD").c_str(), O_RDONLY);
      if (fd >= 0) {
        unsigned char word[2];
        total += static_cast<std::size_t>(::read(fd, word, 2));
        ::close(fd);
      }
    }
    benchmark::DoNotOptimize(total);
  }
}

}  // namespace

BENCHMARK(BM_BaselineListAndLastRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RescanAllAreas)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
