#pragma once
// The configuration half of start-up, before the main window exists: the
// configuration directory, BINKLEY.CFG (or the dialog "BinkCfg"), AREAS.BBS
// (or "AreasBbs"), the nodelist index, "Velmora.Ini", and the area table.
#include "velmora/msgbase/user_interface.h"
#include "velmora/reader/reader_system.h"

namespace velmora::reader {

class StartupDialogs {
 public:
  virtual ~StartupDialogs() = default;
  // Each returns false when the user cancelled: the program then ends.
  virtual bool RunBinkCfg(ReaderSystem& system) = 0;
  virtual bool RunAreasBbs(ReaderSystem& system) = 0;
};

// False when the start must end (a dialog was cancelled).
bool LoadConfiguration(ReaderSystem& system, StartupDialogs& dialogs, msgbase::UserInterface& ui);

}  // namespace velmora::reader
