#pragma once
// A fresh directory that is the DOS current directory for the length of a test.
#include <filesystem>
#include <string>

#include "platform/dos/path.h"
#include "platform/testing/temp_directory.h"

namespace kestrune::session::testing {

class TempDirectory {
 public:
  TempDirectory() : previous_(plat::dos::currentDirectory()) {
    plat::dos::setCurrentDirectory(scratch_.path().string());
  }
  ~TempDirectory() { plat::dos::setCurrentDirectory(previous_); }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& path() const { return scratch_.path(); }
  std::string file(std::string_view name) const { return scratch_.file(name); }

 private:
  plat::testing::TempDirectory scratch_{"kestrune-session-"};
  std::string previous_;
};

}  // namespace kestrune::session::testing
