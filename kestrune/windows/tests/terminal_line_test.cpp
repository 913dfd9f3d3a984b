#include "terminal_line.h"

#include <gtest/gtest.h>

namespace kestrune::windows {
namespace {

TEST(TerminalLine, PrintableBackspaceAndReturn) {
  TerminalLine line;
  EXPECT_FALSE(line.feed('\b').redrawLine);  // at the start of a line: nothing
  for (char c : std::string_view("ATZ")) EXPECT_TRUE(line.feed(c).drawChar);
  EXPECT_EQ(line.text(), "ATZ");
  const auto back = line.feed('\b');
  EXPECT_TRUE(back.redrawLine);
  EXPECT_EQ(line.column(), 2u);
  EXPECT_EQ(line.text(), "AT   ");
  EXPECT_TRUE(line.feed('H').drawChar);
  EXPECT_EQ(line.text(), "ATH");
  const auto lf = line.feed('\n');  // only the caret moves
  EXPECT_FALSE(lf.newLine || lf.drawChar || lf.redrawLine);
  EXPECT_TRUE(line.feed('\r').newLine);
  EXPECT_EQ(line.column(), 0u);
  EXPECT_EQ(line.text(), "");
}

TEST(TerminalLine, ALongLineBreaksAtItsLimit) {
  TerminalLine line;
  for (int i = 0; i < 127; ++i) EXPECT_FALSE(line.feed('x').newLine);
  EXPECT_EQ(line.text().size(), 127u);
  const auto next = line.feed('y');
  EXPECT_TRUE(next.newLine);
  EXPECT_TRUE(next.drawChar);
  EXPECT_EQ(line.text(), "y");
  // A backspace near the end never grows the line past its limit.
  for (int i = 0; i < 126; ++i) line.feed('z');
  line.feed('\b');
  EXPECT_LE(line.text().size(), 127u);
}

}  // namespace
}  // namespace kestrune::windows
