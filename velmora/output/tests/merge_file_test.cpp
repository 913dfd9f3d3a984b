/*
 * Checks the reading of a text file into the message editor: which files are accepted, how their
 * bytes become edit text and when the result is too long. ReadMergeText reports a status, and
 * MergeFile turns a refusal into a message box. Both take the length already in the editor, since
 * the limit applies to the sum.
 */
#include "velmora/output/merge_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/testing/temp_directory.h"
#include "velmora/msgbase/scripted_user_interface.h"

namespace velmora::output {
namespace {

class MergeTest : public ::testing::Test {
 protected:
  plat::testing::TempDirectory tmp;
  msgbase::ScriptedUserInterface ui;
};

TEST_F(MergeTest, TheSizeLimitCountsTheEditAreaAndTheFile) {
  tmp.write("900", std::string(900, 'n'));
  tmp.write("1000", std::string(1000, 'k'));
  // 31800 + 1000 = 32800 is over the limit, while 31800 + 900 = 32700 still fits.
  EXPECT_EQ(ReadMergeText(tmp.file("1000"), 31800).status, MergeStatus::TooLarge);
  const MergeText fits = ReadMergeText(tmp.file("900"), 31800);
  EXPECT_EQ(fits.status, MergeStatus::Ready);
  EXPECT_EQ(fits.text, std::string(900, 'n'));
  EXPECT_EQ(ReadMergeText(tmp.file("900"), 40000).status, MergeStatus::TooLarge);
}

TEST_F(MergeTest, NulBytesAndBareLineFeedsBecomeEditText) {
  // The length 9 is given because a plain C string would end at the NUL.
  tmp.write("mixed", std::string("a\0b\nc\r\nd\n", 9));
  const MergeText merged = ReadMergeText(tmp.file("mixed"), 0);
  ASSERT_EQ(merged.status, MergeStatus::Ready);
  // The NUL becomes a blank and bare line feeds gain a carriage return; the existing CR LF is not
  // doubled.
  EXPECT_EQ(merged.text, "a b\r\nc\r\nd\r\n");
  // The limit holds for the text as it grows: 5 bytes become 7.
  tmp.write("lf", "a\nb\nc");
  // Room for 6 would hold the 5 bytes on disk, but not the 7 after conversion.
  EXPECT_EQ(ReadMergeText(tmp.file("lf"), kEditTextLimit - 6).status, MergeStatus::TooLarge);
  EXPECT_EQ(ReadMergeText(tmp.file("lf"), kEditTextLimit - 7).status, MergeStatus::Ready);
}

TEST_F(MergeTest, PipesDevicesAndDirectoriesAreRefusedWithoutWaiting) {
  const std::string fifo = tmp.file("pipe");
  // Opening a pipe without a writer blocks, so a missing check would hang the test here instead of
  // failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ReadMergeText(fifo, 0).status, MergeStatus::NotAFile);
  // Reading this device would never reach an end.
  EXPECT_EQ(ReadMergeText("/dev/zero", 0).status, MergeStatus::NotAFile);
  EXPECT_EQ(ReadMergeText(tmp.sub("folder"), 0).status, MergeStatus::NotAFile);
  EXPECT_FALSE(MergeFile(fifo, 0, ui));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Can't merge " + fifo + " - it is not a plain file!");
}

TEST_F(MergeTest, RefusalsAreReportedUnderTheProgramsCaption) {
  tmp.write("big", std::string(100, 'b'));
  EXPECT_FALSE(MergeFile(tmp.file("none.txt"), 0, ui));
  // 50 characters are free and the file has 100.
  EXPECT_FALSE(MergeFile(tmp.file("big"), kEditTextLimit - 50, ui));
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].caption, "Velmora");
  EXPECT_EQ(ui.boxes[0].text, "File " + tmp.file("none.txt") + " not found!");
  EXPECT_EQ(ui.boxes[1].text, "Merging the selected file would exceed message size limitations!");
  EXPECT_EQ(MergeFile(tmp.file("big"), 0, ui), std::string(100, 'b'));
  // A successful merge adds no box to the two refusals.
  EXPECT_EQ(ui.boxes.size(), 2u);
}

}  // namespace
}  // namespace velmora::output
