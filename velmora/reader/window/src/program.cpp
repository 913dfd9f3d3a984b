/*
 * Brings the reader up and feeds it messages. Start has to succeed before Run is of use, since it
 * loads the configuration and creates the main window. Run blocks for messages while PumpPending
 * takes only those already waiting; both pass them to Deliver, so accelerators behave alike in
 * either.
 */
#include "program.h"

#include "composition_commands.h"
#include "output_commands.h"
#include "platform/win/gdi.h"
#include "platform/win/menu.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "startup_dialogs.h"
#include "velmora/reader/settings_keys.h"
#include "velmora/resources/velmora_resources.h"

namespace velmora::reader {

Program::Program() {
  module_ = plat::findModule(resources::kModuleName);
  if (!module_)
    module_ = plat::registerModule(resources::kModuleName, resources::VelmoraResources());
  dialogs_ = std::make_unique<WindowStartupDialogs>(module_, ui_);
}

Program::~Program() = default;

bool Program::Start(int showCommand) {
  if (!MainWindow::RegisterWindowClass(module_)) return false;
  if (!LoadConfiguration(system_, *dialogs_, ui_)) return false;
  const WindowPlace place =
      ChooseWindowPlace(ReadWindowPlace(), plat::gdi::systemMetric(plat::gdi::Metric::ScreenWidth));
  main_ = std::make_unique<MainWindow>(module_, system_, ui_);
  if (!main_->Create(place.x, place.y, place.width, place.height)) return false;
  // The command handlers need the MainWindow object and go in before it is shown, so no early
  // command finds them absent.
  InstallComposition(*main_, ui_);
  InstallOutput(*main_, ui_);
  main_->Start(showCommand);
  return true;
}

void Program::Deliver(const plat::Message& m) {
  if (!accels_)
    accels_ = plat::loadAccelerators(module_, plat::ResId{std::string(resources::kAccelName)});
  const plat::Window main = main_ ? main_->handle() : plat::Window{};
  // A translated accelerator has already been turned into a command; dispatching the key as well
  // would handle it twice.
  if (plat::isWindow(main) && accels_ && plat::translateAccelerator(main, accels_, m)) return;
  plat::translateMessage(m);
  plat::dispatchMessage(m);
}

int Program::Run() {
  plat::Message m;
  while (plat::getMessage(m)) Deliver(m);
  return static_cast<int>(m.w);
}

bool Program::PumpPending() {
  plat::Message m;
  while (plat::peekMessage(m, true)) {
    if (m.id == plat::msg::Quit) {
      // The peek removed the quit message, so it is posted again with its exit code for Run to
      // find.
      plat::postQuitMessage(static_cast<int>(m.w));
      return false;
    }
    Deliver(m);
  }
  return true;
}

}  // namespace velmora::reader
