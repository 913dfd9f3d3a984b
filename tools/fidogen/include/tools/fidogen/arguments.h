#pragma once
// The command line of fidogen, checked before anything is written:
//   fidogen demo OUTDIR [ROOT]
//   fidogen stress OUTDIR [--areas N] [--messages N] [--sparse] [--long N] [--root ROOT]
//   fidogen describe FILE OUTDIR
//   fidogen nodelist NODELIST.TXT OUTDIR
//   fidogen --help
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tools/fidogen/system.h"

namespace fidogen {

// The largest counts a system can hold: 256 areas with netmail and storage,
// and message numbers up to 65535 (echo areas start at 2).
inline constexpr long kMaxStressAreas = 254;
inline constexpr long kMaxMessagesPerArea = 65534;
inline constexpr long kMaxMessageNumber = 65535;

// A decimal number without sign or blanks, within [low, high].
std::optional<long> ParseBoundedNumber(std::string_view text, long low, long high);

// "ZONE:NET/NODE", "NET/NODE", either with ".POINT": decimal parts of at most
// 16 bits, nothing else.
bool IsAddressText(std::string_view text);

enum class CommandKind { Help, Demo, Stress, Describe, Nodelist };

struct Command {
  CommandKind kind = CommandKind::Help;
  std::string output;  // OUTDIR
  std::string input;   // FILE or NODELIST.TXT
  std::string root;    // ROOT; empty: OUTDIR's absolute host path
  StressOptions stress;
};

struct ParsedCommand {
  std::optional<Command> command;
  std::string error;  // why the arguments were refused (command empty)
};
ParsedCommand ParseCommandLine(std::span<const std::string_view> arguments);

// The usage text that --help prints and refused arguments point to.
std::string_view UsageText();

}  // namespace fidogen
