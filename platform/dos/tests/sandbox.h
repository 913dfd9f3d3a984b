/*
 * Gives each test an empty directory of its own and points the DOS layer at it through WINDIR.
 * SetUp and TearDown both change the variable first and reset the DOS state afterwards, so nothing
 * remembered from one test reaches the next. The helper methods take paths relative to root and
 * use the host file system directly, which lets a test prepare and inspect files without the path
 * code it is testing.
 */
#pragma once
// A scratch directory per test, with the DOS state (drive map, current
// directory, Windows directory) reset around it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/dos/environment.h"
#include "platform/dos/path.h"

namespace plat::dos::testing {

class DosSandbox : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "dosXXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real directory name
    // afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    std::filesystem::create_directory(root / "windows");
    ::setenv("WINDIR", (root / "windows").c_str(), 1);
    resetState();
  }
  void TearDown() override {
    ::unsetenv("WINDIR");
    resetState();
    // With an error code, a failed removal does not throw out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  static void resetState() {
    resetDriveMappings();
    resetCurrentDirectory();
    resetEnvironmentCache();
  }

  std::string host(const std::string& relative) const { return (root / relative).string(); }
  void writeHost(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path p = root / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << bytes;
  }
  std::string readHost(const std::string& relative) const {
    // A missing file reads as an empty string; use hostExists to tell the two apart.
    std::ifstream in(root / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool hostExists(const std::string& relative) const {
    return std::filesystem::exists(root / relative);
  }
  std::size_t entriesIn(const std::string& relative) const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(root / relative))
      ++n;
    return n;
  }

  std::filesystem::path root;
};

}  // namespace plat::dos::testing
