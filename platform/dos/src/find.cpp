// Find-first / find-next: the entries of one host directory that match a DOS
// wildcard, in the order the host lists them.
#include "platform/dos/find.h"

#include <dirent.h>
#include <sys/stat.h>

#include "dos_time.h"
#include "host_error.h"
#include "platform/dos/path.h"

namespace plat::dos {

namespace {

// DOS lists "." and ".." in every directory but a drive's root.
bool isDriveRoot(const std::string& dir) {
  if (dir == "/") return true;
  // Expects dir to end in "/", as listMatches makes it; the slash is added to each mapped root
  // before comparing.
  for (char drive = 'A'; drive <= 'Z'; ++drive) {
    auto root = driveMapping(drive);
    if (root && root->string() + "/" == dir) return true;
  }
  return false;
}

// Reads the whole directory before returning, so a Finder steps through a snapshot and does not
// see later changes. The attribute bits only widen the result: plain files are listed whatever
// they say.
std::vector<DirEntry> listMatches(std::string_view pattern, unsigned attributes) {
  std::vector<DirEntry> found;
  std::string_view wildcard = fileNamePart(pattern);
  std::string_view directory = directoryPart(pattern);
  if (wildcard.empty()) wildcard = "*.*";
  auto host = toHostPath(directory.empty() ? std::string_view(".") : directory);
  if (!host) return found;
  std::string dir = host->string();
  if (dir.back() != '/') dir += '/';
  DIR* stream = ::opendir(dir.c_str());
  if (stream == nullptr) {
    detail::failWithErrno(DosError::PathNotFound);
    // The fallback does not cover ENOENT, which maps to FileNotFound; here the missing thing is
    // the directory, so the code becomes PathNotFound.
    if (lastError() == DosError::FileNotFound) setLastError(DosError::PathNotFound);
    return found;
  }
  bool atDriveRoot = isDriveRoot(dir);
  while (const dirent* item = ::readdir(stream)) {
    std::string_view name(item->d_name);
    bool dots = name == "." || name == "..";
    if (dots && atDriveRoot) continue;
    // Host names beginning with "." are hidden files (and our own temporaries).
    bool hidden = !dots && name.front() == '.';
    if (hidden && !(attributes & attr::Hidden)) continue;
    if (!matchesWildcard(wildcard, name)) continue;
    struct stat info {};
    // stat follows symbolic links, so a link is listed as its target; a dangling link, or an entry
    // removed since readdir, is skipped.
    if (::stat((dir + std::string(name)).c_str(), &info) != 0) continue;
    bool isDir = S_ISDIR(info.st_mode);
    if (isDir && !(attributes & attr::Directory)) continue;
    if (!isDir && !S_ISREG(info.st_mode)) continue;  // devices, sockets, pipes
    DirEntry entry;
    entry.name = std::string(name);
    // The size field has 32 bits, so larger files are clamped: 5 GiB is reported as 4294967295
    // rather than wrapping to 1 GiB.
    entry.size = isDir ? 0 : static_cast<std::uint32_t>(std::min<off_t>(info.st_size, 0xFFFFFFFF));
    detail::dosStampFromHost(info.st_mtim.tv_sec, entry.dosDate, entry.dosTime);
    entry.attributes = isDir ? attr::Directory : attr::Archive;
    // Judged by the owner's write bit alone, not by whether this process may write.
    if (!(info.st_mode & S_IWUSR)) entry.attributes |= attr::ReadOnly;
    if (hidden) entry.attributes |= attr::Hidden;
    found.push_back(std::move(entry));
  }
  ::closedir(stream);
  if (found.empty()) setLastError(DosError::NoMoreFiles);
  return found;
}

}  // namespace

Finder::Finder(std::string_view pattern, unsigned attributes)
    : entries_(listMatches(pattern, attributes)) {}

// Once the entries run out, each further call fails the same way, since pos_ no longer moves.
std::optional<DirEntry> Finder::next() {
  if (pos_ >= entries_.size()) {
    setLastError(DosError::NoMoreFiles);
    return std::nullopt;
  }
  return entries_[pos_++];
}

std::vector<DirEntry> findFiles(std::string_view pattern, unsigned attributes) {
  return listMatches(pattern, attributes);
}

}  // namespace plat::dos
