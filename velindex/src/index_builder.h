#pragma once
// The console index builder: reads the mailer configuration, the echo area
// list and three keys of the settings file, scans every area and writes
// "Velmora.Idx" into the nodelist directory, as the editor's own build does.
//
// The console lines are fixed texts; whatever was not found or could not be
// read is told on the error stream, one line each ("velindex: WHAT: WHY").
// Without a usable BINKLEY.CFG nothing is built and the old index stays.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/config/area_declaration.h"

namespace velindex {

inline constexpr std::string_view kBanner = "Creating index for Velmora v1.21...";
inline constexpr std::string_view kFoundBinkley = "Found Binkley configuration file.";
inline constexpr std::string_view kFoundAreas = "Found Areas.Bbs";
inline constexpr std::string_view kSuccess = "Creation successful.";
inline constexpr std::string_view kFailed = "Creation Failed!";

// Exit statuses: 1 after a written index, 0 in every other case.
inline constexpr int kExitIndexWritten = 1;
inline constexpr int kExitNothingWritten = 0;

// The first directory of a DOS PATH value that holds WIN.INI, ending in a
// separator. The value is split at ';' only (a folder name may hold blanks);
// blanks and line ends around each entry are dropped.
std::optional<std::string> FindWindowsDirectory(std::string_view pathValue);

// What the builder found before scanning; for tests and the run below.
struct BuildPlan {
  velmora::config::AreaDeclarations areas;
  std::string nodelistDirectory;
  std::string sysopName;
  bool foundBinkley = false;
  bool foundAreas = false;
  // The lines for the error stream, in the order the problems were met.
  std::vector<std::string> problems;
};
// Reads the configuration. Without a usable BINKLEY.CFG the plan stops there:
// AREAS.BBS and the settings file are not read.
BuildPlan PlanBuild(std::string_view configDirectory, std::string_view windowsDirectory);

// One whole run; each console line goes to `print`, each problem line to
// `complain`. Returns the exit status.
int RunIndexBuilder(const std::function<void(std::string_view)>& print,
                    const std::function<void(std::string_view)>& complain);

}  // namespace velindex
