#pragma once
// The composition commands of the main window (new message, reply, quoted
// reply, another, edit header, file request, origin line, water marks) and
// the writer of new messages, given to the main window and its reader.
#include "main_window.h"
#include "velmora/msgbase/user_interface.h"

namespace velmora::reader {

void InstallComposition(MainWindow& main, msgbase::UserInterface& ui);

}  // namespace velmora::reader
