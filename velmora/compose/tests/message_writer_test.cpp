/*
 * Checks the writer that turns a NewMessage into a numbered file and keeps the area table in step
 * with it. WriteNewMessage puts the header first, then the control lines, the text, the tear and
 * origin lines and a closing NUL; the functions that build or drop single parts are also tested by
 * themselves. The tests rely on a scanned table and a fixed clock. Several compare whole files,
 * because other programs read the same bytes.
 */
#include "velmora/compose/message_writer.h"

#include <gtest/gtest.h>

#include "compose_fixture.h"
#include "platform/dos/file_faults.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/scripted_user_interface.h"

namespace velmora::compose {
namespace {

using msgbase::AreaKind;
using testing::HeaderBytes;

// Uses the same moment as FixedClock, so the header and anything the writer stamps itself agree.
msgbase::MessageHeader Composed(std::string_view from, std::string_view to,
                                std::string_view subject, std::uint16_t attribute) {
  msgbase::MessageHeader h;
  msgbase::SetFieldText(h.fromName, from);
  msgbase::SetFieldText(h.toName, to);
  msgbase::SetFieldText(h.subject, subject);
  msgbase::StampWrittenNow(h, testing::MarchFifth());
  h.attribute = attribute;
  return h;
}

class WriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Bit 0x01 asks for a tear line and 0x02 for an origin line. Netmail gets both here, and the
    // echo setting has the first bit only.
    config.NetAreaDefaults = 0x03;
    config.EchoAreaDefaults = 0x01;
    config.EchoOutPath = dir.file("ConfMail.Out");
    table.Add(testing::Area(dir.sub("netmail"), AreaKind::Netmail, "NETMAIL"));
    table.Add(testing::Area(dir.sub("store"), AreaKind::Storage));
    table.Add(testing::Area(dir.sub("tech"), AreaKind::Echo, "Fido_tech"));
    table.Add(testing::Area(dir.sub("local"), AreaKind::Local, "Notes"));
    // Write takes its number from highest, so the areas must be scanned before the first message
    // is written.
    for (auto& a : table.areas) msgbase::ScanArea(a);
  }
  // Offers the number after the highest one the table knows. The result can be larger if that
  // number is taken on disk, and is nullopt after a failure.
  std::optional<std::uint16_t> Write(std::size_t area, const NewMessage& m) {
    return WriteNewMessage(table, area, static_cast<std::uint16_t>(table[area].highest + 1), m,
                           config, ui);
  }

  testing::FixedClock clock;
  plat::testing::TempDirectory dir;
  config::SystemConfig config = testing::TestConfig();
  msgbase::AreaTable table;
  msgbase::ScriptedUserInterface ui;
};

TEST_F(WriterTest, InterZoneNetmailToAPointIsByteExact) {
  NewMessage m;
  m.header = Composed("Joe Sysop", "Ann Point", "Hello", 0x0181);
  m.header.destNet = 234;
  m.header.destNode = 5;
  m.header.origNet = 250;
  m.header.origNode = 10;
  m.addressing.destination = {1, 234, 5, 6};
  m.addressing.origin = {2, 250, 10, 0};
  m.text = "Hi there.\r\n";
  ASSERT_EQ(Write(0, m), 1);

  // The words are destination node at 166, origin node at 168, origin net at 172 and destination
  // net at 174. The node numbers stand together and the nets are in the opposite order, so a swap
  // would show here.
  const std::string header = HeaderBytes()
                                 .from("Joe Sysop")
                                 .to("Ann Point")
                                 .subject("Hello")
                                 .date("05 Mar 91  14:05:09")
                                 .word(166, 5)
                                 .word(168, 10)
                                 .word(172, 250)
                                 .word(174, 234)
                                 .writtenMarchFifth()
                                 .word(186, 0x0181)
                                 .str();
  // The INTL line leaves out the point, which gets a TOPT line of its own. The tear line brings
  // its own line ends in front, which is why a text that already ends in one is followed by blank
  // lines.
  const std::string expected = header + "\x01INTL 1:234/5 2:250/10\r\n\x01TOPT 6\r\n" +
                               "Hi there.\r\n" + "\r\n\r\n--- Velmora v2.03" +
                               "\r\n * Origin: Test System (2:250/10)\r\n" + std::string(1, '\0');
  EXPECT_EQ(dir.read("netmail/1.msg"), expected);
  EXPECT_EQ(table[0].highest, 1);
  EXPECT_EQ(table[0].count, 1);
  ASSERT_EQ(table[0].messages.size(), 1u);
  // The flag is set because the sender's name is that of the configured SystemOperator.
  EXPECT_EQ(table[0].messages[0].flags & msgbase::flag::FromSysop, msgbase::flag::FromSysop);
  EXPECT_TRUE(table[0].hasNew);
  // Netmail has no echo tag, so the list of areas with outgoing mail is not even created.
  EXPECT_FALSE(dir.exists("ConfMail.Out"));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST(WriteControlLines, FollowZonesAndPoints) {
  struct Case {
    msgbase::FidoAddress to, from;
    std::string_view lines;
  };
  // INTL is written as soon as either zone differs from the system's own, and zone 0 counts as the
  // own one. TOPT and FMPT follow, each only for a point other than 0. The literals are split
  // before FMPT because F is a hex digit and would be read as part of \x01.
  const Case cases[] = {
      {{2, 250, 20, 0}, {2, 250, 10, 0}, ""},
      {{0, 250, 20, 0}, {2, 250, 10, 0}, ""},
      {{1, 234, 5, 0}, {2, 250, 10, 0}, "\x01INTL 1:234/5 2:250/10\r\n"},
      {{2, 250, 20, 3}, {2, 250, 10, 0}, "\x01TOPT 3\r\n"},
      {{2, 250, 20, 0},
       {2, 250, 10, 7},
       "\x01"
       "FMPT 7\r\n"},
      // From another zone's address to our own zone is still inter-zone mail.
      {{2, 250, 20, 0}, {3, 1, 1, 0}, "\x01INTL 2:250/20 3:1/1\r\n"},
      {{1, 2, 3, 4},
       {2, 250, 10, 5},
       "\x01INTL 1:2/3 2:250/10\r\n\x01TOPT 4\r\n\x01"
       "FMPT 5\r\n"},
  };
  for (const Case& c : cases) {
    msgbase::MessageAddressing a;
    a.destination = c.to;
    a.origin = c.from;
    // The 2 is the system's own zone, against which both addresses are measured.
    EXPECT_EQ(WriteControlLines(a, 2), c.lines) << c.lines;
  }
}

TEST(TearAndOriginLines, FollowTheAreaOptions) {
  config::SystemConfig config = testing::TestConfig();
  struct Case {
    AreaKind kind;
    std::uint16_t net, echo, local;
    msgbase::FidoAddress own;
    std::string expected;
  };
  constexpr std::string_view kTear = "\r\n\r\n--- Velmora v2.03";
  const std::string origin = "\r\n * Origin: Hub (2:250/10)\r\n";
  // Each kind reads its own option word, so a local area with only the net and echo words set gets
  // nothing, and pass-through and storage areas get nothing at all. The point shows in the origin
  // line only when it is not 0: 2:250/10, but 2:250/10.4.
  const Case cases[] = {
      // Echo with tear lines only still gets its origin line.
      {AreaKind::Echo, 0, 0x01, 0, {2, 250, 10, 0}, std::string(kTear) + origin},
      {AreaKind::Echo, 0, 0x02, 0, {2, 250, 10, 0}, origin},
      {AreaKind::Echo, 0, 0x00, 0, {2, 250, 10, 0}, ""},
      // Netmail with origin lines only: no tear line.
      {AreaKind::Netmail, 0x02, 0, 0, {2, 250, 10, 0}, origin},
      {AreaKind::Netmail, 0x01, 0, 0, {2, 250, 10, 0}, std::string(kTear)},
      {AreaKind::Local, 0, 0, 0x03, {2, 250, 10, 0}, std::string(kTear) + origin},
      {AreaKind::Local, 0x03, 0x03, 0, {2, 250, 10, 0}, ""},
      {AreaKind::PassThru, 0x03, 0x03, 0x03, {2, 250, 10, 0}, ""},
      {AreaKind::Storage, 0x03, 0x03, 0x03, {2, 250, 10, 0}, ""},
      {AreaKind::Echo, 0, 0x02, 0, {2, 250, 10, 4}, "\r\n * Origin: Hub (2:250/10.4)\r\n"},
  };
  // The one config is used for all rows, so every option word and the address are set anew each
  // time.
  for (const Case& c : cases) {
    config.NetAreaDefaults = c.net;
    config.EchoAreaDefaults = c.echo;
    config.LocalAreaDefaults = c.local;
    config.SystemAddress = c.own;
    EXPECT_EQ(TearAndOriginLines(c.kind, config, "Hub"), c.expected)
        << static_cast<char>(c.kind) << c.net << c.echo << c.local;
  }
}

TEST_F(WriterTest, ANumberTakenMeanwhileIsSkippedAndNeverOverwritten) {
  for (int n : {1, 2, 3}) dir.write("local/" + std::to_string(n) + ".msg", "x");
  msgbase::ScanArea(table[3]);
  ASSERT_EQ(table[3].highest, 3);
  // Another program writes number 4 after our scan.
  dir.write("local/4.msg", "tosser's");
  NewMessage m;
  m.header = Composed("Joe Sysop", "All", "Notes", 0x0100);
  m.text = "Text";
  // The table still says 3, so 4 is offered. That file exists by now and must stay untouched, so
  // the writer goes on to 5.
  EXPECT_EQ(Write(3, m), 5);
  EXPECT_EQ(dir.read("local/4.msg"), "tosser's");
  EXPECT_TRUE(dir.exists("local/5.msg"));
  EXPECT_EQ(table[3].highest, 5);
  // Three messages were scanned, and the new one makes four. The fifth is the other program's
  // number 4, which the table has picked up as well.
  EXPECT_EQ(table[3].count, 5);
}

TEST_F(WriterTest, NewFilesTakeTheSpellingOfTheArea) {
  dir.write("local/11.MSG", "x");
  EXPECT_EQ(NewMessageFilePath(table[3].path, 12), table[3].path + "12.MSG");
  dir.write("tech/11.msg", "x");
  EXPECT_EQ(NewMessageFilePath(table[2].path, 12), table[2].path + "12.msg");
  // An empty area gives no example to follow, and the extension is then in small letters.
  EXPECT_EQ(NewMessageFilePath(table[0].path, 1), table[0].path + "1.msg");
}

TEST_F(WriterTest, EchoMessageGetsTheMarkMessageFirstAndListsTheTagOnce) {
  config.EchoAreaDefaults = 0x01;
  NewMessage m;
  m.header = Composed("Joe Sysop", "All", "Modems", 0x0100);
  m.text = "Which one?";
  // The area is empty, so number 1 is offered, but it goes to the mark message and the text is
  // written as 2.
  ASSERT_EQ(Write(2, m), 2);
  EXPECT_TRUE(dir.exists("tech/1.msg"));
  const std::string written = dir.read("tech/2.msg");
  // The text starts right behind the 190-byte header, with no routing lines. The tear option alone
  // brings the origin line too, as an echo message needs one.
  EXPECT_EQ(written.substr(190), std::string("Which one?\r\n\r\n--- Velmora v2.03\r\n * Origin: "
                                             "Test System (2:250/10)\r\n") +
                                     std::string(1, '\0'));
  EXPECT_EQ(dir.read("ConfMail.Out"), "Fido_tech\r\n");
  EXPECT_EQ(Write(2, m), 3);
  EXPECT_EQ(dir.read("ConfMail.Out"), "Fido_tech\r\n");
  // Two messages are listed although three files exist: the mark message is left out and the list
  // begins with number 2.
  ASSERT_EQ(table[2].messages.size(), 2u);
  EXPECT_EQ(table[2].messages[0].number, 2);
}

TEST(MarkEchoOut, AppendsUnlessTheTagIsListed) {
  plat::testing::TempDirectory dir;
  const std::string path = dir.file("ConfMail.Out");
  struct Case {
    std::string_view before, tag, after;
  };
  // A tag matches only a whole line, so "Fido" is not found in "Fido_news", but upper and lower
  // case are the same. A tag that is listed already is also a success, and the file stays as it
  // was.
  const Case cases[] = {
      {"Fido_news\r\n", "Fido", "Fido_news\r\nFido\r\n"},
      {"FIDO_TECH\r\n", "Fido_tech", "FIDO_TECH\r\n"},
      // A list without a final line end gets one before the new tag.
      {"Chat", "Modems", "Chat\r\nModems\r\n"},
      {"", "Modems", "Modems\r\n"},
  };
  for (const Case& c : cases) {
    dir.write("ConfMail.Out", c.before);
    EXPECT_TRUE(MarkEchoOut(path, c.tag));
    EXPECT_EQ(dir.read("ConfMail.Out"), c.after) << c.before;
  }
}

TEST_F(WriterTest, AReplyLinksOnlyTheTwoBytesOfTheAnsweredMessage) {
  const std::string answered = HeaderBytes().from("Ann").to("Joe Sysop").word(188, 0).str() + "Hi";
  std::string mangled = answered;
  mangled[40] = 'Z';  // bytes after the name's NUL survive too
  dir.write("local/7.msg", mangled);
  msgbase::ScanArea(table[3]);
  NewMessage m;
  m.header = Composed("Joe Sysop", "Ann", "Re: Hi", 0x0100);
  m.header.replyTo = 7;
  m.text = "Reply";
  m.reply = true;
  // Besides its own link in replyTo, the reply tells the writer which message to link forward, and
  // that file is changed in place.
  m.startedFrom = 7;
  ASSERT_EQ(Write(3, m), 8);
  std::string expected = mangled;
  // The forward link is the word at 188. The reply's number 8 fits its low byte, and byte 189 was
  // 0 before.
  expected[188] = 8;
  EXPECT_EQ(dir.read("local/7.msg"), expected);
}

TEST_F(WriterTest, RewriteKeepsTheNumberAndReplacesTheRoutingLines) {
  dir.write("netmail/4.msg",
            HeaderBytes().from("Old").str() +
                "\x01INTL 1:1/1 2:250/10\r\x01MSGID: 2:250/10 1234abcd\rOld text\r" +
                std::string(1, '\0'));
  msgbase::ScanArea(table[0]);
  NewMessage m;
  m.header = Composed("Joe Sysop", "Bob", "Subj", 0x0100);
  m.addressing.destination = {2, 250, 20, 0};
  m.addressing.origin = {2, 250, 10, 1};
  // The text comes back from the editor with its old control lines. INTL must go, since both new
  // addresses are in zone 2, and MSGID must stay, or the message would lose its identity.
  m.text = "\x01INTL 1:1/1 2:250/10\r\x01MSGID: 2:250/10 1234abcd\rNew text\r";
  m.rewrite = true;
  // With rewrite set the existing number 4 is written over; without it, a taken number would be
  // skipped.
  ASSERT_EQ(WriteNewMessage(table, 0, 4, m, config, ui), 4);
  const auto header = msgbase::SerializeHeader(m.header);
  // The sender's point 1 gives the FMPT line. No tear or origin line is added, although the
  // netmail options ask for both, because a rewritten text would otherwise collect another pair
  // with every edit.
  EXPECT_EQ(dir.read("netmail/4.msg"), std::string(header.begin(), header.end()) +
                                           "\x01"
                                           "FMPT 1\r\n\x01MSGID: 2:250/10 1234abcd\rNew text\r" +
                                           std::string(1, '\0'));
  EXPECT_EQ(table[0].count, 1);
  EXPECT_EQ(dir.entryCount("netmail"), 1u);
}

TEST_F(WriterTest, NewAddressesRewriteOnlyTheRoutingLines) {
  const std::string header = HeaderBytes().from("Ann").to("Bob").word(186, 0x0181).str();
  dir.write("netmail/3.msg", header + "\x01INTL 1:1/1 2:250/10\r\x01MSGID: 2:250/10 1234abcd\r" +
                                 "\x01"
                                 "FMPT 4\rText\r" +
                                 std::string(1, '\0'));
  msgbase::MessageAddressing a;
  a.destination = {3, 30, 3, 0};
  // This origin has no point, so the old FMPT 4 disappears without a successor.
  a.origin = {2, 250, 10, 0};
  EXPECT_TRUE(RewriteRoutingLines(table[0].path, 3, a, 2));
  // The new INTL line stands directly behind the header. The header itself is not touched, its net
  // and node words included, so a caller who changes the address has to update those separately.
  EXPECT_EQ(dir.read("netmail/3.msg"), header + "\x01INTL 3:30/3 2:250/10\r\n" +
                                           "\x01MSGID: 2:250/10 1234abcd\rText\r" +
                                           std::string(1, '\0'));
  // A file shorter than a header is left alone.
  dir.write("netmail/4.msg", "short");
  EXPECT_FALSE(RewriteRoutingLines(table[0].path, 4, a, 2));
  EXPECT_EQ(dir.read("netmail/4.msg"), "short");
}

TEST_F(WriterTest, AFailedWriteReportsAndLeavesNothing) {
  NewMessage m;
  m.header = Composed("Joe Sysop", "All", "Notes", 0x0100);
  m.text = "Text";
  plat::dos::armFileFault(1, plat::dos::FileFaultMode::FailOne);
  EXPECT_EQ(Write(3, m), std::nullopt);
  // Disarmed before the checks, so that the fault cannot hit the file access of the checks
  // themselves.
  plat::dos::disarmFileFault();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Couldn't create message!");
  EXPECT_EQ(ui.boxes[0].caption, "Velmora");
  EXPECT_EQ(dir.entryCount("local"), 0u);
  // The number is not used up by the failure, so the next attempt can take it again.
  EXPECT_EQ(table[3].highest, 0);
}

TEST_F(WriterTest, NumbersStopAtTheListLimit) {
  NewMessage m;
  m.header = Composed("Joe Sysop", "All", "Notes", 0x0100);
  // 32768 is one more than a signed 16-bit number can hold. It is passed directly, since Write
  // would offer the number after an empty area's highest.
  EXPECT_EQ(WriteNewMessage(table, 3, 32768, m, config, ui), std::nullopt);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, kAreaFull);
}

TEST(DropRoutingLines, KeepsEveryOtherLine) {
  // INTL, FMPT, TOPT and DOMAIN lines are dropped wherever they stand, even behind ordinary text,
  // each with its CR and a LF if one follows. The last line "B" has no line end and is still kept.
  EXPECT_EQ(DropRoutingLines("\x01INTL 1:1/1 2:2/2\r\n\x01"
                             "FMPT 3\r\x01PID: X\rA\r\x01TOPT 2\r\x01"
                             "DOMAIN x y\rB"),
            "\x01PID: X\rA\rB");
}

}  // namespace
}  // namespace velmora::compose
