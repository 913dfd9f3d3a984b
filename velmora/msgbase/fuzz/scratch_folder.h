#pragma once
// A scratch folder of the fuzzer's own, made on first use and removed with
// everything in it when the process ends, and whole-file helpers for it.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace velmora::msgbase::fuzzing {

// In $TMPDIR, or in /tmp when that is unset or cannot be used.
inline std::filesystem::path MakeScratchFolder() {
  const char* base = std::getenv("TMPDIR");
  for (std::string parent : {std::string(base && *base ? base : "/tmp"), std::string("/tmp")}) {
    std::string pattern = parent + "/vfuzz-XXXXXX";
    if (const char* made = ::mkdtemp(pattern.data())) return made;
  }
  std::abort();
}

inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = MakeScratchFolder();
  // Registered after the folder's own destructor, so it runs before it.
  static const bool removedAtExit = std::atexit([] {
                                      std::error_code ec;
                                      std::filesystem::remove_all(ScratchFolder(), ec);
                                    }) == 0;
  (void)removedAtExit;
  return folder;
}

// The folder as the message base keeps directories: ending in a separator.
inline std::string ScratchDirectory() { return ScratchFolder().string() + "/"; }

inline void WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace velmora::msgbase::fuzzing
