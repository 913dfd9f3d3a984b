// The settings-field validators and the directory services behind ISVALIDPATH.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/dos/path.h"
#include "platform/win/winapi.h"
#include "test_desk.h"
#include "tolvex/tolvex.h"

namespace tolvex::testing {
namespace {

TEST(Validators, NumberTitlePhoneAndInitString) {
  // A zero second argument refuses the number although 5 lies within 1 to 10.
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
  // Case matters for the echo command: "e0" passes here while "E0" is refused below. For the AT
  // and dial prefixes both cases are refused.
  for (const char* good : {"S0=1", "&F&C1", "e0", "", "X4"})
    EXPECT_EQ(ISVALIDINITSTRING(good), 1) << good;
  for (const char* bad : {"E0", "ATZ", "DT", "dp", "AAT", "V1", "Q0", "Z", "at"})
    EXPECT_EQ(ISVALIDINITSTRING(bad), 0) << bad;
}

TEST(Validators, FileNames) {
  // The validator appends a missing extension in place, so the buffer must have room for it:
  // "LOG.TXT" takes 8 bytes with its NUL.
  char log[16] = "LOG";
  EXPECT_EQ(ISVALIDFILENAME(log, "TXT"), 1);
  EXPECT_STREQ(log, "LOG.TXT");
  struct Case {
    const char* name;
    int valid;
  };
  // The base name may have eight characters, so ABCDEFGH passes and ABCDEFGHI does not. The
  // extension is compared with its case, which refuses "LOG.txt", yet a fourth character after a
  // matching "TXT" is accepted.
  for (const Case c :
       {Case{"LOG.TXT", 1}, Case{"ABCDEFGH.TXT", 1}, Case{"LOG.TXTX", 1}, Case{"LOG.txt", 0},
        Case{"LOG.DOC", 0}, Case{"ABCDEFGHI", 0}, Case{"MY LOG", 0}, Case{"", 0}, Case{"A+B", 0},
        Case{"A.T", 0}, Case{"C:\\X", 0}}) {
    // The name is copied into a writable array because the validator may extend it, and a string
    // literal must not be written to.
    char name[32];
    std::strcpy(name, c.name);
    EXPECT_EQ(ISVALIDFILENAME(name, "TXT"), c.valid) << c.name;
  }
}

// Maps drive Q: to a temporary directory of the test's own, so that DOS paths can be checked
// against real directories through root. R: stays unmapped and serves as the missing drive.
class PathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's
    // directories.
    root = std::filesystem::temp_directory_path() / ("tolvex-paths-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    plat::dos::setDriveMapping('Q', root);
    // The tests below expect to start with no drive selected, whatever an earlier test left
    // behind.
    plat::dos::resetCurrentDirectory();
  }
  void TearDown() override {
    // A test may have made a directory below root current, so that is undone before the tree is
    // deleted.
    plat::dos::resetCurrentDirectory();
    plat::dos::resetDriveMappings();
    std::filesystem::remove_all(root);
  }
  std::filesystem::path root;
  TestDesk desk;
};

TEST_F(PathTest, PathWithoutDriveIsRefusedWithoutTouchingTheDisk) {
  const std::string before = plat::dos::currentDirectory();
  char path[] = "COMMS";
  EXPECT_EQ(ISVALIDPATH(path), 0);
  EXPECT_EQ(plat::dos::currentDirectory(), before);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(before) / "COMMS"));
  EXPECT_FALSE(plat::dos::currentDrive().has_value());
}

TEST_F(PathTest, MissingDirectoryIsCreatedAndTheTrailingBackslashCut) {
  char path[] = "Q:\\NEWDIR\\";
  ASSERT_FALSE(plat::dos::currentDrive().has_value());
  EXPECT_EQ(ISVALIDPATH(path), 1);
  EXPECT_STREQ(path, "Q:\\NEWDIR");
  EXPECT_TRUE(std::filesystem::is_directory(root / "NEWDIR"));
  EXPECT_EQ(plat::dos::currentDrive(), 'Q');  // the new directory's drive is selected
}

TEST_F(PathTest, ExistingDirectoryBecomesCurrent) {
  std::filesystem::create_directories(root / "OLD");
  char path[] = "q:\\OLD";
  EXPECT_EQ(ISVALIDPATH(path), 1);
  // The current directory is reported as a host path with a closing slash. The expected path goes
  // through canonical() because the temporary directory may be reached through a symbolic link.
  EXPECT_EQ(plat::dos::currentDirectory(), std::filesystem::canonical(root / "OLD").string() + "/");
  char root3[] = "Q:\\";
  EXPECT_EQ(ISVALIDPATH(root3), 1);
  // Without its backslash, "Q:" would mean the drive's current directory in DOS, not its root.
  EXPECT_STREQ(root3, "Q:\\");  // a drive's root keeps its backslash
}

TEST_F(PathTest, DirectoryServicesGiveDosErrorCodes) {
  EXPECT_EQ(CHGDIR("Q:\\NOPE\\DEEPER"), 3);
  EXPECT_EQ(MKDIR("Q:\\NOPE\\DEEPER"), 3);              // only the last level is made
  EXPECT_EQ(CHGDIR("R:\\"), 15);                        // no such drive
  EXPECT_FALSE(plat::dos::currentDrive().has_value());  // failed calls select no drive
  EXPECT_EQ(MKDIR("Q:\\GONE"), 0);
  EXPECT_EQ(plat::dos::currentDrive(), 'Q');  // the successful MKDIR selected its drive
  // Making a directory that exists is answered with 5, access denied; removing one that is gone
  // gives 3, path not found.
  EXPECT_EQ(MKDIR("Q:\\GONE"), 5);
  EXPECT_EQ(RMDIR("Q:\\GONE"), 0);
  EXPECT_EQ(RMDIR("Q:\\GONE"), 3);
}

TEST(ErrorChannel, NotifyCancelReturnsAndSoundNeedsSoundOn) {
  TestDesk desk;
  TolvexSession s{};
  // No answer was set on the desk, so the box does not return Ok and the call comes back. 65535
  // also shows that the code is printed unsigned.
  EXPECT_EQ(MSGNOTIFY(&s, 65535), 0);
  EXPECT_STREQ(s.messageText, "Error 65535 Detected\nTerminate?");
  EXPECT_EQ(GENERATESOUND(&s, 1), 1);
  EXPECT_EQ(desk.beeps(), 0);
  s.soundOn = 1;
  // Sound is on now, but kind 2 is not the warning kind and stays silent.
  GENERATESOUND(&s, 2);
  EXPECT_EQ(desk.beeps(), 0);
  GENERATESOUND(&s, 1);
  EXPECT_EQ(desk.beeps(), 1);
}

TEST(ErrorChannel, NotifyOkEndsTheProgram) {
  // The statement runs in a child process, as the Ok answer ends it. The desk is therefore built
  // and given its answer inside the statement, and the exit status must be the notified code.
  EXPECT_EXIT(
      {
        TestDesk desk;
        desk.answerBoxesWith(plat::id::Ok);
        TolvexSession s{};
        MSGNOTIFY(&s, 7);
      },
      ::testing::ExitedWithCode(7), "");
}

// A group of four radio buttons (101-104) in a window, one of them checked by the program.
plat::Window radioGroup(TXHWND parent) {
  for (std::uint16_t id = 101; id <= 104; ++id) {
    plat::CreateParams button;
    button.cls = "BUTTON";
    button.style = plat::ws::Child | plat::ws::Visible | plat::bs::RadioButton;
    button.x = 0;
    button.y = (id - 101) * 20;
    button.width = 80;
    button.height = 20;
    button.parent = plat::Window{parent};
    button.id = id;
    plat::createWindow(button);
  }
  return plat::Window{parent};
}

TEST(ErrorChannel, RadioButtonIndex) {
  TestDesk desk;
  const plat::Window group = radioGroup(desk.frame());
  plat::sendDialogItemMessage(group, 103, plat::button::SetCheck, 1);
  // The result is the offset from the first id: 103 - 101 = 2. With no button checked it is the
  // size of the group, 104 - 101 + 1 = 4.
  EXPECT_EQ(GETRADIOBUTTON(group.v, 101, 104), 2);
  plat::sendDialogItemMessage(group, 103, plat::button::SetCheck, 0);
  EXPECT_EQ(GETRADIOBUTTON(group.v, 101, 104), 4);
  // A reversed range gives 0, the same value as a checked first button.
  EXPECT_EQ(GETRADIOBUTTON(group.v, 104, 101), 0);
  const plat::Dc dc = plat::getDc(group);
  EXPECT_EQ(GETSTRINGWIDTH(dc.v, "abc"), 24);  // the system font's cells are 8 wide
  EXPECT_EQ(GETSTRINGWIDTH(dc.v, ""), 0);
  plat::releaseDc(group, dc);
}

}  // namespace
}  // namespace tolvex::testing
