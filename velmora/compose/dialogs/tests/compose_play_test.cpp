// velmora itself, run on a copy of the demo system with a play script that
// writes a netmail reply; the files it leaves are checked byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/testing/temp_directory.h"

namespace {

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

std::string ReadDemo(const std::string& name) {
  std::ifstream in(std::string(DEMO_SYSTEM) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Word(std::uint16_t v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// A header written by Alan Marsh at 2:250/10 at the scripts' clock,
// 1991-03-09 10:11:12 (DOS date 11 << 9 | 3 << 5 | 9, time 10 << 11 | 11 << 5 | 6),
// laid out at the stored-message offsets.
std::string HeaderAtNine(std::string_view to, std::string_view subject, std::uint16_t destNet,
                         std::uint16_t destNode, std::uint16_t replyTo, std::uint16_t attribute) {
  std::string header(190, '\0');
  header.replace(0, 10, "Alan Marsh");
  header.replace(36, to.size(), to);
  header.replace(72, subject.size(), subject);
  header.replace(144, 19, "09 Mar 91  10:11:12");
  header.replace(166, 2, Word(destNode));
  header.replace(168, 2, Word(10));   // origNode
  header.replace(172, 2, Word(250));  // origNet
  header.replace(174, 2, Word(destNet));
  header.replace(176, 2, Word(11 << 9 | 3 << 5 | 9));
  header.replace(178, 2, Word(10 << 11 | 11 << 5 | 6));
  header.replace(184, 2, Word(replyTo));
  header.replace(186, 2, Word(attribute));
  return header;
}

// Runs velmora with a play script on a copy of the demo system in `dir`
// ("system/"), with extra settings; the screenshots go to "shots/".
void RunPlay(const plat::testing::TempDirectory& dir, const char* script,
             std::string_view settings) {
  const std::filesystem::path system = dir.path() / "system";
  std::filesystem::copy(DEMO_SYSTEM, system, std::filesystem::copy_options::recursive);
  const std::string ini = dir.read("system/WINDOWS/Velmora.Ini");
  dir.write("system/WINDOWS/Velmora.Ini", ini + std::string(settings));
  const std::string shots = dir.sub("shots");
  const std::string command =
      "env QT_QPA_PLATFORM=offscreen DOS_DRIVE_D=" + Quoted(system.string()) +
      " BINKLEY='D:\\BINK\\' WINDIR=" + Quoted((system / "WINDOWS").string()) + " " +
      Quoted(VELMORA_BINARY) + " --play " + Quoted(std::string(PLAY_DIR) + "/" + script) +
      " --screenshots " + Quoted(shots);
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(VelmoraReplyPlay, WritesTheReplyAndLinksTheAnsweredMessage) {
  plat::testing::TempDirectory dir;
  // Tear and origin lines in netmail.
  RunPlay(dir, "reply.play", "NetAreaDefaults=3\r\n");
  const std::string answeredBefore = ReadDemo("NETMAIL/2.MSG");
  const std::string shots = dir.file("shots");

  // LOCAL, a reply to 2.
  const std::string header =
      HeaderAtNine("Bob Carter", "Phonebase access numbers", 105, 42, 2, 0x0100);
  const std::string expected =
      header + "\x01INTL 1:105/42 2:250/10\r\n" + "Thanks, Bob." + "\r\n\r\n--- Velmora v2.03" +
      "\r\n * Origin: Harbour Light BBS (2:250/10)\r\n" + std::string(1, '\0');
  EXPECT_EQ(dir.read("system/NETMAIL/7.MSG"), expected);
  // The answered message changed in its nextReply word only.
  std::string answered = answeredBefore;
  answered.replace(188, 2, Word(7));
  EXPECT_EQ(dir.read("system/NETMAIL/2.MSG"), answered);
  for (const char* shot : {"reply-dialog", "reply-editing", "reply-written"})
    EXPECT_TRUE(
        std::filesystem::exists(std::filesystem::path(shots) / (std::string(shot) + ".png")))
        << shot;
}

TEST(VelmoraReplyPlay, EchoRepliesQuoteAndListTheAreaOnce) {
  plat::testing::TempDirectory dir;
  // Tear lines, the quote line and initials in echo areas.
  RunPlay(dir, "echo_reply.play", "EchoAreaDefaults=49\r\n");
  const std::string quoted = dir.read("system/ECHO/DIALUP/5.MSG");
  ASSERT_GT(quoted.size(), 190u);
  EXPECT_EQ(quoted.substr(0, 11), std::string("Alan Marsh\0", 11));
  EXPECT_EQ(quoted.substr(36, 10), std::string("Gwen Hart\0", 10));
  EXPECT_EQ(quoted.substr(184, 2), Word(2));  // replyTo
  const std::string text = quoted.substr(190);
  EXPECT_TRUE(text.starts_with("On 9 March, 1991 you wrote to All:\r\n\r\n GH>Has anyone got"))
      << text;
  const std::string closing =
      "\r\n\r\n--- Velmora v2.03\r\n * Origin: Harbour Light BBS (2:250/10)\r\n" +
      std::string(1, '\0');
  EXPECT_TRUE(text.ends_with(closing)) << text;
  EXPECT_EQ(dir.read("system/ECHO/DIALUP/6.MSG").substr(190), "Me too." + closing);
  EXPECT_EQ(dir.read("system/BINK/ConfMail.Out"), "Dialup_tech\r\n");
  // The answered message points at the last reply.
  EXPECT_EQ(dir.read("system/ECHO/DIALUP/2.MSG").substr(188, 2), Word(6));
}

TEST(VelmoraReplyPlay, RequestCancelledMessageRefusedHeaderUnchangedTextAndOrigin) {
  plat::testing::TempDirectory dir;
  RunPlay(dir, "requests.play", "NetMsgDefaults=128\r\n");
  // KILL | LOCAL | FREQ
  const std::string request = HeaderAtNine("Sysop", "FILES", 250, 20, 0, 0x0980);
  EXPECT_EQ(dir.read("system/NETMAIL/7.MSG"), request + "\x01TOPT 1\r\n" + std::string(1, '\0'));
  // The cancelled message left no file; the refused header edit and the text
  // saved unchanged left every message as it was.
  EXPECT_EQ(dir.entryCount("system/NETMAIL"), 8u);  // 2-7, LASTREAD, ORIGIN
  for (const char* name : {"2.MSG", "3.MSG", "4.MSG", "5.MSG", "6.MSG"})
    EXPECT_EQ(dir.read(std::string("system/NETMAIL/") + name),
              ReadDemo(std::string("NETMAIL/") + name))
        << name;
  EXPECT_EQ(dir.read("system/NETMAIL/ORIGIN"), "Harbour Light, Dover");
}

}  // namespace
