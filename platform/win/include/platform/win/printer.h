#pragma once
// Printing: a printer device context over a printer interface. The escapes start a
// document, eject a page (new frame), end or abort the document; the abort procedure is
// called between pages so the program can pump messages.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/handles.h"

namespace plat::print {

// Spooler error results (negative).
enum : int { Error = -1, Abort = -2, OutOfDisk = -4, OutOfMemory = -5, UserAbort = -3 };

// What a page receives: text runs at device coordinates with the font used, fills and
// pen lines.
struct PrinterMetrics {
  int horizontalRes = 2400;  // pixels across the printable page
  int verticalRes = 3150;
  int logPixels = 300;
  gdi::TextMetrics font{50, 40, 10, 0, 0, 25, 25, gdi::Charset::Ansi};
};

// A device that pages go to. Implementations: the recording printer (tests), a PDF printer
// (from the display backend).
class Printer {
 public:
  virtual ~Printer() = default;
  virtual PrinterMetrics metrics() const = 0;
  virtual int startDocument(std::string_view name) = 0;  // > 0 on success
  virtual void text(int x, int y, std::string_view bytes, const gdi::FontDesc& font) = 0;
  virtual void fill(Rect, Rgb) {}
  // A pen line from one device point to another (both ends drawn), `width` dots wide.
  virtual void line(Point, Point, int /*width*/, Rgb) {}
  virtual int endPage() = 0;  // > 0 on success
  virtual int endDocument() = 0;
  virtual void abortDocument() = 0;
  // Width of the bytes in device pixels for the font (the default: average width each).
  virtual int textWidth(std::string_view bytes, const gdi::FontDesc&) const {
    return static_cast<int>(bytes.size()) * metrics().font.averageWidth;
  }
};

// Chooses the printer for a driver / device / port triple (WIN.INI "device=" parts).
// Returns nullptr when there is none.
using PrinterFactory = std::function<std::unique_ptr<Printer>(
    std::string_view driver, std::string_view device, std::string_view port)>;
void setPrinterFactory(PrinterFactory);  // installed by the backend or tests

Dc createPrinterDc(std::string_view driver, std::string_view device,
                   std::string_view port);  // {} on failure
using AbortProc = std::function<bool(Dc, int code)>;
int setAbortProc(Dc, AbortProc);
int startDoc(Dc, std::string_view name);
int newFrame(Dc);  // ejects the page; the abort procedure runs first
int endDoc(Dc);
int abortDoc(Dc);

// Splits "device,driver,port" as WIN.INI holds it (blanks after commas skipped).
struct DeviceLine {
  std::string device, driver, port;
};
std::optional<DeviceLine> parseDeviceLine(std::string_view value);

}  // namespace plat::print
