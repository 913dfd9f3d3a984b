// The line-wrap engine shared by the multi-line edit and printing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/controls.h"

namespace plat::controls {
namespace {

std::vector<std::string> wrap(std::string_view text, int width) {
  std::vector<std::string> out;
  for (const WrappedLine& l : wrapLines(text, width, [](unsigned char) { return 1; }))
    out.emplace_back(text.substr(l.start, l.length));
  return out;
}

struct Case {
  const char* text;
  int width;
  std::vector<std::string> lines;
};

TEST(WrapLines, TableOfCases) {
  const Case cases[] = {
      {"", 10, {""}},
      {"short", 10, {"short"}},
      {"one two three", 8, {"one two ", "three"}},  // blanks stay with the line they end
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},    // a long word is cut
      {"a\r\nb", 10, {"a", "b"}},                   // hard line ends
      {"a\r\n", 10, {"a", ""}},                     // a final line end opens an empty line
      {"\r\n\r\n", 10, {"", "", ""}},
      {"word   next", 6, {"word   ", "next"}},
      {"no wrap at all here", 0, {"no wrap at all here"}},  // width 0: hard lines only
  };
  for (const Case& c : cases)
    EXPECT_EQ(wrap(c.text, c.width), c.lines) << c.text << " @" << c.width;
}

TEST(WrapLines, OffsetsPointIntoTheOriginalText) {
  const std::string text = "ab cd\r\nef";
  const auto lines = wrapLines(text, 3, [](unsigned char) { return 1; });
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].start, 0u);
  EXPECT_EQ(lines[1].start, 3u);
  EXPECT_EQ(lines[2].start, 7u);
}

TEST(WrapLines, UsesTheWidthOfEachByte) {
  // 'W' is three units wide, everything else one.
  const auto width = [](unsigned char c) { return c == 'W' ? 3 : 1; };
  const std::string text = "WW aa";
  std::vector<std::string> out;
  for (const auto& l : wrapLines(text, 6, width)) out.push_back(text.substr(l.start, l.length));
  EXPECT_EQ(out, (std::vector<std::string>{"WW ", "aa"}));
}

}  // namespace
}  // namespace plat::controls
