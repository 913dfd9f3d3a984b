/*
 * Prints one message on the configured printer: it reads the device line, opens a printer DC,
 * measures both the printer's and the screen's font, breaks the text, paginates it with the header
 * and sends the pages out. Line breaks are measured with the screen's system font, while the pages
 * are drawn on the printer DC, so the geometry needs metrics of both devices. The page list is
 * complete before the document starts.
 */
#include "velmora/output/print_message.h"

#include <cstdint>

#include "platform/dos/profile.h"
#include "platform/win/controls.h"
#include "platform/win/gdi.h"
#include "platform/win/printer.h"
#include "platform/win/window.h"
#include "velmora/output/print_layout.h"

namespace velmora::output {

namespace {

// The lines a multi-line edit of the screen's system font breaks the text into.
std::vector<std::string> BreakLikeTheEdit(std::string_view text, int width) {
  const plat::Dc screen = plat::getDc(plat::Window{});
  const plat::Gdi before =
      plat::gdi::selectObject(screen, plat::gdi::stockFont(plat::gdi::StockFont::System));
  std::vector<std::string> lines;
  for (const auto& piece : plat::controls::wrapLines(
           text, width, [&](std::uint8_t byte) { return plat::gdi::charWidth(screen, byte); }))
    lines.emplace_back(text.substr(piece.start, piece.length));
  // The earlier font goes back before the release, as GDI expects of a borrowed DC.
  plat::gdi::selectObject(screen, before);
  plat::releaseDc(plat::Window{}, screen);
  return lines;
}

int ScreenAverageCharWidth() {
  const plat::Dc screen = plat::getDc(plat::Window{});
  const plat::Gdi before =
      plat::gdi::selectObject(screen, plat::gdi::stockFont(plat::gdi::StockFont::System));
  const int width = plat::gdi::textMetrics(screen).averageWidth;
  plat::gdi::selectObject(screen, before);
  plat::releaseDc(plat::Window{}, screen);
  return width;
}

// A failed start returns at once, as no document is open yet. A failed eject aborts the document,
// and endDoc is then not called.
bool PrintPages(plat::Dc dc, const std::vector<PrintPage>& pages) {
  if (plat::print::startDoc(dc, "Velmora") <= 0) return false;
  for (const PrintPage& page : pages) {
    for (const PrintLine& line : page) plat::gdi::textOut(dc, 0, line.y, line.bytes);
    if (plat::print::newFrame(dc) <= 0) {
      plat::print::abortDoc(dc);
      return false;
    }
  }
  return plat::print::endDoc(dc) > 0;
}

}  // namespace

PrintResult PrintMessage(plat::Window mainWindow, const msgbase::MessageHeader& header,
                         std::string_view displayText) {
  const auto device =
      plat::print::parseDeviceLine(plat::dos::getProfileString("", "windows", "device", ""));
  if (!device) return PrintResult::NoPrinter;
  const plat::Dc dc = plat::print::createPrinterDc(device->driver, device->device, device->port);
  if (!dc) return PrintResult::NoPrinter;

  const plat::gdi::TextMetrics font = plat::gdi::textMetrics(dc);
  PrintMetrics metrics;
  metrics.pageWidth = plat::gdi::deviceCaps(dc, plat::gdi::Cap::HorzRes);
  metrics.pageHeight = plat::gdi::deviceCaps(dc, plat::gdi::Cap::VertRes);
  metrics.charHeight = font.height;
  metrics.externalLeading = font.externalLeading;
  metrics.averageCharWidth = font.averageWidth;
  metrics.screenAverageCharWidth = ScreenAverageCharWidth();
  const PrintGeometry geometry = ComputePrintGeometry(metrics);
  const auto pages =
      PaginateMessage(header, BreakLikeTheEdit(displayText, geometry.wrapWidth), geometry);

  // The old state is kept so that a window disabled beforehand stays disabled. With no window the
  // value is true, which skips the enabling below.
  const bool wasDisabled = mainWindow ? plat::enableWindow(mainWindow, false) : true;
  const bool printed = PrintPages(dc, pages);
  if (!wasDisabled) plat::enableWindow(mainWindow, true);
  plat::gdi::deleteDc(dc);
  return printed ? PrintResult::Printed : PrintResult::Failed;
}

}  // namespace velmora::output
