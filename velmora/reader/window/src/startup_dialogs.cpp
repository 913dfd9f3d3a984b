#include "startup_dialogs.h"

namespace velmora::reader {

bool WindowStartupDialogs::RunBinkCfg(ReaderSystem&) { return false; }
bool WindowStartupDialogs::RunAreasBbs(ReaderSystem&) { return false; }

}  // namespace velmora::reader
