#include "program.h"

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
  main_->Start(showCommand);
  return true;
}

int Program::Run() {
  const plat::Accels accels =
      plat::loadAccelerators(module_, plat::ResId{std::string(resources::kAccelName)});
  plat::Message m;
  while (plat::getMessage(m)) {
    const plat::Window main = main_ ? main_->handle() : plat::Window{};
    if (plat::isWindow(main) && accels && plat::translateAccelerator(main, accels, m)) continue;
    plat::translateMessage(m);
    plat::dispatchMessage(m);
  }
  return static_cast<int>(m.w);
}

}  // namespace velmora::reader
