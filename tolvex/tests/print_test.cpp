// Line printing: the page arithmetic over a recording printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "recording_host.h"
#include "tolvex/tolvex.h"

namespace tolvex::testing {
namespace {

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::strcpy(job.device, "PDF");
    std::strcpy(job.driver, "PSCRIPT.DRV");
    std::strcpy(job.output, "FILE:");
    std::strcpy(job.document, "History");
    // Lines of 10 + 2 = 12 units; 792 / 12 - 6 = 60 lines a page; 400 / 5 = 80 characters.
  }
  int count(const std::string& what) {
    return static_cast<int>(std::count(host.printed.begin(), host.printed.end(), what));
  }
  PrintJob job{};
  RecordingHost host;
};

TEST_F(PrintTest, OpenComputesThePageAndStartsTheDocument) {
  ASSERT_EQ(PRINTSUPPORT(PRINT_OPEN, &job, 0, nullptr), 0);
  EXPECT_EQ(host.lastDriver, "PSCRIPT");
  EXPECT_EQ(job.lineHeight, 12);
  EXPECT_EQ(job.linesPerPage, 60);
  EXPECT_EQ(job.charsPerLine, 80);
  EXPECT_EQ(job.line, 3);
  EXPECT_EQ(job.page, 1);
  EXPECT_NE(job.abortProc, 0u);
  EXPECT_EQ(host.printed, (std::vector<std::string>{"ABORTPROC", "START History"}));
  EXPECT_EQ(PRINTSUPPORT(PRINT_OPEN, &job, 0, nullptr), PRERR_OPEN);
}

TEST_F(PrintTest, TwoHundredLinesFillPagesFromLineThree) {
  ASSERT_EQ(PRINTSUPPORT(PRINT_OPEN, &job, 0, nullptr), 0);
  for (int i = 1; i <= 200; ++i) {
    const std::string text = "line " + std::to_string(i);
    ASSERT_EQ(PRINTSUPPORT(PRINT_LINE, &job, static_cast<int16_t>(text.size()), text.c_str()), 0);
  }
  // 58 lines a page (3..60): pages 1-3 full, 26 lines on page 4.
  EXPECT_EQ(job.page, 4);
  EXPECT_EQ(job.line, 3 + 200 - 3 * 58);
  EXPECT_EQ(host.printed[2], "36:line 1");
  EXPECT_EQ(host.printed[2 + 57], "720:line 58");
  EXPECT_EQ(host.printed[2 + 58], "EJECT");
  EXPECT_EQ(host.printed[2 + 59], "36:line 59");
  ASSERT_EQ(PRINTSUPPORT(PRINT_CLOSE, &job, 0, nullptr), 0);
  EXPECT_EQ(count("EJECT"), 4);
  EXPECT_EQ(host.printed.back(), "DELETE");
  EXPECT_EQ(host.printed[host.printed.size() - 2], "END");
  EXPECT_EQ(job.printerDC, 0);
}

TEST_F(PrintTest, LongLinesAreCutAndCancelEndsNothing) {
  ASSERT_EQ(PRINTSUPPORT(PRINT_OPEN, &job, 0, nullptr), 0);
  const std::string wide(100, 'w');
  PRINTSUPPORT(PRINT_LINE, &job, 100, wide.c_str());
  EXPECT_EQ(host.printed.back(), "36:" + std::string(80, 'w'));
  PRINTSUPPORT(PRINT_CLOSE, &job, 1, nullptr);
  EXPECT_EQ(count("END"), 0);
  EXPECT_EQ(count("EJECT"), 0);
}

TEST_F(PrintTest, FailuresAreReportedByResult) {
  EXPECT_EQ(PRINTSUPPORT(PRINT_LINE, &job, 1, "x"), PRERR_NOT_OPEN);
  EXPECT_EQ(PRINTSUPPORT(PRINT_CLOSE, &job, 0, nullptr), PRERR_NOT_OPEN);
  std::strcpy(job.driver, "NONE");
  EXPECT_EQ(PRINTSUPPORT(PRINT_OPEN, &job, 0, nullptr), PRERR_NO_DC);
  std::strcpy(job.driver, "PSCRIPT");
  host.printerFont = {0, 0, 0};
  EXPECT_EQ(PRINTSUPPORT(PRINT_OPEN, &job, 0, nullptr), PRERR_NO_DC);
  host.printerFont = {10, 2, 5};
  ASSERT_EQ(PRINTSUPPORT(PRINT_OPEN, &job, 0, nullptr), 0);
  PRINTSUPPORT(PRINT_LINE, &job, 1, "x");
  host.failEscapeWith = -3;
  EXPECT_EQ(PRINTSUPPORT(PRINT_CLOSE, &job, 0, nullptr), PRERR_ESCAPE + 3);
  EXPECT_EQ(count("END"), 0);  // no end of document after a failed eject
  EXPECT_EQ(PRINTSUPPORT(5, &job, 0, nullptr), 0);
  EXPECT_EQ(host.beeps, 1);
}

TEST_F(PrintTest, FixedFieldsWithoutTerminatorsStayInBounds) {
  std::memset(job.driver, 'D', sizeof job.driver);
  std::memset(job.document, 'N', sizeof job.document);
  ASSERT_EQ(PRINTSUPPORT(PRINT_OPEN, &job, 0, nullptr), 0);
  EXPECT_EQ(host.lastDriver, std::string(13, 'D'));
  EXPECT_EQ(host.printed[1], "START " + std::string(20, 'N'));
}

}  // namespace
}  // namespace tolvex::testing
