// The play script parser: steps, keys, quoting, comments, and each kind of bad line with
// the line number it is reported at.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/play/script.h"
#include "platform/win/messages.h"

namespace plat::play {
namespace {

// An empty key means that parseKey must refuse the text.
struct KeyCase {
  const char* label;
  const char* text;
  std::optional<KeyStroke> key;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.label; }

class KeyNames : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyNames, ReadAsKeyStrokes) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(parseKey(c.text), c.key) << c.text;
}

// The flags after the key code are shift, ctrl and alt, in that order: "Ctrl+S" is {'S', false,
// true, false}. Names and prefixes are read in either case, and a letter becomes its upper-case
// code. Function keys run from F1 to F12 without leading zeros, and a prefix needs a key after it.
INSTANTIATE_TEST_SUITE_P(
    Play, KeyNames,
    ::testing::Values(
        KeyCase{"Return", "Return", KeyStroke{vk::Return}},
        KeyCase{"LowerCaseName", "escape", KeyStroke{vk::Escape}},
        KeyCase{"Backspace", "Backspace", KeyStroke{vk::Back}},
        KeyCase{"PageKeys", "PgDn", KeyStroke{vk::PageDown}},
        KeyCase{"F1", "F1", KeyStroke{vk::F1}}, KeyCase{"F12", "F12", KeyStroke{vk::F12}},
        KeyCase{"F13IsNoKey", "F13", std::nullopt}, KeyCase{"F0IsNoKey", "F0", std::nullopt},
        KeyCase{"F01IsNoKey", "F01", std::nullopt},
        KeyCase{"LetterIsUpperCased", "s", KeyStroke{'S'}}, KeyCase{"Digit", "7", KeyStroke{'7'}},
        KeyCase{"CtrlLetter", "Ctrl+S", KeyStroke{'S', false, true, false}},
        KeyCase{"ShiftF4", "Shift+F4", KeyStroke{vk::F4, true, false, false}},
        KeyCase{"AltF4", "Alt+F4", KeyStroke{vk::F4, false, false, true}},
        KeyCase{"PrefixesCombine", "ctrl+shift+Tab", KeyStroke{vk::Tab, true, true, false}},
        KeyCase{"PrefixAlone", "Ctrl+", std::nullopt},
        KeyCase{"UnknownName", "Enter", std::nullopt}, KeyCase{"Punctuation", "+", std::nullopt},
        KeyCase{"Empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

// Empty words stand for a line that cannot be split at all, which differs from an empty argument:
// the quoted "" still counts as a word.
struct SplitCase {
  const char* label;
  const char* line;
  std::optional<std::vector<std::string>> words;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.label; }

class Splitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Splitting, QuotesHoldBlanks) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(splitArguments(c.line), c.words) << c.line;
}

using Words = std::vector<std::string>;

// A quote opens a quoted argument only at the start of a word; in a"b it is an ordinary character.
// Inside quotes two quotes give one, so "say ""hi""" reads as say "hi" and the last of the three
// closes. A backslash escapes nothing, so a path may end in one right before the closing quote.
// After that quote only a blank or the end of the line may follow.
INSTANTIATE_TEST_SUITE_P(
    Play, Splitting,
    ::testing::Values(
        SplitCase{"Blanks", "set  101\tFred", Words{"set", "101", "Fred"}},
        SplitCase{"Quoted", "set 101 \"Fred Bloggs\"", Words{"set", "101", "Fred Bloggs"}},
        SplitCase{"EmptyQuotes", "set 101 \"\"", Words{"set", "101", ""}},
        SplitCase{"DoubledQuote", "type \"say \"\"hi\"\"\"", Words{"type", "say \"hi\""}},
        SplitCase{"BackslashesStay", "type \"C:\\FIDO\\\"", Words{"type", "C:\\FIDO\\"}},
        SplitCase{"QuoteInsideAWord", "type a\"b", Words{"type", "a\"b"}},
        SplitCase{"OpenQuote", "type \"Fred", std::nullopt},
        SplitCase{"TextAfterClosingQuote", "type \"a\"b", std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PlayScript, ReadsEveryStep) {
  const ParsedScript s = parseScript(
      "# a journey\n"
      "key Ctrl+D Tab Return\n"
      "type \"Fred Bloggs\"\r\n"
      "menu 101\n"
      "  click 11\n"
      "dclick 31\n"
      "rdclick 31\n"
      "\n"
      "set 101 \"\"\n"
      "check 105 1\n"
      "pick 103 fido\n"
      "pick 103 #2\n"
      "dialog SampleDlg\n"
      "dialog 750\n"
      "box \"Save the\" yes\n"
      "expect 21 \"Jo\"\n"
      "expect Title \"Platform Gallery\"\n"
      "clock 1991-03-05 14:07:09\n"
      "wait 250\n"
      "shot main-window\n");
  ASSERT_FALSE(s.error) << describe(*s.error);
  // Must stop the test on a mismatch, because the checks below index up to st[17].
  ASSERT_EQ(s.steps.size(), 18u);
  const auto& st = s.steps;
  EXPECT_EQ(st[0].kind, StepKind::Key);
  EXPECT_EQ(st[0].line, 2);
  // One key step holds all the strokes of its line, in the order written.
  EXPECT_EQ(st[0].keys, (std::vector<KeyStroke>{KeyStroke{'D', false, true, false},
                                                KeyStroke{vk::Tab}, KeyStroke{vk::Return}}));
  EXPECT_EQ(st[1].kind, StepKind::Type);
  EXPECT_EQ(st[1].text, "Fred Bloggs");
  // The source keeps the quotes as typed but not the carriage return that ended this line.
  EXPECT_EQ(st[1].source, "type \"Fred Bloggs\"");
  EXPECT_EQ(st[2].kind, StepKind::Menu);
  EXPECT_EQ(st[2].id, 101);
  EXPECT_EQ(st[3].kind, StepKind::Click);
  EXPECT_EQ(st[3].line, 5);
  EXPECT_EQ(st[4].kind, StepKind::DoubleClick);
  EXPECT_EQ(st[5].kind, StepKind::RightDoubleClick);
  EXPECT_EQ(st[6].kind, StepKind::Set);
  EXPECT_EQ(st[6].line, 9);
  EXPECT_EQ(st[6].text, "");
  EXPECT_EQ(st[7].kind, StepKind::Check);
  EXPECT_EQ(st[7].number, 1);
  EXPECT_EQ(st[8].kind, StepKind::Pick);
  EXPECT_EQ(st[8].text, "fido");
  // A plain word picks by text, while "#2" picks by row and puts the 2 into number instead of
  // text.
  EXPECT_FALSE(st[8].byRow);
  EXPECT_TRUE(st[9].byRow);
  EXPECT_EQ(st[9].number, 2);
  EXPECT_EQ(st[10].kind, StepKind::Dialog);
  // The same split as for pick: a name goes into text, and a numeric argument sets byNumber and
  // goes into id.
  EXPECT_FALSE(st[10].byNumber);
  EXPECT_EQ(st[10].text, "SampleDlg");
  EXPECT_TRUE(st[11].byNumber);
  EXPECT_EQ(st[11].id, 750);
  EXPECT_EQ(st[12].kind, StepKind::Box);
  EXPECT_EQ(st[12].text, "Save the");
  // The button word, written "yes" here, is stored as the id of the button; text holds the start
  // of the message.
  EXPECT_EQ(st[12].id, id::Yes);
  EXPECT_EQ(st[13].kind, StepKind::Expect);
  EXPECT_EQ(st[13].id, 21);
  // The word after "expect" decides the kind: a number makes a control check, and "title" in any
  // case makes an ExpectTitle step.
  EXPECT_EQ(st[14].kind, StepKind::ExpectTitle);
  EXPECT_EQ(st[14].text, "Platform Gallery");
  EXPECT_EQ(st[15].kind, StepKind::Clock);
  EXPECT_EQ(st[15].clock, (DateTime{1991, 3, 5, 14, 7, 9}));
  EXPECT_EQ(st[16].kind, StepKind::Wait);
  EXPECT_EQ(st[16].number, 250);
  EXPECT_EQ(st[17].kind, StepKind::Shot);
  EXPECT_EQ(st[17].text, "main-window");
  EXPECT_EQ(st[17].line, 20);
}

TEST(PlayScript, CommentsAndBlankLinesOnlyMakeAnEmptyScript) {
  // A comment may follow a tab, and a line of blanks or one ending in a carriage return must not
  // count as a step.
  const ParsedScript s = parseScript("# nothing\n\n   \n\t# still nothing\r\n");
  EXPECT_FALSE(s.error);
  EXPECT_TRUE(s.steps.empty());
}

// Only the start of the expected text is compared, so the rest of its wording may change freely;
// the found text must match whole.
struct BadCase {
  const char* label;
  const char* script;
  int line;
  const char* expectedStarts;
  const char* found;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.label; }

class BadLines : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadLines, AreReportedWithTheirLineNumber) {
  const BadCase& c = GetParam();
  const ParsedScript s = parseScript(c.script);
  // The error is dereferenced below, so a script that parses after all has to stop the test here.
  ASSERT_TRUE(s.error) << c.script;
  EXPECT_EQ(s.error->line, c.line);
  EXPECT_TRUE(s.error->expected.starts_with(c.expectedStarts)) << s.error->expected;
  EXPECT_EQ(s.error->found, c.found);
  EXPECT_EQ(describe(*s.error), "play: line " + std::to_string(c.line) + ": " + s.error->expected +
                                    " / " + s.error->found);
}

// A wrong number of arguments or an open quote reports the whole line as found; a single bad
// argument reports just that word. Several values lie just past a limit: 65536 is one more than 16
// bits hold, 600001 ms is one past ten minutes, and hour 24 follows 23. Shot names with a slash
// are refused, which keeps pictures inside the shots directory.
INSTANTIATE_TEST_SUITE_P(
    Play, BadLines,
    ::testing::Values(
        BadCase{"UnknownStep", "key Return\n# fine\npress Return\n", 3, "a step", "\"press\""},
        BadCase{"UnknownKey", "key Return Retrun\n", 1, "a key name", "\"Retrun\""},
        BadCase{"KeyWithoutKeys", "\nkey\n", 2, "key K...", "\"key\""},
        BadCase{"UnquotedBlanks", "type Fred Bloggs\n", 1, "type TEXT", "\"type Fred Bloggs\""},
        BadCase{"OpenQuote", "menu 101\nset 101 \"Fred\n", 2, "a closing double quote",
                "\"set 101 \"Fred\""},
        BadCase{"IdNotANumber", "menu File\n", 1, "a control or command number", "\"File\""},
        BadCase{"IdTooLarge", "click 65536\n", 1, "a control or command number", "\"65536\""},
        BadCase{"NegativeId", "click -1\n", 1, "a control or command number", "\"-1\""},
        BadCase{"CheckTwo", "check 105 2\n", 1, "0 or 1", "\"2\""},
        BadCase{"PickHashOnly", "pick 103 #x\n", 1, "a line number", "\"#x\""},
        BadCase{"BoxButton", "box \"Save\" Maybe\n", 1, "a button", "\"Maybe\""},
        BadCase{"ExpectWhat", "expect caption Fred\n", 1, "a control number or title",
                "\"caption\""},
        BadCase{"ClockNoDay", "clock 1991-02-30 10:00:00\n", 1, "a date and time",
                "\"1991-02-30 10:00:00\""},
        BadCase{"ClockBadHour", "clock 1991-02-03 24:00:00\n", 1, "a date and time",
                "\"1991-02-03 24:00:00\""},
        BadCase{"WaitTooLong", "wait 600001\n", 1, "milliseconds", "\"600001\""},
        BadCase{"ShotPath", "shot ../escape\n", 1, "a file name", "\"../escape\""},
        BadCase{"ShotSlash", "shot sub/name\n", 1, "a file name", "\"sub/name\""},
        BadCase{"ShotEmpty", "shot \"\"\n", 1, "a file name", "\"\""},
        BadCase{"TooManyArguments", "menu 101 102\n", 1, "menu ID", "\"menu 101 102\""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PlayScript, TextsInUtf8BecomeWindowsBytes) {
  // The literal is split before the 5 because a hex escape takes all the hex digits that follow,
  // so \xA35 would be read as one number.
  const ParsedScript s = parseScript(
      "type \"caf\xC3\xA9 \xC2\xA3"
      "5\"\n"                          // UTF-8 for an e acute and a pound sign
      "set 101 \"\xE9t\xE9\"\n"        // already Windows-1252: kept as written
      "expect 101 \"\xE2\x82\xAC\"\n"  // the euro sign is 0x80 in 1252
      "box \"\xE4\xB8\x80\" OK\n");    // no 1252 byte for it: kept as written
  ASSERT_FALSE(s.error) << describe(*s.error);
  ASSERT_EQ(s.steps.size(), 4u);
  // Two UTF-8 bytes become one Windows-1252 byte: C3 A9 gives E9, and C2 A3 gives A3.
  EXPECT_EQ(s.steps[0].text,
            "caf\xE9 \xA3"
            "5");
  // E9 followed by "t" is not valid UTF-8, which is how text already in Windows-1252 can be told
  // apart.
  EXPECT_EQ(s.steps[1].text, "\xE9t\xE9");
  EXPECT_EQ(s.steps[2].text, "\x80");
  EXPECT_EQ(s.steps[3].text, "\xE4\xB8\x80");
}

// The counterpart of the refused 30th of February: 1992 is divisible by 4, so the 29th exists.
// 23:59:59 is the last time of day that is accepted.
TEST(PlayScript, LeapDayIsADate) {
  const ParsedScript s = parseScript("clock 1992-02-29 23:59:59\n");
  ASSERT_FALSE(s.error);
  EXPECT_EQ(s.steps[0].clock, (DateTime{1992, 2, 29, 23, 59, 59}));
}

}  // namespace
}  // namespace plat::play
