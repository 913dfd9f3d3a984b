// The DOS path model: drive map, DOS current directory, and the
// case-insensitive walk from a DOS or host path to the host file it names.
#include "platform/dos/path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "directory_cache.h"
#include "host_error.h"
#include "host_path.h"
#include "platform/dos/ascii.h"
#include "platform/dos/error.h"

namespace plat::dos {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MaxPathBytes = 4096;

struct PathState {
  std::array<std::optional<fs::path>, 26> drives;
  std::array<std::string, 26> driveCurrent;  // last current directory on each drive
  bool environmentRead = false;
  std::string currentDir;  // host path ending in "/"
};

PathState& state() {
  static PathState s;
  return s;
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

std::string hostWorkingDirectory() {
  std::array<char, MaxPathBytes> buffer{};
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return "/";
  std::string dir(buffer.data());
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// An absolute, lexically normal host directory without a trailing "/" (except "/").
fs::path normalDirectory(const fs::path& dir) {
  fs::path absolute = dir.is_absolute() ? dir : fs::path(hostWorkingDirectory()) / dir;
  std::string text = absolute.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

void readDriveEnvironment() {
  PathState& s = state();
  if (s.environmentRead) return;
  s.environmentRead = true;
  for (int i = 0; i < 26; ++i) {
    if (s.drives[i]) continue;  // set by the program or a test: keep it
    std::string name = "DOS_DRIVE_";
    name += static_cast<char>('A' + i);
    const char* value = std::getenv(name.c_str());
    if (value != nullptr && *value != '\0') s.drives[i] = normalDirectory(value);
  }
}

std::string& currentDir() {
  PathState& s = state();
  if (s.currentDir.empty()) s.currentDir = hostWorkingDirectory();
  return s.currentDir;
}

std::vector<std::string> splitComponents(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isSeparator(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !isSeparator(text[i])) ++i;
    if (i > start) parts.emplace_back(text.substr(start, i - start));
  }
  return parts;
}

// Components of `dir` below `root` when dir lies inside root.
std::optional<std::vector<std::string>> componentsBelow(const std::string& root,
                                                        const std::string& dir) {
  std::string prefix = root;
  if (prefix.back() != '/') prefix += '/';
  std::string withSlash = dir;
  if (withSlash.back() != '/') withSlash += '/';
  if (withSlash.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  return splitComponents(std::string_view(withSlash).substr(prefix.size()));
}

// The drive whose root holds `dir` (the longest root wins), if any.
std::optional<int> driveHolding(const std::string& dir) {
  readDriveEnvironment();
  std::optional<int> best;
  std::size_t bestLength = 0;
  for (int i = 0; i < 26; ++i) {
    const auto& drive = state().drives[i];
    if (!drive) continue;
    std::string root = drive->string();
    if ((!best || root.size() > bestLength) && componentsBelow(root, dir)) {
      best = i;
      bestLength = root.size();
    }
  }
  return best;
}

// The root of the drive that holds the current directory, else "/".
std::string currentDriveRoot() {
  auto drive = driveHolding(currentDir());
  return drive ? state().drives[*drive]->string() : std::string("/");
}

// Components below a drive's root of that drive's current directory: DOS keeps
// one per drive. "C:FILE" starts there.
std::vector<std::string> driveCurrentComponents(int drive, const std::string& root) {
  if (auto here = driveHolding(currentDir()); here && *here == drive) {
    if (auto below = componentsBelow(root, currentDir())) return *below;
  }
  const std::string& remembered = state().driveCurrent[drive];
  struct stat info {};
  if (!remembered.empty() && ::stat(remembered.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    if (auto below = componentsBelow(root, remembered)) return *below;
  }
  return {};
}

std::string joinHost(const std::string& root, const std::vector<std::string>& parts) {
  std::string out = root;
  for (const auto& part : parts) {
    if (out.empty() || out.back() != '/') out += '/';
    out += part;
  }
  return out;
}

// Matches every component from the root case-insensitively; the first one that
// does not exist and all below it keep the spelling asked for. Tells whether the
// whole path was found.
std::pair<std::string, bool> walkComponents(const std::string& root,
                                            std::vector<std::string> parts) {
  std::vector<std::string> matched;
  bool parentExists = true;
  for (std::string& part : parts) {
    if (parentExists) {
      if (auto found = detail::findCaseInsensitive(joinHost(root, matched), part)) {
        part = std::move(*found);
      } else {
        parentExists = false;
      }
    }
    matched.push_back(std::move(part));
  }
  return {joinHost(root, matched), parentExists};
}

// The host spelling of root + parts. Usually the path exists as written (one
// lstat), or only its last name is new or spelled in another case, in a
// directory that exists as written or was reached before under another
// spelling (one more stat and the directory's name index). Only otherwise is
// every component matched from the root.
std::string matchOnHost(const std::string& root, std::vector<std::string> parts,
                        bool asWrittenIsMissing) {
  std::string asWritten = joinHost(root, parts);
  struct stat info {};
  if (parts.empty()) return asWritten;
  if (!asWrittenIsMissing && ::lstat(asWritten.c_str(), &info) == 0) return asWritten;

  std::string last = std::move(parts.back());
  parts.pop_back();
  std::string parentWritten = joinHost(root, parts);
  std::string parent;
  bool lastMissingAsSpelled = false;
  if (::stat(parentWritten.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    parent = parentWritten;
    lastMissingAsSpelled = true;  // the lstat of the whole path said so
  } else if (auto remembered = detail::rememberedDirectory(parentWritten, info)) {
    parent = std::move(*remembered);
  } else {
    auto [walked, found] = walkComponents(root, std::move(parts));
    if (!found || ::stat(walked.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      return joinHost(walked, {last});
    }
    detail::rememberDirectory(parentWritten, walked, info);
    parent = std::move(walked);
  }

  std::string candidate = joinHost(parent, {last});
  struct stat entry {};
  if (!lastMissingAsSpelled && ::lstat(candidate.c_str(), &entry) == 0) return candidate;
  auto found = detail::findOtherSpelling(parent, info, last);
  return found ? joinHost(parent, {*found}) : candidate;
}

}  // namespace

namespace {

struct SplitPath {
  std::string root;
  std::vector<std::string> parts;
};

// The host root and the components below it that a DOS or host path names,
// before any name is matched against the disk.
std::optional<SplitPath> splitDosPath(std::string_view dosPath) {
  if (dosPath.empty() || dosPath.size() > MaxPathBytes ||
      dosPath.find('\0') != std::string_view::npos) {
    setLastError(DosError::PathNotFound);
    return std::nullopt;
  }
  readDriveEnvironment();
  SplitPath split;
  std::string& root = split.root;
  std::vector<std::string>& parts = split.parts;
  std::string_view rest = dosPath;

  if (rest.size() >= 2 && asciiIsAlpha(rest[0]) && rest[1] == ':') {
    auto mapped = driveMapping(rest[0]);
    if (!mapped) {
      setLastError(DosError::InvalidDrive);
      return std::nullopt;
    }
    root = mapped->string();
    int drive = asciiUpper(rest[0]) - 'A';
    rest.remove_prefix(2);
    // "C:" and "C:FILE" are relative to drive C's current directory.
    if (rest.empty() || !isSeparator(rest[0])) parts = driveCurrentComponents(drive, root);
  } else if (isSeparator(rest[0])) {
    if (rest.size() >= 2 && isSeparator(rest[1])) {
      // "\\server\share": there is no network redirector.
      setLastError(DosError::PathNotFound);
      return std::nullopt;
    }
    root = rest[0] == '/' ? std::string("/") : currentDriveRoot();
  } else {
    root = currentDriveRoot();
    if (auto below = componentsBelow(root, currentDir())) parts = *below;
  }

  for (std::string part : splitComponents(rest)) {
    if (part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();  // never above the drive root
      continue;
    }
    // DOS ignores trailing dots: "FILE." is "FILE"; "..." is the same directory.
    while (!part.empty() && part.back() == '.') part.pop_back();
    if (!part.empty()) parts.push_back(std::move(part));
  }
  return split;
}

}  // namespace

std::optional<fs::path> toHostPath(std::string_view dosPath) {
  auto split = splitDosPath(dosPath);
  if (!split) return std::nullopt;
  return fs::path(matchOnHost(split->root, std::move(split->parts), false));
}

namespace detail {

std::optional<std::string> hostPathAsWritten(std::string_view dosPath) {
  auto split = splitDosPath(dosPath);
  if (!split) return std::nullopt;
  return joinHost(split->root, split->parts);
}

std::optional<std::string> hostPathOfMissing(std::string_view dosPath) {
  auto split = splitDosPath(dosPath);
  if (!split) return std::nullopt;
  return matchOnHost(split->root, std::move(split->parts), true);
}

}  // namespace detail

void setDriveMapping(char drive, const fs::path& hostDirectory) {
  if (!asciiIsAlpha(drive)) return;
  readDriveEnvironment();
  auto& slot = state().drives[asciiUpper(drive) - 'A'];
  if (hostDirectory.empty()) {
    slot.reset();
  } else {
    slot = normalDirectory(hostDirectory);
  }
}

std::optional<fs::path> driveMapping(char drive) {
  if (!asciiIsAlpha(drive)) return std::nullopt;
  readDriveEnvironment();
  return state().drives[asciiUpper(drive) - 'A'];
}

void resetDriveMappings() {
  detail::clearDirectoryCache();
  PathState& s = state();
  for (auto& drive : s.drives) drive.reset();
  s.environmentRead = false;
}

std::string currentDirectory() { return currentDir(); }

bool setCurrentDirectory(std::string_view dosPath) {
  auto host = toHostPath(dosPath);
  if (!host) return false;
  struct stat info {};
  if (::stat(host->c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return detail::fail(DosError::PathNotFound);
  }
  std::string dir = host->string();
  if (dir.back() != '/') dir += '/';
  currentDir() = dir;
  if (auto drive = driveHolding(dir)) state().driveCurrent[*drive] = dir;
  return true;
}

void resetCurrentDirectory() {
  state().currentDir.clear();
  for (auto& dir : state().driveCurrent) dir.clear();
}

std::optional<char> currentDrive() {
  auto drive = driveHolding(currentDir());
  if (!drive) return std::nullopt;
  return static_cast<char>('A' + *drive);
}

bool setCurrentDrive(char drive) {
  if (!asciiIsAlpha(drive) || !driveMapping(drive)) return detail::fail(DosError::InvalidDrive);
  std::string path(1, asciiUpper(drive));
  path += ':';
  return setCurrentDirectory(path);
}

std::string currentDosDirectory() {
  std::string dir = currentDir();
  auto drive = driveHolding(dir);
  if (!drive) return dir;
  std::string out(1, static_cast<char>('A' + *drive));
  out += ":\\";
  auto parts = componentsBelow(state().drives[*drive]->string(), dir);
  for (const auto& part : parts.value_or(std::vector<std::string>{})) {
    out += part;
    out += '\\';
  }
  return out;
}

std::optional<fs::path> resolveInside(std::string_view directory, std::string_view bareName) {
  bool bad = bareName.empty() || bareName == "." || bareName == "..";
  for (char c : bareName) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '\\' || c == '/' || c == ':') bad = true;
  }
  if (bad) {
    setLastError(DosError::AccessDenied);
    return std::nullopt;
  }
  std::string name(bareName);
  while (!name.empty() && name.back() == '.') name.pop_back();
  if (name.empty()) {
    setLastError(DosError::AccessDenied);
    return std::nullopt;
  }
  auto dir = toHostPath(directory.empty() ? std::string_view(".") : directory);
  if (!dir) return std::nullopt;
  std::string hostDir = dir->string();
  if (auto found = detail::findCaseInsensitive(hostDir, name)) name = *found;
  return fs::path(joinHost(hostDir, {name}));
}

std::string_view fileNamePart(std::string_view path) {
  std::size_t cut = path.find_last_of("\\/:");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string_view directoryPart(std::string_view path) {
  std::size_t cut = path.find_last_of("\\/:");
  return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
}

std::string withTrailingSeparator(std::string_view directory) {
  std::string out(directory);
  if (!out.empty() && out.back() != '\\' && out.back() != '/') out += '\\';
  return out;
}

}  // namespace plat::dos
