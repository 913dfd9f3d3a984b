// Printer device contexts and the printing escapes over a Printer.
#include <algorithm>

#include "platform/win/printer.h"
#include "printer_session.h"
#include "state.h"

namespace plat::print {

using namespace plat::detail;

namespace {
// Each printing escape finds its session through the DC, so a DC that is dead or of another kind
// yields Error. startDoc opens a document, newFrame ends each page and endDoc or abortDoc closes
// it; the session's inDocument flag enforces that order. Failures come back as zero or negative
// from the printer, and zero is turned into Error.
PrinterFactory& factory() {
  static PrinterFactory f;
  return f;
}
PrinterSession* session(Dc dc) {
  DcData* d = dcData(dc);
  return d && d->kind == DcData::Kind::Printer ? d->printer.get() : nullptr;
}
std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
}  // namespace

void setPrinterFactory(PrinterFactory f) { factory() = std::move(f); }

Dc createPrinterDc(std::string_view driver, std::string_view device, std::string_view port) {
  if (!running()) return {};
  std::unique_ptr<Printer> printer;
  // An installed factory goes first; if it declines with null, the backend is asked, with the
  // device name alone.
  if (factory()) printer = factory()(driver, device, port);
  if (!printer) printer = state().backend->createPrinter(device);
  if (!printer) return {};
  auto dc = std::make_unique<DcData>();
  dc->kind = DcData::Kind::Printer;
  dc->font = gdi::stockFont(gdi::StockFont::DeviceDefault);
  dc->pen = gdi::stockPen(Rgb{0, 0, 0});
  dc->brush = gdi::stockBrush(Rgb{255, 255, 255});
  dc->printer = std::make_shared<PrinterSession>(std::move(printer));
  return Dc{state().dcs.add(std::move(dc))};
}

int setAbortProc(Dc dc, AbortProc proc) {
  PrinterSession* s = session(dc);
  if (!s) return Error;
  // An empty proc turns the check in newFrame off.
  s->abortProc = std::move(proc);
  return 1;
}

int startDoc(Dc dc, std::string_view name) {
  PrinterSession* s = session(dc);
  if (!s || s->inDocument) return Error;
  const int r = s->printer().startDocument(name);
  if (r <= 0) return r < 0 ? r : Error;
  // Set only after the printer accepts, so a failed start can be retried on the same DC.
  s->inDocument = true;
  s->pageHasContent = false;
  return r;
}

int newFrame(Dc dc) {
  PrinterSession* s = session(dc);
  if (!s || !s->inDocument) return Error;
  // The abort procedure runs before the page goes, so the program can pump messages and
  // the user can cancel.
  if (s->abortProc && !s->abortProc(dc, 0)) {
    s->printer().abortDocument();
    s->inDocument = false;
    return UserAbort;
  }
  // The abort procedure is the program's code and may have ended the document or deleted the DC,
  // so the session is looked up again before the page is sent.
  s = session(dc);
  if (!s || !s->inDocument) return Abort;
  const int r = s->printer().endPage();
  s->pageHasContent = false;
  if (r <= 0) {
    s->printer().abortDocument();
    s->inDocument = false;
    return r < 0 ? r : Error;
  }
  return r;
}

int endDoc(Dc dc) {
  PrinterSession* s = session(dc);
  if (!s || !s->inDocument) return Error;
  // Cleared before the call, so even a failed end leaves the DC ready for another startDoc.
  s->inDocument = false;
  const int r = s->printer().endDocument();
  return r <= 0 ? (r < 0 ? r : Error) : r;
}

int abortDoc(Dc dc) {
  PrinterSession* s = session(dc);
  if (!s || !s->inDocument) return Error;
  s->printer().abortDocument();
  s->inDocument = false;
  return 1;
}

// Splits at the first two commas only: " A , B ,C,D" gives "A", "B" and "C,D". Fewer than two
// commas, or an empty device or driver, gives nullopt.
std::optional<DeviceLine> parseDeviceLine(std::string_view value) {
  const std::size_t a = value.find(',');
  if (a == std::string_view::npos) return std::nullopt;
  const std::size_t b = value.find(',', a + 1);
  if (b == std::string_view::npos) return std::nullopt;
  DeviceLine d{std::string(trimBlanks(value.substr(0, a))),
               std::string(trimBlanks(value.substr(a + 1, b - a - 1))),
               std::string(trimBlanks(value.substr(b + 1)))};
  if (d.device.empty() || d.driver.empty()) return std::nullopt;
  return d;
}

}  // namespace plat::print
