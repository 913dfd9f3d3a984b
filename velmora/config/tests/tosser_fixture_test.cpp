// The configuration readers over files written by other programs (the
// hand-made system in velmora/msgbase/tests/fixtures/tosser).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos/path.h"
#include "temp_dir.h"
#include "velmora/config/area_list.h"
#include "velmora/config/mailer_config.h"

namespace velmora::config {
namespace {

class TosserConfiguration : public ::testing::Test {
 protected:
  // Working on a copy leaves the fixture itself unchanged. Drive F: is mapped to it because the
  // configuration names its directories with that letter.
  void SetUp() override {
    std::filesystem::copy(TOSSER_FIXTURE_DIR, copy.path(),
                          std::filesystem::copy_options::recursive);
    plat::dos::setDriveMapping('F', copy.path());
  }
  // An empty path removes the mapping, which would otherwise outlast the temporary directory it
  // points to.
  void TearDown() override { plat::dos::setDriveMapping('F', {}); }
  testing::TempDir copy;
};

TEST_F(TosserConfiguration, BothProgramsReadTheSameAreas) {
  for (Dialect dialect : {Dialect::Editor, Dialect::IndexBuilder}) {
    SystemConfig config;
    AreaDeclarations areas;
    RecordingReporter reporter;
    ASSERT_TRUE(LoadMailerConfig("F:\\", dialect, config, areas, &reporter));
    ASSERT_TRUE(LoadAreaList("F:\\", dialect, areas, &reporter));
    EXPECT_TRUE(reporter.boxes.empty());
    EXPECT_EQ(config.SystemOperator, "Alan Marsh  ");  // kept as written
    EXPECT_EQ(config.NodeListPath, "F:\\");
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_EQ(areas[0].path, "F:\\NETMAIL\\");
    EXPECT_EQ(areas[1].path, "F:\\");
    EXPECT_EQ(areas[2].path, "F:\\ECHO\\TECH\\");
    EXPECT_EQ(areas[2].kind, 'E');
    // The same area comes out under a different spelling of its name in each dialect, so code that
    // compares names across the two programs must allow for case.
    EXPECT_EQ(areas[2].name, dialect == Dialect::Editor ? "Tech" : "TECH");
  }
}

}  // namespace
}  // namespace velmora::config
