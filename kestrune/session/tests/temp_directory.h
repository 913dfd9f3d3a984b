#pragma once
// A fresh directory that is the DOS current directory for the length of a test.
#include <filesystem>
#include <random>
#include <string>

#include "platform/dos/path.h"

namespace kestrune::session::testing {

class TempDirectory {
 public:
  TempDirectory() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("kestrune-session-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
    previous_ = plat::dos::currentDirectory();
    plat::dos::setCurrentDirectory(path_.string());
  }
  ~TempDirectory() {
    plat::dos::setCurrentDirectory(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
  std::string previous_;
};

}  // namespace kestrune::session::testing
