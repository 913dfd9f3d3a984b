// Case-insensitive name lookup in a host directory.
//
// A name that exists as spelled costs one lstat. Otherwise the directory is
// listed once and kept as an index from the upper-cased name to its spelling,
// so that opening thousands of "123.MSG" against "123.msg" does not list the
// directory each time. The index is keyed by the directory's identity and
// modification time: every change to the entries moves the time. A hit is
// confirmed with lstat; a miss is trusted only when the directory had not
// changed for a second before it was listed (file system clocks are coarse),
// otherwise the directory is listed again.
//
// Directories found under another spelling ("NETMAIL" for "netmail") are
// remembered by the spelling asked for, with the host directory's device and
// inode, so that the next file in that area needs no walk from the root.
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <map>
#include <string>
#include <unordered_map>

#include "directory_cache.h"
#include "platform/dos/ascii.h"

namespace plat::dos::detail {

namespace {

constexpr std::size_t MaxCachedDirectories = 16;
constexpr std::size_t MaxRememberedDirectories = 256;

struct DirectoryIndex {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  timespec listedAt{};
  std::unordered_map<std::string, std::string> byUpperName;  // the smallest spelling
};

std::map<std::string, DirectoryIndex>& cache() {
  static std::map<std::string, DirectoryIndex> directories;
  return directories;
}

struct RememberedDirectory {
  std::string hostDir;
  dev_t device = 0;
  ino_t inode = 0;
};

std::unordered_map<std::string, RememberedDirectory>& remembered() {
  static std::unordered_map<std::string, RememberedDirectory> directories;
  return directories;
}

bool sameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool existsIn(const std::string& dir, std::string_view name) {
  std::string path = dir;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

std::optional<DirectoryIndex> listDirectory(const std::string& dir, const struct stat& info) {
  DIR* stream = ::opendir(dir.c_str());
  if (stream == nullptr) return std::nullopt;
  DirectoryIndex index;
  index.device = info.st_dev;
  index.inode = info.st_ino;
  index.modified = info.st_mtim;
  ::clock_gettime(CLOCK_REALTIME, &index.listedAt);
  while (const dirent* entry = ::readdir(stream)) {
    std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    auto [slot, inserted] = index.byUpperName.try_emplace(asciiUpperString(name), name);
    // Several spellings of one name: take the smallest so the choice is stable.
    if (!inserted && name < slot->second) slot->second = std::string(name);
  }
  ::closedir(stream);
  return index;
}

}  // namespace

std::optional<std::string> findCaseInsensitive(const std::string& hostDir, std::string_view name) {
  std::string dir = hostDir.empty() ? std::string("/") : hostDir;
  if (existsIn(dir, name)) return std::string(name);
  struct stat info {};
  if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  return findOtherSpelling(dir, info, name);
}

std::optional<std::string> findOtherSpelling(const std::string& hostDir, const struct stat& info,
                                             std::string_view name) {
  std::string dir = hostDir.empty() ? std::string("/") : hostDir;
  std::string key = asciiUpperString(name);
  auto& directories = cache();
  auto cached = directories.find(dir);
  if (cached != directories.end()) {
    const DirectoryIndex& index = cached->second;
    bool current = index.device == info.st_dev && index.inode == info.st_ino &&
                   sameTime(index.modified, info.st_mtim);
    if (current) {
      auto hit = index.byUpperName.find(key);
      if (hit != index.byUpperName.end() && existsIn(dir, hit->second)) return hit->second;
      bool settled = index.modified.tv_sec + 1 < index.listedAt.tv_sec;
      if (hit == index.byUpperName.end() && settled) return std::nullopt;
    }
  }

  auto index = listDirectory(dir, info);
  if (!index) return std::nullopt;
  if (directories.size() >= MaxCachedDirectories && directories.find(dir) == directories.end()) {
    directories.clear();
  }
  auto& stored = directories[dir] = std::move(*index);
  auto hit = stored.byUpperName.find(key);
  if (hit == stored.byUpperName.end()) return std::nullopt;
  return hit->second;
}

std::optional<std::string> rememberedDirectory(const std::string& asWritten, struct stat& dirInfo) {
  auto found = remembered().find(asWritten);
  if (found == remembered().end()) return std::nullopt;
  const RememberedDirectory& entry = found->second;
  if (::stat(entry.hostDir.c_str(), &dirInfo) != 0 || !S_ISDIR(dirInfo.st_mode) ||
      dirInfo.st_dev != entry.device || dirInfo.st_ino != entry.inode) {
    remembered().erase(found);
    return std::nullopt;
  }
  return entry.hostDir;
}

void rememberDirectory(const std::string& asWritten, const std::string& hostDir,
                       const struct stat& dirInfo) {
  auto& directories = remembered();
  if (directories.size() >= MaxRememberedDirectories) directories.clear();
  directories[asWritten] = {hostDir, dirInfo.st_dev, dirInfo.st_ino};
}

void clearDirectoryCache() {
  cache().clear();
  remembered().clear();
}

}  // namespace plat::dos::detail
