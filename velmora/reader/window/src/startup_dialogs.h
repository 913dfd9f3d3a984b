#pragma once
// The configuration creation dialogs "BinkCfg" and "AreasBbs" that start-up
// runs when BINKLEY.CFG or AREAS.BBS cannot be read.
#include "platform/win/handles.h"
#include "platform_ui.h"
#include "velmora/reader/startup.h"

namespace velmora::reader {

class WindowStartupDialogs final : public StartupDialogs {
 public:
  WindowStartupDialogs(plat::Module module, PlatformUserInterface& ui) : module_(module), ui_(ui) {}
  bool RunBinkCfg(ReaderSystem& system) override;
  bool RunAreasBbs(ReaderSystem& system) override;

 private:
  plat::Module module_;
  PlatformUserInterface& ui_;
};

}  // namespace velmora::reader
