#pragma once
// A directory of this fuzz run that is the DOS current directory, removed at
// exit, so the files a target writes never pile up. It lives in memory
// (/dev/shm) where there is such a file system: the database's synced writes
// cost nothing there.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/dos/path.h"

namespace kestrune::fuzzing {

inline std::filesystem::path& scratchDirectoryPath() {
  static std::filesystem::path dir;
  return dir;
}

inline void removeScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(scratchDirectoryPath(), ignored);
}

inline void useScratchDirectory(std::string_view target) {
  static const bool ready = [target] {
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path base = std::filesystem::is_directory(memory, error)
                                           ? memory
                                           : std::filesystem::temp_directory_path();
    scratchDirectoryPath() = base / (std::string(target) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratchDirectoryPath());
    plat::dos::setCurrentDirectory(scratchDirectoryPath().string());
    std::atexit(removeScratchDirectory);
    return true;
  }();
  (void)ready;
}

}  // namespace kestrune::fuzzing
