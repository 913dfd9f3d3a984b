/*
 * Turns the argument list into one Command, or into a message saying why it was refused, without
 * touching any file. ParseCommandLine picks the command by its first word and checks how many
 * arguments follow; the options of stress go on to ParseStress. Counts pass through
 * ParseBoundedNumber, which IsAddressText also uses for the parts of an address. Parsing stops at
 * the first problem, so a caller gets either a command or one error.
 */
#include "tools/fidogen/arguments.h"

#include <string>

namespace fidogen {
namespace {

std::string CountError(std::string_view option, std::string_view value, long low, long high) {
  return std::string(option) + " needs a number from " + std::to_string(low) + " to " +
         std::to_string(high) + ", not '" + std::string(value) + "'";
}

ParsedCommand Refuse(std::string error) { return {std::nullopt, std::move(error)}; }

// `args` begins behind OUTDIR, and `command` arrives with its kind and output set. Options may
// come in any order, and a repeated one overrides the earlier value.
ParsedCommand ParseStress(std::span<const std::string_view> args, Command command) {
  // StressOptions and the usage text hold the same defaults, so a change has to be made in each
  // place.
  command.stress.areas = 200;
  command.stress.messagesPerArea = 2000;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view option = args[i];
    if (option == "--sparse") {
      command.stress.sparse = true;
      continue;
    }
    if (option != "--areas" && option != "--messages" && option != "--long" && option != "--root")
      return Refuse("unknown option '" + std::string(option) + "'");
    if (i + 1 >= args.size()) return Refuse(std::string(option) + " needs a value");
    // The next argument is consumed as the value even when it looks like an option: "--areas
    // --sparse" is refused because "--sparse" is not a number.
    const std::string_view value = args[++i];
    if (option == "--root") {
      if (value.empty()) return Refuse("--root needs a folder text");
      command.root = std::string(value);
      continue;
    }
    // Only --areas starts at 1: zero messages leave the areas empty, and zero for --long turns
    // long messages off.
    const long low = option == "--long" ? 0 : option == "--areas" ? 1 : 0;
    const long high = option == "--areas"      ? kMaxStressAreas
                      : option == "--messages" ? kMaxMessagesPerArea
                                               : kMaxMessageNumber;
    auto number = ParseBoundedNumber(value, low, high);
    if (!number) return Refuse(CountError(option, value, low, high));
    int& target = option == "--areas"      ? command.stress.areas
                  : option == "--messages" ? command.stress.messagesPerArea
                                           : command.stress.longEvery;
    target = static_cast<int>(*number);
  }
  return {std::move(command), {}};
}

}  // namespace

std::optional<long> ParseBoundedNumber(std::string_view text, long low, long high) {
  // Nine digits give at most 999999999, which fits a 32-bit long, so the sum below cannot
  // overflow. Leading zeros count too: "0000000001" is refused for its length.
  if (text.empty() || text.size() > 9) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

bool IsAddressText(std::string_view text) {
  auto part = [](std::string_view digits) {
    return ParseBoundedNumber(digits, 0, 65535).has_value();
  };
  // The outer parts come off first: "2:250/10.3" gives up point 3, then zone 2, and "250/10" is
  // split at the slash. A part that is empty or holds a second separator fails the digit check, as
  // in "2:250/".
  if (const std::size_t dot = text.find('.'); dot != std::string_view::npos) {
    if (!part(text.substr(dot + 1))) return false;
    text = text.substr(0, dot);
  }
  if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
    if (!part(text.substr(0, colon))) return false;
    text = text.substr(colon + 1);
  }
  const std::size_t slash = text.find('/');
  return slash != std::string_view::npos && part(text.substr(0, slash)) &&
         part(text.substr(slash + 1));
}

// The first element is the command word, so the caller passes the arguments without the program
// name.
ParsedCommand ParseCommandLine(std::span<const std::string_view> args) {
  if (args.empty()) return Refuse("no command given");
  const std::string_view name = args[0];
  Command command;
  if (name == "--help" || name == "-h" || name == "help") {
    command.kind = CommandKind::Help;
    return {command, {}};
  }
  auto needs = [&](std::size_t count, std::string_view what) -> std::optional<std::string> {
    if (args.size() < count + 1) return std::string(name) + " needs " + std::string(what);
    return std::nullopt;
  };
  if (name == "demo") {
    if (auto missing = needs(1, "OUTDIR")) return Refuse(*missing);
    if (args.size() > 3) return Refuse("demo takes OUTDIR and an optional ROOT only");
    command.kind = CommandKind::Demo;
    command.output = std::string(args[1]);
    if (args.size() == 3) command.root = std::string(args[2]);
    return {command, {}};
  }
  if (name == "stress") {
    if (auto missing = needs(1, "OUTDIR")) return Refuse(*missing);
    command.kind = CommandKind::Stress;
    command.output = std::string(args[1]);
    // Taking the span from index 2 is valid because needs(1) has made sure of two elements.
    return ParseStress(args.subspan(2), std::move(command));
  }
  if (name == "describe" || name == "nodelist") {
    if (auto missing = needs(2, name == "describe" ? "FILE and OUTDIR" : "NODELIST.TXT and OUTDIR"))
      return Refuse(*missing);
    if (args.size() > 3) return Refuse(std::string(name) + " takes two arguments only");
    command.kind = name == "describe" ? CommandKind::Describe : CommandKind::Nodelist;
    command.input = std::string(args[1]);
    command.output = std::string(args[2]);
    return {command, {}};
  }
  return Refuse("unknown command '" + std::string(name) + "'");
}

// The limits and defaults are spelled out by hand and have to follow the constants in arguments.h.
std::string_view UsageText() {
  return "usage: fidogen demo OUTDIR [ROOT]\n"
         "       fidogen stress OUTDIR [--areas N] [--messages N] [--sparse] [--long N]"
         " [--root ROOT]\n"
         "       fidogen describe FILE OUTDIR\n"
         "       fidogen nodelist NODELIST.TXT OUTDIR\n"
         "       fidogen --help\n"
         "\n"
         "Writes a BinkleyTerm system below OUTDIR. ROOT is how its configuration files\n"
         "name OUTDIR (\"D:\\\" for a mapped drive); by default OUTDIR's host path.\n"
         "  stress: --areas 1-254 (200), --messages 0-65534 per area (2000),\n"
         "          --sparse leaves gaps between numbers, --long N gives every N-th\n"
         "          message about 24 KB of text (0, the default: none).\n"
         "  describe: the system a description file names (see description.h).\n"
         "  nodelist: NODELIST.IDX, NODELIST.DAT and FidoUser.Lst from a text nodelist.\n";
}

}  // namespace fidogen
