/*
 * Feeds sample service pages through a ScreenLines ring and checks what ParseLocalityPage and
 * ParseResultsPage read back. In the samples the prompt is the unfinished current line, the
 * caption stands two lines above it, and the block of items or entries lies above the caption. The
 * results parser also takes an entry count as an upper bound, and its headers run parallel to its
 * entries.
 */
#include "kestrune/session/pages.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "locality_page_sample.h"

namespace kestrune::session {
namespace {

// Feeds service text (CR LF lines) into a ring; the prompt stays the current line.
ScreenLines screenOf(std::string_view text) {
  ScreenLines screen;
  for (char c : text) {
    if (c == '\n') {
      screen.completeLine();
    } else if (c != '\r') {
      screen.addPrintable(c);
    }
  }
  return screen;
}

std::string localityLine(int left, std::string_view leftName, int right,
                         std::string_view rightName) {
  char buffer[128];
  // Follows the layout of the service: a three-digit number, a space and a name padded or cut to
  // 34 characters make a left column of 38, then a space and the right item. The views are copied
  // into strings because %s needs a terminating zero.
  std::snprintf(buffer, sizeof buffer, "%3d %-34.34s %3d %s", left, std::string(leftName).c_str(),
                right, std::string(rightName).c_str());
  return buffer;
}

using testing::kSpringLocalityPage;

TEST(LocalityPage, ItemsNumberedAcrossTheWrapTakeConsecutivePositions) {
  const auto page = ParseLocalityPage(screenOf(kSpringLocalityPage));
  ASSERT_EQ(page.items.size(), 9u);
  EXPECT_EQ(page.firstItemNumber, 95);
  // A left item keeps the padding of its column: 25 characters of text and 13 spaces make 38. A
  // right item, or one alone on its row, ends with its text.
  EXPECT_EQ(page.items[0], " 95 SPRINGBANK, WESTSHIRE" + std::string(13, ' '));
  EXPECT_EQ(page.items[1], " 96 SPRINGFIELD, EASTSHIRE");
  EXPECT_EQ(page.items[5], "  1 SPRINGKELL, NORTHSHIRE");
  EXPECT_EQ(page.items[6], "  2 SPRINGSIDE, EASTSHIRE" + std::string(13, ' '));
  EXPECT_EQ(page.items[8], "  4 SPRINGWOOD, SOUTHSHIRE");
  EXPECT_EQ(page.caption, "LOCALITIES MATCHING SPRING - PAGE 4");
  // Position 6 counted from 95 is 101, and numbers past 99 start again at 1, so the answer is 2.
  // Position 4 is 99 itself and does not wrap.
  EXPECT_EQ(LocalityAnswerNumber(6, page.firstItemNumber), 2);
  EXPECT_EQ(LocalityAnswerNumber(4, page.firstItemNumber), 99);
  EXPECT_EQ(LocalityAnswerNumber(0, page.firstItemNumber), 95);
}

TEST(LocalityPage, ThirtyItemsFillAPage) {
  std::string text = "\r\n";
  for (int n = 1; n <= 29; n += 2) {
    text += localityLine(n, "PLACE" + std::to_string(n), n + 1, "PLACE" + std::to_string(n + 1)) +
            "\r\n";
  }
  text += "\r\nLOCALITIES MATCHING PLACE - PAGE 1\r\n\r\nEnter SELECTION []: ";
  const auto page = ParseLocalityPage(screenOf(text));
  ASSERT_EQ(page.items.size(), 30u);
  EXPECT_EQ(page.items[29], " 30 PLACE30");
}

TEST(LocalityPage, NoBlockGivesNoItems) {
  const auto page = ParseLocalityPage(screenOf("\r\n\r\n\r\nHEADING\r\n\r\nEnter SELECTION []: "));
  EXPECT_TRUE(page.items.empty());
}

TEST(LocalityPage, AScreenFullOfItemsNeverReadsPastTheOldestLine) {
  std::string text;
  // Forty rows overrun the 25 slots of the ring, so the blank line above the block is lost. The
  // parse has to stop by itself instead of going round into newer lines.
  for (int i = 0; i < 40; ++i)
    text += localityLine(i % 99 + 1, "X", (i + 1) % 99 + 1, "Y") + "\r\n";
  text += "\r\nHEADING\r\n\r\nEnter SELECTION []: ";
  const auto page = ParseLocalityPage(screenOf(text));
  EXPECT_LE(page.items.size(), 30u);
}

// An entry starts with a letter in the first column and ends with a full stop and a space after
// its number. Entry d lacks that end on its first line, so the indented line below belongs to it.
// The heading and sub-heading lines carry no letter.
const char kAcmePage[] =
    "\r\n"
    "ACME PLUMBING LTD \r\n"
    "a   Head Office, 1 Mill Lane, Anytown ......... 01234 500100. \r\n"
    "  Emergency Service \r\n"
    "b   24 Hour Line, Anytown ..................... 01234 500199. \r\n"
    "c Smith J, 12 High Street, Anytown ............ 01234 611111. \r\n"
    "d Smith John, Flat 2, 40 Low Road, \r\n"
    "    Anytown ................................... 01234 622222. \r\n"
    "\r\n"
    "4 OF 4 ENTRIES FOR SMITH IN ANYTOWN\r\n"
    "\r\n"
    "Enter SECONDARY SEARCH COMMAND []: ";

TEST(ResultsPage, HeadingsSubHeadingsEntriesAndContinuations) {
  const auto page = ParseResultsPage(screenOf(kAcmePage), 4);
  ASSERT_EQ(page.entries.size(), 4u);
  EXPECT_EQ(page.headers[0], "ACME PLUMBING LTD ");
  // Entry b stands under the sub-heading, so its header joins both texts, while c and d lie
  // outside the heading and get empty ones.
  EXPECT_EQ(page.headers[1], "ACME PLUMBING LTD Emergency Service ");
  EXPECT_EQ(page.headers[2], "");
  EXPECT_EQ(page.headers[3], "");
  // The run of dots is dropped but the spaces on either side stay, which leaves two. The closing
  // full stop goes too, and the space after it remains.
  EXPECT_EQ(page.entries[0], "ACME PLUMBING LTD Head Office, 1 Mill Lane, Anytown  01234 500100 ");
  EXPECT_EQ(page.entries[1],
            "ACME PLUMBING LTD Emergency Service 24 Hour Line, Anytown  01234 500199 ");
  EXPECT_EQ(page.entries[2], "Smith J, 12 High Street, Anytown  01234 611111 ");
  EXPECT_EQ(page.entries[3], "Smith John, Flat 2, 40 Low Road, Anytown  01234 622222 ");
  EXPECT_EQ(page.caption, "4 OF 4 ENTRIES FOR SMITH IN ANYTOWN");
}

TEST(ResultsPage, TheHeadingCountOnlyBoundsTheParse) {
  // A heading claiming 500 entries yields what the page holds.
  EXPECT_EQ(ParseResultsPage(screenOf(kAcmePage), 500).entries.size(), 4u);
  EXPECT_EQ(ParseResultsPage(screenOf(kAcmePage), 2).entries.size(), 2u);
}

TEST(ResultsPage, AnEntryWithoutItsEndStopsAtTheEndOfTheBlock) {
  const char text[] =
      "\r\n"
      "a Smith A, 1 Road, Anytown ...... 01234 1\r\n"
      "CONTINUED\r\n"
      "2 OF 9 ENTRIES FOR SMITH IN ANYTOWN\r\n"
      "\r\n"
      "Enter SECONDARY SEARCH COMMAND []: ";
  // The continuation never reads CONTINUED, the heading or the prompt.
  const auto page = ParseResultsPage(screenOf(text), 2);
  ASSERT_EQ(page.entries.size(), 1u);
  // The line has no closing full stop and space, so the entry looks unfinished and could draw in
  // the lines below. Nothing is added, not even a trailing space.
  EXPECT_EQ(page.entries[0], "Smith A, 1 Road, Anytown  01234 1");
}

TEST(ResultsPage, TwentyOneLineEntriesFillTheBlock) {
  std::string text = "\r\n";
  for (int i = 0; i < 20; ++i) {
    text +=
        std::string(1, static_cast<char>('a' + i)) + " Name" + std::to_string(i) + " ..... 1. \r\n";
  }
  // The blank first line, 20 entries, a blank, the caption, a blank and the prompt make 25 lines,
  // exactly the slots of the ring.
  text += "\r\n20 OF 20 ENTRIES\r\n\r\nEnter SECONDARY SEARCH COMMAND []: ";
  const auto page = ParseResultsPage(screenOf(text), 20);
  EXPECT_EQ(page.entries.size(), 20u);
  EXPECT_EQ(page.entries[19], "Name19  1 ");
}

}  // namespace
}  // namespace kestrune::session
