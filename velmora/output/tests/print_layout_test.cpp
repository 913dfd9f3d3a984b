/*
 * Checks how printer metrics turn into a page geometry and how a message is then split into pages
 * of positioned lines. The geometry feeds both PaginateMessage, which returns the lines with their
 * y positions, and PrintPageCount, which has to reach the same number of pages from the line count
 * alone. Geometries written out by hand keep the pagination tests independent of the metric
 * arithmetic.
 */
#include "velmora/output/print_layout.h"

#include <gtest/gtest.h>

namespace velmora::output {
namespace {

msgbase::MessageHeader Header() {
  msgbase::MessageHeader h;
  msgbase::SetFieldText(h.fromName, "Ann Smith");
  msgbase::SetFieldText(h.toName, "Bob");
  msgbase::SetFieldText(h.subject, "Plans");
  msgbase::SetFieldText(h.dateText, "05 Mar 91  14:00:00");
  return h;
}

std::vector<std::string> Lines(std::size_t n) {
  std::vector<std::string> lines;
  for (std::size_t i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

TEST(PrintGeometry, FiguresFromThePrinterAndTheScreenFont) {
  // 2400 x 3150 dots, a 45 + 5 dot line, 40-dot printer characters, 8-pixel screen ones.
  const PrintGeometry g = ComputePrintGeometry({2400, 3150, 45, 5, 40, 8});
  // Line height is 45 + 5 = 50, which gives 3150 / 50 = 63 lines a page, and 2400 / 40 = 60
  // characters fit across.
  EXPECT_EQ(g.lineHeight, 50);
  EXPECT_EQ(g.linesPerPage, 63);
  EXPECT_EQ(g.charsPerLine, 60);
  EXPECT_EQ(g.wrapWidth, 2400 * 8 / 40 - 5 * 8);  // 440 screen pixels
}

TEST(PrintGeometry, ZeroOrNegativeMetricsStillMakeProgress) {
  const PrintGeometry g = ComputePrintGeometry({0, 0, 0, -3, 0, -1});
  EXPECT_EQ(g.lineHeight, 1);
  EXPECT_EQ(g.linesPerPage, 1);
  EXPECT_EQ(g.charsPerLine, 1);
  EXPECT_EQ(g.wrapWidth, 0);
  // Five header lines and three text lines at one line a page make 8 pages. A line count of zero
  // would leave pagination unable to advance.
  EXPECT_EQ(PaginateMessage(Header(), Lines(3), g).size(), 8u);  // one line a page
}

TEST(PaginateMessage, PageOneStartsWithTheHeaderBlock) {
  const PrintGeometry g{50, 10, 60, 440};
  const auto pages = PaginateMessage(Header(), Lines(2), g);
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<std::string> expected = {"From: Ann Smith",
                                             "To:   Bob",
                                             "Subj: Plans",
                                             "Date: 05 Mar 91  14:00:00",
                                             "---------------------------------------------------",
                                             "line 1",
                                             "line 2"};
  // Stops the test on a wrong size, because the loop below would otherwise index past the end of
  // the page.
  ASSERT_EQ(pages[0].size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(pages[0][i].bytes, expected[i]);
    EXPECT_EQ(pages[0][i].y, static_cast<int>(i) * 50);
  }
}

TEST(PaginateMessage, OnePageOfTextLinesSpillsItsLastFiveOntoPageTwo) {
  const PrintGeometry g{50, 63, 60, 440};
  // The header block takes 5 of the 63 lines, leaving 58 for text on page one. So 63 text lines
  // leave 5 for page two, and 64 leave 6.
  for (std::size_t extra : {0u, 1u}) {
    const auto pages = PaginateMessage(Header(), Lines(63 + extra), g);
    ASSERT_EQ(pages.size(), 2u) << extra;
    EXPECT_EQ(pages[0].size(), 63u);
    EXPECT_EQ(pages[0].back().bytes, "line 58");
    ASSERT_EQ(pages[1].size(), 5u + extra);
    EXPECT_EQ(pages[1][0].bytes, "line 59");
    EXPECT_EQ(pages[1][0].y, 0);  // later pages start at the top
    EXPECT_EQ(pages[1][1].y, 50);
    EXPECT_EQ(PrintPageCount(63 + extra, g), 2u);
  }
  // The count is given text lines only and adds the header block itself: 58 + 5 = 63 just fills a
  // page, 59 + 5 = 64 needs a second, and 58 + 63 + 1 text lines need a third.
  EXPECT_EQ(PrintPageCount(58, g), 1u);
  EXPECT_EQ(PrintPageCount(59, g), 2u);
  EXPECT_EQ(PrintPageCount(58 + 63 + 1, g), 3u);
}

TEST(PaginateMessage, LinesLongerThanThePrinterLineAreCut) {
  // Twelve characters a line cut "From: Ann Smith" after "Sm", so header lines obey the limit as
  // well. Index 5 is the first text line, right after the five header lines.
  const PrintGeometry g{10, 63, 12, 100};
  const auto pages = PaginateMessage(Header(), {std::string(30, 'w')}, g);
  EXPECT_EQ(pages[0][0].bytes, "From: Ann Sm");
  EXPECT_EQ(pages[0][5].bytes, std::string(12, 'w'));
}

}  // namespace
}  // namespace velmora::output
