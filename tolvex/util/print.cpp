// Line printing on a printer context: a three-line top margin, lines 3 to
// linesPerPage on each page.
#include <algorithm>
#include <cstring>
#include <string>

#include "util/fixed_field.h"
#include "util/host.h"

namespace {

using tolvex::fieldText;
using tolvex::PrinterEscape;

int escapeResult(int r) { return r < 0 ? PRERR_ESCAPE - r : 0; }

int openJob(PrintJob& job) {
  tolvex::Host& h = tolvex::host();
  if (job.printerDC != 0) return PRERR_OPEN;
  std::string driver = fieldText(job.driver, sizeof job.driver);
  if (const auto dot = driver.find('.'); dot != std::string::npos) driver.resize(dot);
  const TXHDC dc = h.createPrinterDC(driver, fieldText(job.device, sizeof job.device),
                                     fieldText(job.output, sizeof job.output));
  if (dc == 0) return PRERR_NO_DC;
  const tolvex::FontMetrics font = h.fontMetrics(dc);
  const tolvex::PrinterCaps caps = h.printerCaps(dc);
  const int lineHeight = font.height + font.externalLeading;
  if (lineHeight <= 0 || font.averageWidth <= 0) {  // a context we cannot lay lines out on
    h.deleteDC(dc);
    return PRERR_NO_DC;
  }
  job.printerDC = dc;
  job.lineHeight = static_cast<int16_t>(lineHeight);
  job.charsPerLine = static_cast<int16_t>(caps.horizontalResolution / font.averageWidth);
  job.linesPerPage = static_cast<int16_t>(caps.verticalResolution / lineHeight - 6);
  job.line = 3;
  job.linesPrinted = 0;
  job.page = 1;
  job.abortProc = static_cast<uint32_t>(reinterpret_cast<std::uintptr_t>(&ABORTPROC));
  if (const int r = h.printerEscape(dc, PrinterEscape::SetAbortProc, {}); r < 0)
    return escapeResult(r);
  const std::string document = fieldText(job.document, sizeof job.document);
  return escapeResult(h.printerEscape(dc, PrinterEscape::StartDoc, document));
}

int printLine(PrintJob& job, int count, const char* text) {
  tolvex::Host& h = tolvex::host();
  if (job.printerDC == 0) return PRERR_NOT_OPEN;
  if (count > 0 && text) {
    const int n = std::min(count, static_cast<int>(job.charsPerLine));
    if (n > 0)
      h.textOut(job.printerDC, 0, job.line * job.lineHeight,
                {reinterpret_cast<const uint8_t*>(text), static_cast<std::size_t>(n)});
  }
  ++job.line;
  ++job.linesPrinted;
  if (job.line > job.linesPerPage) {
    job.line = 3;
    ++job.page;
    return escapeResult(h.printerEscape(job.printerDC, PrinterEscape::NewFrame, {}));
  }
  return 0;
}

int closeJob(PrintJob& job, int count) {
  tolvex::Host& h = tolvex::host();
  if (job.printerDC == 0) return PRERR_NOT_OPEN;
  int result = 0;
  if (count == 0) {
    if (job.line > 3)
      result = escapeResult(h.printerEscape(job.printerDC, PrinterEscape::NewFrame, {}));
    if (result == 0)
      result = escapeResult(h.printerEscape(job.printerDC, PrinterEscape::EndDoc, {}));
  }
  job.abortProc = 0;
  h.deleteDC(job.printerDC);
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
      tolvex::host().messageBeep(0);
      return 0;
  }
}

extern "C" int16_t ABORTPROC(TXHDC, int16_t) {
  tolvex::host().pumpMessages();
  return 1;
}
