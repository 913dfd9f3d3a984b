/*
 * Checks how a configured mailer command is split into arguments, matched to a batch file and
 * started. The tests run real shell scripts from a scratch folder mapped as drive C. Since a
 * started program runs beside the test, its result is awaited through a file it leaves behind.
 */
#include "velmora/output/mail_scanner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "platform/dos/path.h"
#include "platform/testing/temp_directory.h"
#include "velmora/msgbase/scripted_user_interface.h"

namespace velmora::output {
namespace {

using Args = std::vector<std::string>;

TEST(SplitCommandLine, BlanksSeparateAndDoubleQuotesGroup) {
  // Quotes may open in the middle of a word, an empty pair still makes an argument, and a missing
  // end quote runs to the end of the line. Shell characters such as $ and | stay plain text,
  // because no shell interprets the line.
  const std::pair<const char*, Args> cases[] = {
      {"qmail scan", {"qmail", "scan"}},
      {"  a\t b  ", {"a", "b"}},
      {"\"C:\\My Mail\\scan.exe\" -x", {"C:\\My Mail\\scan.exe", "-x"}},
      {"pre\"fix mid\"post last", {"prefix midpost", "last"}},
      {"a \"\" b", {"a", "", "b"}},
      {"\"open to the end", {"open to the end"}},
      {"$HOME;rm `x` |", {"$HOME;rm", "`x`", "|"}},
      {"   ", {}},
  };
  for (const auto& [line, args] : cases) EXPECT_EQ(SplitCommandLine(line), args) << line;
}

class ScannerTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::dos::setDriveMapping('C', tmp.path()); }
  void TearDown() override { plat::dos::resetDriveMappings(); }
  // A batch file that writes its arguments into "<dir>ran" once it is done.
  std::string WriteBatch(std::string_view name) {
    // The output goes to a .part file and is renamed at the end, so "ran" never appears half
    // written. printf repeats its format, which puts each argument in its own brackets.
    tmp.write(name,
              "printf '[%s]' \"$@\" > \"$0.part\" && mv \"$0.part\" \"" + tmp.file("ran") + "\"\n");
    return tmp.file(name);
  }
  bool WaitForRun() {
    // Polls for about five seconds (500 times 10 ms) and stops early once the file is there.
    for (int i = 0; i < 500 && !tmp.exists("ran"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return tmp.exists("ran");
  }
  plat::testing::TempDirectory tmp;
  msgbase::ScriptedUserInterface ui;
};

TEST_F(ScannerTest, AWholeTextNamingAFileIsOneArgumentEvenWithBlanks) {
  const std::string batch = WriteBatch("My Mail/QMail.Bat");
  // Splitting at the blank in "My Mail" would break the path, so the whole text is tried as a file
  // name first. A batch file is run through sh.
  EXPECT_EQ(ScannerArguments(batch), (Args{"sh", batch}));
  // A DOS path through the drive map, in another case.
  EXPECT_EQ(ScannerArguments("C:\\MY MAIL\\QMAIL.BAT"), (Args{"sh", batch}));
  // With arguments behind it the path needs its quotes, as the whole text no longer names a file.
  EXPECT_EQ(ScannerArguments("\"C:\\my mail\\qmail.bat\" -p two"),
            (Args{"sh", batch, "-p", "two"}));
  EXPECT_EQ(ScannerArguments("  "), std::nullopt);
}

TEST_F(ScannerTest, TheConfiguredBatchFileRunsWithItsArguments) {
  WriteBatch("QMail.Bat");
  EXPECT_EQ(LaunchMailScanner("C:\\QMAIL.BAT scan \"all areas\"", ui), LaunchOutcome::Started);
  // Started says nothing about the end of the script, so reading at once could come too early.
  ASSERT_TRUE(WaitForRun());
  EXPECT_EQ(tmp.read("ran"), "[scan][all areas]");
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ScannerTest, AnEmptyOrUnstartableCommandIsReported) {
  EXPECT_EQ(LaunchMailScanner("", ui), LaunchOutcome::NeedText);
  EXPECT_EQ(LaunchMailScanner("C:\\NOWHERE\\QMAIL.BAT", ui), LaunchOutcome::StartFailed);
  // A bare program name that cannot be found is also reported as a failed start, not as a success
  // that dies later.
  EXPECT_EQ(LaunchMailScanner("dialdesk-no-such-scanner -x", ui), LaunchOutcome::StartFailed);
  // One box for each of the three calls, in call order.
  ASSERT_EQ(ui.boxes.size(), 3u);
  EXPECT_EQ(ui.boxes[0].caption, "Launch Mailer");
  EXPECT_EQ(ui.boxes[0].text, "Need a command to proceed!");
  EXPECT_EQ(ui.boxes[1].text, "Can't start C:\\NOWHERE\\QMAIL.BAT!");
  EXPECT_EQ(ui.boxes[2].text, "Can't start dialdesk-no-such-scanner -x!");
}

}  // namespace
}  // namespace velmora::output
