// The Windows directory (created with a WIN.INI on first need), the DOS view
// of the environment, and open-with-search.
#include "platform/dos/environment.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/dos/ascii.h"
#include "platform/dos/file.h"
#include "platform/dos/intl.h"
#include "platform/dos/path.h"

namespace plat::dos {

namespace {

std::optional<std::string> cachedWindowsDirectory;

std::optional<std::string> hostVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string homeDirectory() {
  if (auto home = hostVariable("HOME"); home && !home->empty()) return *home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return "/tmp";
}

std::string withSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// Turns a DOS or host directory from the environment into a host directory.
std::string hostDirectoryOf(std::string_view dir) {
  auto host = toHostPath(dir);
  return withSlash(host ? host->string() : std::string(dir));
}

void ensureWinIni(const std::string& dir) {
  if (fileExists(dir + "WIN.INI")) return;  // any spelling
  // Another program may create it at the same moment: never replace one.
  writeNewFileAtomic(dir + "WIN.INI", winIniText(intlSettingsFor(hostTimeFormats())));
}

}  // namespace

std::string windowsDirectory() {
  if (cachedWindowsDirectory) return *cachedWindowsDirectory;
  if (auto windir = hostVariable("WINDIR"); windir && !windir->empty()) {
    // A directory named by the user is used as it is: a typo must not run the
    // programs on a fresh, empty Windows directory. When it is missing, WIN.INI
    // and the settings files are missing, and the programs say so.
    std::string dir = hostDirectoryOf(*windir);
    if (!directoryExists(dir)) return dir;
    ensureWinIni(dir);
    cachedWindowsDirectory = dir;
    return dir;
  }
  std::string dir;
  if (auto data = hostVariable("XDG_DATA_HOME"); data && !data->empty() && data->front() == '/') {
    dir = withSlash(*data) + "dialdesk/windows/";
  } else {
    dir = withSlash(homeDirectory()) + ".local/share/dialdesk/windows/";
  }
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  ensureWinIni(dir);
  cachedWindowsDirectory = dir;
  return dir;
}

std::string systemDirectory() { return windowsDirectory(); }

std::string temporaryDirectory() {
  for (const char* name : {"TEMP", "TMP"}) {
    if (auto value = environmentVariable(name); value && !value->empty()) {
      std::string dir = hostDirectoryOf(*value);
      if (directoryExists(dir)) return dir;
    }
  }
  if (auto tmpdir = hostVariable("TMPDIR"); tmpdir && !tmpdir->empty()) return withSlash(*tmpdir);
  return "/tmp/";
}

std::string programDirectory() {
  std::array<char, 4096> buffer{};
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return currentDirectory();
  std::filesystem::path exe(std::string(buffer.data(), static_cast<std::size_t>(n)));
  return withSlash(exe.parent_path().string());
}

std::optional<std::string> environmentVariable(std::string_view name) {
  std::string upper = asciiUpperString(name);
  if (upper.empty()) return std::nullopt;
  if (auto dos = hostVariable("DOS_" + upper)) return dos;
  if (upper == "PATH") {
    std::string windows = windowsDirectory();
    if (windows.size() > 1) windows.pop_back();  // PATH entries carry no trailing separator
    std::string path = windows;
    if (auto host = hostVariable("PATH")) {
      for (char c : *host) path += c == ':' ? ';' : c;
      if (!host->empty()) path.insert(windows.size(), ";");
    }
    return path;
  }
  return hostVariable(upper);
}

std::optional<std::string> searchFile(std::string_view name) {
  if (name.empty()) return std::nullopt;
  auto found = [](const std::string& candidate) -> std::optional<std::string> {
    if (!fileExists(candidate)) return std::nullopt;
    auto host = toHostPath(candidate);
    return host ? std::optional<std::string>(host->string()) : std::nullopt;
  };
  if (!directoryPart(name).empty()) return found(std::string(name));
  std::array<std::string, 4> places{currentDirectory(), windowsDirectory(), systemDirectory(),
                                    programDirectory()};
  for (const auto& dir : places) {
    if (auto hit = found(dir + std::string(name))) return hit;
  }
  std::string path = environmentVariable("PATH").value_or("");
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t end = path.find(';', pos);
    if (end == std::string::npos) end = path.size();
    std::string_view dir = trimBlanks(std::string_view(path).substr(pos, end - pos));
    if (!dir.empty()) {
      if (auto hit = found(withTrailingSeparator(dir) + std::string(name))) return hit;
    }
    pos = end + 1;
  }
  return std::nullopt;
}

void resetEnvironmentCache() { cachedWindowsDirectory.reset(); }

}  // namespace plat::dos
