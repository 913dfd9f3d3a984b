#pragma once
// Starting the mail scanner from its command line (the "LaunchMailer" dialog).
//
// No shell reads the line. When the whole text names an existing file, that
// file is the program; otherwise the text is split into arguments at blanks
// and tabs, double quotes grouping (and dropped). The program is found as a
// DOS path (drive map, any case) or, for a bare name, on the DOS PATH and then
// the host PATH. A ".Bat" file (the configured default is "<cfg>QMail.Bat")
// is run by `sh`, because the user named it as the command to run.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/msgbase/user_interface.h"

namespace velmora::output {

inline constexpr std::string_view kLaunchMailerCaption = "Launch Mailer";
inline constexpr std::string_view kMailerDialogCaption = "Mailer Command Line";

std::vector<std::string> SplitCommandLine(std::string_view line);

// The host argument vector for a command line; nullopt for an empty line.
std::optional<std::vector<std::string>> ScannerArguments(std::string_view commandLine);

enum class LaunchOutcome {
  Started,     // the dialog closes
  NeedText,    // "Need a command to proceed!": the focus returns to the box
  StartFailed  // reported ("Can't start %s!"); the dialog closes
};
// OK in the dialog: starts the command without waiting for it.
LaunchOutcome LaunchMailScanner(std::string_view commandLine, msgbase::UserInterface& ui);

}  // namespace velmora::output
