#pragma once
// The output commands of the main window: saving the message on screen as a
// text file (with or without its header block), printing it, storing it in
// the storage area and starting the mail scanner.
#include "main_window.h"
#include "velmora/msgbase/user_interface.h"

namespace velmora::reader {

void InstallOutput(MainWindow& main, msgbase::UserInterface& ui);

}  // namespace velmora::reader
