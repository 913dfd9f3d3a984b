/*
 * Checks the model behind the file selection dialog: path normalising, listing by pattern, clicks
 * on the lists and what OK leads to. The tests work on a scratch folder mapped as drive C, so DOS
 * paths reach real files. A click just composes text for the name box; it takes an Ok call with
 * that text to list a directory or choose a file.
 */
#include "velmora/output/dir_list.h"

#include <gtest/gtest.h>

#include "platform/dos/path.h"
#include "platform/testing/temp_directory.h"

namespace velmora::output {
namespace {

TEST(NormalizePath, DotsAndSeparators) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\A\\..\\B\\.\\", "C:\\B"},
      {"c:/x//y", "C:\\x\\y"},
      {"C:\\..\\..", "C:\\"},
      {"/x/../y/", "/y"},
      {"/..", "/"},
      {"D:", "D:\\"},
  };
  // Covers that ".." stops at the root, that a path with a drive gets backslashes while one
  // without keeps slashes, and that a bare drive becomes its root.
  for (auto [in, out] : cases) EXPECT_EQ(NormalizePath(in), out) << in;
}

// Drive C is the scratch folder: A.TXT, b.txt, c.doc and Sub (with Note.txt).
class DirListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing all 26 letters first makes C the sole drive, which the expected "[-c-]" entries
    // depend on.
    for (char d = 'A'; d <= 'Z'; ++d) plat::dos::setDriveMapping(d, {});
    plat::dos::setDriveMapping('C', tmp.path());
    for (const char* name : {"A.TXT", "b.txt", "c.doc", "Sub/Note.txt"}) tmp.write(name, "x");
  }
  // The mappings are global to the process, so they are reset before the folder goes away.
  void TearDown() override { plat::dos::resetDriveMappings(); }
  plat::testing::TempDirectory tmp;
};

TEST_F(DirListTest, OpensOnAllFilesOfTheDirectory) {
  DirListModel model(DirListPurpose::Merge, "C:\\");
  EXPECT_EQ(model.caption(), "Merge a File");
  EXPECT_FALSE(model.showsManualButton());
  // The manual button depends on the purpose: attaching shows it, merging does not.
  EXPECT_TRUE(DirListModel(DirListPurpose::Attach, "C:\\").showsManualButton());
  EXPECT_EQ(model.nameText(), "*.*");
  EXPECT_EQ(model.directory(), "C:\\");
  EXPECT_EQ(model.files(), (std::vector<std::string>{"A.TXT", "b.txt", "c.doc"}));
  // The root has no parent; the drives are those of the drive map.
  EXPECT_EQ(model.directories(), (std::vector<std::string>{"[Sub]", "[-c-]"}));
  EXPECT_FALSE(DirListModel::OkEnabled(""));
  EXPECT_TRUE(DirListModel::OkEnabled("x"));
}

TEST_F(DirListTest, APatternListsItsDirectoryAndKeepsOnlyTheFilePart) {
  DirListModel model(DirListPurpose::Attach, "C:\\");
  // "SUB" finds the folder "Sub" because DOS names ignore case. The directory text keeps the typed
  // spelling, while the file list shows the name on disk.
  EXPECT_EQ(model.Ok("C:\\SUB\\*.TXT").outcome, DirListModel::Outcome::Listed);
  EXPECT_EQ(model.directory(), "C:\\SUB\\");
  EXPECT_EQ(model.nameText(), "*.TXT");
  EXPECT_EQ(model.files(), std::vector<std::string>{"Note.txt"});
  EXPECT_EQ(model.directories(), (std::vector<std::string>{"[..]", "[-c-]"}));
  // Relative to C:\SUB\, so ".." leads back to the root. The pattern also matches b.txt in lower
  // case.
  EXPECT_EQ(model.Ok("..\\*.TXT").outcome, DirListModel::Outcome::Listed);
  EXPECT_EQ(model.directory(), "C:\\");
  EXPECT_EQ(model.files(), (std::vector<std::string>{"A.TXT", "b.txt"}));
}

TEST_F(DirListTest, ClicksFillTheNameBox) {
  DirListModel model(DirListPurpose::Attach, "C:\\");
  EXPECT_EQ(model.FileClicked("b.txt"), "b.txt");
  // The clicked entry replaces the directory part of the box and the pattern behind it survives:
  // "C:\X\*.DOC" becomes "..\*.DOC". An empty box supplies "*.*".
  EXPECT_EQ(model.DirectoryClicked("[Sub]", "*.TXT"), "Sub\\*.TXT");
  EXPECT_EQ(model.DirectoryClicked("[..]", "C:\\X\\*.DOC"), "..\\*.DOC");
  EXPECT_EQ(model.DirectoryClicked("[-c-]", ""), "C:*.*");
  EXPECT_EQ(model.Ok("C:*.*").outcome, DirListModel::Outcome::Listed);
  EXPECT_EQ(model.directory(), "C:\\");
}

TEST_F(DirListTest, OkOnAFileEndsWithItsPathAndOnAMissingOneStays) {
  DirListModel model(DirListPurpose::Attach, "C:\\");
  model.Ok("Sub");  // a directory name lists it
  EXPECT_EQ(model.directory(), "C:\\Sub\\");
  const auto chosen = model.Ok("NOTE.TXT");
  EXPECT_EQ(chosen.outcome, DirListModel::Outcome::Chosen);
  // The path is the current directory plus the name as typed, not the spelling on disk.
  EXPECT_EQ(chosen.path, "C:\\Sub\\NOTE.TXT");
  const auto missing = model.Ok("gone.txt");
  EXPECT_EQ(missing.outcome, DirListModel::Outcome::Missing);
  EXPECT_EQ(missing.message, "File gone.txt not found!");
  // A failed OK leaves the listing where it was, so the user can correct the name.
  EXPECT_EQ(model.directory(), "C:\\Sub\\");
  EXPECT_EQ(model.Ok("Q:\\*.*").outcome, DirListModel::Outcome::Missing);  // no drive Q
}

TEST_F(DirListTest, HostPathsWorkAsWell) {
  DirListModel model(DirListPurpose::Attach, tmp.dir());
  // A host directory is accepted without its final slash and gets one, so that names can simply be
  // appended.
  EXPECT_EQ(model.directory(), tmp.path().string() + "/");
  EXPECT_EQ(model.Ok("Sub/*.*").outcome, DirListModel::Outcome::Listed);
  EXPECT_EQ(model.directory(), tmp.path().string() + "/Sub/");
  EXPECT_EQ(model.Ok("Note.txt").path, tmp.path().string() + "/Sub/Note.txt");
}

}  // namespace
}  // namespace velmora::output
