#pragma once
// A printer DC's connection to its printer and the document state.
#include <memory>

#include "platform/win/printer.h"

namespace plat::detail {

class PrinterSession {
 public:
  explicit PrinterSession(std::unique_ptr<print::Printer> printer) : printer_(std::move(printer)) {}
  print::Printer& printer() { return *printer_; }
  print::AbortProc abortProc;
  bool inDocument = false;
  bool pageHasContent = false;

 private:
  std::unique_ptr<print::Printer> printer_;
};

}  // namespace plat::detail
