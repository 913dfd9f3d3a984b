// The PDF printer: pages in the file, safe file names, nothing left behind on abort
// or failure.
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

#include "backend_fixture.h"
#include "pdf_printer.h"

namespace plat::qt::testing {
namespace {

// The tests print into a temporary directory through PdfPrinter, then search the raw bytes of the
// finished files with regular expressions instead of a PDF library. A document runs from
// startDocument() through text, lines and endPage() to endDocument() or abortDocument(); the
// checks take a result above zero as success and one below zero as failure. Page counts come from
// page objects, and drawn lines from the inflated content streams. A file that cannot be opened
// counts as -1 pages, so it cannot pass for an empty document.
int pageCount(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray data = file.readAll();
  // Page objects, not the page tree ("/Type /Pages").
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
  return static_cast<int>(QString::fromLatin1(data).count(page));
}

// The page content streams of a PDF file, inflated where they are compressed.
QList<QByteArray> contentStreams(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = file.readAll();
  QList<QByteArray> streams;
  static const QRegularExpression start(QStringLiteral("stream\\r?\\n"));
  qsizetype from = 0;
  for (;;) {
    // Latin-1 turns each byte into one character, so positions in the matched text are also byte
    // offsets into data.
    const auto match = start.match(QString::fromLatin1(data), from);
    if (!match.hasMatch()) break;
    const qsizetype begin = match.capturedEnd();
    const qsizetype end = data.indexOf("endstream", begin);
    if (end < 0) break;
    const QByteArray raw = data.mid(begin, end - begin);
    // Deflated streams start with a zlib header; qUncompress wants the inflated size
    // up front, big-endian, and an upper bound will do.
    const bool deflated = raw.size() > 2 && static_cast<unsigned char>(raw[0]) == 0x78;
    // The length 4 is needed because the literal starts with a zero byte and would otherwise end
    // there. The prefix reads 0x00100000, an expected size of 1 MiB.
    streams.push_back(deflated ? qUncompress(QByteArray("\x00\x10\x00\x00", 4) + raw) : raw);
    // Nine is the length of "endstream". The search must resume after it, because its own tail,
    // "stream" and a line end, would match as the start of another stream.
    from = end + 9;
  }
  return streams;
}

// Path painting in a content stream: "x y m x y l" followed by a stroke.
bool strokesALine(const QList<QByteArray>& streams) {
  // One other line may stand between the "l" and the "S", and the word boundary keeps operators
  // such as "SCN" from passing as a stroke. "0 60 m 2179 60 l", then "S" on the next line,
  // matches.
  static const QRegularExpression line(QStringLiteral(
      "[-\\d.]+\\s+[-\\d.]+\\s+m\\s+[-\\d.]+\\s+[-\\d.]+\\s+l\\s+(?:[^\\n]*\\n)?\\s*S\\b"));
  for (const QByteArray& s : streams)
    if (QString::fromLatin1(s).contains(line)) return true;
  return false;
}

class PdfTest : public BackendTest {
 protected:
  // Hidden files are listed too, so a leftover under a dotted name also fails the checks.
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
  // The third page is already ejected, so ending the document must not add a blank fourth.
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
  printer.endPage();                         // a blank page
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
  // Spaces and slashes become underscores, the leading dots go, and a name already taken gets
  // "-2". The sorted order puts "-2.pdf" first because "-" comes before "." in character order.
  EXPECT_EQ(names, (QStringList{"Printing_Enquiry_Results-2.pdf", "Printing_Enquiry_Results.pdf",
                                "_.._etc_passwd.pdf"}));
}

TEST_F(PdfTest, AbortLeavesNoFile) {
  PdfPrinter printer(dir.path().toStdString());
  ASSERT_GT(printer.startDocument("gone"), 0);
  printer.text(0, 0, "text", printerFont);
  printer.endPage();
  // One page is already ejected here, so the abort has to drop finished pages as well as the open
  // one.
  printer.abortDocument();
  EXPECT_TRUE(files().isEmpty());
  EXPECT_LT(printer.endDocument(), 0);  // no document any more
}

TEST_F(PdfTest, UnwritableDirectoryFailsCleanly) {
  PdfPrinter missing(dir.filePath("does/not/exist").toStdString());
  EXPECT_LT(missing.startDocument("x"), 0);
  EXPECT_LT(missing.endPage(), 0);
  EXPECT_LT(missing.endDocument(), 0);
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  PdfPrinter readOnly(dir.path().toStdString());
  const int started = readOnly.startDocument("x");
  // Write permission returns right after the attempt, so that the temporary directory can be
  // emptied when the test ends.
  QFile::setPermissions(dir.path(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  if (::geteuid() != 0) {
    EXPECT_LT(started, 0);  // root may write anywhere
  }
}

TEST_F(PdfTest, PenLinesAreStrokedOnThePage) {
  PdfPrinter printer(dir.path().toStdString());
  ASSERT_GT(printer.startDocument("plain"), 0);
  printer.text(0, 0, "Heading", printerFont);
  ASSERT_GT(printer.endDocument(), 0);
  const auto plain = contentStreams(dir.filePath("plain.pdf"));
  ASSERT_FALSE(plain.isEmpty());
  // Text alone must not match the pattern, or the match in the ruled document would prove nothing.
  EXPECT_FALSE(strokesALine(plain));

  ASSERT_GT(printer.startDocument("ruled"), 0);
  printer.text(0, 0, "Heading", printerFont);
  printer.line(Point{0, 60}, Point{2179, 60}, 3, Rgb{0, 0, 0});
  ASSERT_GT(printer.endDocument(), 0);
  const auto ruled = contentStreams(dir.filePath("ruled.pdf"));
  EXPECT_TRUE(strokesALine(ruled));
  // "w" sets the line width in PDF, so the pen width of 3 must arrive unscaled.
  EXPECT_TRUE(std::any_of(ruled.begin(), ruled.end(),
                          [](const QByteArray& s) { return s.contains("3 w"); }));
}

TEST_F(PdfTest, PageMetricsAreA4At300DpiWithTheSixLinesPerInchPrinterFont) {
  PdfPrinter printer(dir.path().toStdString());
  const auto m = printer.metrics();
  // A4 is 210 by 297 mm, which at 300 dots per inch gives 2480 by 3508; the printable area is one
  // inch less each way.
  EXPECT_EQ(m.horizontalRes, 2480 - 300);
  EXPECT_EQ(m.verticalRes, 3508 - 300);
  EXPECT_EQ(m.logPixels, 300);
  // Six lines per inch at 300 dots leave 300 / 6 = 50 dots a line; the font may be slightly lower
  // but not higher.
  EXPECT_LE(m.font.height, 50);
  EXPECT_GE(m.font.height, 46);
  EXPECT_EQ(printer.textWidth("abcd", printerFont), 4 * m.font.averageWidth);
}

}  // namespace
}  // namespace plat::qt::testing
