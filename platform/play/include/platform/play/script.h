#pragma once
// The play script: one step a line, read into plain records. Parsing is pure (no window
// layer), so every line's meaning and every error can be checked on its own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::play {

// One key with the modifiers held while it is pressed.
struct KeyStroke {
  std::uint16_t vk = 0;
  bool shift = false, ctrl = false, alt = false;
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

struct DateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

enum class StepKind {
  Key,               // keys
  Type,              // text
  Menu,              // id
  Click,             // id
  DoubleClick,       // id
  RightDoubleClick,  // id
  Set,               // id, text
  Check,             // id, number (0 or 1)
  Pick,              // id, text (prefix) or number (row, byRow)
  Dialog,            // text (template name) or number (numbered template, byNumber)
  Box,               // text (start of the box's text), id (button)
  Expect,            // id, text
  ExpectTitle,       // text
  Clock,             // clock
  Wait,              // number (milliseconds)
  Shot,              // text (file name without .png)
};

struct Step {
  StepKind kind = StepKind::Key;
  int line = 0;        // 1-based line of the script
  std::string source;  // the line as written, without surrounding blanks
  std::vector<KeyStroke> keys;
  std::string text;
  std::uint16_t id = 0;
  long number = 0;
  bool byRow = false;     // pick #N
  bool byNumber = false;  // dialog 750
  DateTime clock;
};

// What a line should have held and what it held, for "play: line N: expected / found".
struct ScriptError {
  int line = 0;
  std::string expected, found;
};

struct ParsedScript {
  std::vector<Step> steps;
  std::optional<ScriptError> error;  // the first bad line; steps are then incomplete
};

ParsedScript parseScript(std::string_view text);

// Splits a line into arguments: blanks separate, double quotes hold blanks, and a doubled
// quote inside quotes is one quote character. nullopt when a quote is left open.
std::optional<std::vector<std::string>> splitArguments(std::string_view line);

// "Return", "F4", "S", "Ctrl+S", "Shift+Alt+F4" (names ignore case); nullopt when unknown.
std::optional<KeyStroke> parseKey(std::string_view name);

// Button names of message boxes ("OK", "Cancel", "Yes" ...) to their ids.
std::optional<std::uint16_t> parseButton(std::string_view name);

// "play: line N: expected / found"
std::string describe(const ScriptError&);

}  // namespace plat::play
