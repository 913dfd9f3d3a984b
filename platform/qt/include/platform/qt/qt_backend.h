#pragma once
// The Qt 6 display backend. Nothing happens until Backend::start(): that creates the
// QApplication (offscreen when neither DISPLAY nor WAYLAND_DISPLAY is set and
// QT_QPA_PLATFORM is not chosen) unless the process already has one.
//
// Stock fonts are DejaVu Sans and DejaVu Sans Mono at fixed pixel sizes, so text metrics
// are the same on every machine that has the Debian DejaVu fonts.
#include <memory>
#include <string>
#include <string_view>

#include "platform/win/backend.h"
#include "platform/win/printer.h"

namespace plat::qt {

// Printer device contexts write PDF files into `printDirectory` (empty = printDirectory()).
std::unique_ptr<backend::Backend> makeQtBackend(std::string printDirectory = {});

// A printer that writes one PDF file per document into `directory` (empty = the print
// directory below). Pages are A4 at 300 dots per inch with 12.7 mm margins; the printer
// font is DejaVu Sans Mono in a 50-dot cell (6 lines per inch).
std::unique_ptr<print::Printer> makePdfPrinter(std::string directory = {});

// Where PDF files go: $DIALDESK_PRINT_DIR, else ~/Documents when it exists, else the
// current directory.
std::string printDirectory();

}  // namespace plat::qt
