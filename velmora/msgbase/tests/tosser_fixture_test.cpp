// The message base over files written by other programs (fixtures/tosser).
#include <gtest/gtest.h>

#include "tosser_fixture.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/control_lines.h"
#include "velmora/msgbase/message_file.h"
#include "velmora/msgbase/message_index.h"
#include "velmora/msgbase/scripted_user_interface.h"

namespace velmora::msgbase {
namespace {

using testing::ReadBytes;
using testing::TosserSystem;

// Zone, net, node and point of the system itself, written 2:250/10 in the usual form.
constexpr FidoAddress kSystem{2, 250, 10, 0};

std::vector<std::uint16_t> Numbers(const MessageArea& area) {
  std::vector<std::uint16_t> n;
  for (const auto& e : area.messages) n.push_back(e.number);
  return n;
}

MessageArea Area(std::string path, AreaKind kind) {
  MessageArea a;
  a.path = std::move(path);
  a.kind = kind;
  return a;
}

// The areas lie on drive F:, which TosserSystem maps in SetUp(), so this may only be called inside
// a test of that fixture. The order fixes the indexes used below: 0 netmail, 1 storage, 2 echo.
AreaTable FixtureTable() {
  AreaTable table;
  table.Add(Area("F:\\NETMAIL\\", AreaKind::Netmail));
  table.Add(Area("F:\\", AreaKind::Storage));
  table.Add(Area("F:\\ECHO\\TECH\\", AreaKind::Echo));
  RescanAllAreas(table);
  return table;
}

TEST_F(TosserSystem, AreasListTheirFilesWhateverTheNamesCase) {
  AreaTable table = FixtureTable();
  // QMail's message 1 in the netmail folder is a message like any other there.
  EXPECT_EQ(Numbers(table[0]), (std::vector<std::uint16_t>{1, 2, 3}));
  EXPECT_EQ(table[0].lastRead, 2);
  // Last-read is 2 and the highest message is 3, so one message is new.
  EXPECT_TRUE(table[0].hasNew);
  // Unlike in netmail, message 1 is not listed in an echo area; it carries the high-water mark of
  // 10 checked next.
  EXPECT_EQ(Numbers(table[2]), (std::vector<std::uint16_t>{4, 10, 12}));
  EXPECT_EQ(ReadHighWaterMark(table[2]), 10);
  EXPECT_EQ(table[2].lastRead, 4);
  // "12.MSG" finds the file written as "12.msg".
  auto header = ReadMessageHeader(MessageFilePath(table[2].path, 12));
  ASSERT_TRUE(header);
  EXPECT_EQ(FieldText(header->fromName), "Gwen Hart");
}

TEST_F(TosserSystem, ZoneAndPointWordsAreNoStamps) {
  auto message = ReadMessageFile("F:\\NETMAIL\\2.MSG");
  ASSERT_TRUE(message);
  const MessageHeader& h = message->header;
  EXPECT_EQ(FieldText(h.fromName), "Jane Lowe");
  EXPECT_EQ(FieldText(h.dateText), "04 Mar 91  21:15:02");
  EXPECT_EQ(h.origNet, 282);
  EXPECT_EQ(h.origNode, 26);
  EXPECT_EQ(h.nextReply, 3);
  // Zone 2 reads as day 2 of month 0; the point word 3 as date 0.
  EXPECT_EQ(h.writtenStamp, (DosStamp{2, 2}));
  // Month 0 is no date, so unpacking gives nothing instead of a false stamp.
  EXPECT_FALSE(UnpackStamp(h.writtenStamp));
  EXPECT_FALSE(UnpackStamp(h.arrivedStamp));

  // LF ends the control lines but no text line: the text is one line.
  MessageAddressing a;
  EXPECT_EQ(ConvertMessageText(message->text, AreaKind::Netmail, {}, kSystem, a),
            "Hello Alan,the settings follow.");
  // The addresses come back through the last argument. The header's origin fields gave net 282 and
  // node 26; here zone 2 and point 3 complete them.
  EXPECT_EQ(a.origin, (FidoAddress{2, 282, 26, 3}));
  EXPECT_EQ(a.destination, (FidoAddress{2, 250, 10, 0}));
}

TEST_F(TosserSystem, BytesAfterANamesNulSurviveAndAreNotShown) {
  // Reads the raw file by its host path, to compare with what the message base makes of the same
  // file by its DOS path.
  const std::string bytes = ReadBytes(HostFile("NETMAIL/3.MSG"));
  auto message = ReadMessageFile("F:\\NETMAIL\\3.MSG");
  ASSERT_TRUE(message);
  EXPECT_TRUE(message->headerComplete);
  EXPECT_EQ(FieldText(message->header.fromName), "Bob Carter");
  EXPECT_EQ(FieldText(message->header.toName), "alan marsh");
  EXPECT_EQ(FieldText(message->header.subject), "Re: Modem settings");
  EXPECT_EQ(FieldText(message->header.dateText), "Tue  5 Mar 91 09:00");
  const auto header = SerializeHeader(message->header);
  // Writing the parsed header back gives the file's first kHeaderSize bytes again, including
  // leftovers behind a NUL that FieldText() does not show.
  EXPECT_EQ(std::string(header.begin(), header.end()), bytes.substr(0, kHeaderSize));

  // The soft CR vanishes; the file ends without a NUL.
  MessageAddressing a;
  EXPECT_EQ(ConvertMessageText(message->text, AreaKind::Netmail, {}, kSystem, a),
            "Thanks for the settings, they work.\r\n\r\n--- Tosser\r\n");
  EXPECT_EQ(a.origin, (FidoAddress{2, 250, 20, 0}));
}

TEST_F(TosserSystem, IndexRecordsHoldTheHeaderBytesAsStored) {
  AreaTable table = FixtureTable();
  // The trailing blanks are deliberate test input: message 3 is addressed to "alan marsh" and must
  // still match, so neither blanks nor case may count.
  IndexSettings settings{"F:\\", "Alan Marsh  "};
  IndexState state;
  ScriptedUserInterface ui;
  ASSERT_TRUE(BuildIndex(table, settings, state, ui));

  // The last argument is the area's index in the table, so the same table must be used for
  // building and reading.
  auto netmail = ReadIndexRun("F:\\Velmora.Idx", table, 0);
  ASSERT_TRUE(netmail);
  ASSERT_EQ(netmail->records.size(), 3u);
  const char* files[] = {"NETMAIL/1.MSG", "NETMAIL/2.MSG", "NETMAIL/3.MSG"};
  const std::uint16_t flags[] = {0, kIndexToSysop, kIndexToSysop};
  for (std::size_t i = 0; i < 3; ++i) {
    const IndexRecord& r = netmail->records[i];
    EXPECT_EQ(r.number, i + 1);
    // A record keeps only the first kIndexHeaderBytes of the header, compared with the file itself
    // rather than with parsed fields.
    EXPECT_EQ(std::string(r.headerBytes.begin(), r.headerBytes.end()),
              ReadBytes(HostFile(files[i])).substr(0, kIndexHeaderBytes))
        << files[i];
    EXPECT_EQ(r.sysopFlags, flags[i]) << files[i];
  }
  auto echo = ReadIndexRun("F:\\Velmora.Idx", table, 2);
  ASSERT_TRUE(echo);
  ASSERT_EQ(echo->records.size(), 3u);
  EXPECT_EQ(echo->records[1].number, 10);
  // The sender's name here is not the one in the settings, yet it counts as the sysop's.
  EXPECT_EQ(echo->records[1].sysopFlags, kIndexFromSysop);  // "SYSOP"
  EXPECT_EQ(echo->records[2].number, 12);
  // The two flags are separate: record 10 is from the sysop, record 12 is to the sysop.
  EXPECT_EQ(echo->records[2].sysopFlags, kIndexToSysop);
}

}  // namespace
}  // namespace velmora::msgbase
