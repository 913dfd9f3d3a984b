/*
 * Puts the fault gate in front of the host calls that change files. A gated wrapper asks
 * mayChangeFiles first, and on refusal returns -1 with errno already set, before the host is
 * touched. Syncs count as changes too, so a fault can fall between a write and its fsync.
 */
#include "host_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plat::dos::detail {

namespace {

// Callers pass the gate before entering this loop, so a call repeated after EINTR still counts as
// one change.
template <typename Call>
auto retried(Call call) {
  decltype(call()) result;
  do {
    result = call();
  } while (result < 0 && errno == EINTR);
  return result;
}

}  // namespace

int hostOpen(const char* path, int flags, mode_t mode) {
  // An open that can neither create nor truncate skips the gate and leaves the change count alone.
  if ((flags & (O_CREAT | O_TRUNC)) != 0 && !mayChangeFiles()) return -1;
  return retried([&] { return ::open(path, flags | O_CLOEXEC, mode); });
}

int hostOpenAt(int dirFd, const char* name, int flags, mode_t mode) {
  if ((flags & (O_CREAT | O_TRUNC)) != 0 && !mayChangeFiles()) return -1;
  return retried([&] { return ::openat(dirFd, name, flags | O_CLOEXEC, mode); });
}

// May write less than size, as write does; the caller has to send the rest.
ssize_t hostWrite(int fd, const void* data, size_t size) {
  if (!mayChangeFiles()) return -1;
  return retried([&] { return ::write(fd, data, size); });
}

int hostFsync(int fd) {
  if (!mayChangeFiles()) return -1;
  return retried([&] { return ::fsync(fd); });
}

int hostFdatasync(int fd) {
  if (!mayChangeFiles()) return -1;
  return retried([&] { return ::fdatasync(fd); });
}

int hostFchmod(int fd, mode_t mode) {
  if (!mayChangeFiles()) return -1;
  return ::fchmod(fd, mode);
}

int hostRenameAt(int fromDir, const char* from, int toDir, const char* to) {
  if (!mayChangeFiles()) return -1;
  return ::renameat(fromDir, from, toDir, to);
}

// Fails with EEXIST when the target name is taken, where hostRenameAt would replace it.
int hostRenameAtNoReplace(int fromDir, const char* from, int toDir, const char* to) {
  if (!mayChangeFiles()) return -1;
  return ::renameat2(fromDir, from, toDir, to, RENAME_NOREPLACE);
}

int hostLinkAt(int fromDir, const char* from, int toDir, const char* to) {
  if (!mayChangeFiles()) return -1;
  return ::linkat(fromDir, from, toDir, to, 0);
}

int hostUnlinkAt(int dirFd, const char* name, int flags) {
  if (!mayChangeFiles()) return -1;
  return ::unlinkat(dirFd, name, flags);
}

int hostMkdir(const char* path, mode_t mode) {
  if (!mayChangeFiles()) return -1;
  return ::mkdir(path, mode);
}

int hostRmdir(const char* path) {
  if (!mayChangeFiles()) return -1;
  return ::rmdir(path);
}

int hostClose(int fd) {
  int result = ::close(fd);
  // Closing again could hit a descriptor that another thread has just been given under the same
  // number.
  if (result != 0 && errno == EINTR) return 0;
  return result;
}

bool syncDirectoryAt(const char* path) {
  // These flags do not trigger the gate, so the whole function counts as one change, the fsync.
  const int fd = hostOpen(path[0] == '\0' ? "." : path, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool synced = hostFsync(fd) == 0;
  ::close(fd);
  return synced;
}

}  // namespace plat::dos::detail
