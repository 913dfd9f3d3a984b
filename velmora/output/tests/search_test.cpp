/*
 * Checks the message search from pattern matching up to the dialogs that drive it. SearchPattern
 * reports which fields hold the text. SilentSearch and InteractiveSearch apply it to the messages
 * listed in the area table and set tag flags on the hits. The silent form runs through and returns
 * the first hit, while the interactive form asks its session after each hit whether to go on, stop
 * there or go back. The dialog models at the end are tested without a window: options come from
 * toggled control ids, and answers come from keys.
 */
#include "velmora/output/search.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "output_fixture.h"
#include "velmora/msgbase/scripted_user_interface.h"
#include "velmora/output/search_dialog.h"

namespace velmora::output {
namespace {

using msgbase::flag::QuickTag;
using msgbase::flag::TagA;
using msgbase::flag::TagB;
using testing::Header;
namespace opt = search_option;

// The expected result is a mask of found_in bits, one for each field that holds the text, and 0
// means no match.
struct MatchCase {
  const char* text;
  std::uint16_t options;
  std::uint16_t found;
};

TEST(SearchPattern, CaseWholeWordsAndFields) {
  // From "Joe Smith", to "All Users", subject "Re: modem, cheap", text below.
  const auto header = Header("Joe Smith", "All Users", "Re: modem, cheap");
  // Both pieces are given their lengths, 33 and 21 bytes. Without the second length the literal
  // would end at its leading NUL, and the "hidden" case below would have nothing to miss.
  const std::string text = std::string("Selling a MODEM today\r\ncaf\x82 here\r", 33) +
                           std::string("\0hidden after the NUL", 21);
  using namespace found_in;
  // The "s" case shows the mask at work: with case ignored it occurs in "Smith", "Users" and
  // "Selling" but nowhere in the subject, so three bits are set. For whole words, "modem" fails in
  // the subject because a comma follows it, while "MODEM" in the text has a blank on both sides.
  const MatchCase cases[] = {
      {"modem", 0, Subject},
      {"modem", opt::IgnoreCase, Subject | Text},
      {"MODEM", 0, Text},
      {"smith", 0, 0},
      {"smith", opt::IgnoreCase, From},
      {"s", opt::IgnoreCase, From | To | Text},
      // Only A-Z and a-z fold: 0x82 does not equal 0x90.
      {"caf\x90", opt::IgnoreCase, 0},
      {"caf\x82", 0, Text},
      // Whole words: a blank on each side, so not at a field's start or end, nor
      // before punctuation.
      {"Joe", opt::WholeWords, 0},
      {"Smith", opt::WholeWords, 0},
      {"modem", opt::WholeWords, 0},
      {"a", opt::WholeWords, Text},
      {"modem", opt::WholeWords | opt::IgnoreCase, Text},
      {"hidden", 0, 0},
      {"", 0, 0},
  };
  for (const MatchCase& c : cases)
    EXPECT_EQ(SearchPattern(c.text, c.options).Match(header, text), c.found)
        << '"' << c.text << "\" " << c.options;
}

TEST(SearchPattern, AFileWithoutAWholeHeaderNeverMatches) {
  const SearchPattern pattern("x", 0);
  // The bytes are all "x", so the pattern would match if a file shorter than the header were
  // searched at all.
  EXPECT_EQ(MatchMessageBytes(pattern, std::string(100, 'x')), 0);
  // A complete header with an empty text is enough to be searched.
  const auto bytes = msgbase::SerializeMessage(Header("x", "", ""), "");
  EXPECT_EQ(MatchMessageBytes(pattern, bytes), found_in::From);
}

// Netmail 0 holds 2, 4, 6; echo 1 holds 2 (the mark), 3, 5, 8; "modem" is in
// 0/4, 0/6, 1/3 and 1/8.
class SearchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    base.AddArea("NETMAIL", msgbase::AreaKind::Netmail);
    base.AddArea("ECHO", msgbase::AreaKind::Echo);
    base.Write(0, 2, Header("Ann", "Bob", "Hello"), "nothing\r");
    base.Write(0, 4, Header("Ann", "Bob", "modem"), "x\r");
    base.Write(0, 6, Header("Ann", "Bob", "x"), "a modem\r");
    // This file has "modem" in its subject too, yet the interactive test below expects the echo
    // area's numbers to begin at 3, so it is neither shown nor a hit.
    base.Write(1, 1, Header("Nobody in particular", "QMail v1.00", "modem"), "mark\r");
    base.Write(1, 3, Header("modem man", "All", "x"), "x\r");
    base.Write(1, 5, Header("Cid", "All", "y"), "y\r");
    base.Write(1, 8, Header("Cid", "All", "z"), "MODEM\r");
    // Comes after the writes because a search goes by the table, which learns of the files here.
    base.Scan();
  }
  testing::MessageBase base;
  msgbase::ScriptedUserInterface ui;
};

TEST_F(SearchFixture, SilentSearchTagsEveryHitAndReturnsTheFirstWithItsArea) {
  const SearchPattern pattern("modem", opt::IgnoreCase);
  // The tag to set travels in the same word as the search options. The current position 1/5 must
  // have no effect, since FromBeginning is set.
  const SearchScope scope{opt::QuickTag | opt::AllAreas | opt::FromBeginning | TagB, {1, 5}};
  const auto first = SilentSearch(base.table, pattern, scope, ui);
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, (MessagePosition{0, 4}));
  for (auto [area, number] : {std::pair{0, 4}, {0, 6}, {1, 3}, {1, 8}})
    EXPECT_EQ(base.Flags(area, number) & (TagB | QuickTag), TagB | QuickTag) << area << number;
  for (auto [area, number] : {std::pair{0, 2}, {1, 5}})
    EXPECT_EQ(base.Flags(area, number) & (TagB | QuickTag), 0) << area << number;
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(SearchFixture, WithoutFromBeginningEveryAreaStartsAtTheCurrentNumber) {
  const SearchPattern pattern("modem", opt::IgnoreCase);
  // Area 0 starts at 5 as well, although the current position is in area 1. That leaves 0/6 and
  // 1/8 as the hits.
  const auto first = SilentSearch(base.table, pattern, {opt::AllAreas, {1, 5}}, ui);
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, (MessagePosition{0, 6}));  // 0/4 and 1/3 lie below 5
  EXPECT_EQ(base.Flags(0, 4), 0);
  EXPECT_EQ(base.Flags(1, 3), 0);
  // The scope names no tag, yet a silent hit still gets the quick tag.
  EXPECT_EQ(base.Flags(1, 8), QuickTag);
}

TEST_F(SearchFixture, OnlyListedMessagesAreExaminedAndMissingFilesSkipped) {
  std::filesystem::remove(base.Path(0, 4));             // listed, but gone since the scan
  base.Write(0, 9, Header("Ann", "Bob", "modem"), "");  // written since the scan
  // Without AllAreas only area 0 is searched. 0/4 has lost its file and is passed over without
  // ending the search, so 0/6 becomes the first hit. 0/9 would match but is not in the table.
  const auto first =
      SilentSearch(base.table, SearchPattern("modem", 0), {opt::FromBeginning, {0, 0}}, ui);
  EXPECT_EQ(first, (MessagePosition{0, 6}));
  EXPECT_EQ(msgbase::FindEntry(base.table[0].messages, 9), nullptr);
}

TEST_F(SearchFixture, NoHitLeavesEveryFlagAlone) {
  EXPECT_FALSE(SilentSearch(base.table, SearchPattern("absent", 0),
                            {opt::AllAreas | opt::FromBeginning | TagA, {0, 0}}, ui));
  for (const auto& area : base.table.areas)
    for (const auto& e : area.messages) EXPECT_EQ(e.flags & (TagA | QuickTag), 0);
}

// Stands in for the results window: it records what the search shows and answers each hit from a
// queue.
class ScriptedSession : public SearchSession {
 public:
  void ShowPattern(std::string_view text) override { pattern = text; }
  void ShowNumber(std::uint16_t number) override { numbers.push_back(number); }
  void ShowAreaTitle(std::size_t area) override { titles.push_back(area); }
  SearchAnswer ShowHit(const MessagePosition& hit) override {
    hits.push_back(hit);
    // With the queue empty the answer is Search, so a test that scripts too few answers runs on to
    // the end of the areas instead of failing here.
    SearchAnswer a = answers.empty() ? SearchAnswer::Search : answers.front();
    if (!answers.empty()) answers.pop_front();
    return a;
  }
  std::deque<SearchAnswer> answers;
  std::string pattern;
  std::vector<std::uint16_t> numbers;
  std::vector<std::size_t> titles;
  std::vector<MessagePosition> hits;
};

TEST_F(SearchFixture, DoneAtAHitInAnotherAreaStaysThere) {
  ScriptedSession session;
  // One answer is used for each hit: 0/4 and 0/6 go on, and 1/3 ends the search.
  session.answers = {SearchAnswer::Search, SearchAnswer::Search, SearchAnswer::Done};
  const SearchScope scope{opt::AllAreas | opt::FromBeginning | opt::IgnoreCase | TagA, {0, 2}};
  const auto outcome =
      InteractiveSearch(base.table, SearchPattern("modem", opt::IgnoreCase), scope, session);
  EXPECT_TRUE(outcome.done);
  EXPECT_EQ(outcome.position, (MessagePosition{1, 3}));
  EXPECT_EQ(session.pattern, "modem");
  EXPECT_EQ(session.hits, (std::vector<MessagePosition>{{0, 4}, {0, 6}, {1, 3}}));
  // Numbers are shown for each message examined, not just for hits, so 2 appears although it does
  // not match.
  EXPECT_EQ(session.numbers, (std::vector<std::uint16_t>{2, 4, 6, 3}));
  // The title follows each area, then the area of the final position.
  EXPECT_EQ(session.titles, (std::vector<std::size_t>{0, 1, 1}));
  // Unlike the silent search, an interactive one adds no quick tag of its own.
  EXPECT_EQ(base.Flags(1, 3), TagA);  // chosen tags, no quick tag
  EXPECT_EQ(base.Flags(1, 8), 0);     // never reached
}

TEST_F(SearchFixture, CancelReturnsToWhereTheSearchBegan) {
  ScriptedSession session;
  session.answers = {SearchAnswer::Search, SearchAnswer::Cancel};
  const auto outcome = InteractiveSearch(base.table, SearchPattern("modem", opt::IgnoreCase),
                                         {opt::AllAreas | opt::FromBeginning, {1, 5}}, session);
  // Cancel comes at the second hit, 0/6, but the outcome holds the starting position 1/5, and the
  // last title shown is that of area 1 again.
  EXPECT_FALSE(outcome.done);
  EXPECT_EQ(outcome.position, (MessagePosition{1, 5}));
  EXPECT_EQ(session.hits.size(), 2u);
  EXPECT_EQ(session.titles.back(), 1u);
}

TEST(SearchDialogModel, EscapeAndCancelChangeNoTag) {
  SearchDialogModel model("kept");
  EXPECT_EQ(model.text(), "kept");
  model.Toggle(search_control::FirstTag + 1);  // B
  EXPECT_EQ(model.options(), TagB);
  // Enter and Escape arrive as ids 1 and 2: no check box has them.
  model.Toggle(1);
  model.Toggle(2);
  EXPECT_EQ(model.options(), TagB);
  EXPECT_EQ(SearchDialogModel::Cancel(), 0);
  // A tag's bit follows from its distance to FirstTag: 8 places on gives 1 << 8 = 0x100.
  EXPECT_EQ(SearchOptionOfControl(search_control::FirstTag + 8), 0x100);
}

TEST(SearchDialogModel, SearchNeedsTextAndKeepsIt) {
  SearchDialogModel model("");
  model.Toggle(search_control::WholeWords);
  model.Toggle(search_control::IgnoreCase);
  // The second toggle clears the box again, so IgnoreCase must be absent from the options below.
  model.Toggle(search_control::IgnoreCase);
  // An empty text starts no search, and the model stays usable for the next attempt.
  EXPECT_EQ(model.Search(""), std::nullopt);
  const auto options = model.Search(std::string(200, 'q'));
  ASSERT_TRUE(options);
  // Search adds its own bit to the checked options, which sets the result apart from the 0 that
  // Cancel returns.
  EXPECT_EQ(*options, opt::WholeWords | opt::Search);
  // The kept text is cut from 200 to 127 characters.
  EXPECT_EQ(model.text(), std::string(127, 'q'));
}

TEST(SearchResultsKeys, LettersPressTabMovesEnterSends) {
  // The default button starts at 0, Search, followed by 1, Done, and 2, Cancel. Enter answers with
  // the default button, and Tab moves it one on without answering.
  SearchResultsKeys keys;
  EXPECT_EQ(keys.Key('\r'), SearchAnswer::Search);
  EXPECT_EQ(keys.Key('\t'), std::nullopt);
  EXPECT_EQ(keys.Key('\r'), SearchAnswer::Done);
  keys.Key('\t');
  keys.Key('\t');  // wraps round to Search
  EXPECT_EQ(keys.defaultButton(), 0u);
  keys.Key('\t', false);  // Shift+Tab does not move it
  EXPECT_EQ(keys.defaultButton(), 0u);
  // A letter both answers and moves the default to its button, in either case of the letter.
  EXPECT_EQ(keys.Key('c'), SearchAnswer::Cancel);
  EXPECT_EQ(keys.defaultButton(), 2u);
  EXPECT_EQ(keys.Key('D'), SearchAnswer::Done);
  EXPECT_EQ(keys.Key('x'), std::nullopt);
  // The number is padded with blanks on the right to four characters, and a longer one is not cut.
  EXPECT_EQ(SearchCounterText(7), "7   ");
  EXPECT_EQ(SearchCounterText(12345), "12345");
}

}  // namespace
}  // namespace velmora::output
