/*
 * Runs PrintMessage from the WIN.INI device line to the finished pages. The fixture writes a
 * WIN.INI into a temporary directory, points WINDIR at it and installs a recording printer whose
 * log the tests inspect for page texts, positions and the way the document ended. With Qt built
 * in, a further test prints to a PDF file and counts its pages.
 */
#include "velmora/output/print_message.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/dos/environment.h"
#include "platform/testing/recording_printer.h"
#include "platform/testing/session.h"
#include "platform/testing/temp_directory.h"

namespace velmora::output {
namespace {

class PrintMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.ok());
    ::setenv("WINDIR", windows.path().c_str(), 1);
    // Environment values are cached, so the cache is reset after WINDIR changes, here and again on
    // teardown. Otherwise a lookup could still use the old directory.
    plat::dos::resetEnvironmentCache();
    windows.write("WIN.INI", "[windows]\r\ndevice=PCL / HP LaserJet,HPPCL,LPT1:\r\n");
    log = plat::testing::installRecordingPrinter();
    log->metrics.verticalRes = 600;  // 12 lines of 50 dots
    msgbase::SetFieldText(header.fromName, "Ann");
    msgbase::SetFieldText(header.toName, "Bob");
    msgbase::SetFieldText(header.subject, "Plans");
    msgbase::SetFieldText(header.dateText, "05 Mar 91  14:00:00");
  }
  void TearDown() override {
    ::unsetenv("WINDIR");
    plat::dos::resetEnvironmentCache();
  }
  // Gives L1 to Ln, each ended by CR LF; a caller that wants a last line without a line end
  // appends it.
  static std::string TextOfLines(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "L" + std::to_string(i) + "\r\n";
    return text;
  }

  plat::testing::Session session{plat::testing::BackendKind::Memory};
  plat::testing::TempDirectory windows;
  std::shared_ptr<plat::testing::PrinterLog> log;
  msgbase::MessageHeader header;
};

TEST_F(PrintMessageTest, APageFullOfTextLinesPrintsOnTwoPages) {
  // 12 lines a page: page 1 holds the five header lines and L1-L7.
  EXPECT_EQ(PrintMessage({}, header, TextOfLines(11) + "L12"), PrintResult::Printed);
  ASSERT_EQ(log->documents.size(), 1u);
  const auto& doc = log->documents[0];
  EXPECT_EQ(doc.name, "Velmora");
  EXPECT_TRUE(doc.ended);
  EXPECT_EQ(log->devices, (std::vector<std::string>{"PCL / HP LaserJet"}));
  ASSERT_EQ(doc.pages.size(), 2u);
  ASSERT_EQ(doc.pages[0].texts.size(), 12u);
  EXPECT_EQ(doc.pages[0].texts[0].bytes, "From: Ann");
  EXPECT_EQ(doc.pages[0].texts[3].bytes, "Date: 05 Mar 91  14:00:00");
  EXPECT_EQ(doc.pages[0].texts[4].bytes, std::string(51, '-'));
  EXPECT_EQ(doc.pages[0].texts[5].bytes, "L1");
  // Five header lines of 50 dots come first, so the sixth line starts at 5 * 50 = 250.
  EXPECT_EQ(doc.pages[0].texts[5].y, 250);
  // Page 1 has room for 12 - 5 = 7 text lines, which leaves L8 to L12 for page 2, where no header
  // is repeated.
  ASSERT_EQ(doc.pages[1].texts.size(), 5u);
  EXPECT_EQ(doc.pages[1].texts[0].bytes, "L8");
  EXPECT_EQ(doc.pages[1].texts[0].y, 0);
  EXPECT_EQ(doc.pages[1].texts[4].bytes, "L12");
}

TEST_F(PrintMessageTest, LongLinesBreakAsTheEditControlBreaksThem) {
  // 2400 dots of 25-dot characters are 768 screen pixels of 8 less five characters: 91.
  EXPECT_EQ(PrintMessage({}, header, std::string(100, 'a') + " tail"), PrintResult::Printed);
  const auto& texts = log->documents.at(0).pages.at(0).texts;
  ASSERT_EQ(texts.size(), 7u);
  // The wrap width is 768 - 5 * 8 = 728 pixels, and 728 / 8 gives 91 characters. There is no blank
  // among them to break at, so the run is cut there.
  EXPECT_EQ(texts[5].bytes, std::string(91, 'a'));
  EXPECT_EQ(texts[6].bytes, std::string(9, 'a') + " tail");
}

TEST_F(PrintMessageTest, AFailedPageEjectAbortsTheDocument) {
  // The eject of the first page fails, so the document must end as aborted and not as ended.
  log->failPageNumber = 1;
  EXPECT_EQ(PrintMessage({}, header, TextOfLines(20)), PrintResult::Failed);
  ASSERT_EQ(log->documents.size(), 1u);
  EXPECT_TRUE(log->documents[0].aborted);
  EXPECT_FALSE(log->documents[0].ended);
}

TEST_F(PrintMessageTest, WithoutADeviceLineNothingIsPrinted) {
  windows.write("WIN.INI", "[windows]\r\nload=\r\n");
  EXPECT_EQ(PrintMessage({}, header, "text"), PrintResult::NoPrinter);
  EXPECT_TRUE(log->documents.empty());
}

}  // namespace
}  // namespace velmora::output

#if DIALDESK_OUTPUT_HAS_QT
#include <fstream>
#include <iterator>
#include <regex>

#include "platform/qt/qt_backend.h"

namespace velmora::output {
namespace {

// Page objects of a PDF file ("/Type /Page", not the page tree "/Type /Pages").
int PdfPageCount(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The lookahead refuses a letter after "/Page", which keeps "/Pages" out of the count.
  static const std::regex page("/Type\\s*/Page(?![a-zA-Z])");
  return static_cast<int>(
      std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), {}));
}

TEST(PrintToPdf, ThePagesOfTheLayoutReachThePdfFile) {
  plat::testing::Session session{plat::testing::BackendKind::Qt};
  // The skip comes before WINDIR and the printer factory are changed, so there is nothing to undo.
  if (!session.usesQt()) GTEST_SKIP() << "no Qt backend in this build";
  plat::testing::TempDirectory windows, pdfs;
  ::setenv("WINDIR", windows.path().c_str(), 1);
  plat::dos::resetEnvironmentCache();
  windows.write("WIN.INI", "[windows]\r\ndevice=PDF Writer,PDF,FILE:\r\n");
  plat::print::setPrinterFactory([&](std::string_view, std::string_view, std::string_view) {
    return plat::qt::makePdfPrinter(pdfs.path().string());
  });
  // A4 less its margins holds 64 lines of 50 dots: 59 text lines fit page 1.
  msgbase::MessageHeader header;
  // With the five header lines there are at least 69 lines for pages of 64, hence two pages.
  std::string text;
  for (int i = 1; i <= 64; ++i) text += "Line " + std::to_string(i) + "\r\n";
  EXPECT_EQ(PrintMessage({}, header, text), PrintResult::Printed);
  EXPECT_EQ(PdfPageCount(pdfs.file("Velmora.pdf")), 2);
  // The factory refers to the local `pdfs`, so it must be taken out before the test returns.
  plat::print::setPrinterFactory({});
  ::unsetenv("WINDIR");
  plat::dos::resetEnvironmentCache();
}

}  // namespace
}  // namespace velmora::output
#endif
