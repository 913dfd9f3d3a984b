#pragma once
// Finding the mailer's configuration directory and reading BINKLEY.CFG.
//
// BINKLEY.CFG is cut into lines at LF, CR and FF (runs give no empty lines);
// leading blanks are skipped; a keyword matches case-insensitively over its own
// length, so longer words that begin with it match too. Only the first 255
// characters of a line are looked at. Keywords used:
//   sysop NAME / system NAME     (rest of the line as written)
//   address Z:N/F.P              (a blank must follow; the first one counts)
//   boss Z:N/F.P                 (a blank must follow; the last one counts)
//   netmail DIR / nodelist DIR / netfile DIR
//   application velmora area K,TAG,DIR
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/error.h"
#include "velmora/config/area_declaration.h"
#include "velmora/config/reporter.h"
#include "velmora/config/system_config.h"

namespace velmora::config {

inline constexpr std::size_t kMaxMailerConfigBytes = 32767;

struct MailerConfigResult {
  bool sawSysop = false;
  bool overflowed = false;  // application lines beyond the table's size were dropped
};

// Parses the whole text. The editor starts `areas` from records 0 and 1; the
// index builder, which only knows the records the file names, does the same.
// `config` keeps its other fields.
MailerConfigResult ParseMailerConfig(std::string_view text, std::string_view configDirectory,
                                     Dialect dialect, SystemConfig& config,
                                     AreaDeclarations& areas);

// The BINKLEY variable, else the platform's file search for "Binkley.Cfg"
// (the directory of the file found), else "" (the current directory). The
// result ends in a separator unless empty.
std::string FindConfigDirectory();

// The bytes of "<configDirectory>BINKLEY.CFG", or why they cannot be used.
enum class ConfigFileProblem { None, CannotOpen, TooLarge, CannotRead };
struct MailerConfigFile {
  std::string fileName;
  std::string text;
  ConfigFileProblem problem = ConfigFileProblem::None;
  plat::dos::DosError error = plat::dos::DosError::None;  // of a failed open or read
  long size = 0;                                          // the file's size when known
};
MailerConfigFile ReadMailerConfigFile(std::string_view configDirectory);

// Reads "<configDirectory>BINKLEY.CFG" and parses it. False, after a warning
// box when a reporter is given, when it cannot be opened, is 32768 bytes or
// more, or cannot be read. On success it also gives a node without a boss line
// its net host as boss.
bool LoadMailerConfig(std::string_view configDirectory, Dialect dialect, SystemConfig& config,
                      AreaDeclarations& areas, Reporter* reporter);

}  // namespace velmora::config
