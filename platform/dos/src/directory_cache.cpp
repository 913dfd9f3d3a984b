// Case-insensitive name lookup in a host directory.
//
// A name that exists as spelled costs one lstat. Otherwise the directory is
// listed once and kept as an index from the upper-cased name to its spelling,
// so that opening thousands of "123.MSG" against "123.msg" does not list the
// directory each time. A listing made for other reasons (an area scan through
// Directory) is kept the same way. The indexes of the directories used most
// recently are kept, as many as a large system has areas in use; the one used
// longest ago goes first. The index is keyed by the directory's identity and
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

#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "directory_cache.h"
#include "platform/dos/ascii.h"

namespace plat::dos::detail {

namespace {

// More than the message areas, nodelist and settings directories of the
// largest system the programs accept (256 areas).
constexpr std::size_t MaxCachedDirectories = 512;
constexpr std::size_t MaxRememberedDirectories = 256;

struct DirectoryIndex {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  timespec listedAt{};
  // The names as listed, turned into the index only when a lookup needs it: a
  // scan that lists an area whose names all match pays nothing for it.
  std::vector<std::string> listed;
  std::unordered_map<std::string, std::string> byUpperName;  // the smallest spelling

  // The spelling of `name` in the listing (the smallest of several), if any.
  // The first lookups search the names as listed; one that follows them
  // builds the index, so a rescan that looks up one name per area (its
  // LASTREAD) builds none, and a build that opens every message builds one.
  std::optional<std::string> spellingOf(std::string_view name) {
    if (!listed.empty() && linearLookups < 2) {
      ++linearLookups;
      const std::string* best = nullptr;
      for (const std::string& entry : listed) {
        if (asciiEqualNoCase(entry, name) && (best == nullptr || entry < *best)) best = &entry;
      }
      return best ? std::optional<std::string>(*best) : std::nullopt;
    }
    const auto& index = names();
    auto hit = index.find(asciiUpperString(name));
    return hit == index.end() ? std::nullopt : std::optional<std::string>(hit->second);
  }
  int linearLookups = 0;

  const std::unordered_map<std::string, std::string>& names() {
    if (!listed.empty()) {
      byUpperName.reserve(listed.size());
      for (std::string& name : listed) {
        std::string upper = asciiUpperString(name);
        auto [slot, inserted] = byUpperName.try_emplace(std::move(upper), name);
        // Several spellings of one name: take the smallest so the choice is stable.
        if (!inserted && name < slot->second) slot->second = std::move(name);
      }
      listed.clear();
      listed.shrink_to_fit();
    }
    return byUpperName;
  }
};

// The indexes by directory, and the directories from the one used last to the
// one used longest ago.
struct IndexCache {
  struct Slot {
    DirectoryIndex index;
    std::list<std::string>::iterator age;
  };
  std::unordered_map<std::string, Slot> byDirectory;
  std::list<std::string> byAge;

  DirectoryIndex* find(const std::string& dir) {
    auto found = byDirectory.find(dir);
    if (found == byDirectory.end()) return nullptr;
    byAge.splice(byAge.begin(), byAge, found->second.age);
    return &found->second.index;
  }
  DirectoryIndex& store(const std::string& dir, DirectoryIndex index) {
    if (DirectoryIndex* existing = find(dir)) return *existing = std::move(index);
    if (byDirectory.size() >= MaxCachedDirectories) {
      byDirectory.erase(byAge.back());
      byAge.pop_back();
    }
    byAge.push_front(dir);
    auto& slot = byDirectory[dir] = Slot{std::move(index), byAge.begin()};
    return slot.index;
  }
  void clear() {
    byDirectory.clear();
    byAge.clear();
  }
};

IndexCache& cache() {
  static IndexCache directories;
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

DirectoryIndex indexOf(const struct stat& info, std::vector<std::string> names) {
  DirectoryIndex index;
  index.device = info.st_dev;
  index.inode = info.st_ino;
  index.modified = info.st_mtim;
  ::clock_gettime(CLOCK_REALTIME, &index.listedAt);
  index.listed = std::move(names);
  return index;
}

std::optional<DirectoryIndex> listDirectory(const std::string& dir, const struct stat& info) {
  DIR* stream = ::opendir(dir.c_str());
  if (stream == nullptr) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(stream)) {
    std::string_view name(entry->d_name);
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(stream);
  return indexOf(info, std::move(names));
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
                                             std::string_view name, bool confirm) {
  std::string dir = hostDir.empty() ? std::string("/") : hostDir;
  auto& directories = cache();
  if (DirectoryIndex* cached = directories.find(dir)) {
    DirectoryIndex& index = *cached;
    bool current = index.device == info.st_dev && index.inode == info.st_ino &&
                   sameTime(index.modified, info.st_mtim);
    if (current) {
      auto hit = index.spellingOf(name);
      if (hit && (!confirm || existsIn(dir, *hit))) return hit;
      bool settled = index.modified.tv_sec + 1 < index.listedAt.tv_sec;
      if (!hit && settled) return std::nullopt;
    }
  }

  auto index = listDirectory(dir, info);
  if (!index) return std::nullopt;
  auto& stored = directories.store(dir, std::move(*index));
  return stored.spellingOf(name);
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
  if (directories.size() >= MaxRememberedDirectories && !directories.contains(asWritten)) {
    directories.erase(directories.begin());
  }
  directories[asWritten] = {hostDir, dirInfo.st_dev, dirInfo.st_ino};
}

void rememberListing(const std::string& hostDir, const struct stat& dirInfo,
                     std::vector<std::string> names) {
  cache().store(hostDir.empty() ? std::string("/") : hostDir, indexOf(dirInfo, std::move(names)));
}

void clearDirectoryCache() {
  cache().clear();
  remembered().clear();
}

}  // namespace plat::dos::detail
