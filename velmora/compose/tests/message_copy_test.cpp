/*
 * Copies message 5 of the echo area at index 2 into other areas with WriteMessageCopy and compares
 * the files it writes. The target's header and routing come from a MessageCopy, the text from the
 * source file, and lines telling who passed the message on are put between the control lines and
 * the text. The target kind decides which control lines survive.
 */
#include "velmora/compose/message_copy.h"

#include <gtest/gtest.h>

#include "compose_fixture.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/scripted_user_interface.h"

namespace velmora::compose {
namespace {

using msgbase::AreaKind;
using testing::HeaderBytes;
using namespace std::string_literals;

class CopyTest : public ::testing::Test {
 protected:
  // The source message is written before the areas are scanned, so the table already knows it. The
  // s suffix on the text keeps the NUL inside "Line\0one", where a plain literal would end.
  void SetUp() override {
    table.Add(testing::Area(dir.sub("netmail"), AreaKind::Netmail, "NETMAIL"));
    table.Add(testing::Area(dir.sub("store"), AreaKind::Storage));
    table.Add(testing::Area(dir.sub("chat"), AreaKind::Echo, "Chat"));
    config.EchoOutPath = dir.file("ConfMail.Out");
    dir.write("chat/5.msg", HeaderBytes().from("Ann").to("Bob").subject("S").str() +
                                "\x01INTL 1:1/1 2:250/10\r\x01PID: X\rLine\0one\x1A\r"s +
                                std::string(1, '\0'));
    for (auto& a : table.areas) msgbase::ScanArea(a);
    copy.header = msgbase::ParseHeader(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(HeaderBytes().from("Ann").to("Bob").str().data()),
        190));
    // A number from the source area means nothing in the target, and the header expected in the
    // forward test has no reply link.
    copy.header.replyTo = 3;
    copy.addressing.origin = {2, 250, 30, 0};
    copy.addressing.destination = {1, 1, 1, 2};
    copy.sourceToName = "Bob";
    copy.sourceDestination = {2, 250, 10, 0};
  }

  testing::FixedClock clock;
  plat::testing::TempDirectory dir;
  config::SystemConfig config = testing::TestConfig();
  msgbase::AreaTable table;
  msgbase::ScriptedUserInterface ui;
  MessageCopy copy;
};

TEST_F(CopyTest, ForwardToTheSamePersonIntoNetmailRewritesOnlyTheRouting) {
  ASSERT_EQ(WriteMessageCopy(table, 2, 5, 0, copy, config, ui), 1);
  const std::string header =
      HeaderBytes().from("Ann").to("Bob").date("05 Mar 91  14:05:09").writtenMarchFifth().str();
  // The old INTL line is replaced by one made from copy.addressing, and TOPT 2 comes from the
  // point of 1:1/1.2, while PID is kept. In the text the NUL, the 0x1A and the source's closing
  // NUL each become a blank, and a new NUL ends the file.
  EXPECT_EQ(dir.read("netmail/1.msg"),
            header + "\x01INTL 1:1/1 2:250/30\r\n\x01TOPT 2\r\n\x01PID: X\r" +
                "  * Message is forwarded by Joe Sysop on 2:250/10.0\r\n" +
                "  * Originally to Bob on 2:250/10.0\r\n" +
                "  * Message originally created at 2:250/30.0\r\n\r\n" + "Line one \r" + " " +
                std::string(1, '\0'));
  EXPECT_TRUE(table[0].hasNew);
  EXPECT_EQ(table[0].count, 1);
}

TEST_F(CopyTest, CopyIntoAnEchoAreaStartsAtTwoAfterTheMarkMessage) {
  copy.mode = CopyMode::Copy;
  table.Add(testing::Area(dir.sub("modems"), AreaKind::Echo, "Modems"));
  // The new area was empty, so its mark message takes number 1 and the copy gets 2.
  ASSERT_EQ(WriteMessageCopy(table, 2, 5, 3, copy, config, ui), 2);
  EXPECT_TRUE(dir.exists("modems/1.msg"));
  const std::string written = dir.read("modems/2.msg");
  ASSERT_GT(written.size(), 190u);
  // In an echo area even the PID line is dropped, and Copy mode has no "Originally to" line.
  EXPECT_EQ(written.substr(190), std::string("  * Message is copied by Joe Sysop on 2:250/10.0\r\n"
                                             "  * Message originally created at 2:250/30.0\r\n\r\n"
                                             "Line one \r ") +
                                     std::string(1, '\0'));
  EXPECT_EQ(dir.read("ConfMail.Out"), "Modems\r\n");
}

TEST_F(CopyTest, AMissingSourceIsReported) {
  EXPECT_EQ(WriteMessageCopy(table, 2, 9, 0, copy, config, ui), std::nullopt);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].caption, "Save Message");
  EXPECT_EQ(ui.boxes[0].text, "Couldn't open input file " + table[2].path + "9.MSG!");
  // The failed open leaves no empty message in the target area.
  EXPECT_EQ(dir.entryCount("netmail"), 0u);
}

}  // namespace
}  // namespace velmora::compose
