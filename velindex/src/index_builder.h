#pragma once
// The console index builder: reads the mailer configuration, the echo area
// list and three keys of the settings file, scans every area and writes
// "Velmora.Idx" into the nodelist directory, as the editor's own build does.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// The first directory of a DOS PATH value (split at ';', blank, CR and LF)
// that holds WIN.INI, ending in a separator.
std::optional<std::string> FindWindowsDirectory(std::string_view pathValue);

// What the builder found before scanning; for tests and the run below.
struct BuildPlan {
  velmora::config::AreaDeclarations areas;
  std::string nodelistDirectory;
  std::string sysopName;
  bool foundBinkley = false;
  bool foundAreas = false;
};
BuildPlan PlanBuild(std::string_view configDirectory, std::string_view windowsDirectory);

// One whole run; each console line goes to `print`. Returns the exit status.
int RunIndexBuilder(const std::function<void(std::string_view)>& print);

}  // namespace velindex
