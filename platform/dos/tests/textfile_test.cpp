/*
 * Checks how TextReader splits bytes into lines under DOS text rules, then how reading and
 * appending work through DOS paths. The first part needs no files: allLines feeds a byte string to
 * a reader and collects pieces until it reports the end. The second part uses DosSandbox with
 * drive C mapped to its root.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "platform/dos/textfile.h"
#include "sandbox.h"

namespace plat::dos {
namespace {

// The flag is false when the size limit cut the line, which means that the next piece continues
// it.
struct Piece {
  std::string text;
  bool complete;
  bool operator==(const Piece&) const = default;
};

std::vector<Piece> allLines(std::string bytes, std::size_t maxBytes) {
  TextReader reader = TextReader::fromBytes(std::move(bytes));
  std::vector<Piece> out;
  while (auto line = reader.readLine(maxBytes)) out.push_back({line->text, line->complete});
  return out;
}

struct TextCase {
  const char* name;
  std::string bytes;
  std::size_t maxBytes;
  std::vector<Piece> expected;
};

TEST(TextReader, DosTextMode) {
  // At a limit of 3, "abcdef" and its CR LF give "abc" and a complete "def", with no empty piece
  // after it. In "abc\rd" the CR has no LF behind it, so it is data and opens the next piece. Text
  // before a Ctrl-Z counts as a complete line.
  const TextCase cases[] = {
      {"CR LF pairs", "a\r\nb\r\n", 255, {{"a", true}, {"b", true}}},
      {"lone LF", "a\nb", 255, {{"a", true}, {"b", true}}},
      {"lone CR is data", "a\rb\r\n", 255, {{"a\rb", true}}},
      {"empty lines", "\r\n\r\n", 255, {{"", true}, {"", true}}},
      {"Ctrl-Z ends the file",
       std::string("ab\r\ncd\x1a"
                   "ef\r\n"),
       255,
       {{"ab", true}, {"cd", true}}},
      {"only Ctrl-Z", "\x1a", 255, {}},
      {"empty file", "", 255, {}},
      {"long line in pieces",
       "abcdefg\r\nh",
       3,
       {{"abc", false}, {"def", false}, {"g", true}, {"h", true}}},
      {"piece ends at the line end", "abcdef\r\n", 3, {{"abc", false}, {"def", true}}},
      {"CR after a full piece", "abc\rd", 3, {{"abc", false}, {"\rd", true}}},
      {"NUL bytes are data", std::string("a\0b\n", 4), 255, {{std::string("a\0b", 3), true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(allLines(c.bytes, c.maxBytes), c.expected);
  }
}

TEST(TextReader, HundredThousandCharacterLineComesInBoundedPieces) {
  std::string bytes(100000, 'x');
  bytes += "\r\nnext\r\n";
  auto lines = allLines(bytes, 255);
  ASSERT_EQ(lines.size(), 393u + 1u);  // 392 full pieces, 40 bytes, then "next"
  // 392 pieces of 255 bytes make 99960, which leaves the 40 bytes checked below.
  for (std::size_t i = 0; i < 392; ++i) {
    EXPECT_EQ(lines[i].text.size(), 255u);
    EXPECT_FALSE(lines[i].complete);
  }
  EXPECT_EQ(lines[392], (Piece{std::string(40, 'x'), true}));
  EXPECT_EQ(lines[393], (Piece{"next", true}));
}

class TextFileTest : public testing::DosSandbox {};

TEST_F(TextFileTest, OpensThroughTheDosPathAndAppends) {
  setDriveMapping('C', root);
  writeHost("Areas.Bbs", "C:\\ECHO\\ TECH\r\n");
  // The file on disk is spelled Areas.Bbs, so opening it relies on a search that ignores case.
  auto reader = TextReader::open("C:\\AREAS.BBS");
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->readLine(255)->text, "C:\\ECHO\\ TECH");
  EXPECT_FALSE(reader->readLine(255));
  EXPECT_FALSE(TextReader::open("C:\\NONE.BBS"));

  EXPECT_TRUE(appendToFile("C:\\KESTRUNE.STA", "one\r\n"));
  // The lower-case name must append to the file created above, not make a second one beside it.
  EXPECT_TRUE(appendToFile("C:\\kestrune.sta", "two\r\n"));
  EXPECT_EQ(readHost("KESTRUNE.STA"), "one\r\ntwo\r\n");
  // Appending can create a file but not the directory for it.
  EXPECT_FALSE(appendToFile("C:\\NODIR\\X.STA", "x"));

  // A named pipe in place of the file: refused, not waited on.
  ASSERT_EQ(::mkfifo(host("DIR.TMP").c_str(), 0600), 0);
  EXPECT_FALSE(appendToFile("C:\\DIR.TMP", "x"));
  EXPECT_FALSE(TextReader::open("C:\\DIR.TMP"));
}

}  // namespace
}  // namespace plat::dos
