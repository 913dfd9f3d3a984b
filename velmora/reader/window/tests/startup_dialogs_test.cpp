// The creation dialogs when BINKLEY.CFG or AREAS.BBS cannot be read.
#include <gtest/gtest.h>

#include "program_fixture.h"
#include "velmora/resources/resource_ids.h"

namespace velmora::reader::testing {
namespace {

using plat::testing::DialogDriver;
namespace res = velmora::resources;

// A picture of the dialog when VELMORA_DIALOG_SHOTS names a folder.
void Look(DialogDriver& d, const char* name) {
  // getenv returns null when the variable is unset, so an ordinary run takes no picture; with it
  // set, the name "AreasBbs" gives AreasBbs.png in that folder.
  if (const char* shots = std::getenv("VELMORA_DIALOG_SHOTS"))
    plat::testing::screenshot(d.dialog(), std::string(shots) + "/" + name + ".png");
}

// Drives the whole round: the failed read, a refused save, a good save, OK, then the file on disk
// and the area table built from it.
TEST_F(ProgramTest, AMissingAreaListIsMadeInItsDialog) {
  std::filesystem::remove(root_ / "BINK" / "AREAS.BBS");
  // The script types D:\ECHO\TECH, which stands for this folder under root_, just as
  // D:\BINK\AREAS.BBS stands for root_/BINK/AREAS.BBS.
  std::filesystem::create_directories(root_ / "ECHO" / "TECH");
  // The checks in the callback count for nothing if the dialog never opens, so this flag is tested
  // after Start.
  bool ran = false;
  // The dialog is created inside Start, so the script is installed first.
  session_ = std::make_unique<plat::testing::Session>(plat::testing::BackendKind::Qt);
  boxes_ = std::make_unique<plat::testing::MessageBoxScript>();
  dialogs_ = std::make_unique<plat::testing::DialogScript>();
  dialogs_->on(plat::ResId{std::string(res::dialog::AreasBbs)}, [&](DialogDriver& d) {
    ran = true;
    EXPECT_EQ(d.caption(), "Areas.Bbs Creation");
    Look(d, "AreasBbs");
    d.setText(res::kEchoPathBox, "D:\\ECHO\\TECH");
    // The refused save must leave the dialog open, since the remaining steps go on in the same
    // one.
    d.command(res::kEchoSave);  // no name yet
    // Typed in lower case and with a zone so that the conversion shows: the file gets FIDO_TECH
    // and 250/10.
    d.setText(res::kEchoNameBox, "fido_tech");
    d.setText(res::kEchoLinkBox, "2:250/10");
    d.command(res::kEchoSave);
    d.command(plat::id::Ok);
  });
  program_ = std::make_unique<Program>();
  ASSERT_TRUE(program_->Start(plat::sw::ShowNormal));
  EXPECT_TRUE(ran);
  // Order matters here: the first box reports the unreadable file, the second the save without a
  // name. The good save adds none.
  ASSERT_EQ(boxes_->shown().size(), 2u);
  EXPECT_EQ(boxes_->shown()[0].text, "Couldn't open input file D:\\BINK\\AREAS.BBS!");
  EXPECT_EQ(boxes_->shown()[1].text, "Must fill in Echo Name");
  EXPECT_EQ(boxes_->shown()[1].caption, "Create Areas");
  // The path gains a closing backslash, and a blank line follows the area line.
  EXPECT_EQ(ReadBytes(root_ / "BINK" / "AREAS.BBS"),
            "Alan Marsh ! Harbour Light BBS\r\n;\r\nD:\\ECHO\\TECH\\ FIDO_TECH 250/10\r\n\r\n");
  const auto& table = program_->system().table;
  // The new area is at index 2, behind two other entries.
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[2].name, "FIDO_TECH");
}

TEST_F(ProgramTest, CancellingTheAreaListDialogEndsAndWritesNothing) {
  std::filesystem::remove(root_ / "BINK" / "AREAS.BBS");
  session_ = std::make_unique<plat::testing::Session>(plat::testing::BackendKind::Qt);
  dialogs_ = std::make_unique<plat::testing::DialogScript>();
  dialogs_->on(plat::ResId{std::string(res::dialog::AreasBbs)}, [](DialogDriver& d) {
    d.setText(res::kEchoPathBox, "D:\\ECHO\\TECH");
    d.setText(res::kEchoNameBox, "TECH");
    d.setText(res::kEchoLinkBox, "250/10");
    // An area is saved first so that Cancel has something to discard; if Save left a file on disk,
    // the exists check below would fail.
    d.command(res::kEchoSave);
    d.command(plat::id::Cancel);
  });
  program_ = std::make_unique<Program>();
  // Cancelling makes Start return false, so the program does not come up without an area list.
  EXPECT_FALSE(program_->Start(plat::sw::ShowNormal));
  EXPECT_FALSE(std::filesystem::exists(root_ / "BINK" / "AREAS.BBS"));
}

TEST_F(ProgramTest, AMissingMailerConfigurationIsMadeInItsDialog) {
  std::filesystem::remove(root_ / "BINK" / "BINKLEY.CFG");
  session_ = std::make_unique<plat::testing::Session>(plat::testing::BackendKind::Qt);
  dialogs_ = std::make_unique<plat::testing::DialogScript>();
  dialogs_->on(plat::ResId{std::string(res::dialog::BinkCfg)}, [](DialogDriver& d) {
    EXPECT_EQ(d.caption(), "Velmora Configuration Info");
    Look(d, "BinkCfg");
    // These paths are read before anything is typed, so they are the dialog's own suggestions.
    EXPECT_EQ(d.text(res::kBinkleyPathBox), "D:\\BINK\\");
    EXPECT_EQ(d.text(res::kNodelistPathBox), "D:\\BINK\\Node\\");
    EXPECT_EQ(d.text(res::kUserListBox), "D:\\BINK\\Node\\FidoUser.Lst");
    EXPECT_EQ(d.text(res::kNetmailPathBox), "D:\\BINK\\Matrix\\");
    // Only the sysop name is filled in; the system name, address and paths expected in the file
    // therefore come from what the dialog already held.
    d.setText(res::kSysopNameBox, "Jo Sysop");
    d.command(plat::id::Ok);
  });
  program_ = std::make_unique<Program>();
  ASSERT_TRUE(program_->Start(plat::sw::ShowNormal));
  // The file is written as Binkley.Cfg although BINKLEY.CFG was removed. On a case-sensitive file
  // system these are two different names, so the spelling here matters.
  EXPECT_EQ(ReadBytes(root_ / "BINK" / "Binkley.Cfg"),
            "System Generic System\r\nSysop Jo Sysop\r\nAddress 1:0/0.0\r\n"
            "NetMail D:\\BINK\\Matrix\\\r\nNetFile D:\\BINK\\Files\\\r\n"
            "NodeList D:\\BINK\\Node\\\r\n");
}

}  // namespace
}  // namespace velmora::reader::testing
