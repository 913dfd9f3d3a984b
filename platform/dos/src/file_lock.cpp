/*
 * Holds an exclusive lock as an flock on a file at the given path, and removes that file when the
 * lock object dies. acquire opens or creates the file, insists on a regular one, locks it without
 * waiting, then asks stillNamed whether the path still leads to the locked inode; if not, it
 * starts over. The FileLock it returns owns both the descriptor and the file's name.
 */
#include "platform/dos/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "host_calls.h"
#include "host_error.h"
#include "platform/dos/path.h"

namespace plat::dos {

namespace {

// Another holder may remove the file between our open and our lock; the lock
// then sits on a file that no longer has the name, so try again.
constexpr int Attempts = 8;

bool stillNamed(int descriptor, const std::string& path) {
  struct stat held {
  }, named{};
  return ::fstat(descriptor, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

std::optional<FileLock> FileLock::acquire(std::string_view path, Refusal& refusal) {
  refusal = Refusal::Failed;
  auto host = toHostPath(path);
  if (!host) return std::nullopt;
  const std::string hostPath = host->string();
  for (int attempt = 0; attempt < Attempts; ++attempt) {
    const int fd =
        detail::hostOpen(hostPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY, 0644);
    if (fd < 0) {
      detail::failWithErrno();
      return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(fd);
      detail::fail(DosError::AccessDenied);
      return std::nullopt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      // Read errno before close, which may overwrite it.
      const bool held = errno == EWOULDBLOCK;
      ::close(fd);
      refusal = held ? Refusal::Busy : Refusal::Failed;
      detail::fail(held ? DosError::AccessDenied : DosError::InvalidFunction);
      return std::nullopt;
    }
    if (stillNamed(fd, hostPath)) return FileLock(hostPath, fd);
    ::close(fd);
  }
  refusal = Refusal::Busy;
  return std::nullopt;
}

// The source is left with -1, so its destructor neither unlinks nor closes.
FileLock::FileLock(FileLock&& other) noexcept
    : hostPath_(std::move(other.hostPath_)), descriptor_(std::exchange(other.descriptor_, -1)) {}

FileLock::~FileLock() {
  if (descriptor_ < 0) return;
  // Unlink while the lock is still held: after the close another process could lock this file and
  // then lose its name.
  detail::hostUnlinkAt(AT_FDCWD, hostPath_.c_str());
  ::close(descriptor_);
}

}  // namespace plat::dos
