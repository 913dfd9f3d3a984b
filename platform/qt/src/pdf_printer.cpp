#include "pdf_printer.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPen>
#include <algorithm>
#include <cerrno>

#include "image_painter.h"
#include "platform/qt/qt_backend.h"

namespace plat::qt {
namespace {

// A4 at 300 dpi with 12.7 mm (150 dot) margins: 2180 x 3208 printable dots.
constexpr int kDotsPerInch = 300;
constexpr int kMarginDots = 150;
constexpr int kPageWidthDots = 2480;   // 210 mm
constexpr int kPageHeightDots = 3508;  // 297 mm

// The printer font: a 50-dot cell, 6 lines per inch.
gdi::FontDesc printerFontRequest() {
  gdi::FontDesc request;
  request.face = "Courier";
  request.height = 50;
  request.fixedPitch = true;
  return request;
}

// Only letters, digits, '-', '_' and '.' from a document name reach the file name.
std::string safeFileStem(std::string_view name) {
  std::string stem;
  for (unsigned char c : name) {
    if (stem.size() >= 64) break;
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.';
    stem.push_back(plain ? static_cast<char>(c) : '_');
  }
  while (!stem.empty() && stem.front() == '.') stem.erase(stem.begin());
  return stem.empty() ? std::string("document") : stem;
}

// Gives the finished file its name without replacing anything that is there.
std::string publish(const std::string& tempPath, const std::string& directory,
                    const std::string& stem) {
  for (int n = 1; n < 10000; ++n) {
    const std::string name = n == 1 ? stem + ".pdf" : stem + "-" + std::to_string(n) + ".pdf";
    const std::string target = QDir(QString::fromStdString(directory))
                                   .filePath(QString::fromStdString(name))
                                   .toStdString();
    if (::link(tempPath.c_str(), target.c_str()) == 0) {
      ::unlink(tempPath.c_str());
      return target;
    }
    if (errno != EEXIST) break;
  }
  return {};
}

}  // namespace

std::unique_ptr<print::Printer> makePdfPrinter(std::string directory) {
  return std::make_unique<PdfPrinter>(directory.empty() ? printDirectory() : std::move(directory));
}

PdfPrinter::PdfPrinter(std::string directory) : directory_(std::move(directory)) {}

PdfPrinter::~PdfPrinter() { discard(); }

print::PrinterMetrics PdfPrinter::metrics() const {
  print::PrinterMetrics m;
  if (!QGuiApplication::instance())
    return m;  // fonts need the application; startDocument fails too
  m.horizontalRes = kPageWidthDots - 2 * kMarginDots;
  m.verticalRes = kPageHeightDots - 2 * kMarginDots;
  m.logPixels = kDotsPerInch;
  const auto& font = fontFor(printerFontRequest()).metrics;
  m.font =
      gdi::TextMetrics{font.height,          font.ascent,       font.descent,  font.internalLeading,
                       font.externalLeading, font.averageWidth, font.maxWidth, gdi::Charset::Ansi};
  return m;
}

const ResolvedFont& PdfPrinter::fontFor(const gdi::FontDesc& request) const {
  // A font made for the screen (or none) prints in the printer font.
  if (request.face.empty() || request.height == 0) return fonts_.get(printerFontRequest());
  return fonts_.get(request);
}

int PdfPrinter::startDocument(std::string_view name) {
  if (writer_ || !QGuiApplication::instance()) return print::Error;
  discard();
  documentName_ = safeFileStem(name);
  const QDir dir(QString::fromStdString(directory_));
  if (directory_.empty() || !dir.exists()) return print::Error;
  tempPath_ = dir.filePath(QStringLiteral(".%1.%2.pdf.part")
                               .arg(QString::fromStdString(documentName_))
                               .arg(QCoreApplication::applicationPid()))
                  .toStdString();
  writer_ = std::make_unique<QPdfWriter>(QString::fromStdString(tempPath_));
  writer_->setResolution(kDotsPerInch);
  writer_->setTitle(QString::fromStdString(std::string(name)));
  writer_->setCreator(QStringLiteral("dialdesk"));
  const QMarginsF margins(12.7, 12.7, 12.7, 12.7);
  writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins,
                                     QPageLayout::Millimeter));
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(writer_.get())) {
    discard();
    return print::Error;
  }
  pagesEjected_ = 0;
  writerPages_ = 1;
  drawnOnPage_ = false;
  failed_ = false;
  return 1;
}

bool PdfPrinter::preparePage() {
  if (!painter_ || failed_) return false;
  while (writerPages_ < pagesEjected_ + 1) {
    if (!writer_->newPage()) {
      failed_ = true;
      return false;
    }
    ++writerPages_;
  }
  return true;
}

void PdfPrinter::text(int x, int y, std::string_view bytes, const gdi::FontDesc& request) {
  if (bytes.empty() || !preparePage()) return;
  painter_->setPen(Qt::black);
  drawBytes(*painter_, fontFor(request), x, y, bytes);
  drawnOnPage_ = true;
}

void PdfPrinter::fill(Rect rect, Rgb colour) {
  if (rect.empty() || !preparePage()) return;
  painter_->fillRect(QRect(rect.left, rect.top, rect.width(), rect.height()),
                     QColor(colour.r, colour.g, colour.b));
  drawnOnPage_ = true;
}

void PdfPrinter::line(Point from, Point to, int width, Rgb colour) {
  if (!preparePage()) return;
  // Pen widths beyond a page's size are nonsense from the caller; keep them drawable.
  const int dots = std::clamp(width, 1, kPageWidthDots);
  const QColor c(colour.r, colour.g, colour.b);
  if (from == to) {
    painter_->fillRect(QRectF(from.x - (dots - 1) / 2.0, from.y - (dots - 1) / 2.0, dots, dots), c);
  } else {
    // Square caps: both end dots belong to the line.
    QPen pen(c);
    pen.setWidth(dots);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_->setPen(pen);
    painter_->drawLine(QPointF(from.x + 0.5, from.y + 0.5), QPointF(to.x + 0.5, to.y + 0.5));
  }
  drawnOnPage_ = true;
}

int PdfPrinter::endPage() {
  if (!painter_) return print::Error;
  if (failed_) return print::OutOfDisk;
  // The page break itself is made when something is drawn on the next page, so the
  // eject after the last page does not leave an empty page at the end.
  ++pagesEjected_;
  drawnOnPage_ = false;
  return 1;
}

int PdfPrinter::endDocument() {
  if (!painter_) return print::Error;
  const int pages = std::max(1, pagesEjected_ + (drawnOnPage_ ? 1 : 0));
  while (!failed_ && writerPages_ < pages) {
    if (!writer_->newPage()) failed_ = true;
    ++writerPages_;
  }
  const bool painted = painter_->end();
  painter_.reset();
  writer_.reset();  // closes the file
  if (failed_ || !painted || !QFile::exists(QString::fromStdString(tempPath_))) {
    discard();
    return print::OutOfDisk;
  }
  lastFile_ = publish(tempPath_, directory_, documentName_);
  if (lastFile_.empty()) {
    discard();
    return print::Error;
  }
  tempPath_.clear();
  return 1;
}

void PdfPrinter::abortDocument() { discard(); }

void PdfPrinter::discard() {
  if (painter_ && painter_->isActive()) painter_->end();
  painter_.reset();
  writer_.reset();
  if (!tempPath_.empty()) QFile::remove(QString::fromStdString(tempPath_));
  tempPath_.clear();
}

int PdfPrinter::textWidth(std::string_view bytes, const gdi::FontDesc& request) const {
  return fontFor(request).textWidth(bytes);
}

}  // namespace plat::qt
