// tolvex-term: a terminal on libtolvex.so.
//
//   tolvex-term                      a shell on a pseudo-terminal
//   tolvex-term --line tcp:HOST:PORT a TCP connection (a modem emulator, a BBS)
//   tolvex-term --line COM1 [--mode 96,n,8,1]   a serial line through the platform
//   tolvex-term --replay FILE [--speed BYTES_PER_SECOND]
//   tolvex-term --replay FILE --png OUT.png   headless: replay at once, write a screenshot
//   tolvex-term [--line ...] --send TEXT --after MS --png OUT.png
//                                    headless: type TEXT ("\r" for Enter), wait MS, write a
//                                    screenshot
//
// Keys: Page Up/Down, Home, End and the arrows scroll back; Escape removes the
// selection; a mouse selection is copied to the clipboard; F2 prints the history.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lines.h"
#include "platform/qt/program.h"
#include "platform/win/winapi.h"
#include "terminal_frame.h"

namespace {

struct Arguments {
  std::string replay, png, line, send, mode = "96,n,8,1";
  unsigned after = 0;
  unsigned speed = 0;
  std::size_t block = 4096;
  bool bad = false;
};

Arguments parse(int argc, char** argv) {
  Arguments a;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--replay" && hasValue)
      a.replay = argv[++i];
    else if (arg == "--png" && hasValue)
      a.png = argv[++i];
    else if (arg == "--line" && hasValue)
      a.line = argv[++i];
    else if (arg == "--speed" && hasValue)
      a.speed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    else if (arg == "--mode" && hasValue)
      a.mode = argv[++i];
    else if (arg == "--send" && hasValue)
      a.send = argv[++i];
    else if (arg == "--after" && hasValue)
      a.after = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    else if (arg == "--block" && hasValue)
      a.block = std::max<std::size_t>(1, std::strtoul(argv[++i], nullptr, 10));
    else
      a.bad = true;
  }
  if (!a.png.empty() && a.replay.empty() && a.after == 0) a.bad = true;
  return a;
}

}  // namespace

namespace {

// The frame window's backing image as a PNG.
bool writeScreenshot(plat::Window frame, const std::string& path) {
  const std::uint32_t surface = plat::host::surfaceOf(frame);
  return surface != 0 && plat::host::activeBackend().screenshot(surface, path);
}

}  // namespace

int main(int argc, char** argv) {
  const Arguments args = parse(argc, argv);
  if (args.bad) {
    std::fprintf(stderr,
                 "usage: tolvex-term [--line tcp:HOST:PORT | --line COMn [--mode 96,n,8,1]] "
                 "[--replay FILE [--speed N]]\n"
                 "                   [--block N]\n"
                 "                   [--png OUT.png [--send TEXT --after MS]]\n");
    return 2;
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
  plat::ResourceSet strings;
  strings.strings = {{1, "tcp:localhost:0000"},
                     {2, "12:00 PM"},
                     {3, "000:00:00"},
                     {4, "tolvex-term: a terminal on the tolvex library."}};
  const plat::Module module = plat::registerModule("tolvex-term", std::move(strings));

  int code = 0;
  {
    term::Options options;
    options.blockSize = args.block;
    term::Terminal terminal(options);
    if (!terminal.create(module, "tolvex-term")) {
      std::fprintf(stderr, "tolvex-term: could not create the terminal window\n");
      code = 1;
    } else if (headless && !args.replay.empty()) {
      const auto bytes = term::readReplay(args.replay);
      const bool ok = bytes.has_value();
      plat::showWindow(terminal.frame(), plat::sw::ShowNormal);
      plat::pumpPending();
      if (ok) terminal.feed(bytes->data(), bytes->size());
      plat::invalidateRect(terminal.textWindow(), std::nullopt, true);
      plat::updateWindow(terminal.frame());
      plat::updateWindow(terminal.textWindow());
      plat::pumpPending();
      if (!ok || !writeScreenshot(terminal.frame(), args.png)) {
        std::fprintf(stderr, "tolvex-term: could not %s\n",
                     ok ? "write the screenshot" : "read the replay file");
        code = 1;
      }
      plat::destroyWindow(terminal.frame());
    } else {
      std::unique_ptr<term::Line> line;
      if (!args.replay.empty())
        line = term::openReplay(args.replay, args.speed);
      else if (!args.line.empty() && args.line.rfind("tcp:", 0) == 0)
        line = term::openTcp(args.line.substr(4));
      else if (!args.line.empty())
        line = term::openCom(args.line, args.mode);
      else
        line = term::openShell(options.rows, options.cols);
      if (!line) {
        std::fprintf(stderr, "tolvex-term: could not open the line\n");
        code = 1;
      } else if (headless) {
        terminal.attach(std::move(line));
        plat::showWindow(terminal.frame(), plat::sw::ShowNormal);
        plat::setFocus(terminal.frame());
        for (std::size_t i = 0; i < args.send.size(); ++i) {
          const bool enter = args.send.compare(i, 2, "\\r") == 0;
          terminal.character(enter ? '\r' : static_cast<std::uint8_t>(args.send[i]));
          if (enter) ++i;
        }
        const auto start = std::chrono::steady_clock::now();
        plat::runNestedUntil([&] {
          return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(args.after);
        });
        plat::updateWindow(terminal.frame());
        plat::pumpPending();
        if (!writeScreenshot(terminal.frame(), args.png)) {
          std::fprintf(stderr, "tolvex-term: could not write the screenshot\n");
          code = 1;
        }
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
        code = static_cast<int>(m.w);
      }
    }
  }
  WEP(0);
  plat::host::stop();
  return code;
}
