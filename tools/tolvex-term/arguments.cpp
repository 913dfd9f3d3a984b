/*
 * Turns the command line into an Arguments value and supplies the help text and a name for what
 * the terminal is connected to. parseArguments() makes one pass over the words, storing each
 * option's value, then checks which options go together. It does not stop at a mistake: the first
 * message is kept in error and parsing goes on, so a caller has to look at error and help before
 * using the rest.
 */
#include "arguments.h"

#include <charconv>
#include <limits>

namespace term {
namespace {

// A whole decimal number within [low, high], nothing else.
bool parseNumber(const std::string& text, unsigned long low, unsigned long high,
                 unsigned long& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  // from_chars takes no leading blank or plus sign and reports overflow; at == end then refuses
  // trailing text, so "12x" fails. value may already be written when the range check fails, so use
  // it only on true.
  const auto [at, failure] = std::from_chars(text.data(), end, value);
  return failure == std::errc{} && at == end && value >= low && value <= high;
}

}  // namespace

// Option names and limits are written out here by hand, so a change in parseArguments() needs the
// same change in this text.
std::string usageText() {
  return "usage: tolvex-term [LINE] [--block N] [--png OUT.png [--text OUT.txt]]\n"
         "\n"
         "A terminal on the tolvex library. With no LINE it runs your shell ($SHELL,\n"
         "else /bin/sh) on a pseudo-terminal.\n"
         "\n"
         "LINE is one of:\n"
         "  --line tcp:HOST:PORT    a TCP connection (a modem emulator, a BBS)\n"
         "  --line COMn [--mode M]  serial port COM1..COM9 as DOS_COMn or the [ports]\n"
         "                          section of WIN.INI maps it; M is a MODE setting,\n"
         "                          speed,parity,data bits,stop bits (default 96,n,8,1)\n"
         "  --replay FILE [--speed N]\n"
         "                          shows an ANSI file as if it arrived on a line, N bytes\n"
         "                          a second (0, the default: as fast as it is shown)\n"
         "\n"
         "Options:\n"
         "  --block N      hands received data to the display in blocks of at most N\n"
         "                 bytes (1 to 32767 are used; default 4096)\n"
         "  --png OUT.png  headless: no window on screen. With --replay the file is shown\n"
         "                 at once; otherwise --send and --after say what happens first.\n"
         "                 Then the window is written as a PNG file and the program ends.\n"
         "  --text OUT.txt with --png: also writes the rows the window shows as text\n"
         "  --send TEXT    with --png: types TEXT on the line (\\r stands for Enter)\n"
         "  --after MS     with --png: waits MS milliseconds (1 to 600000) before the\n"
         "                 screenshot\n"
         "  --help         shows this text\n"
         "\n"
         "Keys: Page Up/Down, Home, End and the arrows scroll back through the history;\n"
         "Escape removes the selection; a mouse selection is copied to the clipboard;\n"
         "F2 prints the history (a PDF file).\n";
}

Arguments parseArguments(const std::vector<std::string>& args) {
  Arguments a;
  auto fail = [&](std::string message) {
    // Only the first message is kept. The value after an unknown option would otherwise replace it
    // with a second complaint.
    if (a.error.empty()) a.error = std::move(message);
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      a.help = true;
      continue;
    }
    static const std::vector<std::string> withValue = {"--replay", "--png",   "--text",
                                                       "--line",   "--speed", "--mode",
                                                       "--send",   "--after", "--block"};
    bool known = false;
    for (const std::string& option : withValue) known = known || arg == option;
    if (!known) {
      fail("unknown argument \"" + arg + "\"");
      continue;
    }
    if (i + 1 >= args.size()) {
      fail(arg + " needs a value");
      continue;
    }
    // Takes the next word whatever it looks like, so --send can type text that starts with dashes.
    // A repeated option overwrites its earlier value.
    const std::string& value = args[++i];
    unsigned long number = 0;
    if (arg == "--replay") {
      a.replay = value;
    } else if (arg == "--png") {
      a.png = value;
    } else if (arg == "--text") {
      a.text = value;
    } else if (arg == "--line") {
      a.line = value;
    } else if (arg == "--mode") {
      a.mode = value;
    } else if (arg == "--send") {
      a.send = value;
    } else if (arg == "--speed") {
      if (parseNumber(value, 0, std::numeric_limits<unsigned>::max(), number))
        a.speed = static_cast<unsigned>(number);
      else
        fail("--speed takes a number of bytes a second (0 or more), not \"" + value + "\"");
    } else if (arg == "--after") {
      // 0 is refused because the checks after the loop read it as --after not given.
      if (parseNumber(value, 1, 600000, number))
        a.after = static_cast<unsigned>(number);
      else
        fail("--after takes milliseconds from 1 to 600000, not \"" + value + "\"");
    } else if (arg == "--block") {
      // Accepts more than the 32767 bytes the help text says are used; the number is stored as
      // typed.
      if (parseNumber(value, 1, std::numeric_limits<unsigned>::max(), number))
        a.block = number;
      else
        fail("--block takes a number of bytes (1 or more), not \"" + value + "\"");
    }
  }
  // These checks run last because options come in any order. A bad --after leaves after unset, but
  // its own message was stored first and stays.
  if (!a.replay.empty() && !a.line.empty()) fail("--replay and --line cannot be used together");
  if (!a.png.empty() && a.replay.empty() && a.after == 0)
    fail("--png needs --replay FILE or --after MS");
  if (a.png.empty() && (!a.send.empty() || a.after != 0 || !a.text.empty()))
    fail("--send, --after and --text work only with --png");
  return a;
}

std::string lineName(const Arguments& a) {
  // --replay and --line together are already an error, so the order here decides nothing for
  // accepted arguments.
  if (!a.replay.empty()) return "Replay";
  if (!a.line.empty()) return a.line;
  return "Shell";
}

}  // namespace term
