// The settings-field validators and the directory services behind ISVALIDPATH.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "recording_host.h"
#include "tolvex/tolvex.h"

namespace tolvex::testing {
namespace {

TEST(Validators, NumberTitlePhoneAndInitString) {
  EXPECT_EQ(ISVALIDNUMBER(5, 0, 1, 10), 0);
  EXPECT_EQ(ISVALIDNUMBER(5, 1, 1, 10), 1);
  EXPECT_EQ(ISVALIDNUMBER(11, 1, 1, 10), 0);
  EXPECT_EQ(ISVALIDTITLE(""), 1);
  EXPECT_EQ(ISVALIDTITLE("Home BBS"), 1);
  EXPECT_EQ(ISVALIDTITLE("a~b"), 0);
  EXPECT_EQ(ISVALIDTITLE("a*"), 0);
  EXPECT_EQ(ISVALIDPHONE("0171-555 1234,,9"), 1);
  EXPECT_EQ(ISVALIDPHONE("555x"), 0);
  EXPECT_EQ(ISVALIDPHONE("~555"), 0);
  for (const char* good : {"S0=1", "&F&C1", "e0", "", "X4"})
    EXPECT_EQ(ISVALIDINITSTRING(good), 1) << good;
  for (const char* bad : {"E0", "ATZ", "DT", "dp", "AAT", "V1", "Q0", "Z", "at"})
    EXPECT_EQ(ISVALIDINITSTRING(bad), 0) << bad;
}

TEST(Validators, FileNames) {
  char log[16] = "LOG";
  EXPECT_EQ(ISVALIDFILENAME(log, "TXT"), 1);
  EXPECT_STREQ(log, "LOG.TXT");
  struct Case {
    const char* name;
    int valid;
  };
  for (const Case c :
       {Case{"LOG.TXT", 1}, Case{"ABCDEFGH.TXT", 1}, Case{"LOG.TXTX", 1}, Case{"LOG.txt", 0},
        Case{"LOG.DOC", 0}, Case{"ABCDEFGHI", 0}, Case{"MY LOG", 0}, Case{"", 0}, Case{"A+B", 0},
        Case{"A.T", 0}, Case{"C:\\X", 0}}) {
    char name[32];
    std::strcpy(name, c.name);
    EXPECT_EQ(ISVALIDFILENAME(name, "TXT"), c.valid) << c.name;
  }
}

class PathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() / ("tolvex-paths-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    ::setenv("DOS_DRIVE_Q", root.c_str(), 1);
    saved = std::filesystem::current_path();
  }
  void TearDown() override {
    std::filesystem::current_path(saved);
    std::filesystem::remove_all(root);
    ::unsetenv("DOS_DRIVE_Q");
  }
  std::filesystem::path root, saved;
  RecordingHost host;
};

TEST_F(PathTest, PathWithoutDriveIsRefusedWithoutTouchingTheDisk) {
  char path[] = "COMMS";
  EXPECT_EQ(ISVALIDPATH(path), 0);
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(PathTest, MissingDirectoryIsCreatedAndTheTrailingBackslashCut) {
  char path[] = "Q:\\NEWDIR\\";
  EXPECT_EQ(ISVALIDPATH(path), 1);
  EXPECT_STREQ(path, "Q:\\NEWDIR");
  EXPECT_TRUE(std::filesystem::is_directory(root / "NEWDIR"));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"cd Q:\\NEWDIR", "md Q:\\NEWDIR", "drive 16"}));
}

TEST_F(PathTest, ExistingDirectoryBecomesCurrent) {
  std::filesystem::create_directories(root / "OLD");
  char path[] = "q:\\OLD";
  EXPECT_EQ(ISVALIDPATH(path), 1);
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(root / "OLD"));
  char root3[] = "Q:\\";
  EXPECT_EQ(ISVALIDPATH(root3), 1);
  EXPECT_STREQ(root3, "Q:\\");  // a drive's root keeps its backslash
}

TEST_F(PathTest, DirectoryServicesGiveDosErrorCodes) {
  EXPECT_EQ(CHGDIR("Q:\\NOPE\\DEEPER"), 3);
  EXPECT_EQ(MKDIR("Q:\\NOPE\\DEEPER"), 3);  // only the last level is made
  EXPECT_EQ(CHGDIR("R:\\"), 15);            // no such drive
  EXPECT_EQ(MKDIR("Q:\\GONE"), 0);
  EXPECT_EQ(MKDIR("Q:\\GONE"), 5);
  EXPECT_EQ(RMDIR("Q:\\GONE"), 0);
  EXPECT_EQ(RMDIR("Q:\\GONE"), 3);
  const std::size_t drives =
      std::count_if(host.calls.begin(), host.calls.end(),
                    [](const std::string& c) { return c.rfind("drive", 0) == 0; });
  EXPECT_EQ(drives, 1u);  // only the successful MKDIR selected its drive
}

TEST(ErrorChannel, NotifyCancelReturnsAndSoundNeedsSoundOn) {
  RecordingHost host;
  TolvexSession s{};
  EXPECT_EQ(MSGNOTIFY(&s, 65535), 0);
  EXPECT_STREQ(s.messageText, "Error 65535 Detected\nTerminate?");
  EXPECT_EQ(GENERATESOUND(&s, 1), 1);
  EXPECT_EQ(host.beeps, 0);
  s.soundOn = 1;
  GENERATESOUND(&s, 2);
  EXPECT_EQ(host.beeps, 0);
  GENERATESOUND(&s, 1);
  EXPECT_EQ(host.beeps, 1);
}

TEST(ErrorChannel, NotifyOkEndsTheProgram) {
  EXPECT_EXIT(
      {
        RecordingHost host;
        host.answer = kIdOk;
        TolvexSession s{};
        MSGNOTIFY(&s, 7);
      },
      ::testing::ExitedWithCode(7), "");
}

struct RadioHost : RecordingHost {
  int checked = 0;
  TXLRESULT sendDlgItemMessage(TXHWND, int id, std::uint16_t message, TXWPARAM, TXLPARAM) override {
    return message == TOLVEX_BM_GETCHECK && id == checked;
  }
};

TEST(ErrorChannel, RadioButtonIndex) {
  RadioHost host;
  host.checked = 103;
  EXPECT_EQ(GETRADIOBUTTON(1, 101, 104), 2);
  host.checked = 0;
  EXPECT_EQ(GETRADIOBUTTON(1, 101, 104), 4);
  EXPECT_EQ(GETRADIOBUTTON(1, 104, 101), 0);
  EXPECT_EQ(GETSTRINGWIDTH(3, "abc"), 24);
  EXPECT_EQ(GETSTRINGWIDTH(3, ""), 0);
}

}  // namespace
}  // namespace tolvex::testing
