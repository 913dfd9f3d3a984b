// tolvex-term: a terminal on libtolvex.so. `tolvex-term --help` and README.md
// describe the command line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "arguments.h"
#include "lines.h"
#include "platform/qt/program.h"
#include "platform/win/winapi.h"
#include "terminal_frame.h"

namespace {

// The frame window's backing image as a PNG.
bool writeScreenshot(plat::Window frame, const std::string& path) {
  const std::uint32_t surface = plat::host::surfaceOf(frame);
  return surface != 0 && plat::host::activeBackend().screenshot(surface, path);
}

// The rows the text window shows, as text, one line each (for checking a
// screenshot's content without reading pixels).
bool writeShownText(term::Terminal& terminal, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  TolvexSession& s = terminal.session();
  std::vector<std::uint8_t> cells(TOLVEX_MAX_LINE_BYTES);
  // Stops early once a write has failed. Each cell takes three bytes, of which the last is the
  // character; a negative count leaves the row blank.
  for (int row = 0; row < s.visibleRows && out; ++row) {
    const int n = EXTRACTLINE(&s, EXTRACT_CELLS, static_cast<int16_t>(row), cells.data());
    std::string line;
    for (int i = 0; i < n; ++i) line += static_cast<char>(cells[3 * i + 2]);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
  }
  // Closing first flushes the buffer, so a full disk shows up in the stream state returned below.
  out.close();
  return static_cast<bool>(out);
}

// Must run while the terminal's window and session still exist, so main destroys the frame only
// afterwards. The text is written only if the screenshot succeeded.
bool finishHeadless(term::Terminal& terminal, const term::Arguments& args) {
  if (!writeScreenshot(terminal.frame(), args.png)) {
    std::fprintf(stderr, "tolvex-term: could not write the screenshot %s\n", args.png.c_str());
    return false;
  }
  if (!args.text.empty() && !writeShownText(terminal, args.text)) {
    std::fprintf(stderr, "tolvex-term: could not write %s\n", args.text.c_str());
    return false;
  }
  return true;
}

}  // namespace

// Returns 2 for a bad command line, 1 when something cannot be read, opened or written, and
// otherwise 0 or the code the message loop ends with. The platform layer starts before the library
// and the library before the terminal; shutdown goes in reverse.
int main(int argc, char** argv) {
  const term::Arguments args =
      term::parseArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (args.help) {
    std::fputs(term::usageText().c_str(), stdout);
    return 0;
  }
  if (!args.error.empty()) {
    std::fprintf(stderr, "tolvex-term: %s\n(tolvex-term --help shows the usage)\n",
                 args.error.c_str());
    return 2;
  }
  // A replay that cannot be read is reported before any window opens.
  term::ReplayFile replay;
  if (!args.replay.empty()) {
    replay = term::readReplay(args.replay);
    if (!replay.error.empty()) {
      std::fprintf(stderr, "tolvex-term: cannot replay %s\n", replay.error.c_str());
      return 1;
    }
  }
  const bool headless = !args.png.empty();
  plat::qt::StartOptions start;
  start.offscreen = headless;
  if (!plat::qt::startLayer("tolvex-term", start)) return 1;
  if (!LIBMAIN(0)) {
    std::fprintf(stderr, "tolvex-term: the terminal library refused to load\n");
    plat::host::stop();
    return 1;
  }
  const plat::Module module = term::registerTerminalModule(term::lineName(args));

  // The block below limits the terminal's life, so that its destructor runs before WEP and the
  // platform's stop.
  int code = 0;
  {
    term::Options options;
    options.blockSize = args.block;
    term::Terminal terminal(options);
    if (!terminal.create(module, "tolvex-term")) {
      std::fprintf(stderr, "tolvex-term: could not create the terminal window\n");
      code = 1;
    } else if (headless && !args.replay.empty()) {
      // The status line names the replay; its bytes are shown at once.
      terminal.attach(term::replayLine({}, 0));
      plat::showWindow(terminal.frame(), plat::sw::ShowNormal);
      plat::pumpPending();
      // Everything goes in with one call, so args.speed plays no part here; the empty line
      // attached above is already finished and brings no bytes of its own. Painting is forced
      // afterwards so that the screenshot shows the result.
      terminal.feed(replay.bytes.data(), replay.bytes.size());
      plat::updateWindow(terminal.frame());
      plat::updateWindow(terminal.textWindow());
      plat::pumpPending();
      if (!finishHeadless(terminal, args)) code = 1;
      plat::destroyWindow(terminal.frame());
    } else {
      // A replay comes first, then a tcp: line, then a COM port, and a shell when none is named.
      // For tcp:host:23, substr(4) passes on host:23. The replay uses the bytes read before the
      // window layer started.
      term::Opened opened;
      if (!args.replay.empty())
        opened = {term::replayLine(std::move(replay.bytes), args.speed), {}};
      else if (!args.line.empty() && args.line.rfind("tcp:", 0) == 0)
        opened = term::openTcp(args.line.substr(4));
      else if (!args.line.empty())
        opened = term::openCom(args.line, args.mode);
      else
        opened = term::openShell(options.rows, options.cols);
      std::unique_ptr<term::Line> line = std::move(opened.line);
      if (!line) {
        std::fprintf(stderr, "tolvex-term: cannot open %s\n", opened.error.c_str());
        code = 1;
      } else if (headless) {
        terminal.attach(std::move(line));
        plat::showWindow(terminal.frame(), plat::sw::ShowNormal);
        plat::setFocus(terminal.frame());
        for (std::size_t i = 0; i < args.send.size(); ++i) {
          // A backslash followed by r counts as Enter: the four characters ls\r send l, s and a
          // carriage return. A lone backslash at the end is sent as it is, since compare then sees
          // just one character.
          const bool enter = args.send.compare(i, 2, "\\r") == 0;
          terminal.character(enter ? '\r' : static_cast<std::uint8_t>(args.send[i]));
          if (enter) ++i;
        }
        // Messages keep being handled until more than args.after milliseconds have passed, which
        // gives the other end time to answer before the picture is taken.
        const auto start = std::chrono::steady_clock::now();
        plat::runNestedUntil([&] {
          return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(args.after);
        });
        plat::updateWindow(terminal.frame());
        plat::pumpPending();
        if (!finishHeadless(terminal, args)) code = 1;
        plat::destroyWindow(terminal.frame());
      } else {
        terminal.attach(std::move(line));
        plat::showWindow(terminal.frame(), plat::sw::ShowNormal);
        plat::setFocus(terminal.frame());
        plat::Message m;
        while (plat::getMessage(m)) {
          plat::translateMessage(m);
          plat::dispatchMessage(m);
        }
        // The message that ended the loop carries the exit code.
        code = static_cast<int>(m.w);
      }
    }
  }
  WEP(0);
  plat::host::stop();
  return code;
}
