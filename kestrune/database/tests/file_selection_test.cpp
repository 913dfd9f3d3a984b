/*
 * Checks how a file selection turns a path with a wildcard into a list of names, a chosen row and
 * a final path. The tests open a selection on a fresh scratch directory with begin(), change the
 * pattern, the row or the typed name, and press OK. OK accepts the choice, but after a pattern
 * change it refills the list first and has to be pressed again.
 */
#include "kestrune/database/file_selection.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

namespace kestrune::database {
namespace {

class FileSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three names match *.lst in different cases and two do not match. The directory dir.lst
    // matches by name alone, so listing it would show up as a fourth name.
    for (const char* name : {"EXCESS00.LST", "a.lst", "B.Lst", "c.txt", "notes"})
      scratch.write(name, "x");
    std::filesystem::create_directory(scratch.file("dir.lst"));
  }
  testing::ScratchDirectory scratch;
};

TEST_F(FileSelectionTest, ListsMatchingPlainFilesWhateverTheirCaseAndSelectsTheFirst) {
  FileSelection files(scratch.dir() + "*.lst");
  files.begin(FileSelection::Form::Merge);
  // A plain byte sort would put a.lst last; the expected order ignores case.
  EXPECT_EQ(files.names(), (std::vector<std::string>{"a.lst", "B.Lst", "EXCESS00.LST"}));
  EXPECT_EQ(files.selectedRow(), 0u);
  EXPECT_EQ(files.path(), scratch.dir() + "a.lst");
  files.selectRow(2);
  EXPECT_EQ(files.path(), scratch.dir() + "EXCESS00.LST");
  EXPECT_EQ(files.pressOk(), FileSelection::OkResult::Accepted);
  EXPECT_EQ(files.path(), scratch.dir() + "EXCESS00.LST");
}

TEST_F(FileSelectionTest, OkAfterAPatternChangeRefillsTheListAndStaysOpen) {
  FileSelection files(scratch.dir() + "*.lst");
  files.begin(FileSelection::Form::Merge);
  files.setPatternField(scratch.dir() + "*.txt");
  EXPECT_EQ(files.pressOk(), FileSelection::OkResult::Refilled);
  EXPECT_EQ(files.names(), std::vector<std::string>{"c.txt"});
  EXPECT_EQ(files.pressOk(), FileSelection::OkResult::Accepted);
  EXPECT_EQ(files.path(), scratch.dir() + "c.txt");
  // The pattern is kept for the next use.
  files.begin(FileSelection::Form::Save);
  EXPECT_EQ(files.patternField(), scratch.dir() + "*.txt");
}

TEST_F(FileSelectionTest, TheSaveFormTakesATypedNameOfAtMost31Characters) {
  FileSelection files(scratch.dir() + "*.lst");
  files.begin(FileSelection::Form::Save);
  files.setNameField("backup-of-the-whole-directory-database.lst");
  // The cut comes when the field is set, before OK: the 31st character is the d of "database".
  EXPECT_EQ(files.nameField(), "backup-of-the-whole-directory-d");
  EXPECT_EQ(files.pressOk(), FileSelection::OkResult::Accepted);
  EXPECT_EQ(files.path(), scratch.dir() + "backup-of-the-whole-directory-d");
}

TEST_F(FileSelectionTest, AnEmptyListLeavesThePathAsItWas) {
  FileSelection files(scratch.dir() + "*.lst");
  files.begin(FileSelection::Form::Merge);
  files.setPatternField(scratch.dir() + "*.none");
  files.pressOk();
  EXPECT_TRUE(files.names().empty());
  EXPECT_FALSE(files.selectedRow());
  // begin() had already chosen row 0, a.lst, and the refill finds no row to replace it.
  EXPECT_EQ(files.path(), scratch.dir() + "a.lst");
}

}  // namespace
}  // namespace kestrune::database
