/*
 * Starts a mail scanner program from a given command line. The line becomes an argument list, its
 * first entry is resolved to a host program, and the list goes to startProgram. The outcome tells
 * the caller whether the text was missing, the start failed or the program was started; the first
 * two also raise a warning box.
 */
#include "velmora/output/mail_scanner.h"

#include "platform/dos/ascii.h"
#include "platform/dos/environment.h"
#include "platform/dos/file.h"
#include "platform/dos/path.h"
#include "platform/dos/process.h"
#include "velmora/msgbase/message_box.h"

namespace velmora::output {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool HasDirectory(std::string_view name) {
  return name.find_first_of("\\/:") != std::string_view::npos;
}

// The host file of a program name, or the name as it stands for the host PATH.
std::string HostProgram(const std::string& name) {
  if (HasDirectory(name)) {
    if (auto host = plat::dos::toHostPath(name)) return host->string();
    return name;
  }
  // A bare name is looked up with searchFile; when that finds nothing the name is passed on
  // unchanged, so a miss here is not yet an error.
  if (auto found = plat::dos::searchFile(name)) return *found;
  return name;
}

bool IsBatchFile(std::string_view program) {
  // The name must be longer than the extension itself: SCAN.bat passes in either case, a bare .BAT
  // does not.
  return program.size() > 4 &&
         plat::dos::asciiUpperString(program.substr(program.size() - 4)) == ".BAT";
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> args;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    std::string arg;
    bool quoted = false;
    for (; i < line.size() && (quoted || !IsBlank(line[i])); ++i) {
      // Quotes switch the splitting at blanks off and on and are dropped themselves, so a"b c"d
      // becomes the single argument ab cd. An unclosed quote runs to the end of the line.
      if (line[i] == '"') {
        quoted = !quoted;
      } else {
        arg += line[i];
      }
    }
    args.push_back(std::move(arg));
  }
  return args;
}

std::optional<std::vector<std::string>> ScannerArguments(std::string_view commandLine) {
  const std::string_view text = Trimmed(commandLine);
  if (text.empty()) return std::nullopt;
  std::vector<std::string> args;
  // The whole text is tried as a file name first, so an unquoted path with blanks in it stays one
  // argument.
  if (plat::dos::fileExists(text)) {
    args.emplace_back(text);
  } else {
    args = SplitCommandLine(text);
    // A leading pair of quotes with nothing between them gives an empty first argument, which
    // names no program.
    if (args.empty() || args[0].empty()) return std::nullopt;
  }
  args[0] = HostProgram(args[0]);
  // The batch file moves to position 1, which is where LaunchMailScanner looks for it.
  if (IsBatchFile(args[0])) args.insert(args.begin(), "sh");
  return args;
}

LaunchOutcome LaunchMailScanner(std::string_view commandLine, msgbase::UserInterface& ui) {
  const auto args = ScannerArguments(commandLine);
  if (!args) {
    msgbase::WarningBox(ui, kLaunchMailerCaption, "Need a command to proceed!");
    return LaunchOutcome::NeedText;
  }
  // sh would start even for a batch file that is not there; refuse that here.
  const bool missingBatch = args->size() > 1 && (*args)[0] == "sh" && IsBatchFile((*args)[1]) &&
                            !plat::dos::fileExists((*args)[1]);
  if (missingBatch || !plat::dos::startProgram(*args)) {
    const std::string written(Trimmed(commandLine));
    msgbase::WarningBox(ui, kLaunchMailerCaption,
                        msgbase::FormatBoxText("Can't start %s!", written.c_str()));
    return LaunchOutcome::StartFailed;
  }
  return LaunchOutcome::Started;
}

}  // namespace velmora::output
