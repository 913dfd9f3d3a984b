// The PDF printer: pages in the file, safe file names, nothing left behind on abort
// or failure.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <unistd.h>

#include "backend_fixture.h"
#include "pdf_printer.h"

namespace plat::qt::testing {
namespace {

int pageCount(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray data = file.readAll();
  // Page objects, not the page tree ("/Type /Pages").
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
  return static_cast<int>(QString::fromLatin1(data).count(page));
}

class PdfTest : public BackendTest {
 protected:
  QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
  QTemporaryDir dir;
  gdi::FontDesc printerFont;
};

TEST_F(PdfTest, ThreePagesEjectedGiveThreePages) {
  PdfPrinter printer(dir.path().toStdString());
  ASSERT_GT(printer.startDocument("Velmora"), 0);
  const int line = printer.metrics().font.height;
  for (int page = 0; page < 3; ++page) {
    for (int row = 0; row < 5; ++row) printer.text(0, row * line, "From: Someone", printerFont);
    ASSERT_GT(printer.endPage(), 0);
  }
  ASSERT_GT(printer.endDocument(), 0);
  EXPECT_EQ(files(), QStringList{"Velmora.pdf"});
  EXPECT_EQ(pageCount(dir.filePath("Velmora.pdf")), 3);
  EXPECT_EQ(printer.lastFile(), dir.filePath("Velmora.pdf").toStdString());
}

TEST_F(PdfTest, UnejectedLastPageAndBlankEjectedPagesCount) {
  PdfPrinter printer(dir.path().toStdString());
  ASSERT_GT(printer.startDocument("doc"), 0);
  printer.text(0, 0, "one", printerFont);
  printer.endPage();
  printer.endPage();                        // a blank page
  printer.text(0, 0, "three", printerFont);  // ended without an eject
  ASSERT_GT(printer.endDocument(), 0);
  EXPECT_EQ(pageCount(dir.filePath("doc.pdf")), 3);
}

TEST_F(PdfTest, LaterDocumentsNeverReplaceEarlierOnesAndNamesStayInTheDirectory) {
  PdfPrinter printer(dir.path().toStdString());
  for (int i = 0; i < 2; ++i) {
    ASSERT_GT(printer.startDocument("Printing Enquiry Results"), 0);
    printer.text(0, 0, "x", printerFont);
    ASSERT_GT(printer.endDocument(), 0);
  }
  ASSERT_GT(printer.startDocument("../../etc/passwd"), 0);
  ASSERT_GT(printer.endDocument(), 0);
  QStringList names = files();
  names.sort();
  EXPECT_EQ(names, (QStringList{"Printing_Enquiry_Results-2.pdf", "Printing_Enquiry_Results.pdf", "_.._etc_passwd.pdf"}));
}

TEST_F(PdfTest, AbortLeavesNoFile) {
  PdfPrinter printer(dir.path().toStdString());
  ASSERT_GT(printer.startDocument("gone"), 0);
  printer.text(0, 0, "text", printerFont);
  printer.endPage();
  printer.abortDocument();
  EXPECT_TRUE(files().isEmpty());
  EXPECT_LT(printer.endDocument(), 0);   // no document any more
}

TEST_F(PdfTest, UnwritableDirectoryFailsCleanly) {
  PdfPrinter missing(dir.filePath("does/not/exist").toStdString());
  EXPECT_LT(missing.startDocument("x"), 0);
  EXPECT_LT(missing.endPage(), 0);
  EXPECT_LT(missing.endDocument(), 0);
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  PdfPrinter readOnly(dir.path().toStdString());
  const int started = readOnly.startDocument("x");
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  if (::geteuid() != 0) {
    EXPECT_LT(started, 0);   // root may write anywhere
  }
}

TEST_F(PdfTest, PageMetricsAreA4At300DpiWithTheSixLinesPerInchPrinterFont) {
  PdfPrinter printer(dir.path().toStdString());
  const auto m = printer.metrics();
  EXPECT_EQ(m.horizontalRes, 2480 - 300);
  EXPECT_EQ(m.verticalRes, 3508 - 300);
  EXPECT_EQ(m.logPixels, 300);
  EXPECT_LE(m.font.height, 50);
  EXPECT_GE(m.font.height, 46);
  EXPECT_EQ(printer.textWidth("abcd", printerFont), 4 * m.font.averageWidth);
}

}  // namespace
}  // namespace plat::qt::testing
