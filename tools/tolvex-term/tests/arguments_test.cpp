// tolvex-term's command line: sound ones parse, bad values are refused with a
// message that names the option and what it takes.
#include "arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores only, as GoogleTest requires.
struct ArgumentCase {
  const char* name;
  std::vector<std::string> args;
  std::string error;  // empty: accepted
};

// GoogleTest finds this by the argument's type and uses it in failure output; without it the
// struct would be printed as raw bytes.
void PrintTo(const ArgumentCase& c, std::ostream* out) { *out << c.name; }

class ArgumentsTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ArgumentsTest, AcceptsOrNamesTheFault) {
  const ArgumentCase& c = GetParam();
  // The whole message is compared, so a changed wording in the parser has to be changed in the
  // table as well.
  EXPECT_EQ(term::parseArguments(c.args).error, c.error);
}

// The number cases each miss in another way: no digits, digits with a tail, a sign, one below the
// minimum, and 9999999 above the limit of 600000. The last ones use options that are known but do
// not fit together.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, ArgumentsTest,
    ::testing::Values(
        ArgumentCase{"NothingIsTheShell", {}, ""},
        ArgumentCase{"TcpLine", {"--line", "tcp:localhost:2323"}, ""},
        ArgumentCase{"ComWithMode", {"--line", "COM2", "--mode", "24,n,8,1"}, ""},
        ArgumentCase{"ReplayAtSpeed", {"--replay", "a.ans", "--speed", "960"}, ""},
        ArgumentCase{
            "HeadlessReplay", {"--replay", "a.ans", "--png", "a.png", "--text", "a.txt"}, ""},
        ArgumentCase{"HeadlessShell", {"--send", "ls\\r", "--after", "500", "--png", "a.png"}, ""},
        ArgumentCase{"SpeedNotANumber",
                     {"--replay", "a.ans", "--speed", "abc"},
                     "--speed takes a number of bytes a second (0 or more), not \"abc\""},
        ArgumentCase{"SpeedWithTrailingText",
                     {"--replay", "a.ans", "--speed", "12x"},
                     "--speed takes a number of bytes a second (0 or more), not \"12x\""},
        ArgumentCase{"NegativeSpeed",
                     {"--replay", "a.ans", "--speed", "-5"},
                     "--speed takes a number of bytes a second (0 or more), not \"-5\""},
        ArgumentCase{"BlockZero",
                     {"--block", "0"},
                     "--block takes a number of bytes (1 or more), not \"0\""},
        ArgumentCase{"AfterTooLong",
                     {"--after", "9999999", "--png", "a.png"},
                     "--after takes milliseconds from 1 to 600000, not \"9999999\""},
        ArgumentCase{"MissingValue", {"--line"}, "--line needs a value"},
        ArgumentCase{"UnknownArgument", {"--colour"}, "unknown argument \"--colour\""},
        ArgumentCase{"ReplayAndLine",
                     {"--replay", "a.ans", "--line", "COM1"},
                     "--replay and --line cannot be used together"},
        ArgumentCase{
            "PngWithoutWhatToShow", {"--png", "a.png"}, "--png needs --replay FILE or --after MS"},
        ArgumentCase{
            "SendWithoutPng", {"--send", "x"}, "--send, --after and --text work only with --png"}),
    [](const ::testing::TestParamInfo<ArgumentCase>& info) {
      return std::string(info.param.name);
    });

// A plain substring search: it proves that each word occurs in the usage text, not that it is
// explained well. A new option has to be added to the list by hand to be covered.
TEST(Arguments, HelpExplainsEveryOptionAndTheDefaultLine) {
  EXPECT_TRUE(term::parseArguments({"--help"}).help);
  const std::string usage = term::usageText();
  for (const char* word : {"--line", "--mode", "--replay", "--speed", "--block", "--png", "--text",
                           "--send", "--after", "--help", "shell"})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
}

// Without arguments the name is a fixed word, a --line value is shown exactly as typed, and a
// replay shows "Replay" rather than its file's name.
TEST(Arguments, LineNameIsWhatTheStatusLineShows) {
  EXPECT_EQ(term::lineName(term::parseArguments({})), "Shell");
  EXPECT_EQ(term::lineName(term::parseArguments({"--line", "tcp:bbs.example.org:2323"})),
            "tcp:bbs.example.org:2323");
  EXPECT_EQ(term::lineName(term::parseArguments({"--replay", "x"})), "Replay");
}

}  // namespace
