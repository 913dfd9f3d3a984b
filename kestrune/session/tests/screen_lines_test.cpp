/*
 * Checks the two buffers that take received text one character at a time: the ring of screen lines
 * and the prompt buffer. Screen lines are read back by counting up from the current slot, the
 * prompt as one string.
 */
#include "kestrune/session/screen_lines.h"

#include <gtest/gtest.h>

namespace kestrune::session {
namespace {

void feed(ScreenLines& screen, std::string_view text) {
  for (char c : text) {
    if (c == '\n') {
      screen.completeLine();
    } else {
      screen.addPrintable(c);
    }
  }
}

TEST(ScreenLines, LinesAreCountedBackFromTheCurrentSlot) {
  ScreenLines screen;
  feed(screen, "one\ntwo\nthree\npartial");
  EXPECT_EQ(screen.lineAbove(1), "three");
  EXPECT_EQ(screen.lineAbove(2), "two");
  EXPECT_EQ(screen.lineAbove(3), "one");
  // The unfinished text is not reachable by lineAbove(1); it shows only in the column, 7 for
  // "partial".
  EXPECT_EQ(screen.column(), 7u);
}

TEST(ScreenLines, EightyColumnsCompleteALineAndTheLineFeedAddsAnEmptyOne) {
  ScreenLines screen;
  const std::string eighty(80, 'x');
  bool completed = false;
  // Keeps the result of the last call, so it tells whether the 80th character completed the line.
  for (char c : eighty) completed = screen.addPrintable(c);
  EXPECT_TRUE(completed);
  EXPECT_EQ(screen.lineAbove(1), eighty);
  screen.completeLine();
  EXPECT_EQ(screen.lineAbove(1), "");
  EXPECT_EQ(screen.lineAbove(2), eighty);
}

TEST(ScreenLines, TheRingKeepsTwentyFiveSlots) {
  ScreenLines screen;
  for (int i = 0; i < 30; ++i) feed(screen, "line" + std::to_string(i) + "\n");
  EXPECT_EQ(screen.lineAbove(1), "line29");
  EXPECT_EQ(screen.lineAbove(24), "line6");
  // Slot current-25 is the current slot itself, which holds the line 25 above.
  EXPECT_EQ(screen.lineAbove(25), "line5");
}

TEST(PromptBuffer, BracketContentsAreNotStored) {
  PromptBuffer buffer;
  for (char c : std::string_view("Enter LOCALITY [ANYTOWN]:")) buffer.add(c);
  EXPECT_EQ(buffer.text(), "Enter LOCALITY []:");
  EXPECT_FALSE(buffer.inBrackets());
}

TEST(PromptBuffer, AnUnclosedBracketDropsTheRestOfTheLine) {
  PromptBuffer buffer;
  for (char c : std::string_view("x[abc:def")) buffer.add(c);
  EXPECT_EQ(buffer.text(), "x[");
  EXPECT_TRUE(buffer.inBrackets());
  // Has to reset the bracket state as well, or the next line would be dropped as bracket contents.
  buffer.clear();
  EXPECT_FALSE(buffer.inBrackets());
}

TEST(PromptBuffer, OverlongLinesKeepTheirLast255Bytes) {
  PromptBuffer buffer;
  for (int i = 0; i < 1000; ++i) buffer.add('x');
  for (char c : std::string_view("LSDB login:")) buffer.add(c);
  EXPECT_EQ(buffer.text().size(), 255u);
  EXPECT_TRUE(buffer.contains("LSDB login:"));
}

}  // namespace
}  // namespace kestrune::session
