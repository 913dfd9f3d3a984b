// Files that appear under their name only when complete, and the removal of
// the temporary files that interrupted writes leave behind.
#include "platform/dos/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <utility>
#include <vector>

#include "host_calls.h"
#include "host_error.h"
#include "platform/dos/ascii.h"
#include "platform/dos/path.h"

namespace plat::dos {

namespace {

constexpr std::size_t RandomLength = 8;
constexpr std::string_view TempSuffix = ".tmp";

// The generator is seeded once per process. Eight characters out of 36 give about 2.8 trillion
// names, so createIn rarely needs a second attempt.
std::string randomLetters() {
  static std::mt19937 generator{std::random_device{}()};
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string out;
  for (std::size_t i = 0; i < RandomLength; ++i) out += digits[generator() % 36];
  return out;
}

std::string temporaryNameFor(std::string_view targetName) {
  std::string name = ".";
  name.append(targetName).append(".").append(randomLetters()).append(TempSuffix);
  return name;
}

}  // namespace

// Inverse of temporaryNameFor: returns the part between the leading dot and the random letters.
// For ".FOO.INI.a1b2c3d4.tmp", 21 bytes less the fixed 14 leave the 7 of "FOO.INI". The result is
// a view into name and lives no longer than it does.
std::optional<std::string_view> temporaryTargetName(std::string_view name) {
  // "." + target + "." + 8 letters or digits + ".tmp"
  const std::size_t fixed = 1 + 1 + RandomLength + TempSuffix.size();
  // "<=" rather than "<" also refuses a name whose target part would be empty.
  if (name.size() <= fixed || name.front() != '.' || !name.ends_with(TempSuffix)) {
    return std::nullopt;
  }
  std::string_view random =
      name.substr(name.size() - TempSuffix.size() - RandomLength, RandomLength);
  for (char c : random) {
    if (!asciiIsDigit(c) && !asciiIsLower(c)) return std::nullopt;
  }
  if (name[name.size() - TempSuffix.size() - RandomLength - 1] != '.') return std::nullopt;
  return name.substr(1, name.size() - fixed);
}

// Opens the target's directory and hands the descriptor to createIn. Every later step works
// relative to that descriptor, so a change of the current directory cannot redirect the commit or
// the clean-up.
std::optional<AtomicFile> AtomicFile::create(std::string_view path) {
  auto host = toHostPath(path);
  if (!host) return std::nullopt;
  const std::string directory = host->parent_path().string();
  const int dirFd =
      ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    detail::failWithErrno(DosError::PathNotFound);
    // The directory itself is what is missing here, so the caller sees a path error and not a
    // missing file.
    if (lastError() == DosError::FileNotFound) setLastError(DosError::PathNotFound);
    return std::nullopt;
  }
  ::flock(dirFd, LOCK_SH);  // advisory: only keeps the clean-up away
  return createIn(dirFd, host->string(), host->filename().string());
}

// Takes ownership of the directory descriptor: it is stored first, so each failing return closes
// it through the destructor. BatchCommit therefore passes a duplicate and keeps its own.
std::optional<AtomicFile> AtomicFile::createIn(int directory, std::string target,
                                               std::string targetName) {
  AtomicFile out;
  out.directory_ = directory;
  out.target_ = std::move(target);
  out.targetName_ = std::move(targetName);
  if (out.targetName_.empty()) {
    setLastError(DosError::AccessDenied);
    return std::nullopt;
  }
  struct stat old {};
  const bool replacing = ::fstatat(out.directory_, out.targetName_.c_str(), &old, 0) == 0;
  if (replacing && S_ISDIR(old.st_mode)) {
    setLastError(DosError::AccessDenied);
    return std::nullopt;
  }
  // Only a name already in use leads to another attempt; any other error ends the loop at once.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temp = temporaryNameFor(out.targetName_);
    int fd = detail::hostOpenAt(out.directory_, temp.c_str(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      detail::failWithErrno();
      return std::nullopt;
    }
    // Recorded before the permissions are set, so that a failure there still removes the new file
    // when the object is destroyed.
    out.tempName_ = std::move(temp);
    out.file_ = File::adoptDescriptor(fd);
    // The new file keeps the permissions of the one it replaces.
    if (replacing && detail::hostFchmod(fd, old.st_mode & 07777) != 0) {
      detail::failWithErrno();
      return std::nullopt;
    }
    return out;
  }
  setLastError(DosError::AccessDenied);
  return std::nullopt;
}

// The source is left with no descriptor and no temporary name. Its destructor then neither closes
// the directory nor deletes the file that now belongs to the new object.
AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : file_(std::move(other.file_)),
      directory_(std::exchange(other.directory_, -1)),
      target_(std::move(other.target_)),
      targetName_(std::move(other.targetName_)),
      tempName_(std::exchange(other.tempName_, {})) {}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
  if (this != &other) {
    // Drops this object's own uncommitted file and directory before the members are overwritten;
    // the self-check above keeps a self-move from deleting its own file.
    release();
    file_ = std::move(other.file_);
    directory_ = std::exchange(other.directory_, -1);
    target_ = std::move(other.target_);
    targetName_ = std::move(other.targetName_);
    tempName_ = std::exchange(other.tempName_, {});
  }
  return *this;
}

AtomicFile::~AtomicFile() { release(); }

// Removes the temporary file if there still is one. After place has succeeded the name is empty,
// so this leaves the committed target alone, and calling it twice does no harm.
void AtomicFile::discard() {
  if (file_.isOpen()) file_.close();
  if (!tempName_.empty() && directory_ >= 0) {
    detail::hostUnlinkAt(directory_, tempName_.c_str());
  }
  tempName_.clear();
}

void AtomicFile::release() {
  // Must come before the close, because the unlink needs the directory descriptor. Where the
  // descriptor is a duplicate, the lock lasts until the last duplicate is closed.
  discard();
  if (directory_ >= 0) ::close(directory_);  // also lets go of the lock
  directory_ = -1;
}

bool AtomicFile::commit() { return finish(false); }

bool AtomicFile::commitNew() { return finish(true); }

// First half of a commit: data reaches the disk before the target name can point to it. The file
// is closed afterwards, so nothing can be written between this and place.
bool AtomicFile::makeDurable() {
  if (tempName_.empty() || directory_ < 0) return detail::fail(DosError::InvalidHandle);
  if (file_.syncData() && file_.close()) return true;
  // Saved because the calls inside discard may overwrite the last error.
  DosError error = lastError();
  discard();
  return detail::fail(error);
}

// Second half of a commit: gives the finished file its target name. On failure the temporary file
// stays, since a batch with a written journal still needs it; finish discards it instead.
bool AtomicFile::place(bool mustBeNew) {
  int placed;
  if (!mustBeNew) {
    // A rename within one directory replaces the old file in one step, so readers see either the
    // old content or the new.
    placed = detail::hostRenameAt(directory_, tempName_.c_str(), directory_, targetName_.c_str());
  } else {
    placed = detail::hostRenameAtNoReplace(directory_, tempName_.c_str(), directory_,
                                           targetName_.c_str());
    if (placed != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
      // No RENAME_NOREPLACE here: a hard link takes the name only if it is free.
      placed = detail::hostLinkAt(directory_, tempName_.c_str(), directory_, targetName_.c_str());
      // After the link both names refer to the same file, so the temporary one is dropped.
      if (placed == 0) detail::hostUnlinkAt(directory_, tempName_.c_str());
    }
  }
  if (placed != 0) return detail::failWithErrno(DosError::AccessDenied);
  // From here on the file belongs to the target name, and discard must no longer unlink anything.
  tempName_.clear();
  return true;
}

bool AtomicFile::finish(bool mustBeNew) {
  if (!makeDurable()) return false;
  if (!place(mustBeNew)) {
    DosError error = lastError();
    discard();
    return detail::fail(error);
  }
  // The rename itself is durable only once the directory is synced. When this fails the call
  // returns false although the target already has its new content.
  if (detail::hostFsync(directory_) != 0) return detail::failWithErrno(DosError::WriteFault);
  return true;
}

// Deletes leftover temporary files whose target name the callback accepts, and returns how many
// went. When a writer holds its shared lock on the directory, nothing is removed and the result is
// 0.
int removeStaleTemporaries(std::string_view directory,
                           const std::function<bool(std::string_view)>& owns) {
  auto host = toHostPath(directory.empty() ? std::string_view(".") : directory);
  if (!host) return 0;
  const int dirFd = ::open(host->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return 0;
  int removed = 0;
  // Held exclusively only while no writer holds its shared lock.
  if (::flock(dirFd, LOCK_EX | LOCK_NB) == 0) {
    // Names are collected first and unlinked after the listing, because deleting entries while
    // readdir runs can disturb what it returns.
    std::vector<std::string> stale;
    // A second descriptor for the listing: closedir closes it, while dirFd stays open and keeps
    // the exclusive lock until the deletions are done.
    const int listing = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (DIR* stream = listing >= 0 ? ::fdopendir(listing) : nullptr) {
      while (const dirent* entry = ::readdir(stream)) {
        auto target = temporaryTargetName(entry->d_name);
        if (target && owns(*target)) stale.emplace_back(entry->d_name);
      }
      ::closedir(stream);
    } else if (listing >= 0) {
      ::close(listing);
    }
    for (const auto& name : stale) {
      if (detail::hostUnlinkAt(dirFd, name.c_str()) == 0) ++removed;
    }
  }
  ::close(dirFd);
  return removed;
}

int removeStaleTemporariesOf(std::string_view path) {
  auto host = toHostPath(path);
  if (!host) return 0;
  const std::string name = host->filename().string();
  // Ignores ASCII case, so leftovers from a write that spelled the name differently are found too.
  // A path without a directory passes an empty one, which is taken as the current directory.
  return removeStaleTemporaries(host->parent_path().string(), [&name](std::string_view target) {
    return asciiEqualNoCase(target, name);
  });
}

}  // namespace plat::dos
