#pragma once
// Printing a message on the printer WIN.INI names ("[windows] device=device,driver,port"),
// with the page layout of print_layout.h.
#include <string_view>

#include "platform/win/handles.h"
#include "velmora/msgbase/message_header.h"

namespace velmora::output {

enum class PrintResult {
  Printed,
  NoPrinter,  // no device line, or no printer behind it: nothing printed
  Failed,     // the document could not be started or a page not ejected
};

// Prints the header block and the display text (CR LF line ends) as document
// "Velmora". The main window is disabled while the pages go out.
PrintResult PrintMessage(plat::Window mainWindow, const msgbase::MessageHeader& header,
                         std::string_view displayText);

}  // namespace velmora::output
