// --play and --screenshots come out of the program's arguments; the rest stays in order.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/play/player.h"

namespace plat::play {
namespace {

// The given and left lists omit the program name, which the test adds itself. The error cases
// still have wanted set, since --play was present.
struct ArgumentCase {
  const char* label;
  std::vector<std::string> given;
  std::vector<std::string> left;
  bool wanted;
  std::string script, directory, error;
};
void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.label; }

class PlayArgumentsTaken : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(PlayArgumentsTaken, FromArgv) {
  const ArgumentCase& c = GetParam();
  std::vector<std::string> storage = c.given;
  storage.insert(storage.begin(), "program");
  std::vector<char*> argv;
  // The pointers lead into the strings of storage, so the insert above has to come first and
  // storage must not grow afterwards.
  for (std::string& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  // The count takes in the program name but not the closing null, as main gets it.
  // takePlayArguments lowers it and closes the gaps in place: for ScreenshotsBeforePlay it goes
  // from 6 to 2, leaving program and x.
  int argc = static_cast<int>(storage.size());
  const PlayArguments found = takePlayArguments(argc, argv.data());
  std::vector<std::string> left;
  for (int i = 1; i < argc; ++i) left.emplace_back(argv[static_cast<std::size_t>(i)]);
  // The null has to move down with the count, for code that walks argv to its end.
  EXPECT_EQ(argv[static_cast<std::size_t>(argc)], nullptr);
  EXPECT_EQ(left, c.left);
  EXPECT_EQ(found.wanted, c.wanted);
  EXPECT_EQ(found.script, c.script);
  EXPECT_EQ(found.directory, c.directory);
  EXPECT_EQ(found.error, c.error);
}

using Args = std::vector<std::string>;

// Without --play nothing is taken, not even a --screenshots pair. A switch that lacks its value
// stays in the arguments, while a complete --play pair before it is still removed.
INSTANTIATE_TEST_SUITE_P(
    Play, PlayArgumentsTaken,
    ::testing::Values(
        ArgumentCase{"NoPlay", Args{"--screenshots", "d", "-x"}, Args{"--screenshots", "d", "-x"},
                     false, "", "", ""},
        ArgumentCase{"ScreenshotsWithoutValueIsTheProgramsAffair", Args{"--screenshots"},
                     Args{"--screenshots"}, false, "", "", ""},
        ArgumentCase{"PlayAlone", Args{"a", "--play", "s.play", "b"}, Args{"a", "b"}, true,
                     "s.play", "", ""},
        ArgumentCase{"ScreenshotsBeforePlay", Args{"--screenshots", "d", "x", "--play", "s"},
                     Args{"x"}, true, "s", "d", ""},
        ArgumentCase{"LastOfEachCounts", Args{"--play", "a", "--play", "b", "--screenshots", "c"},
                     Args{}, true, "b", "c", ""},
        ArgumentCase{"PlayWithoutFile", Args{"x", "--play"}, Args{"x", "--play"}, true, "", "",
                     "--play needs a script file"},
        ArgumentCase{"ScreenshotsWithoutDirectory", Args{"--play", "s", "--screenshots"},
                     Args{"--screenshots"}, true, "s", "", "--screenshots needs a directory"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace plat::play
