#pragma once
// The hand-made system of fixtures/tosser (see fixtures/README.md), copied to
// a scratch folder that drive F: is mapped to for the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/dos/path.h"
#include "temp_area.h"

namespace velmora::msgbase::testing {

inline std::string TosserFixtureFolder() { return TOSSER_FIXTURE_DIR; }

class TosserSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(TosserFixtureFolder(), root(), std::filesystem::copy_options::recursive);
    plat::dos::setDriveMapping('F', root());
  }
  void TearDown() override { plat::dos::setDriveMapping('F', {}); }
  std::filesystem::path root() const { return std::filesystem::path(tmp.sub("F")); }
  std::string HostFile(std::string_view relative) const { return (root() / relative).string(); }

  TempDir tmp;
};

}  // namespace velmora::msgbase::testing
