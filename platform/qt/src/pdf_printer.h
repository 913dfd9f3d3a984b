#pragma once
// A printer that writes each document as a PDF file. The file is written under a
// temporary name in the target directory and gets its final name ("<document>.pdf",
// "<document>-2.pdf", ...; never replacing a file) only when the document ends, so an
// aborted or failed document leaves nothing behind.
#include <QPainter>
#include <QPdfWriter>
#include <memory>
#include <string>

#include "font_table.h"
#include "platform/win/printer.h"

namespace plat::qt {

class PdfPrinter final : public print::Printer {
 public:
  explicit PdfPrinter(std::string directory);
  ~PdfPrinter() override;

  print::PrinterMetrics metrics() const override;
  int startDocument(std::string_view name) override;
  void text(int x, int y, std::string_view bytes, const gdi::FontDesc& font) override;
  void fill(Rect, Rgb) override;
  void line(Point from, Point to, int width, Rgb) override;
  int endPage() override;
  int endDocument() override;
  void abortDocument() override;
  int textWidth(std::string_view bytes, const gdi::FontDesc& font) const override;

  // The file the last finished document went to (empty when none).
  const std::string& lastFile() const { return lastFile_; }

 private:
  const ResolvedFont& fontFor(const gdi::FontDesc& request) const;
  bool preparePage();
  void discard();

  std::string directory_;
  std::string documentName_;
  std::string tempPath_;
  std::string lastFile_;
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<QPainter> painter_;
  int pagesEjected_ = 0;
  int writerPages_ = 0;
  bool drawnOnPage_ = false;
  bool failed_ = false;
  mutable FontTable fonts_;
};

}  // namespace plat::qt
