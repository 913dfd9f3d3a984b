// Reading a play script: one step a line, "#" comments, quoted arguments.
#include <charconv>
#include <chrono>

#include "platform/dos/ascii.h"
#include "platform/dos/codepage.h"
#include "platform/play/script.h"

namespace plat::play {

namespace {

constexpr std::size_t MaxLineBytes = 64 * 1024;
constexpr long MaxWaitMs = 10L * 60 * 1000;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Taking \r off with the blanks lets files with CRLF line ends parse like those with LF.
std::string_view trimLine(std::string_view s) {
  while (!s.empty() && (isBlank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Digits only, within [0, max].
std::optional<long> parseNumber(std::string_view s, long max) {
  if (s.empty() || s.size() > 10) return std::nullopt;
  long v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character that does not fit, so comparing end with the end of
  // the text turns away 12x; the sign test turns away -5. A value too large for long is reported
  // in ec.
  if (ec != std::errc{} || end != s.data() + s.size() || v < 0 || v > max) return std::nullopt;
  return v;
}

std::optional<std::uint16_t> parseId(std::string_view s) {
  const auto v = parseNumber(s, 0xFFFF);
  if (!v) return std::nullopt;
  return static_cast<std::uint16_t>(*v);
}

// "YYYY-MM-DD" and "HH:MM:SS", checked against the calendar.
std::optional<DateTime> parseClock(std::string_view date, std::string_view time) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
  if (time.size() != 8 || time[2] != ':' || time[5] != ':') return std::nullopt;
  const auto y = parseNumber(date.substr(0, 4), 9999), mo = parseNumber(date.substr(5, 2), 12),
             d = parseNumber(date.substr(8, 2), 31), h = parseNumber(time.substr(0, 2), 23),
             mi = parseNumber(time.substr(3, 2), 59), s = parseNumber(time.substr(6, 2), 59);
  // A zero year, month or day passes parseNumber, whose lower bound is 0, so it is turned away
  // here. The empty optionals are tested first, which makes the dereferences valid.
  if (!y || !mo || !d || !h || !mi || !s || *y < 1 || *mo < 1 || *d < 1) return std::nullopt;
  const std::chrono::year_month_day day{std::chrono::year{static_cast<int>(*y)},
                                        std::chrono::month{static_cast<unsigned>(*mo)},
                                        std::chrono::day{static_cast<unsigned>(*d)}};
  // Ranges alone would let 2023-02-29 through; ok() knows month lengths and leap years.
  if (!day.ok()) return std::nullopt;
  return DateTime{static_cast<int>(*y), static_cast<int>(*mo), static_cast<int>(*d),
                  static_cast<int>(*h), static_cast<int>(*mi), static_cast<int>(*s)};
}

// A screenshot name becomes DIR/NAME.png: no separators, no parent directory, no hidden file.
bool isPlainName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.front() == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// One word a script line may start with. parseScript checks the number of arguments against it and
// prints usage when that does not fit.
struct Verb {
  std::string_view name;
  StepKind kind;
  int arguments;  // -1: one or more
  std::string_view usage;
};

// A new verb needs an entry here, a case in readArguments and runStep, its name in parseScript's
// list of steps and, if it can wait, a case in stepWaits. ExpectTitle has no entry because
// readArguments derives it from expect.
constexpr Verb Verbs[] = {
    {"key", StepKind::Key, -1, "key K..."},
    {"type", StepKind::Type, 1, "type TEXT"},
    {"menu", StepKind::Menu, 1, "menu ID"},
    {"click", StepKind::Click, 1, "click ID"},
    {"dclick", StepKind::DoubleClick, 1, "dclick ID"},
    {"rdclick", StepKind::RightDoubleClick, 1, "rdclick ID"},
    {"set", StepKind::Set, 2, "set ID TEXT"},
    {"check", StepKind::Check, 2, "check ID 0|1"},
    {"pick", StepKind::Pick, 2, "pick ID TEXT|#N"},
    {"dialog", StepKind::Dialog, 1, "dialog NAME"},
    {"box", StepKind::Box, 2, "box TEXT BUTTON"},
    {"expect", StepKind::Expect, 2, "expect ID|title TEXT"},
    {"clock", StepKind::Clock, 2, "clock YYYY-MM-DD HH:MM:SS"},
    {"wait", StepKind::Wait, 1, "wait MS"},
    {"shot", StepKind::Shot, 1, "shot NAME"},
};

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Scripts are written in UTF-8; the programs' controls and keys hold Windows-1252 bytes.
// Text that is not UTF-8 or has characters outside 1252 stays as written.
std::string windowsBytes(const std::string& text) {
  // The round trip is the test: é as C3 A9 becomes E9 and comes back the same, so the converted
  // bytes are used. Text that comes back different has lost something on the way and is returned
  // untouched.
  std::string converted = dos::utf8ToCp1252(text);
  return dos::cp1252ToUtf8(converted) == text ? converted : text;
}

// Fills `step` from the arguments after the verb; an error names the bad argument.
std::optional<ScriptError> readArguments(const Verb& verb, const std::vector<std::string>& args,
                                         Step& step) {
  auto bad = [&](std::string expected, std::string_view found) {
    return ScriptError{step.line, std::move(expected), quoted(found)};
  };
  auto readId = [&](std::size_t i) -> std::optional<ScriptError> {
    const auto id = parseId(args[i]);
    if (!id) return bad("a control or command number (0-65535)", args[i]);
    step.id = *id;
    return std::nullopt;
  };
  // parseScript has matched the argument count to the verb, so args[0], and args[1] for verbs with
  // two arguments, exist.
  switch (verb.kind) {
    case StepKind::Key:
      for (const std::string& name : args) {
        const auto key = parseKey(name);
        if (!key) return bad("a key name (Return, Tab, F1, A, Ctrl+S ...)", name);
        step.keys.push_back(*key);
      }
      return std::nullopt;
    case StepKind::Type:
    case StepKind::Dialog:
    case StepKind::Shot:
      // Only typed text becomes Windows-1252 here; dialog and file names stay as written.
      step.text = verb.kind == StepKind::Type ? windowsBytes(args[0]) : args[0];
      if (verb.kind == StepKind::Shot && !isPlainName(step.text))
        return bad("a file name of letters, digits, '-', '_' and '.'", step.text);
      if (verb.kind == StepKind::Dialog) {
        if (step.text.empty()) return bad("a dialog template name", step.text);
        // A name such as 200 is kept both as text and as a number, and dialogStep accepts a dialog
        // that matches either.
        if (const auto number = parseId(step.text)) {
          step.byNumber = true;
          step.id = *number;
        }
      }
      return std::nullopt;
    case StepKind::Menu:
    case StepKind::Click:
    case StepKind::DoubleClick:
    case StepKind::RightDoubleClick:
      return readId(0);
    case StepKind::Set:
      step.text = windowsBytes(args[1]);
      return readId(0);
    case StepKind::Check:
      if (args[1] != "0" && args[1] != "1") return bad("0 or 1", args[1]);
      step.number = args[1] == "1" ? 1 : 0;
      return readId(0);
    case StepKind::Pick:
      // #3 means row 3 counted from 0, so #0 is the first line. A lone # is too short for that and
      // is searched for as text.
      if (args[1].size() > 1 && args[1][0] == '#') {
        const auto row = parseNumber(std::string_view(args[1]).substr(1), 32767);
        if (!row) return bad("a line number after '#'", args[1]);
        step.byRow = true;
        step.number = *row;
      } else {
        step.text = windowsBytes(args[1]);
      }
      return readId(0);
    case StepKind::Box: {
      step.text = windowsBytes(args[0]);
      const auto button = parseButton(args[1]);
      if (!button) return bad("a button (OK Cancel Yes No Abort Retry Ignore)", args[1]);
      step.id = *button;
      return std::nullopt;
    }
    case StepKind::Expect:
      step.text = windowsBytes(args[1]);
      // Only here does a step get a kind other than its verb's: expect title compares the window
      // title, expect 101 the text of control 101.
      if (dos::asciiEqualNoCase(args[0], "title")) {
        step.kind = StepKind::ExpectTitle;
        return std::nullopt;
      }
      if (const auto id = parseId(args[0])) {
        step.id = *id;
        return std::nullopt;
      }
      return bad("a control number or title", args[0]);
    case StepKind::Clock: {
      const auto clock = parseClock(args[0], args[1]);
      if (!clock) return bad("a date and time (YYYY-MM-DD HH:MM:SS)", args[0] + " " + args[1]);
      step.clock = *clock;
      return std::nullopt;
    }
    case StepKind::Wait: {
      const auto ms = parseNumber(args[0], MaxWaitMs);
      if (!ms) return bad("milliseconds (0-600000)", args[0]);
      step.number = *ms;
      return std::nullopt;
    }
    case StepKind::ExpectTitle:
      break;
  }
  return std::nullopt;
}

}  // namespace

// Splits a line at blanks. Inside quotes blanks are kept and a doubled quote stands for one, so
// "say ""hi""" gives say "hi", and "" gives an empty argument. A quote in the middle of a bare
// word is an ordinary character. Returns nothing when a quote is left open or text touches the
// closing quote.
std::optional<std::vector<std::string>> splitArguments(std::string_view line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (isBlank(line[i])) {
      ++i;
      continue;
    }
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            word += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        word += line[i++];
      }
      if (!closed) return std::nullopt;
      if (i < line.size() && !isBlank(line[i])) return std::nullopt;  // "a"b
    } else {
      while (i < line.size() && !isBlank(line[i])) word += line[i++];
    }
    out.push_back(std::move(word));
  }
  return out;
}

// Stops at the first error. The steps read before it stay in the result, so a caller must look at
// error before using them, as Player::load does.
ParsedScript parseScript(std::string_view text) {
  ParsedScript result;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Counted before blank and comment lines are skipped, so reports give the line number in the
    // file.
    ++lineNumber;
    const std::string_view line = trimLine(raw);
    // A # opens a comment only at the start of a line; further on it belongs to an argument, as in
    // pick 5 #2.
    if (line.empty() || line.front() == '#') continue;
    auto fail = [&](std::string expected, std::string found) {
      result.error = ScriptError{lineNumber, std::move(expected), std::move(found)};
      return result;
    };
    if (line.size() > MaxLineBytes) return fail("a line of at most 64 KiB", "a longer line");
    const auto args = splitArguments(line);
    if (!args) return fail("a closing double quote", quoted(line));
    const Verb* verb = nullptr;
    // The trimmed line is not empty and begins with a non-blank, so there is at least one argument
    // and [0] is valid.
    for (const Verb& v : Verbs)
      if (dos::asciiEqualNoCase((*args)[0], v.name)) verb = &v;
    if (!verb)
      return fail(
          "a step (key type menu click dclick rdclick set check pick dialog box expect "
          "clock wait shot)",
          quoted((*args)[0]));
    const std::vector<std::string> rest(args->begin() + 1, args->end());
    const bool countOk =
        verb->arguments < 0 ? !rest.empty() : static_cast<int>(rest.size()) == verb->arguments;
    if (!countOk)
      return fail(std::string(verb->usage) + " (quote arguments with blanks)", quoted(line));
    Step step;
    step.kind = verb->kind;
    step.line = lineNumber;
    // Kept for Runner::programEnded, which prints the step that was still to run.
    step.source = std::string(line);
    if (auto error = readArguments(*verb, rest, step)) {
      result.error = std::move(error);
      return result;
    }
    result.steps.push_back(std::move(step));
  }
  return result;
}

std::string describe(const ScriptError& e) {
  return "play: line " + std::to_string(e.line) + ": " + e.expected + " / " + e.found;
}

}  // namespace plat::play
