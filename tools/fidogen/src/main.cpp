// fidogen: writes BinkleyTerm systems for tests, benchmarks and the demo.
//   fidogen demo OUTDIR [ROOT]
//   fidogen stress OUTDIR [--areas N] [--messages N] [--sparse] [--long N] [--root ROOT]
//   fidogen describe FILE OUTDIR
//   fidogen nodelist NODELIST.TXT OUTDIR
// ROOT is how the configuration files name OUTDIR: "D:\" (a mapped drive) or,
// by default, OUTDIR's absolute host path.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "tools/fidogen/description.h"
#include "tools/fidogen/nodelist_compiler.h"
#include "tools/fidogen/system.h"

namespace {

namespace fs = std::filesystem;

int Usage() {
  std::fputs(
      "usage: fidogen demo OUTDIR [ROOT]\n"
      "       fidogen stress OUTDIR [--areas N] [--messages N] [--sparse] [--long N] [--root "
      "ROOT]\n"
      "       fidogen describe FILE OUTDIR\n"
      "       fidogen nodelist NODELIST.TXT OUTDIR\n",
      stderr);
  return 2;
}

std::string HostRoot(const fs::path& out) {
  return fs::absolute(out).lexically_normal().string() + "/";
}

int Write(const fidogen::SystemDescription& system, const fs::path& out) {
  auto summary = fidogen::WriteSystem(system, out);
  if (!summary) {
    std::fprintf(stderr, "fidogen: could not write the system below %s\n", out.c_str());
    return 1;
  }
  std::printf("%zu areas, %zu message files, %ju bytes written below %s\n", summary->areas,
              summary->messageFiles, summary->bytes, out.c_str());
  return 0;
}

bool ReadAll(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string_view command = argv[1];
  if (command == "demo") {
    const fs::path out = argv[2];
    fs::create_directories(out);
    return Write(fidogen::DemoSystem(argc > 3 ? argv[3] : HostRoot(out)), out);
  }
  if (command == "stress") {
    const fs::path out = argv[2];
    fs::create_directories(out);
    fidogen::StressOptions options;
    std::string root = HostRoot(out);
    for (int i = 3; i < argc; ++i) {
      const std::string_view arg = argv[i];
      auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : "0"; };
      if (arg == "--areas")
        options.areas = std::atoi(value());
      else if (arg == "--messages")
        options.messagesPerArea = std::atoi(value());
      else if (arg == "--sparse")
        options.sparse = true;
      else if (arg == "--long")
        options.longEvery = std::atoi(value());
      else if (arg == "--root")
        root = value();
      else
        return Usage();
    }
    return Write(fidogen::StressSystem(options, root), out);
  }
  if (command == "describe" && argc >= 4) {
    std::string text;
    if (!ReadAll(argv[2], text)) {
      std::fprintf(stderr, "fidogen: cannot read %s\n", argv[2]);
      return 1;
    }
    fidogen::DescriptionError error;
    auto system = fidogen::ParseDescription(text, fs::path(argv[2]).parent_path().string(), &error);
    if (!system) {
      std::fprintf(stderr, "%s:%d: %s\n", argv[2], error.line, error.message.c_str());
      return 1;
    }
    return Write(*system, argv[3]);
  }
  if (command == "nodelist" && argc >= 4) {
    std::string text;
    if (!ReadAll(argv[2], text)) return 1;
    auto compiled = fidogen::CompileNodelist(text, 2);
    fs::create_directories(argv[3]);
    const fs::path out = argv[3];
    std::ofstream(out / "NODELIST.IDX", std::ios::binary) << compiled.index;
    std::ofstream(out / "NODELIST.DAT", std::ios::binary) << compiled.data;
    std::ofstream(out / "FidoUser.Lst", std::ios::binary) << compiled.userList;
    std::printf("%zu nodelist entries\n", compiled.entries);
    return 0;
  }
  return Usage();
}
