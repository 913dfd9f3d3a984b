// Line printing on a printer context: a three-line top margin, lines 3 to
// linesPerPage on each page.
#include <algorithm>
#include <cstring>
#include <string>

#include "util/fixed_field.h"
#include "util/window_layer.h"

namespace {

using tolvex::dcOf;
using tolvex::fieldText;

// Folds a platform result into the job's error codes: -2 becomes PRERR_ESCAPE + 2, and zero or
// more counts as success.
int escapeResult(int r) { return r < 0 ? PRERR_ESCAPE - r : 0; }

// Once printerDC is set the job counts as open, even when setting the abort procedure or starting
// the document then fails. The context lives on until closeJob deletes it, and a further open
// before that returns PRERR_OPEN.
int openJob(PrintJob& job) {
  if (job.printerDC != 0) return PRERR_OPEN;
  std::string driver = fieldText(job.driver, sizeof job.driver);
  if (const auto dot = driver.find('.'); dot != std::string::npos) driver.resize(dot);
  const plat::Dc dc = plat::print::createPrinterDc(driver, fieldText(job.device, sizeof job.device),
                                                   fieldText(job.output, sizeof job.output));
  if (!dc) return PRERR_NO_DC;
  const plat::gdi::TextMetrics font = plat::gdi::textMetrics(dc);
  const int lineHeight = font.height + font.externalLeading;
  if (lineHeight <= 0 || font.averageWidth <= 0) {  // a context we cannot lay lines out on
    plat::gdi::deleteDc(dc);
    return PRERR_NO_DC;
  }
  job.printerDC = dc.v;
  job.lineHeight = static_cast<int16_t>(lineHeight);
  job.charsPerLine =
      static_cast<int16_t>(plat::gdi::deviceCaps(dc, plat::gdi::Cap::HorzRes) / font.averageWidth);
  job.linesPerPage =
      static_cast<int16_t>(plat::gdi::deviceCaps(dc, plat::gdi::Cap::VertRes) / lineHeight - 6);
  job.line = 3;
  job.linesPrinted = 0;
  job.page = 1;
  job.abortProc = static_cast<uint32_t>(reinterpret_cast<std::uintptr_t>(&ABORTPROC));
  const int r = plat::print::setAbortProc(
      dc, [](plat::Dc d, int code) { return ABORTPROC(d.v, static_cast<int16_t>(code)) != 0; });
  if (r < 0) return escapeResult(r);
  return escapeResult(plat::print::startDoc(dc, fieldText(job.document, sizeof job.document)));
}

// A null text or a count of 0 or less draws nothing but still moves down a line, which is how
// blank lines are made. Text longer than charsPerLine is cut, not wrapped.
int printLine(PrintJob& job, int count, const char* text) {
  if (job.printerDC == 0) return PRERR_NOT_OPEN;
  if (count > 0 && text) {
    const int n = std::min(count, static_cast<int>(job.charsPerLine));
    if (n > 0)
      plat::gdi::textOut(dcOf(job.printerDC), 0, job.line * job.lineHeight,
                         {text, static_cast<std::size_t>(n)});
  }
  ++job.line;
  ++job.linesPrinted;
  if (job.line > job.linesPerPage) {
    job.line = 3;
    ++job.page;
    return escapeResult(plat::print::newFrame(dcOf(job.printerDC)));
  }
  return 0;
}

int closeJob(PrintJob& job, int count) {
  if (job.printerDC == 0) return PRERR_NOT_OPEN;
  int result = 0;
  // A nonzero count drops the job: no new frame and no end of document are sent, and only the
  // context is deleted.
  if (count == 0) {
    if (job.line > 3) result = escapeResult(plat::print::newFrame(dcOf(job.printerDC)));
    if (result == 0) result = escapeResult(plat::print::endDoc(dcOf(job.printerDC)));
  }
  job.abortProc = 0;
  plat::gdi::deleteDc(dcOf(job.printerDC));
  job.printerDC = 0;
  return result;
}

}  // namespace

extern "C" int16_t PRINTSUPPORT(int16_t op, PrintJob* job, int16_t count, const char* text) {
  if (!job) return PRERR_NOT_OPEN;
  switch (op) {
    case PRINT_OPEN:
      return static_cast<int16_t>(openJob(*job));
    case PRINT_LINE:
      return static_cast<int16_t>(printLine(*job, count, text));
    case PRINT_CLOSE:
      return static_cast<int16_t>(closeJob(*job, count));
    default:
      plat::messageBeep(0);
      return 0;
  }
}

extern "C" int16_t ABORTPROC(TXHDC, int16_t) {
  // Handling waiting messages keeps the client responsive while a job prints; the nonzero result
  // tells the printer side to carry on.
  plat::pumpPending();
  return 1;
}
