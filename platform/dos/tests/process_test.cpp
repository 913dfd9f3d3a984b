/*
 * Starts real programs through startProgram and checks that arguments reach them byte for byte,
 * that the caller gets control back while the program still runs, and that a failed start returns
 * false. The test cannot wait for a started program as its own child, so it watches for files
 * instead. MakeScript puts an executable script in a temporary directory, and WaitForFile polls
 * there until the script's result appears.
 */
#include "platform/dos/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/error.h"
#include "platform/testing/temp_directory.h"

namespace plat::dos {
namespace {

// Gives up after about five seconds: 500 polls with 10 ms between them.
bool WaitForFile(const plat::testing::TempDirectory& tmp, std::string_view name) {
  for (int i = 0; i < 500; ++i) {
    if (tmp.exists(name)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

std::string MakeScript(const plat::testing::TempDirectory& tmp, std::string_view name,
                       std::string_view body) {
  tmp.write(name, body);
  const std::string path = tmp.file(name);
  ::chmod(path.c_str(), 0755);
  return path;
}

TEST(StartProgram, ArgumentsArriveUntouchedByAnyShell) {
  plat::testing::TempDirectory tmp;
  // The script writes to x.tmp and then renames it to x.out. The awaited name therefore appears
  // only with its full content, and the read straight after WaitForFile cannot catch half a line.
  const std::string script = MakeScript(tmp, "args.sh",
                                        "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done "
                                        "> \"$1.tmp\" && mv \"$1.tmp\" \"$1.out\"\n");
  const std::string out = tmp.file("x");
  const std::vector<std::string> argv{script, out, "two words", "$HOME;`id`", "*"};
  ASSERT_TRUE(startProgram(argv));
  ASSERT_TRUE(WaitForFile(tmp, "x.out"));
  EXPECT_EQ(tmp.read("x.out"), "[" + out + "][two words][$HOME;`id`][*]");
}

TEST(StartProgram, ReturnsAtOnceAndLeavesNoChildToReap) {
  const std::vector<std::string> argv{"sleep", "5"};
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(startProgram(argv));
  // The program sleeps for 5 seconds, so staying under 3 shows that startProgram did not wait for
  // it to end.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  // The intermediate process was waited for; the program is not our child.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(StartProgram, AProgramThatCannotBeStartedIsReported) {
  plat::testing::TempDirectory tmp;
  const std::vector<std::string> missing{tmp.file("no-such-program")};
  EXPECT_FALSE(startProgram(missing));
  EXPECT_EQ(lastError(), DosError::FileNotFound);

  tmp.write("plain.txt", "not a program");
  const std::vector<std::string> notExecutable{tmp.file("plain.txt")};
  EXPECT_FALSE(startProgram(notExecutable));
  EXPECT_EQ(lastError(), DosError::AccessDenied);

  // Executable, but no format the kernel can run.
  const std::vector<std::string> garbage{MakeScript(tmp, "junk", "\x7f\x01\x02junk")};
  EXPECT_FALSE(startProgram(garbage));

  const std::vector<std::string> bare{"dialdesk-no-such-command-anywhere"};
  EXPECT_FALSE(startProgram(bare));
  EXPECT_FALSE(startProgram(std::vector<std::string>{}));
}

}  // namespace
}  // namespace plat::dos
