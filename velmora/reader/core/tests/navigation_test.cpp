// Opening messages and the reading commands over real message files.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <ctime>

#include "reader_fixture.h"
#include "velmora/msgbase/area_table.h"

namespace velmora::reader::testing {
namespace {

using msgbase::kNetmailArea;

// Works on a netmail area numbered 1, 5, 9. The gaps make a step to the neighbouring message
// differ from adding or subtracting one. Nothing is on screen after SetUp, so each test opens its
// own starting message.
class NavigationTest : public ReaderTest {
 protected:
  void SetUp() override {
    WriteMessages(kNetmailArea, {1, 5, 9});
    Scan();
  }
  // A failing ASSERT_TRUE leaves only this helper. The test goes on after it, so later
  // expectations may fail as well.
  void Open(std::uint16_t number) { ASSERT_TRUE(reader.ShowMessage(kNetmailArea, number)); }
};

TEST_F(NavigationTest, NextAndPreviousStepOverGapsInTheNumbering) {
  Open(5);
  reader.Navigate(cmd::Previous);
  EXPECT_EQ(Current(), 1);
  EXPECT_EQ(Subject(), "Message 1");
  Open(5);
  reader.Navigate(cmd::Next);
  EXPECT_EQ(Current(), 9);
  EXPECT_EQ(window.shownText, "Body of 9\r\n");
}

TEST_F(NavigationTest, ArrivedIsTheFileTimeWithOneBlankBeforeTheTime) {
  std::tm local{};
  ASSERT_NE(::strptime("1993-03-07 14:05:06", "%Y-%m-%d %H:%M:%S", &local), nullptr);
  // With -1, mktime works out itself whether summer time applies on that date, so the expected
  // 14:05:06 holds in any time zone the test runs in.
  local.tm_isdst = -1;  // local time, summer or not
  // utimes takes the access time first and the modification time second; both get the same value.
  const timeval times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
  ASSERT_EQ(::utimes(PathOf(kNetmailArea, 5).c_str(), times), 0);
  Open(5);
  EXPECT_EQ(reader.HeaderInput().arrived, std::optional<std::string>("07 Mar 93 14:05:06"));
}

TEST_F(NavigationTest, TheEndsOfTheAreaSayThereIsNoMoreAndStay) {
  Open(9);
  reader.Navigate(cmd::Next);
  EXPECT_EQ(Current(), 9);
  Open(1);
  reader.Navigate(cmd::Previous);
  EXPECT_EQ(Current(), 1);
  // The boxes are recorded in order, one for each failed step: Next at 9, then Previous at 1.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"No more messages!", "No prior messages!"}));
  EXPECT_EQ(ui.boxes[0].caption, "Velmora");
}

// After Start the repeated direction is forward, so 1 goes to 5. Previous then returns to 1 and
// becomes the command that is repeated, which at the lowest message brings up the box.
TEST_F(NavigationTest, EnterAfterStartShowsTheNextMessage) {
  reader.Start();
  EXPECT_EQ(Current(), 1);  // no LASTREAD: the lowest message
  reader.Navigate(cmd::RepeatNavigation);
  EXPECT_EQ(Current(), 5);
  reader.Navigate(cmd::Previous);
  reader.Navigate(cmd::RepeatNavigation);  // now repeats Previous
  EXPECT_EQ(ui.boxes.back().text, "No prior messages!");
}

// A number in a gap goes up to the next existing message, so 6 shows 9. 0 ends at the lowest and
// 65535 at the highest, and an empty field leaves message 5 on screen. Each case reopens 5 so that
// no case depends on the one before.
TEST_F(NavigationTest, JumpTargetsAreClampedToTheArea) {
  struct Case {
    std::optional<unsigned> target;
    std::uint16_t shown;
  };
  const Case cases[] = {{0u, 1}, {1u, 1},     {5u, 5},          {6u, 9},
                        {9u, 9}, {65535u, 9}, {std::nullopt, 5}};
  for (const Case& c : cases) {
    Open(5);
    reader.JumpTo(c.target);
    EXPECT_EQ(Current(), c.shown) << (c.target ? std::to_string(*c.target) : "empty field");
  }
}

// Back goes to the message that was on screen before: Next led from 1 to 5, so Back shows 1.
TEST_F(NavigationTest, FirstLastAndBack) {
  Open(5);
  reader.Navigate(cmd::LastMessage);
  EXPECT_EQ(Current(), 9);
  reader.Navigate(cmd::FirstMessage);
  EXPECT_EQ(Current(), 1);
  reader.Navigate(cmd::Next);
  EXPECT_EQ(Current(), 5);
  reader.Navigate(cmd::Back);
  EXPECT_EQ(Current(), 1);
}

TEST_F(NavigationTest, ThreadLinksAreFollowedBothWays) {
  // The links are written to the file after the scan in SetUp and no rescan follows, so they have
  // to come from the header read when message 5 is opened.
  auto header = Header("Joe", "All", "Message 5");
  header.replyTo = 1;
  header.nextReply = 9;
  WriteMessage(kNetmailArea, 5, header);
  Open(5);
  reader.Navigate(cmd::ThreadBack);
  EXPECT_EQ(Current(), 1);
  Open(5);
  reader.Navigate(cmd::ThreadForward);
  EXPECT_EQ(Current(), 9);
  reader.Navigate(cmd::ThreadForward);  // 9 has no reply: nothing happens
  EXPECT_EQ(Current(), 9);
}

TEST_F(NavigationTest, SysopSearchesContinueFromTheLastFind) {
  // The flags are set in the area table only and the files stay unchanged, so the search has to
  // work from the table entries. Messages 5 and 9 match, 1 does not.
  for (auto& entry : system.table[kNetmailArea].messages)
    if (entry.number != 1) entry.flags |= msgbase::flag::ToSysop;
  Open(1);
  reader.Navigate(cmd::NextToSysop);
  EXPECT_EQ(Current(), 5);
  reader.Navigate(cmd::NextToSysop);
  EXPECT_EQ(Current(), 9);
  // A search without a hit leaves the current message alone, so the backward search that follows
  // starts at 9 and finds 5.
  reader.Navigate(cmd::NextToSysop);  // none beyond: stays
  EXPECT_EQ(Current(), 9);
  reader.Navigate(cmd::PreviousToSysop);
  EXPECT_EQ(Current(), 5);
  reader.Navigate(cmd::NextFromSysop);  // nobody wrote from the sysop
  EXPECT_EQ(Current(), 5);
}

TEST_F(NavigationTest, OpeningTheHighestWritesLastReadEvenWithoutUpdateLr) {
  Open(5);
  EXPECT_FALSE(std::filesystem::exists(system.table[kNetmailArea].path + "LASTREAD"));
  Open(9);
  // LASTREAD holds the number in two bytes, low byte first. The explicit length 2 is needed
  // because the string would otherwise end at the zero byte.
  EXPECT_EQ(LastReadBytes(kNetmailArea), std::string("\x09\x00", 2));
  EXPECT_FALSE(system.table[kNetmailArea].hasNew);
}

TEST_F(NavigationTest, UpdateLrWritesLastReadOnEveryMessage) {
  // With this option on, message 5 is recorded although 9 is the highest; the test above shows
  // that without it no file appears.
  system.config.SystemDefaults = config::system_option::UpdateLastRead;
  Open(5);
  EXPECT_EQ(LastReadBytes(kNetmailArea), std::string("\x05\x00", 2));
}

// A message counts as read only when it is opened again after another one. Redisplaying it or
// switching the video mode must not count as a second opening, or its colour would change while
// the user is still reading it.
TEST_F(NavigationTest, AnUnreadMessageKeepsItsColourThroughRedisplays) {
  Open(5);
  EXPECT_FALSE(reader.ShowsAsRead());
  reader.RedisplayCurrent();
  reader.ToggleVideoMode();
  EXPECT_FALSE(reader.ShowsAsRead());
  Open(1);
  Open(5);
  EXPECT_TRUE(reader.ShowsAsRead());
}

TEST_F(NavigationTest, AMessageDeletedSinceTheScanIsSkipped) {
  Open(1);
  // The table still lists 5, since nothing rescans after the removal. Next has to cope with a
  // listed file that no longer opens and go on to 9.
  std::filesystem::remove(PathOf(kNetmailArea, 5));
  reader.Navigate(cmd::Next);
  EXPECT_EQ(Current(), 9);
}

TEST_F(NavigationTest, WhenTheOnlyMessageHasGoneTheAreaIsRescannedAndEmptied) {
  WriteMessages(2, {4});
  Scan();
  // The table still counts one message here. The failed ShowMessage must bring the count down to 0
  // and leave both the text and the header empty.
  std::filesystem::remove(PathOf(2, 4));
  EXPECT_FALSE(reader.ShowMessage(2, 4));
  EXPECT_EQ(system.table[2].count, 0);
  EXPECT_EQ(window.shownText, "");
  EXPECT_EQ(Subject(), "");
}

// Message 9 is the only one after 5 and its file is gone. The position must not move ahead of the
// screen, so number and header both stay at 5.
TEST_F(NavigationTest, WhenNothingOpensTheScreensMessageStaysCurrent) {
  Open(5);
  std::filesystem::remove(PathOf(kNetmailArea, 9));
  reader.Navigate(cmd::Next);
  EXPECT_EQ(Current(), 5);
  EXPECT_EQ(Subject(), "Message 5");
}

TEST_F(NavigationTest, AShortFileIsReportedOnceAndNeverShown) {
  // 20 bytes are fewer than the 190 a header takes. Next passes over 5 with one box, and the way
  // back from 9 to 1 must not add a second.
  WriteBytes(PathOf(kNetmailArea, 5), std::string(20, 'x'));
  Open(1);
  reader.Navigate(cmd::Next);
  EXPECT_EQ(Current(), 9);
  reader.Navigate(cmd::Previous);
  EXPECT_EQ(Current(), 1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Message #5 can't be read!"});
}

// Message files of awkward sizes as the only message of an echo area.
struct SizeCase {
  const char* name;
  std::string bytes;
  bool shown;
  std::size_t displayLines;
  // GoogleTest uses this to print a parameter. Without it a failure could dump the raw bytes of a
  // case, up to some 40,000 of them.
  friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
};

class MessageSizeTest : public ReaderTest, public ::testing::WithParamInterface<SizeCase> {};

// Each case is the only message of area 2. The text on screen must stay within kDisplayTextLimit,
// and a message that is not shown must produce exactly one box.
TEST_P(MessageSizeTest, IsShownWithinTheBufferOrReported) {
  const SizeCase& c = GetParam();
  WriteBytes(PathOf(2, 2), c.bytes);
  Scan();
  EXPECT_EQ(reader.ShowMessage(2, 2), c.shown);
  EXPECT_LE(window.shownText.size(), msgbase::kDisplayTextLimit);
  std::size_t lines = 0;
  // Counts the line ends; the step of 2 moves past the CR LF just found so that it is not found
  // again.
  for (std::size_t i = 0; (i = window.shownText.find("\r\n", i)) != std::string::npos; i += 2)
    ++lines;
  EXPECT_EQ(lines, c.displayLines);
  EXPECT_EQ(ui.boxes.size(), c.shown ? 0u : 1u);
}

std::string Stored(std::string text) {
  return msgbase::SerializeMessage(Header("Joe", "All", "Big"), text);
}

// 189 and 190 bytes lie on either side of the header size: one byte short is reported, a bare
// header is shown with no lines.
INSTANTIATE_TEST_SUITE_P(
    Sizes, MessageSizeTest,
    ::testing::Values(SizeCase{"Empty", "", false, 0}, SizeCase{"OneByte", "x", false, 0},
                      SizeCase{"HeaderLessOne", std::string(189, 'h'), false, 0},
                      SizeCase{"HeaderOnly", std::string(190, '\0'), true, 0},
                      // 40,000 bytes of 79-character lines: cut to whole lines.
                      SizeCase{"FortyThousandBytes", Stored([] {
                                 // Each line takes 80 bytes in the file, but 81 on screen, where
                                 // its CR becomes CR LF. The loop stops at 498 lines, and the
                                 // display holds as many whole lines of 81 as fit the limit.
                                 std::string t;
                                 while (t.size() < 40000 - 191) t += std::string(79, 'a') + "\r";
                                 return t;
                               }()),
                               true, msgbase::kDisplayTextLimit / 81},
                      SizeCase{"FiveThousandCrLines", Stored(std::string(5000, '\r')), true, 5000}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::reader::testing

namespace velmora::reader::testing {
namespace {

TEST_F(ReaderTest, AMessageThatIsADirectoryIsSkipped) {
  WriteMessages(0, {1, 3});
  // The directory carries the name of message file 2, so a check of the name alone would take it
  // for a message.
  std::filesystem::create_directories(PathOf(0, 2));
  Scan();
  ASSERT_TRUE(reader.ShowMessage(0, 1));
  reader.Navigate(cmd::Next);
  EXPECT_EQ(Current(), 3);
}

TEST_F(ReaderTest, AreasWithoutTheirDirectoryAreReportedOnceAtStart) {
  AddArea("GONE", "GONE_ECHO", msgbase::AreaKind::Echo);
  // AddArea has just created a directory for this area, so the path is pointed at a missing one
  // afterwards. The index is 3 because the fixture already added areas 0 to 2.
  system.table[3].path = (root_ / "NOWHERE").string() + "/";
  msgbase::MessageArea other = system.table[3];
  other.name = "ALSO_GONE";
  system.table.Add(other);
  Scan();
  reader.Start();
  // Two areas lack their directory, yet there is one box: it names the first and gives the number
  // of both. Start must not create the directory either.
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            "The directory " + (root_ / "NOWHERE").string() +
                "/ of area GONE_ECHO does not exist!\n(2 areas have no directory.)");
  EXPECT_FALSE(std::filesystem::exists(root_ / "NOWHERE"));
}

}  // namespace
}  // namespace velmora::reader::testing
