// Rename never replaces an existing file: both the renameat2 path and the
// link/unlink fallback for file systems that refuse RENAME_NOREPLACE, and a
// race of several renames onto one name.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "../src/rename_no_replace.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "sandbox.h"

namespace plat::dos {
namespace {

using RenameFunction = bool (*)(const std::string&, const std::string&);

struct RenameCase {
  const char* name;
  RenameFunction rename;
  friend void PrintTo(const RenameCase& c, std::ostream* os) { *os << c.name; }
};

class NoReplaceRename : public testing::DosSandbox,
                        public ::testing::WithParamInterface<RenameCase> {};

TEST_P(NoReplaceRename, MovesAFileToAFreeName) {
  writeHost("a", "A");
  ASSERT_TRUE(GetParam().rename(host("a"), host("b")));
  EXPECT_EQ(readHost("b"), "A");
  EXPECT_FALSE(hostExists("a"));
}

TEST_P(NoReplaceRename, RefusesAnExistingTargetAndChangesNothing) {
  writeHost("a", "A");
  writeHost("b", "B");
  setLastError(DosError::None);
  EXPECT_FALSE(GetParam().rename(host("a"), host("b")));
  EXPECT_EQ(lastError(), DosError::FileExists);
  EXPECT_EQ(readHost("a"), "A");
  EXPECT_EQ(readHost("b"), "B");
}

TEST_P(NoReplaceRename, MovesADirectoryAndRefusesAnExistingOne) {
  writeHost("d/inside", "x");
  std::filesystem::create_directories(root / "taken");
  EXPECT_FALSE(GetParam().rename(host("d"), host("taken")));
  EXPECT_EQ(lastError(), DosError::FileExists);
  ASSERT_TRUE(GetParam().rename(host("d"), host("e")));
  EXPECT_EQ(readHost("e/inside"), "x");
}

TEST_P(NoReplaceRename, MissingSourceIsFileNotFound) {
  EXPECT_FALSE(GetParam().rename(host("gone"), host("b")));
  EXPECT_EQ(lastError(), DosError::FileNotFound);
  EXPECT_FALSE(hostExists("b"));
}

// Several threads (standing in for several programs) rename their own file onto
// one name at once: exactly one wins each round, and no loser's file is lost or
// overwrites the winner. The DOS path layer itself is single-threaded, so the
// race runs on host paths.
TEST_P(NoReplaceRename, ExactlyOneOfSeveralRacingRenamesWins) {
  constexpr int Threads = 6;
  constexpr int Rounds = 40;
  const std::string target = host("TARGET.MSG");
  for (int round = 0; round < Rounds; ++round) {
    for (int t = 0; t < Threads; ++t) writeHost("src" + std::to_string(t), std::to_string(t));
    std::atomic<bool> go{false};
    std::vector<int> won(Threads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
      threads.emplace_back([&, t] {
        while (!go.load()) std::this_thread::yield();
        won[t] = GetParam().rename(host("src" + std::to_string(t)), target) ? 1 : 0;
      });
    }
    go = true;
    for (auto& thread : threads) thread.join();
    int winners = 0;
    for (int t = 0; t < Threads; ++t) {
      winners += won[t];
      if (won[t]) {
        EXPECT_EQ(readHost("TARGET.MSG"), std::to_string(t));
        EXPECT_FALSE(hostExists("src" + std::to_string(t)));
      } else {
        EXPECT_EQ(readHost("src" + std::to_string(t)), std::to_string(t));
      }
    }
    ASSERT_EQ(winners, 1) << "round " << round;
    std::filesystem::remove(target);
  }
}

INSTANTIATE_TEST_SUITE_P(Both, NoReplaceRename,
                         ::testing::Values(RenameCase{"Renameat2", detail::renameNoReplace},
                                           RenameCase{"LinkFallback", detail::renameByLink}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plat::dos
