#pragma once
// A printer for tests: records documents, pages and the text and lines placed on them, with
// configurable metrics and failure injection.
#include <memory>
#include <string>
#include <vector>

#include "platform/win/printer.h"

namespace plat::testing {

struct PrintedText {
  int x = 0, y = 0;
  std::string bytes;
};
struct PrintedLine {
  Point from, to;
  int width = 1;
  Rgb colour;
  friend bool operator==(const PrintedLine&, const PrintedLine&) = default;
};
struct PrintedPage {
  std::vector<PrintedText> texts;
  std::vector<PrintedLine> lines;
};
struct PrintedDocument {
  std::string name;
  std::vector<PrintedPage> pages;  // ejected pages
  bool ended = false, aborted = false;
};

struct PrinterLog {
  std::vector<PrintedDocument> documents;
  std::vector<std::string> devices;  // device names asked for, in order
  print::PrinterMetrics metrics;
  int failStartDocument = 0;          // nonzero: startDocument returns it
  int failPageNumber = 0;             // the n-th page eject (1-based) fails ...
  int failPageResult = print::Error;  // ... with this result
};

// Installs the recording printer as the printer factory for every device; returns the log
// the printers write into. Uninstalled by uninstallRecordingPrinter() or Session's end.
std::shared_ptr<PrinterLog> installRecordingPrinter();
void uninstallRecordingPrinter();

}  // namespace plat::testing
