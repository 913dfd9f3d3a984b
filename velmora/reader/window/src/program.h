#pragma once
// velmora's start-up over the window layer (the layer must be started).
#include <functional>
#include <memory>

#include "main_window.h"
#include "platform_ui.h"
#include "velmora/reader/reader_system.h"
#include "velmora/reader/startup.h"

namespace velmora::reader {

class Program {
 public:
  Program();
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Start-up in its order; false when it ended early (the exit code is then 0).
  bool Start(int showCommand);
  // The message loop with the "MyAccel" table; returns the quit code.
  int Run();
  // Delivers what is waiting as the loop would, without blocking; false when
  // the quit message was seen (it stays posted).
  bool PumpPending();

  plat::Module module() const { return module_; }
  ReaderSystem& system() { return system_; }
  MainWindow* mainWindow() { return main_.get(); }
  PlatformUserInterface& ui() { return ui_; }

 private:
  void Deliver(const plat::Message& m);
  plat::Module module_;
  ReaderSystem system_;
  PlatformUserInterface ui_;
  std::unique_ptr<StartupDialogs> dialogs_;
  std::unique_ptr<MainWindow> main_;
  plat::Accels accels_;
};

}  // namespace velmora::reader
