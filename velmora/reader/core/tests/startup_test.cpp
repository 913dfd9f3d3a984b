// The configuration half of start-up on a small system in a scratch directory.
#include "velmora/reader/startup.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/dos/environment.h"
#include "platform/dos/path.h"
#include "reader_fixture.h"
#include "velmora/msgbase/scripted_user_interface.h"

namespace velmora::reader::testing {
namespace {

// Records which set-up dialogs were opened and in what order. One flag answers both: accept is
// false at first, which means the user cancels.
class RecordingDialogs : public StartupDialogs {
 public:
  bool RunBinkCfg(ReaderSystem&) override {
    calls.push_back("BinkCfg");
    return accept;
  }
  bool RunAreasBbs(ReaderSystem&) override {
    calls.push_back("AreasBbs");
    return accept;
  }
  std::vector<std::string> calls;
  bool accept = false;
};

// Builds a scratch system with a Windows and a mailer directory. The two configuration files are
// left out on purpose: each test writes those it needs, and a missing one makes start-up open a
// dialog.
class StartupTest : public ::testing::Test {
 protected:
  StartupTest() {
    std::filesystem::create_directories(root_ / "WINDOWS");
    std::filesystem::create_directories(root_ / "BINK");
    setenv("WINDIR", (root_ / "WINDOWS").c_str(), 1);
    plat::dos::setDriveMapping('D', root_);
    setenv("BINKLEY", "D:\\BINK\\", 1);
    plat::dos::resetEnvironmentCache();
  }
  ~StartupTest() override {
    unsetenv("WINDIR");
    // Mappings and variables belong to the whole process, not to this object, so they are undone
    // here before the next test runs.
    plat::dos::resetDriveMappings();
    unsetenv("BINKLEY");
    plat::dos::resetEnvironmentCache();
  }
  void WriteConfig() {
    WriteBytes((root_ / "BINK" / "BINKLEY.CFG").string(),
               "System Harbour Light\r\nSysop Alan Marsh\r\nAddress 2:250/10\r\n"
               "NetMail D:\\NETMAIL\\\r\nNetFile D:\\FILES\\\r\nNodeList D:\\NODELIST\\\r\n");
  }
  // Lists a single echo area. Together with the netmail and storage areas that makes the three
  // table entries expected below.
  void WriteAreas() {
    WriteBytes((root_ / "BINK" / "AREAS.BBS").string(),
               "D:\\BINK\\ ! Alan Marsh\r\nD:\\ECHO\\DIALUP DIALUP_TECH 250/20\r\n");
  }
  std::string Settings() { return ReadBytes((root_ / "WINDOWS" / "Velmora.Ini").string()); }

  plat::testing::TempDirectory tmp_{"vstart-"};
  const std::filesystem::path& root_ = tmp_.path();
  ReaderSystem system;
  RecordingDialogs dialogs;
  msgbase::ScriptedUserInterface ui;
};

TEST_F(StartupTest, AFirstStartWritesEverySettingsKey) {
  WriteConfig();
  WriteAreas();
  ASSERT_TRUE(LoadConfiguration(system, dialogs, ui));
  EXPECT_TRUE(dialogs.calls.empty());
  // The whole file is compared, so the order of the keys and the CR LF ends count too. Some values
  // are derived: the address 2:250/10 gains point 0 and becomes 2:250/10.0, and the user list path
  // is the NodeList directory with a file name added.
  EXPECT_EQ(Settings(),
            "[Velmora]\r\n"
            "NetMsgDefaults=0\r\nEchoMsgDefaults=0\r\nLocalMsgDefaults=0\r\n"
            "NetAreaDefaults=0\r\nEchoAreaDefaults=0\r\nLocalAreaDefaults=0\r\n"
            "SystemDefaults=0\r\n"
            "QuoteLine=On (*DAY*) (*MONTH*), (*YEAR*) you wrote to (*DESTSYSOP*):\r\n"
            "NetMailPath=D:\\NETMAIL\\\r\nNetFilesPath=D:\\FILES\\\r\n"
            "SystemOperator=Alan Marsh\r\nSystemName=Harbour Light\r\n"
            "SystemAddress=2:250/10.0\r\n"
            "ScannerPath=D:\\BINK\\QMail.Bat\r\nUserListPath=D:\\NODELIST\\FidoUser.Lst\r\n"
            "NodeListPath=D:\\NODELIST\\\r\nFileStoragePath=D:\\BINK\\\r\n"
            "EchoOutPath=D:\\BINK\\ConfMail.Out\r\nAreasBBSPath=D:\\BINK\\\r\n"
            "BinkleyPath=D:\\BINK\\\r\n");
  // The areas from the list come after the two built-in ones, so the echo area has index 2.
  ASSERT_EQ(system.table.size(), 3u);
  EXPECT_EQ(system.table[2].name, "Dialup_tech");  // tags are capitalised
  EXPECT_EQ(system.table[2].kind, msgbase::AreaKind::Echo);
  EXPECT_TRUE(system.index.valid);
}

TEST_F(StartupTest, AMissingMailerConfigurationRunsItsDialogAndCancelEnds) {
  WriteAreas();
  // accept is still false, so the dialog is cancelled and loading stops there. The dialog for the
  // area list is not reached, and no settings file may be left behind.
  EXPECT_FALSE(LoadConfiguration(system, dialogs, ui));
  EXPECT_EQ(dialogs.calls, std::vector<std::string>{"BinkCfg"});
  EXPECT_FALSE(std::filesystem::exists(root_ / "WINDOWS" / "Velmora.Ini"));
}

TEST_F(StartupTest, AMissingAreaListRunsItsDialog) {
  WriteConfig();
  // The dialog is accepted but writes no area list. Loading still succeeds and does not ask a
  // second time.
  dialogs.accept = true;
  EXPECT_TRUE(LoadConfiguration(system, dialogs, ui));
  EXPECT_EQ(dialogs.calls, std::vector<std::string>{"AreasBbs"});
}

TEST_F(StartupTest, TheDefaultAreaIsReadAndCheckedAgainstTheTable) {
  // The arguments are the option bits, the stored area and the table size. With 3 areas the valid
  // indices are 0 to 2, so 3 and -1 fall back to area 0, and so does a valid 2 when the option is
  // off.
  EXPECT_EQ(ChooseStartArea(config::system_option::ReturnToArea, 2, 3), 2u);
  EXPECT_EQ(ChooseStartArea(config::system_option::ReturnToArea, 3, 3), 0u);
  EXPECT_EQ(ChooseStartArea(0, 2, 3), 0u);
  EXPECT_EQ(ChooseStartArea(config::system_option::ReturnToArea, -1, 3), 0u);
}

}  // namespace
}  // namespace velmora::reader::testing
