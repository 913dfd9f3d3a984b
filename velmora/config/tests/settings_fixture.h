/*
 * Gives each settings test its own Velmora.Ini location and a config and area table parsed from a
 * small mailer configuration, with the derived paths filled in afterwards.
 */
#pragma once
// Points the Windows directory at a fresh temporary directory for one test.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/dos/environment.h"
#include "temp_dir.h"
#include "velmora/config/mailer_config.h"
#include "velmora/config/settings.h"

namespace velmora::config::testing {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("WINDIR", windows.path().c_str(), 1);
    plat::dos::resetEnvironmentCache();
    ParseMailerConfig(
        "Sysop John Smith\r\nSystem Test Board\r\nAddress 2:250/10\r\nNetMail C:\\MAIL\r\n"
        "NodeList C:\\NODE\r\nNetFile C:\\FILES\r\n",
        "C:\\BINK\\", Dialect::Editor, config, areas);
    DeriveConfigPaths(config, "C:\\BINK\\");
  }
  void TearDown() override {
    // WINDIR belongs to the whole process, so it is removed and the cache reset to keep it from
    // reaching later tests.
    unsetenv("WINDIR");
    plat::dos::resetEnvironmentCache();
  }
  std::string SettingsBytes() const { return windows.read("Velmora.Ini"); }

  TempDir windows;
  SystemConfig config;
  AreaDeclarations areas;
  RecordingReporter reporter;
};

}  // namespace velmora::config::testing
