// platform-gallery: shows the window layer's controls, menus, dialogs, message boxes and
// drawing. With --screenshots DIR, or when there is no display, it runs offscreen,
// writes PNG files of its windows into DIR and exits.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "gallery_ids.h"
#include "gallery_resources.h"
#include "main_window.h"
#include "platform/play/player.h"
#include "platform/qt/program.h"
#include "platform/win/host.h"
#include "platform/win/menu.h"
#include "platform/win/message_loop.h"
#include "platform/win/window.h"
#include "screenshot_tour.h"

namespace {

struct Options {
  std::string screenshots;  // empty = interactive
  bool help = false;
  bool bad = false;
};

// A --screenshots that comes last has no directory after it, so it fails the first test and ends
// as a bad argument.
Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--screenshots" && i + 1 < argc)
      o.screenshots = argv[++i];
    else if (arg == "--help" || arg == "-h")
      o.help = true;
    else
      o.bad = true;
  }
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  // A directory given on the command line wins; the default is used only when neither display
  // variable is set.
  if (o.screenshots.empty() && !display) o.screenshots = "gallery-screenshots";
  return o;
}

// Runs until the quit message and returns its code, which the main window posts as 0 when it is
// destroyed.
int runLoop(plat::Window main, plat::Accels accels) {
  plat::Message m;
  while (plat::getMessage(m)) {
    // The window is tested on each round because messages can still come after it is destroyed. A
    // message used up as an accelerator must not be dispatched as a key too.
    if (plat::isWindow(main) && accels && plat::translateAccelerator(main, accels, m)) continue;
    plat::translateMessage(m);
    plat::dispatchMessage(m);
  }
  return static_cast<int>(m.w);
}

}  // namespace

int main(int argc, char** argv) {
  plat::play::Player play(argc, argv);
  if (play.refused()) return play.status();
  const Options options = parse(argc, argv);
  if (options.help || options.bad) {
    std::fprintf(options.bad ? stderr : stdout,
                 "usage: platform-gallery [--screenshots DIR] [--play FILE [--screenshots DIR]]\n");
    return options.bad ? 2 : 0;
  }
  // A playback takes precedence: with one active, --screenshots does not start the tour.
  const bool touring = !options.screenshots.empty() && !play.active();
  if (touring) {
    std::error_code ec;
    std::filesystem::create_directories(options.screenshots, ec);
    // The directory test decides, not the error code, so a directory that already exists is
    // accepted.
    if (!std::filesystem::is_directory(options.screenshots)) {
      std::fprintf(stderr, "platform-gallery: cannot make the directory %s\n",
                   options.screenshots.c_str());
      return 1;
    }
  }

  plat::qt::StartOptions start;
  start.offscreen = touring;
  start.printDirectory = options.screenshots;  // the tour prints next to its screenshots
  if (!plat::qt::startLayer("platform-gallery", start)) return 1;

  const plat::Module module = plat::registerModule(gallery::kModuleName, gallery::resources());
  // The window keeps the address of this object, so it is declared out here, where it outlives the
  // message loop.
  gallery::MainState state;
  plat::Window main;
  // If the class cannot be registered, main stays null and the check below reports both failures.
  if (gallery::registerMainClass(module)) main = gallery::createMainWindow(module, state);
  if (!main) {
    std::fprintf(stderr, "platform-gallery: could not create the main window\n");
    plat::host::stop();
    return 1;
  }
  plat::showWindow(main, plat::sw::ShowNormal);
  plat::updateWindow(main);

  const plat::Accels accels =
      plat::loadAccelerators(module, plat::ResId{std::string(gallery::kAccelName)});
  int code = 0;
  if (play.active()) {
    // The loop runs while the argument of finish is worked out, so finish is called only after the
    // loop has ended, with its code.
    code = play.start() ? play.finish(runLoop(main, accels)) : 1;
  } else if (touring) {
    // The tour's timer window holds the address of this object, so it has to live until runLoop
    // returns. The tour's last step destroys the main window, and that ends the loop.
    gallery::ScreenshotTour tour(main, options.screenshots);
    if (!tour.start(module)) {
      std::fprintf(stderr, "platform-gallery: could not start the screenshot tour\n");
      plat::host::stop();
      return 1;
    }
    runLoop(main, accels);  // the tour opens the dialog by its accelerator
    for (const auto& path : tour.result().written) std::printf("%s\n", path.c_str());
    for (const auto& name : tour.result().failed)
      std::fprintf(stderr, "platform-gallery: no screenshot %s\n", name.c_str());
    // One missed screenshot is enough to make the exit code 1.
    code = tour.result().failed.empty() ? 0 : 1;
  } else {
    code = runLoop(main, accels);
  }
  plat::host::stop();
  return code;
}
