/*
 * Checks the generator from its encoders up to whole systems. Encoded headers and nodelist records
 * are compared byte by byte, so a shifted offset or swapped field shows at once. Descriptions and
 * command lines are checked for what they accept and for the wording of their refusals. The demo
 * system is written to a temporary folder and read back, while the stress system is examined in
 * memory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string_view>
#include <vector>

#include "tools/fidogen/arguments.h"
#include "tools/fidogen/description.h"
#include "tools/fidogen/nodelist_compiler.h"
#include "tools/fidogen/stored_message.h"
#include "tools/fidogen/system.h"

namespace fidogen {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A file that cannot be opened reads as an empty string, so the comparison that follows fails
// instead of the helper throwing.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Most numeric fields get a value of their own, so two swapped fields cannot pass unnoticed.
TEST(StoredMessage, HeaderBytes) {
  StoredMessage m;
  m.fromName = "Alan Marsh";
  m.toName = std::string(40, 'T');  // cut to 35 characters and a NUL
  m.subject = "Hi";
  m.written = {1991, 3, 4, 21, 15, 2};
  m.destNode = 10;
  m.origNode = 42;
  m.origNet = 105;
  m.destNet = 250;
  m.replyTo = 0x1234;
  m.attribute = 0x0181;
  m.nextReply = 7;
  m.text = "Hello\r";
  const std::string bytes = EncodeMessage(m);
  // Header, six bytes of text, closing NUL.
  ASSERT_EQ(bytes.size(), 190u + 6 + 1);
  // The s suffix makes a std::string with its full length; a plain literal would be cut at the
  // first NUL when compared.
  EXPECT_EQ(bytes.substr(0, 11), "Alan Marsh\0"s);
  EXPECT_EQ(bytes.substr(36, 36), std::string(35, 'T') + '\0');
  EXPECT_EQ(bytes.substr(144, 20), "04 Mar 91  21:15:02\0"s);
  // destNode 10, origNode 42, cost 0, origNet 105, destNet 250
  EXPECT_EQ(bytes.substr(164, 12), "\0\0\x0a\0\x2a\0\0\0\x69\0\xfa\0"s);
  // 4 March 1991: 4 | 3 << 5 | 11 << 9 = 0x1664; 21:15:02: 1 | 15 << 5 | 21 << 11 = 0xA9E1
  EXPECT_EQ(bytes.substr(176, 8), "\x64\x16\xe1\xa9\0\0\0\0"s);
  // Low byte first: 0x1234 is 34 12, 0x0181 is 81 01, and nextReply 7 is 07 00.
  EXPECT_EQ(bytes.substr(184, 6), "\x34\x12\x81\x01\x07\0"s);
  EXPECT_EQ(bytes.substr(190), "Hello\r\0"s);
}

// The default zone passed is 1, yet the addresses come out in zone 2, because the Zone line
// replaces it before the first entry is stored.
TEST(NodelistCompiler, IndexDataAndUserList) {
  auto compiled = CompileNodelist(
      ";comment\r\n"
      "Zone,2,Europe,Here,Zone_Coord,-,9600\r\n"
      "Host,282,Marsh_Net,Rye,Net_Host,-,2400\r\n"
      ",26,Rye_Harbour,Rye,Jane_Lowe,44-797,2400,XA\r\n",
      1);
  // The comment line adds no entry.
  ASSERT_EQ(compiled.entries, 3u);
  // {node, net}: 2:2/0, 2:282/0, 2:282/26 (282 = 0x011A)
  EXPECT_EQ(compiled.index,
            "\0\0\x02\0"
            "\0\0\x1a\x01"
            "\x1a\0\x1a\x01"s);
  ASSERT_EQ(compiled.data.size(), 3u * 128);
  // The third record, for node 26, starts at 2 * 128 = 256.
  const std::string record = compiled.data.substr(256, 128);
  // Net 282 is 1a 01 and node 26 is 1a 00; the two bytes after them stay zero.
  EXPECT_EQ(record.substr(0, 6), "\x1a\x01\x1a\0\0\0"s);
  EXPECT_EQ(record.substr(6, 12), "Rye Harbour\0"s);
  EXPECT_EQ(record.substr(80, 4), "Rye\0"s);
  // Names are padded to 36 characters and followed by a blank, so each address starts at the 38th
  // column.
  EXPECT_EQ(compiled.userList,
            "Coord, Zone                          2:2/0\r\n"
            "Host, Net                            2:282/0\r\n"
            "Lowe, Jane                           2:282/26\r\n");
}

// Parses one valid description and checks the result, then feeds in faulty ones and checks that
// they are refused.
TEST(Description, ParsesAndReportsErrors) {
  DescriptionError error;
  auto s = ParseDescription(
      "; test system\n"
      "system Test Board\nsysop Ann Other\naddress 1:2/3\nroot D:\\\norigin Test\n"
      "area netmail NETMAIL count=2\n"
      "area echo TECH ECHO/TECH count=3 lastread=2 style=lf\n"
      "area app-local NOTES LOCAL/NOTES count=1\n",
      ".", &error);
  // ASSERT ends the test here on failure, since the lines below dereference s.
  ASSERT_TRUE(s) << error.message;
  ASSERT_EQ(s->areas.size(), 3u);
  EXPECT_EQ(s->areas[1].messages.front().first, 2);  // echo areas start above 1.MSG
  // count=3 starting at 2 gives the numbers 2, 3 and 4, and the last one is the mark.
  EXPECT_EQ(s->areas[1].highWater, 4);
  // style=lf has to leave line feeds in the stored text.
  EXPECT_NE(s->areas[1].messages[0].second.text.find('\n'), std::string::npos);
  EXPECT_TRUE(s->areas[2].applicationLine);
  // The root ends in a backslash, so the forward slashes of the description are turned round.
  EXPECT_EQ(DosPath(*s, "ECHO/TECH", true), "D:\\ECHO\\TECH\\");

  EXPECT_FALSE(ParseDescription("root /x/\narea bogus X Y\n", ".", &error));
  EXPECT_EQ(error.line, 2);
  EXPECT_FALSE(ParseDescription("system X\n", ".", &error));
  // Directories are written below the output root and may not leave it.
  for (const char* directory : {"/etc", "\\WIN", "..", "ECHO/../../X", "ECHO\\..\\..\\X"}) {
    EXPECT_FALSE(ParseDescription("root /x/\narea netmail "s + directory + "\n", ".", &error))
        << directory;
    EXPECT_EQ(error.line, 2) << directory;
  }
  // Two dots inside a longer name are allowed; the refused cases above have ".." as a whole path
  // component or start at a root.
  EXPECT_TRUE(ParseDescription("root /x/\narea netmail MAIL..OLD/NET\n", ".", &error));
}

TEST(WriteSystem, DemoSystemFiles) {
  // mkdtemp replaces the six X characters in place, so it needs a writable string, and each run
  // gets a folder of its own.
  std::string pattern = (fs::temp_directory_path() / "fidogenXXXXXX").string();
  const fs::path root = mkdtemp(pattern.data());
  auto summary = WriteSystem(DemoSystem("D:\\"), root);
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->areas, 6u);
  const std::string cfg = Read(root / "BINK" / "BINKLEY.CFG");
  // Both lines end in a backslash because the configuration asks DosPath for directories.
  EXPECT_NE(cfg.find("NetMail D:\\NETMAIL\\\r\n"), std::string::npos);
  EXPECT_NE(cfg.find("Application Velmora Area L,SYSOP_NOTES,D:\\LOCAL\\NOTES\\\r\n"),
            std::string::npos);
  const std::string areas = Read(root / "BINK" / "AREAS.BBS");
  EXPECT_EQ(areas.substr(0, areas.find("\r\n")), "Harbour Light BBS, Dover ! Alan Marsh");
  // Echo areas carry the high-water message; its replyTo is the mark.
  const std::string hw = Read(root / "ECHO" / "DIALUP" / "1.MSG");
  ASSERT_GE(hw.size(), 190u);
  // Offset 184 is where the header stores replyTo, low byte first, so the mark is 4.
  EXPECT_EQ(hw.substr(184, 2), "\x04\0"s);
  // LASTREAD is a bare two-byte word, low byte first: 3.
  EXPECT_EQ(Read(root / "NETMAIL" / "LASTREAD"), "\x03\0"s);
  // Each entry has 128 bytes of data and 4 of index, hence the factor of 32.
  EXPECT_EQ(Read(root / "NODELIST" / "NODELIST.DAT").size(),
            Read(root / "NODELIST" / "NODELIST.IDX").size() * 32);
  fs::remove_all(root);
}

// With steps of at most 30, 300 messages end no higher than 1 + 300 * 30 = 9001, so the 16-bit
// limit does not cut the area short.
TEST(StressSystem, SparseNumbersStayInRangeAndAscend) {
  StressOptions options;
  options.areas = 2;
  options.messagesPerArea = 300;
  options.sparse = true;
  options.longEvery = 100;
  auto s = StressSystem(options, "/x/");
  ASSERT_EQ(s.areas.size(), 4u);
  // Index 2 is the first echo area, after netmail and storage.
  const auto& messages = s.areas[2].messages;
  ASSERT_EQ(messages.size(), 300u);
  for (std::size_t i = 1; i < messages.size(); ++i)
    EXPECT_LT(messages[i - 1].first, messages[i].first);
  // Numbers without gaps would end at 301, so passing 600 shows that the gaps were made.
  EXPECT_GT(messages.back().first, 600);
  EXPECT_GE(messages.front().first, 2);
  std::size_t longest = 0;
  for (const auto& [n, m] : messages) longest = std::max(longest, m.text.size());
  // Messages 100, 200 and 300 are long: 400 lines of at least 58 bytes make over 23,000, far
  // beyond the ten filler lines of a short one.
  EXPECT_GT(longest, 20000u);
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The argument views point at string literals, which outlive the tests.
struct RefusedCommandLine {
  const char* name;
  std::vector<std::string_view> arguments;
  const char* error;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failure would print the struct as raw bytes.
void PrintTo(const RefusedCommandLine& c, std::ostream* out) { *out << c.name; }

class CommandLineRefused : public ::testing::TestWithParam<RefusedCommandLine> {};

TEST_P(CommandLineRefused, WithAClearMessage) {
  const ParsedCommand parsed = ParseCommandLine(GetParam().arguments);
  EXPECT_FALSE(parsed.command);
  EXPECT_EQ(parsed.error, GetParam().error);
}

// The numeric cases cover text, a negative number, 255 as the first value above the limit, and one
// too large for 32 bits. The messages are compared whole, so new wording in the parser has to be
// changed here too.
INSTANTIATE_TEST_SUITE_P(
    Fidogen, CommandLineRefused,
    ::testing::Values(
        RefusedCommandLine{"Nothing", {}, "no command given"},
        RefusedCommandLine{"UnknownCommand", {"build", "x"}, "unknown command 'build'"},
        RefusedCommandLine{"AreasNotANumber",
                           {"stress", "out", "--areas", "abc"},
                           "--areas needs a number from 1 to 254, not 'abc'"},
        RefusedCommandLine{"AreasNegative",
                           {"stress", "out", "--areas", "-1"},
                           "--areas needs a number from 1 to 254, not '-1'"},
        RefusedCommandLine{"AreasBeyondTheTable",
                           {"stress", "out", "--areas", "255"},
                           "--areas needs a number from 1 to 254, not '255'"},
        RefusedCommandLine{"MessagesWithoutLimit",
                           {"stress", "out", "--messages", "99999999999"},
                           "--messages needs a number from 0 to 65534, not '99999999999'"},
        RefusedCommandLine{"MissingValue", {"stress", "out", "--long"}, "--long needs a value"},
        RefusedCommandLine{"UnknownOption", {"stress", "out", "--fast"}, "unknown option '--fast'"},
        RefusedCommandLine{
            "DescribeWithoutOutput", {"describe", "x.txt"}, "describe needs FILE and OUTDIR"},
        RefusedCommandLine{
            "NodelistWithoutAnything", {"nodelist"}, "nodelist needs NODELIST.TXT and OUTDIR"}),
    [](const ::testing::TestParamInfo<RefusedCommandLine>& info) { return info.param.name; });

// Takes the highest accepted counts. 65534 messages numbered from 2 just reach 65535, the last
// number that fits 16 bits.
TEST(CommandLine, AcceptsBoundedCountsAndHelp) {
  const std::vector<std::string_view> stress = {
      "stress", "out", "--areas", "254", "--messages", "65534", "--sparse", "--long", "0"};
  const ParsedCommand parsed = ParseCommandLine(stress);
  ASSERT_TRUE(parsed.command) << parsed.error;
  EXPECT_EQ(parsed.command->kind, CommandKind::Stress);
  EXPECT_EQ(parsed.command->stress.areas, 254);
  EXPECT_EQ(parsed.command->stress.messagesPerArea, 65534);
  EXPECT_TRUE(parsed.command->stress.sparse);
  const std::vector<std::string_view> help = {"--help"};
  ASSERT_TRUE(ParseCommandLine(help).command);
  EXPECT_EQ(ParseCommandLine(help).command->kind, CommandKind::Help);
}

TEST(Description, CountsAndAddressesAreChecked) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"area echo T E/T count=x", "count needs a number from 0 to 65534, not 'x'"},
      {"area echo T E/T count=-1", "count needs a number from 0 to 65534, not '-1'"},
      {"area echo T E/T count=70000", "count needs a number from 0 to 65534, not '70000'"},
      {"area echo T E/T lastread=1e3", "lastread needs a number from 0 to 65535, not '1e3'"},
      {"area echo T E/T links=2:250/1,nowhere", "link 'nowhere' is not an address"},
      {"area echo T E/T style=dos", "style must be cr, lf, crlf or softcr, not 'dos'"},
      {"address 2:abc/1", "address '2:abc/1' is not ZONE:NET/NODE[.POINT]"},
  };
  for (const Case& c : cases) {
    DescriptionError error;
    EXPECT_FALSE(ParseDescription("root /x/\n"s + c.line + "\n", ".", &error)) << c.line;
    EXPECT_EQ(error.line, 2) << c.line;
    EXPECT_EQ(error.message, c.error) << c.line;
  }
  // Zone and point may be left out, and zeros are accepted.
  for (const char* address : {"2:250/10", "2:250/10.3", "250/10", "0:0/0.0"})
    EXPECT_TRUE(IsAddressText(address)) << address;
  // These lack a part, have nothing after a separator, hold a net of 70000 or carry a stray
  // letter.
  for (const char* address : {"", "2:250", "2:250/", ":250/1", "2:250/1.", "2:70000/1", "2:250/1x"})
    EXPECT_FALSE(IsAddressText(address)) << address;
}

}  // namespace
}  // namespace fidogen
