#include "index_builder.h"

#include <cstdio>
#include <vector>

#include "platform/dos/environment.h"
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

// The builder stays silent about missing files; only a table overflow is
// worth a line on the error stream.
class OverflowReporter : public config::Reporter {
 public:
  void WarningBox(std::string_view, std::string_view text) override {
    if (text == config::kTooManyAreasText)
      std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  }
};

bool IsPathSeparator(char c) { return c == ';' || c == ' ' || c == '\r' || c == '\n'; }

}  // namespace

std::optional<std::string> FindWindowsDirectory(std::string_view pathValue) {
  std::size_t pos = 0;
  while (pos < pathValue.size()) {
    while (pos < pathValue.size() && IsPathSeparator(pathValue[pos])) ++pos;
    std::size_t end = pos;
    while (end < pathValue.size() && !IsPathSeparator(pathValue[end])) ++end;
    if (end > pos) {
      const std::string directory =
          plat::dos::withTrailingSeparator(pathValue.substr(pos, end - pos));
      if (plat::dos::fileExists(directory + "WIN.INI")) return directory;
    }
    pos = end;
  }
  return std::nullopt;
}

BuildPlan PlanBuild(std::string_view configDirectory, std::string_view windowsDirectory) {
  BuildPlan plan;
  OverflowReporter reporter;
  config::SystemConfig system;
  plan.foundBinkley = config::LoadMailerConfig(configDirectory, config::Dialect::IndexBuilder,
                                               system, plan.areas, &reporter);
  if (plan.foundBinkley) {
    plan.sysopName = system.SystemOperator;
    plan.nodelistDirectory = system.NodeListPath;
  } else {
    plan.areas.clear();
  }
  plan.foundAreas =
      config::LoadAreaList(configDirectory, config::Dialect::IndexBuilder, plan.areas, &reporter);

  // Three keys of the settings file override the configuration; each
  // directory gets its separator so that both programs agree on the area key.
  const std::string settingsFile = config::FileInDirectory(windowsDirectory, config::kSettingsFile);
  if (auto bytes = plat::dos::readFile(settingsFile)) {
    if (auto value = config::FindSettingLine(*bytes, "NetMailPath"); value && !plan.areas.empty())
      plan.areas[config::kNetmailRecord].path = plat::dos::withTrailingSeparator(*value);
    if (auto value = config::FindSettingLine(*bytes, "NodeListPath"))
      plan.nodelistDirectory = plat::dos::withTrailingSeparator(*value);
    if (auto value = config::FindSettingLine(*bytes, "FileStoragePath");
        value && plan.areas.size() > config::kStorageRecord)
      plan.areas[config::kStorageRecord].path = plat::dos::withTrailingSeparator(*value);
  }
  return plan;
}

int RunIndexBuilder(const std::function<void(std::string_view)>& print) {
  const auto pathValue = plat::dos::environmentVariable("PATH");
  if (!pathValue) return kExitNothingWritten;
  const auto windowsDirectory = FindWindowsDirectory(*pathValue);
  if (!windowsDirectory) return kExitNothingWritten;
  print(kBanner);

  const std::string configDirectory = plat::dos::environmentVariable("BINKLEY").value_or("");
  BuildPlan plan = PlanBuild(configDirectory, *windowsDirectory);
  if (plan.foundBinkley) print(kFoundBinkley);
  if (plan.foundAreas) print(kFoundAreas);

  std::vector<msgbase::IndexAreaSource> sources;
  sources.reserve(plan.areas.size());
  for (const config::AreaDeclaration& area : plan.areas) {
    msgbase::IndexAreaSource source;
    source.path = area.path;
    source.numbers = msgbase::ListMessageNumbers(area.path, /*skipHighWater=*/area.kind == 'E');
    sources.push_back(std::move(source));
  }

  const std::string indexPath =
      config::FileInDirectory(plan.nodelistDirectory, msgbase::kIndexFileName);
  if (msgbase::WriteIndexFile(sources, plan.sysopName, indexPath) !=
      msgbase::IndexWriteResult::Written) {
    print(kFailed);
    return kExitNothingWritten;
  }
  print(kSuccess);
  return kExitIndexWritten;
}

}  // namespace velindex
