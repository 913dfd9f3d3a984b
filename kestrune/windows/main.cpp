// kestrune: the directory-enquiry dialler and local directory database.
//
//   kestrune                            the program on the desktop
//   kestrune --play FILE [--screenshots DIR]   a script of user steps (platform/play)
//   kestrune --screenshot OUT.png       headless: start, draw the first screen, write it, exit
//   kestrune --help
//
// COM1 and COM2 go where DOS_COM1 / DOS_COM2 or WIN.INI [ports] send them: a
// serial device, a pseudo-terminal or tcp:HOST:PORT (kestrune-peer).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kestrune/session/comm_port.h"
#include "kestrune_resources.h"
#include "message_loop.h"
#include "platform/dos/credentials.h"
#include "platform/play/player.h"
#include "platform/play/screenshot.h"
#include "platform/qt/program.h"
#include "platform/win/winapi.h"
#include "program.h"

namespace {

constexpr const char* kUsage =
    "usage: kestrune [--play FILE [--screenshots DIR]] [--screenshot OUT.png]\n"
    "  Without arguments the program opens its window on the desktop.\n"
    "  --play FILE           run the script of user steps in FILE (see platform/play)\n"
    "  --screenshots DIR     where the script's shot steps write their PNG files\n"
    "  --screenshot OUT.png  start without a display, draw the first screen into OUT.png, exit\n"
    "The serial ports COM1 and COM2 are set by DOS_COM1 / DOS_COM2 (a device path, a\n"
    "pseudo-terminal or tcp:HOST:PORT) or by the [ports] section of WIN.INI.\n";

struct Arguments {
  std::string screenshot;
  bool help = false;
  std::string bad;
};

// There is no branch for --play or --screenshots, so either one, if still in argv, would end up in
// bad. So does a final --screenshot without a path, because i + 1 < argc fails.
Arguments parse(int argc, char** argv) {
  Arguments a;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      a.help = true;
    } else if (arg == "--screenshot" && i + 1 < argc) {
      a.screenshot = argv[++i];
    } else {
      // Only the last rejected argument is kept: for "x y" main reports y.
      a.bad = arg;
    }
  }
  return a;
}

bool writeScreenshot(plat::Window main, const std::string& path) {
  return plat::play::writeComposedScreenshot(main, path);
}

}  // namespace

// Returns 0 after --help, 2 for an unknown argument and 1 when a start step or the PNG fails. The
// player can end the run with its own status before anything else happens, and the final code
// passes through its finish().
int main(int argc, char** argv) {
  plat::play::Player play(argc, argv);
  if (play.refused()) return play.status();
  const Arguments args = parse(argc, argv);
  // Tested before bad, so "--help x" prints the usage and returns 0.
  if (args.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!args.bad.empty()) {
    std::fprintf(stderr, "kestrune: unknown argument \"%s\"\n%s", args.bad.c_str(), kUsage);
    return 2;
  }
  const bool headless = !args.screenshot.empty() || play.active();
  plat::qt::StartOptions start;
  start.offscreen = headless;
  if (!plat::qt::startLayer("kestrune", start)) return 1;
  if (!play.start()) {
    std::fprintf(stderr, "kestrune: the screenshot directory could not be made\n");
    // The layer is already running here, so this early exit has to stop it too.
    plat::host::stop();
    return 1;
  }
  const plat::Module module =
      plat::registerModule("kestrune", kestrune::resources::KestruneResources());
  int code = 0;
  {
    // Program has a block of its own so that its destructor removes the windows and the window
    // class before the host is stopped.
    kestrune::windows::Program program(module, std::make_unique<kestrune::session::CommPort>(),
                                       plat::dos::credentialStore());
    if (!program.create()) {
      std::fprintf(stderr, "kestrune: the main window could not be created\n");
      code = 1;
    } else if (!args.screenshot.empty()) {
      // Delivers what create() left in the queue, forces the paint, then delivers what that
      // queued, so the picture shows a drawn window.
      plat::pumpPending();
      plat::updateWindow(program.mainWindow());
      plat::pumpPending();
      if (!writeScreenshot(program.mainWindow(), args.screenshot)) {
        std::fprintf(stderr, "kestrune: could not write %s\n", args.screenshot.c_str());
        code = 1;
      }
      // Runs even when the PNG could not be written, but not after a failed create(), so only a
      // program that came up saves its start mode.
      program.finish();
    } else {
      code = kestrune::windows::runMessageLoop(program);
      program.finish();
    }
  }
  plat::host::stop();
  return play.finish(code);
}
