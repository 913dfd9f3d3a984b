// Printing through the recording printer: documents, pages, text positions, the abort
// procedure, failures, and the WIN.INI device line.
#include <string>
#include <tuple>
#include <vector>

#include "platform/testing/recording_printer.h"
#include "test_support.h"

namespace plat::test {
namespace {

using PrinterTest = LayerTest;

// Prints `lines` lines of text, ejecting whenever the page is full, as the programs do.
int printLines(Dc dc, int lines) {
  const gdi::TextMetrics tm = gdi::textMetrics(dc);
  const int lineHeight = tm.height + tm.externalLeading;
  // Whole lines only: 600 dots with lines of 50 give 12, and any remainder stays blank at the
  // bottom.
  const int perPage = gdi::deviceCaps(dc, gdi::Cap::VertRes) / lineHeight;
  int y = 0, onPage = 0;
  for (int i = 0; i < lines; ++i) {
    gdi::textOut(dc, 0, y, "line " + std::to_string(i + 1));
    y += lineHeight;
    // Counts the line just printed, so the page is ejected right after its last line and the next
    // one starts again at y = 0.
    if (++onPage == perPage) {
      if (print::newFrame(dc) < 0) return -1;
      y = 0;
      onPage = 0;
    }
  }
  // Ejects a partly filled last page. When the lines end exactly at a page's end, onPage is 0 and
  // no blank page follows.
  if (onPage > 0 && print::newFrame(dc) < 0) return -1;
  return print::endDoc(dc);
}

TEST_P(PrinterTest, PageCountAndTextPositions) {
  auto log = testing::installRecordingPrinter();
  // Set before the device context is created, and read back through deviceCaps below.
  log->metrics.verticalRes = 600;  // 12 lines of 50 dots
  const Dc dc = print::createPrinterDc("HPPCL", "PCL / HP LaserJet", "LPT1:");
  ASSERT_TRUE(dc);
  EXPECT_EQ(gdi::deviceCaps(dc, gdi::Cap::VertRes), 600);
  ASSERT_GT(print::startDoc(dc, "Velmora"), 0);
  EXPECT_GT(printLines(dc, 130), 0);
  gdi::deleteDc(dc);
  ASSERT_EQ(log->documents.size(), 1u);
  const auto& doc = log->documents[0];
  EXPECT_EQ(doc.name, "Velmora");
  EXPECT_TRUE(doc.ended);
  ASSERT_EQ(doc.pages.size(), 11u);  // 10 full pages of 12 and one of 10
  EXPECT_EQ(doc.pages[10].texts.size(), 10u);
  EXPECT_EQ(doc.pages[1].texts[0].bytes, "line 13");
  EXPECT_EQ(doc.pages[1].texts[2].y, 100);
  EXPECT_EQ(log->devices, (std::vector<std::string>{"PCL / HP LaserJet"}));
}

TEST_P(PrinterTest, PenLinesReachThePageWithTheirPen) {
  auto log = testing::installRecordingPrinter();
  const Dc dc = print::createPrinterDc("HPPCL", "PCL / HP LaserJet", "LPT1:");
  ASSERT_TRUE(dc);
  gdi::lineTo(dc, {5, 5});  // before the document: nothing to draw on
  ASSERT_GT(print::startDoc(dc, "Printing Enquiry Results"), 0);
  const Gdi pen = gdi::createPen(3, Rgb{128, 128, 128});
  // Keeps the pen that was selected before. Putting it back gives the rectangle the default pen
  // and leaves the grey one unselected when it is deleted.
  const Gdi before = gdi::selectObject(dc, pen);
  gdi::moveTo(dc, {0, 100});
  gdi::lineTo(dc, {2400, 100});  // a rule across the page
  gdi::selectObject(dc, before);
  // Without a fill, the rectangle reaches the page as its four edges alone.
  gdi::selectObject(dc, gdi::hollowBrush());
  gdi::rectangle(dc, Rect{10, 20, 110, 70});  // outlined with the default black pen
  EXPECT_GT(print::endDoc(dc), 0);            // lines alone make a page
  gdi::deleteDc(dc);
  gdi::deleteObject(pen);
  ASSERT_EQ(log->documents.size(), 1u);
  ASSERT_EQ(log->documents[0].pages.size(), 1u);
  const Rgb grey{128, 128, 128}, black{0, 0, 0};
  // The rectangle's right and bottom are exclusive, so 110 and 70 become 109 and 69. Its edges run
  // clockwise from the top left. The line drawn before startDoc is missing.
  EXPECT_EQ(log->documents[0].pages[0].lines,
            (std::vector<testing::PrintedLine>{{{0, 100}, {2400, 100}, 3, grey},
                                               {{10, 20}, {109, 20}, 1, black},
                                               {{109, 20}, {109, 69}, 1, black},
                                               {{109, 69}, {10, 69}, 1, black},
                                               {{10, 69}, {10, 20}, 1, black}}));
}

TEST_P(PrinterTest, TextCallsPlaceTheirRunsOnThePageAsOnScreen) {
  auto log = testing::installRecordingPrinter();  // 25-dot cells, 50 high, ascent 40
  const Dc dc = print::createPrinterDc("HPPCL", "PCL / HP LaserJet", "LPT1:");
  ASSERT_TRUE(dc);
  EXPECT_FALSE(gdi::textOut(dc, 0, 0, "before the document"));
  ASSERT_GT(print::startDoc(dc, "Report"), 0);
  // Three cells of 25 make "abc" 75 wide, so it starts at 1000 - 75 = 925. Its top is the baseline
  // less the ascent, 500 - 40 = 460.
  gdi::setTextAlign(dc, gdi::Right | gdi::Baseline);
  EXPECT_TRUE(gdi::textOut(dc, 1000, 500, "abc"));  // right end at 1000, baseline at 500
  // "abcd" is 100 wide: 1000 - 50 = 950 for the left end and 700 - 50 = 650 for the top.
  gdi::setTextAlign(dc, gdi::Center | gdi::Bottom);
  EXPECT_TRUE(gdi::textOut(dc, 1000, 700, "abcd"));
  // Back to the default alignment, so that the drawText calls are placed by their own flags alone.
  gdi::setTextAlign(dc, gdi::Left | gdi::Top);
  // Five cells take 125, so the run starts at 600 - 125 = 475.
  gdi::drawText(dc, "Total", Rect{100, 200, 600, 250}, gdi::DtRight | gdi::DtSingleLine);
  // (500 - 75) / 2 is 212 in whole dots, plus the left edge 100 gives 312. The text stays at the
  // top, 300, as no vertical centring is asked for.
  gdi::drawText(dc, "Sum", Rect{100, 300, 600, 400},
                gdi::DtCenter | gdi::DtSingleLine | gdi::DtNoClip);
  // Pixels mean nothing on a page: those calls fail and leave it as it is.
  EXPECT_FALSE(gdi::setPixel(dc, Point{1, 1}, Rgb{0, 0, 0}));
  EXPECT_FALSE(gdi::getPixel(dc, Point{1, 1}).has_value());
  EXPECT_FALSE(gdi::bitBlt(dc, Rect{0, 0, 10, 10}, Dc{}, Point{0, 0}, gdi::Rop::Black));
  EXPECT_GT(print::endDoc(dc), 0);
  gdi::deleteDc(dc);
  ASSERT_EQ(log->documents.size(), 1u);
  ASSERT_EQ(log->documents[0].pages.size(), 1u);
  std::vector<std::tuple<std::string, int, int>> runs;
  for (const auto& t : log->documents[0].pages[0].texts) runs.emplace_back(t.bytes, t.x, t.y);
  EXPECT_EQ(runs,
            (std::vector<std::tuple<std::string, int, int>>{
                {"abc", 925, 460}, {"abcd", 950, 650}, {"Total", 475, 200}, {"Sum", 312, 300}}));
}

TEST_P(PrinterTest, AbortProcedureRunsBeforeEveryEjectAndCanCancel) {
  auto log = testing::installRecordingPrinter();
  const Dc dc = print::createPrinterDc("d", "dev", "p");
  int calls = 0;
  // Returning true lets the job go on and false cancels it. The first call returns true and the
  // second false, so the second eject is the one cancelled.
  print::setAbortProc(dc, [&](Dc, int) {
    pumpPending();
    return ++calls < 2;
  });
  print::startDoc(dc, "Doc");
  gdi::textOut(dc, 0, 0, "one");
  EXPECT_GT(print::newFrame(dc), 0);
  gdi::textOut(dc, 0, 0, "two");
  EXPECT_EQ(print::newFrame(dc), print::UserAbort);
  EXPECT_EQ(print::endDoc(dc), print::Error);  // nothing to end after the abort
  gdi::deleteDc(dc);
  // One call for each newFrame; the endDoc after the abort adds none.
  EXPECT_EQ(calls, 2);
  ASSERT_EQ(log->documents.size(), 1u);
  EXPECT_TRUE(log->documents[0].aborted);
  // Only the page ejected before the cancel is kept.
  EXPECT_EQ(log->documents[0].pages.size(), 1u);
}

TEST_P(PrinterTest, FailuresAreReportedNotCountedAsSuccess) {
  auto log = testing::installRecordingPrinter();
  log->failStartDocument = print::OutOfDisk;
  Dc dc = print::createPrinterDc("d", "dev", "p");
  // startDoc passes on the printer's own error code, not a general one.
  EXPECT_EQ(print::startDoc(dc, "Doc"), print::OutOfDisk);
  gdi::deleteDc(dc);
  log->failStartDocument = 0;
  // Pages count from 1, so the first newFrame succeeds and the second fails.
  log->failPageNumber = 2;
  dc = print::createPrinterDc("d", "dev", "p");
  ASSERT_GT(print::startDoc(dc, "Doc"), 0);
  EXPECT_GT(print::newFrame(dc), 0);
  EXPECT_EQ(print::newFrame(dc), print::Error);
  gdi::deleteDc(dc);
  // back() picks the latest document, so the check does not depend on whether the failed start
  // left an entry.
  EXPECT_TRUE(log->documents.back().aborted);
}

TEST_P(PrinterTest, NoPrinterMeansNoDc) {
  // A factory that returns null stands for a system without a printer, and createPrinterDc then
  // yields an empty handle.
  print::setPrinterFactory([](std::string_view, std::string_view, std::string_view) {
    return std::unique_ptr<print::Printer>{};
  });
  if (session.usesQt()) GTEST_SKIP() << "the Qt backend supplies a PDF printer";
  EXPECT_FALSE(print::createPrinterDc("d", "dev", "p"));
}

// Parsing needs no window or session, so this is a plain TEST that runs once, outside the
// backends.
TEST(DeviceLine, SplitsAtCommasAndSkipsBlanks) {
  // The line's order is device, driver, port, whereas createPrinterDc takes the driver first. The
  // blank after the second comma is dropped, but those inside the device name stay.
  auto d = print::parseDeviceLine("PCL / HP LaserJet,HPPCL, LPT1:");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->device, "PCL / HP LaserJet");
  EXPECT_EQ(d->driver, "HPPCL");
  EXPECT_EQ(d->port, "LPT1:");
  EXPECT_FALSE(print::parseDeviceLine("NoCommas"));
  // An empty device name is refused even when driver and port are there.
  EXPECT_FALSE(print::parseDeviceLine(",driver,port"));
}

DIALDESK_ON_EVERY_BACKEND(PrinterTest);

}  // namespace
}  // namespace plat::test
