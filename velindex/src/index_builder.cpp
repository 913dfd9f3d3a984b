/*
 * Builds the message index in one pass from configuration to file. RunIndexBuilder first looks for
 * the Windows directory, then has PlanBuild gather the area table, the sysop's name and the
 * nodelist directory, and finally turns each area into a source for the index writer. PlanBuild
 * prints nothing: it collects problem lines in the plan, which the run passes to the error
 * callback. Only a missing Windows directory, an unusable mailer configuration or a failed write
 * ends the run without an index; other problems are told and the build goes on. Reasons are taken
 * from the last DOS error, so that must be read before another file call.
 */
#include "index_builder.h"

#include <cstdio>
#include <vector>

#include "platform/dos/environment.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "platform/dos/path.h"
#include "velmora/config/area_list.h"
#include "velmora/config/mailer_config.h"
#include "velmora/config/settings.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/message_index.h"

namespace velindex {
namespace {

namespace config = velmora::config;
namespace msgbase = velmora::msgbase;
using plat::dos::DosError;

// Only the table overflow is worth telling of the readers' own warnings.
class ProblemReporter : public config::Reporter {
 public:
  // Holds a reference only, so the vector must outlive the reporter. In PlanBuild the plan is
  // declared first for that reason.
  explicit ProblemReporter(std::vector<std::string>& problems) : problems_(problems) {}
  void WarningBox(std::string_view, std::string_view text) override {
    // Warnings are told apart by their text, so any other message of the readers is dropped
    // without a trace.
    if (text == config::kTooManyAreasText) problems_.push_back("velindex: " + std::string(text));
  }

 private:
  std::vector<std::string>& problems_;
};

std::string_view Reason(DosError error) {
  switch (error) {
    case DosError::FileNotFound:
      return "not found";
    case DosError::PathNotFound:
      return "no such folder";
    case DosError::AccessDenied:
      return "permission denied";
    case DosError::InvalidDrive:
      return "no such drive";
    case DosError::TooManyOpenFiles:
      return "too many open files";
    default:
      return "read error";
  }
}

std::string Problem(std::string_view what, std::string_view why) {
  std::string line = "velindex: ";
  line += what;
  line += ": ";
  line += why;
  return line;
}

// A file that is too large was not refused by DOS and has no error code, so its size is the reason
// given. The other problems use the error stored with the file, not the last error, which later
// calls may have changed.
std::string BinkleyProblem(const config::MailerConfigFile& file) {
  switch (file.problem) {
    case config::ConfigFileProblem::TooLarge:
      return Problem(file.fileName,
                     std::to_string(file.size) + " bytes, larger than 32,767; nothing indexed");
    case config::ConfigFileProblem::CannotOpen:
    case config::ConfigFileProblem::CannotRead:
    case config::ConfigFileProblem::None:
      break;
  }
  return Problem(file.fileName, std::string(Reason(file.error)) + "; nothing indexed");
}

bool IsPathSeparator(char c) { return c == ';'; }
bool IsPathBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Returns a view into the caller's text. An entry of blanks alone becomes empty, which the search
// then skips.
std::string_view TrimPathEntry(std::string_view entry) {
  while (!entry.empty() && IsPathBlank(entry.front())) entry.remove_prefix(1);
  while (!entry.empty() && IsPathBlank(entry.back())) entry.remove_suffix(1);
  return entry;
}

}  // namespace

std::optional<std::string> FindWindowsDirectory(std::string_view pathValue) {
  std::size_t pos = 0;
  // The bound is inclusive, so the empty entry after a final ';' is visited as well and skipped.
  // For "A;; B" the entries are "A", "" and "B", and an empty value gives one empty entry.
  while (pos <= pathValue.size()) {
    std::size_t end = pos;
    while (end < pathValue.size() && !IsPathSeparator(pathValue[end])) ++end;
    const std::string_view entry = TrimPathEntry(pathValue.substr(pos, end - pos));
    if (!entry.empty()) {
      const std::string directory = plat::dos::withTrailingSeparator(entry);
      if (plat::dos::fileExists(directory + "WIN.INI")) return directory;
    }
    pos = end + 1;
  }
  return std::nullopt;
}

// The order matters: the mailer configuration sets up the fixed netmail and storage records, the
// echo areas follow them, and the settings file overrides come last so that they win.
BuildPlan PlanBuild(std::string_view configDirectory, std::string_view windowsDirectory) {
  BuildPlan plan;
  ProblemReporter reporter(plan.problems);
  const config::MailerConfigFile binkley = config::ReadMailerConfigFile(configDirectory);
  if (binkley.problem != config::ConfigFileProblem::None) {
    plan.problems.push_back(BinkleyProblem(binkley));
    return plan;
  }
  config::SystemConfig system;
  const config::MailerConfigResult parsed = config::ParseMailerConfig(
      binkley.text, configDirectory, config::Dialect::IndexBuilder, system, plan.areas);
  // An overflow is only reported; the areas that were read stay in the plan and the build
  // continues.
  if (parsed.overflowed) reporter.TooManyAreas();
  plan.foundBinkley = true;
  plan.sysopName = system.SystemOperator;
  plan.nodelistDirectory = system.NodeListPath;

  const std::string areasFile = config::FileInDirectory(configDirectory, "AREAS.BBS");
  // A missing area list costs the echo areas only, and the plan is still good for a build.
  if (auto bytes = plat::dos::readFile(areasFile)) {
    const config::AreaListResult list =
        config::ParseAreaList(std::move(*bytes), config::Dialect::IndexBuilder, plan.areas);
    if (list.overflowed) reporter.TooManyAreas();
    plan.foundAreas = true;
  } else {
    plan.problems.push_back(
        Problem(areasFile, std::string(Reason(plat::dos::lastError())) + "; no echo areas"));
  }

  // Three keys of the settings file override the configuration; each
  // directory gets its separator so that both programs agree on the area key.
  const std::string settingsFile = config::FileInDirectory(windowsDirectory, config::kSettingsFile);
  // A settings file that cannot be read is passed over without a problem line, and a key that is
  // absent leaves the configured value in place.
  if (auto bytes = plat::dos::readFile(settingsFile)) {
    if (auto value = config::FindSettingLine(*bytes, "NetMailPath"))
      plan.areas[config::kNetmailRecord].path = config::DirectoryValue(*value);
    if (auto value = config::FindSettingLine(*bytes, "NodeListPath"))
      plan.nodelistDirectory = config::DirectoryValue(*value);
    if (auto value = config::FindSettingLine(*bytes, "FileStoragePath"))
      plan.areas[config::kStorageRecord].path = config::DirectoryValue(*value);
  }
  return plan;
}

int RunIndexBuilder(const std::function<void(std::string_view)>& print,
                    const std::function<void(std::string_view)>& complain) {
  // Without the Windows directory nothing goes to the console at all.
  const auto pathValue = plat::dos::environmentVariable("PATH");
  if (!pathValue) {
    complain(Problem("PATH", "not set, so WIN.INI cannot be found; nothing indexed"));
    return kExitNothingWritten;
  }
  const auto windowsDirectory = FindWindowsDirectory(*pathValue);
  if (!windowsDirectory) {
    complain(Problem("WIN.INI", "not found in any folder of PATH; nothing indexed"));
    return kExitNothingWritten;
  }
  print(kBanner);

  // An unset BINKLEY gives an empty directory, which stands for the current one.
  const std::string configDirectory = plat::dos::environmentVariable("BINKLEY").value_or("");
  BuildPlan plan = PlanBuild(configDirectory, *windowsDirectory);
  // Told before the check below, so that a failed run also gives its reason.
  for (const std::string& line : plan.problems) complain(line);
  if (!plan.foundBinkley) {
    print(kFailed);
    return kExitNothingWritten;
  }
  print(kFoundBinkley);
  if (plan.foundAreas) print(kFoundAreas);

  std::vector<msgbase::IndexAreaSource> sources;
  sources.reserve(plan.areas.size());
  // Every area yields a source, even when its folder cannot be read. Leaving one out would shift
  // the later entries of the index table, which are found by position.
  for (std::size_t i = 0; i < plan.areas.size(); ++i) {
    const config::AreaDeclaration& area = plan.areas[i];
    msgbase::IndexAreaSource source;
    source.path = area.path;
    if (auto numbers = msgbase::ReadMessageNumbers(area.path, area.kind == 'E'))
      source.numbers = std::move(*numbers);
    else
      complain(Problem("area " + std::to_string(i) + " folder " +
                           (area.path.empty() ? std::string(".") : area.path),
                       std::string(Reason(plat::dos::lastError())) + "; indexed as empty"));
    sources.push_back(std::move(source));
  }

  const std::string indexPath =
      config::FileInDirectory(plan.nodelistDirectory, msgbase::kIndexFileName);
  // Busy and Failed both leave the switch and end in the same console line and exit status; only
  // the problem line tells them apart.
  switch (msgbase::WriteIndexFile(sources, plan.sysopName, indexPath)) {
    case msgbase::IndexWriteResult::Written:
      print(kSuccess);
      return kExitIndexWritten;
    case msgbase::IndexWriteResult::Busy:
      complain(Problem(indexPath, "another index builder is writing it"));
      break;
    case msgbase::IndexWriteResult::Failed:
      complain(Problem(indexPath,
                       "cannot be written (" + std::string(Reason(plat::dos::lastError())) + ")"));
      break;
  }
  print(kFailed);
  return kExitNothingWritten;
}

}  // namespace velindex
