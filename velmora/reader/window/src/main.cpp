// velmora: reads and writes FidoNet mail on a BinkleyTerm system.
//
//   velmora                       the reader in a window
//   velmora --play FILE [--screenshots DIR]   runs a script of user steps
//   velmora --screenshots DIR     offscreen: starts, writes DIR/start.png, and ends
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/play/player.h"
#include "platform/qt/program.h"
#include "platform/win/host.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "program.h"

namespace {

// A string literal ends in a null byte, which main relies on when it hands data() to fputs.
constexpr std::string_view kUsage =
    "usage: velmora [--play FILE] [--screenshots DIR]\n"
    "\n"
    "Reads and writes FidoNet mail on a BinkleyTerm system. BINKLEY.CFG is found\n"
    "through the BINKLEY variable or the path; Velmora.Ini is kept in the Windows\n"
    "directory (WINDIR).\n"
    "\n"
    "  --play FILE        run the steps of a play script (keys, menus, dialogs, shots)\n"
    "  --screenshots DIR  with --play: where the shots go; alone: run offscreen, write\n"
    "                     DIR/start.png after start-up, and end\n"
    "  --help             this text\n";

struct Options {
  std::string screenshots;
  bool help = false;
  bool bad = false;
};

// Reads argc and argv as the player has left them. There is no case for --play, so such an
// argument still in the list counts as bad, and so does --screenshots with no directory after it.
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
  return o;
}

bool writeScreenshot(plat::Window main, const std::string& path) {
  // A surface of 0 means the window has nothing to capture, and the backend is not called.
  const std::uint32_t surface = plat::host::surfaceOf(main);
  return surface != 0 && plat::host::activeBackend().screenshot(surface, path);
}

}  // namespace

int main(int argc, char** argv) {
  // The player sees the command line before parse does, and its refusal ends the run with its own
  // status.
  plat::play::Player play(argc, argv);
  if (play.refused()) return play.status();
  const Options options = parse(argc, argv);
  if (options.help || options.bad) {
    std::fputs(kUsage.data(), options.bad ? stderr : stdout);
    return options.bad ? 2 : 0;
  }
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  plat::qt::StartOptions start;
  // A play script uses the real screen when a display variable is set; a start-up shot is taken
  // offscreen in either case.
  start.offscreen = !options.screenshots.empty() || (play.active() && !display);
  if (!plat::qt::startLayer("velmora", start)) return 1;
  if (play.active() && !play.start()) {
    plat::host::stop();
    return 1;
  }
  int code = 0;
  {
    // The inner block destroys the program, and its windows with it, before the platform layer is
    // stopped below.
    velmora::reader::Program program;
    if (program.Start(plat::sw::ShowNormal)) {
      if (!options.screenshots.empty()) {
        // Handles the waiting messages first, so that pending paints reach the surface before it
        // is captured.
        plat::pumpPending();
        const std::string path = options.screenshots + "/start.png";
        if (writeScreenshot(program.mainWindow()->handle(), path))
          std::printf("%s\n", path.c_str());
        else
          code = 1;
        // The window's Destroy handler posts the quit message, so Run below finds one waiting.
        plat::destroyWindow(program.mainWindow()->handle());
      }
      const int quit = program.Run();
      // A failed screenshot keeps its status 1 even when the loop ends with 0.
      if (code == 0) code = quit;
    }
  }
  plat::host::stop();
  return play.active() ? play.finish(code) : code;
}
