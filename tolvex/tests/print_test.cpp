// Line printing: the page arithmetic over a recording printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win/printer.h"
#include "platform/win/winapi.h"
#include "test_desk.h"
#include "tolvex/tolvex.h"

namespace tolvex::testing {
namespace {

// What reached the printer, one entry a call: "START name", "y:text", "EJECT",
// "END", and "DELETE" when the context that owns it goes.
struct PrinterRecord {
  std::vector<std::string> printed;
  std::string lastDriver;
  plat::print::PrinterMetrics metrics;
  int failEjectWith = 0;  // a negative result for every page eject
};

// Holds the record by reference and owns nothing in it, so the log can still be read after the
// printer is destroyed. The record must therefore outlive every printer.
class LinePrinter final : public plat::print::Printer {
 public:
  explicit LinePrinter(PrinterRecord& record) : record_(record) {}
  ~LinePrinter() override { record_.printed.push_back("DELETE"); }
  plat::print::PrinterMetrics metrics() const override { return record_.metrics; }
  int startDocument(std::string_view name) override {
    record_.printed.push_back("START " + std::string(name));
    return 1;
  }
  void text(int, int y, std::string_view bytes, const plat::gdi::FontDesc&) override {
    record_.printed.push_back(std::to_string(y) + ":" + std::string(bytes));
  }
  // The eject is logged before the result is chosen, so a failing eject still shows up in the log.
  int endPage() override {
    record_.printed.push_back("EJECT");
    return record_.failEjectWith ? record_.failEjectWith : 1;
  }
  int endDocument() override {
    record_.printed.push_back("END");
    return 1;
  }
  void abortDocument() override { record_.printed.push_back("ABORT"); }

 private:
  PrinterRecord& record_;
};

// Lines of 10 + 2 = 12 units on a page of 400 x 792.
plat::print::PrinterMetrics pageMetrics() {
  plat::print::PrinterMetrics m;
  m.horizontalRes = 400;
  m.verticalRes = 792;
  m.font = plat::gdi::TextMetrics{10, 8, 2, 0, 2, 5, 5, plat::gdi::Charset::Ansi};
  return m;
}

// The factory captures this fixture, so TearDown has to remove it before the fixture is destroyed.
class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    printer.metrics = pageMetrics();
    // Every driver but "NONE" has a printer.
    plat::print::setPrinterFactory(
        [this](std::string_view driver, std::string_view,
               std::string_view) -> std::unique_ptr<plat::print::Printer> {
          // The name is copied because the view is only good while its source lives. It is
          // recorded before the "NONE" check, so refused drivers are seen too.
          printer.lastDriver = std::string(driver);
          if (driver == "NONE") return nullptr;
          return std::make_unique<LinePrinter>(printer);
        });
    std::strcpy(job.device, "PDF");
    std::strcpy(job.driver, "PSCRIPT.DRV");
    std::strcpy(job.output, "FILE:");
    std::strcpy(job.document, "History");
    // Lines of 10 + 2 = 12 units; 792 / 12 - 6 = 60 lines a page; 400 / 5 = 80 characters.
  }
  int count(const std::string& what) {
    return static_cast<int>(std::count(printer.printed.begin(), printer.printed.end(), what));
  }
  void TearDown() override { plat::print::setPrinterFactory(nullptr); }
  PrinterRecord printer;  // outlives the layer, which ends printers left open
  TestDesk desk;
  PrintJob job{};
};

// The driver field holds "PSCRIPT.DRV", but the factory is given the name without its extension.
// Opening starts the document at once and sets the first line to 3. A second open on the same job
// is refused.
TEST_F(PrintTest, OpenComputesThePageAndStartsTheDocument) {
  ASSERT_EQ(PRINTSUPPORT(PRINT_OPEN, &job, 0, nullptr), 0);
  EXPECT_EQ(printer.lastDriver, "PSCRIPT");
  EXPECT_EQ(job.lineHeight, 12);
  EXPECT_EQ(job.linesPerPage, 60);
  EXPECT_EQ(job.charsPerLine, 80);
  EXPECT_EQ(job.line, 3);
  EXPECT_EQ(job.page, 1);
  EXPECT_NE(job.abortProc, 0u);
  EXPECT_EQ(printer.printed, (std::vector<std::string>{"START History"}));
  EXPECT_EQ(PRINTSUPPORT(PRINT_OPEN, &job, 0, nullptr), PRERR_OPEN);
}

TEST_F(PrintTest, TwoHundredLinesFillPagesFromLineThree) {
  ASSERT_EQ(PRINTSUPPORT(PRINT_OPEN, &job, 0, nullptr), 0);
  // The abort procedure runs before each eject and delivers what waits.
  plat::postMessage(plat::Window{desk.frame()}, TXM_SELCHANGED);
  for (int i = 1; i <= 200; ++i) {
    const std::string text = "line " + std::to_string(i);
    ASSERT_EQ(PRINTSUPPORT(PRINT_LINE, &job, static_cast<int16_t>(text.size()), text.c_str()), 0);
  }
  // 58 lines a page (3..60): pages 1-3 full, 26 lines on page 4.
  EXPECT_EQ(job.page, 4);
  // Three full pages take 174 lines, the last 26 go on page 4, and the next free line is 29.
  EXPECT_EQ(job.line, 3 + 200 - 3 * 58);
  EXPECT_EQ(printer.printed[1], "36:line 1");
  EXPECT_EQ(printer.printed[1 + 57], "720:line 58");
  EXPECT_EQ(printer.printed[1 + 58], "EJECT");
  EXPECT_EQ(printer.printed[1 + 59], "36:line 59");
  // The message posted before the loop has been delivered by now, which shows that the ejects let
  // waiting messages through.
  EXPECT_EQ(desk.received().size(), 1u);
  ASSERT_EQ(PRINTSUPPORT(PRINT_CLOSE, &job, 0, nullptr), 0);
  // Closing ejects the part-filled fourth page as well, then ends the document before the printer
  // is destroyed.
  EXPECT_EQ(count("EJECT"), 4);
  EXPECT_EQ(printer.printed.back(), "DELETE");
  EXPECT_EQ(printer.printed[printer.printed.size() - 2], "END");
  EXPECT_EQ(job.printerDC, 0);
}

// The last entry holds the first 80 characters, so the other 20 are dropped and not wrapped onto a
// line of their own. A close with 1 cancels: it neither ejects the page nor ends the document.
TEST_F(PrintTest, LongLinesAreCutAndCancelEndsNothing) {
  ASSERT_EQ(PRINTSUPPORT(PRINT_OPEN, &job, 0, nullptr), 0);
  const std::string wide(100, 'w');
  PRINTSUPPORT(PRINT_LINE, &job, 100, wide.c_str());
  EXPECT_EQ(printer.printed.back(), "36:" + std::string(80, 'w'));
  PRINTSUPPORT(PRINT_CLOSE, &job, 1, nullptr);
  EXPECT_EQ(count("END"), 0);
  EXPECT_EQ(count("EJECT"), 0);
}

// The same job is used throughout, so a failed open must leave it closed, or the later open would
// return PRERR_OPEN.
TEST_F(PrintTest, FailuresAreReportedByResult) {
  EXPECT_EQ(PRINTSUPPORT(PRINT_LINE, &job, 1, "x"), PRERR_NOT_OPEN);
  EXPECT_EQ(PRINTSUPPORT(PRINT_CLOSE, &job, 0, nullptr), PRERR_NOT_OPEN);
  std::strcpy(job.driver, "NONE");
  EXPECT_EQ(PRINTSUPPORT(PRINT_OPEN, &job, 0, nullptr), PRERR_NO_DC);
  std::strcpy(job.driver, "PSCRIPT");
  // Line height and average width are divisors in the page arithmetic, so zeros must be refused
  // before they are used.
  printer.metrics.font.height = printer.metrics.font.externalLeading = 0;
  printer.metrics.font.averageWidth = 0;
  EXPECT_EQ(PRINTSUPPORT(PRINT_OPEN, &job, 0, nullptr), PRERR_NO_DC);
  printer.metrics = pageMetrics();
  ASSERT_EQ(PRINTSUPPORT(PRINT_OPEN, &job, 0, nullptr), 0);
  PRINTSUPPORT(PRINT_LINE, &job, 1, "x");
  printer.failEjectWith = -3;
  // A negative printer result is turned positive and added to the base code, so -3 becomes
  // PRERR_ESCAPE + 3.
  EXPECT_EQ(PRINTSUPPORT(PRINT_CLOSE, &job, 0, nullptr), PRERR_ESCAPE + 3);
  EXPECT_EQ(count("END"), 0);  // no end of document after a failed eject
  EXPECT_EQ(PRINTSUPPORT(5, &job, 0, nullptr), 0);
  // Only the unknown operation beeps; the failures before it are told by their result alone.
  EXPECT_EQ(desk.beeps(), 1);
}

// Filling the whole field leaves no terminator, so the copy has to stop at the field's own size.
TEST_F(PrintTest, FixedFieldsWithoutTerminatorsStayInBounds) {
  std::memset(job.driver, 'D', sizeof job.driver);
  std::memset(job.document, 'N', sizeof job.document);
  ASSERT_EQ(PRINTSUPPORT(PRINT_OPEN, &job, 0, nullptr), 0);
  EXPECT_EQ(printer.lastDriver, std::string(13, 'D'));
  EXPECT_EQ(printer.printed[0], "START " + std::string(20, 'N'));
}

}  // namespace
}  // namespace tolvex::testing
