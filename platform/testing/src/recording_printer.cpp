/*
 * Gathers each page in memory and moves it into a shared log when it is ejected, so that a test
 * can inspect it afterwards. The factory makes a new printer per request, each writing to the same
 * log. Metrics and failure settings are read from that log at each call, so a test can change them
 * midway.
 */
#include "platform/testing/recording_printer.h"

namespace plat::testing {

namespace {

class RecordingPrinter final : public print::Printer {
 public:
  explicit RecordingPrinter(std::shared_ptr<PrinterLog> log) : log_(std::move(log)) {}
  print::PrinterMetrics metrics() const override { return log_->metrics; }
  int startDocument(std::string_view name) override {
    if (log_->failStartDocument) return log_->failStartDocument;
    log_->documents.push_back(PrintedDocument{std::string(name), {}, false, false});
    page_ = PrintedPage{};
    return 1;
  }
  void text(int x, int y, std::string_view bytes, const gdi::FontDesc&) override {
    page_.texts.push_back(PrintedText{x, y, std::string(bytes)});
  }
  void line(Point from, Point to, int width, Rgb colour) override {
    page_.lines.push_back(PrintedLine{from, to, width, colour});
  }
  int endPage() override {
    if (log_->documents.empty()) return print::Error;
    ++ejects_;
    // Ejects are counted over the printer's life, not per document. With failPageNumber 2 the
    // first eject succeeds and the second returns failPageResult without logging its page.
    if (log_->failPageNumber && ejects_ == log_->failPageNumber) return log_->failPageResult;
    log_->documents.back().pages.push_back(std::move(page_));
    page_ = PrintedPage{};
    return 1;
  }
  int endDocument() override {
    if (log_->documents.empty()) return print::Error;
    // Text after the last eject makes a last page, as a real spooler prints it.
    if (!page_.texts.empty() || !page_.lines.empty())
      log_->documents.back().pages.push_back(std::move(page_));
    page_ = PrintedPage{};
    log_->documents.back().ended = true;
    return 1;
  }
  void abortDocument() override {
    if (!log_->documents.empty()) log_->documents.back().aborted = true;
    // Content not yet ejected is dropped, while pages ejected earlier stay in the log.
    page_ = PrintedPage{};
  }

 private:
  std::shared_ptr<PrinterLog> log_;
  PrintedPage page_;
  int ejects_ = 0;
};

}  // namespace

std::shared_ptr<PrinterLog> installRecordingPrinter() {
  auto log = std::make_shared<PrinterLog>();
  // The factory shares ownership of the log, so the log stays valid even if the test drops its
  // pointer.
  print::setPrinterFactory([log](std::string_view, std::string_view device, std::string_view) {
    log->devices.emplace_back(device);
    return std::make_unique<RecordingPrinter>(log);
  });
  return log;
}

void uninstallRecordingPrinter() { print::setPrinterFactory(nullptr); }

}  // namespace plat::testing
