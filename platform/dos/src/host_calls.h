#pragma once
// The host system calls of this library that change the file system, each
// behind the crash-injection gate (file_faults.h), and the few that every
// file operation needs. Each returns what the system call returns, with errno
// set on failure; EINTR is retried.
#include <sys/types.h>

namespace plat::dos::detail {

// False, with errno set to EIO, when the test seam fails this change.
bool mayChangeFiles();

// open/openat: gated when the flags can create or truncate a file.
int hostOpen(const char* path, int flags, mode_t mode = 0666);
int hostOpenAt(int dirFd, const char* name, int flags, mode_t mode = 0666);
ssize_t hostWrite(int fd, const void* data, size_t size);
int hostFsync(int fd);
int hostFdatasync(int fd);
int hostFchmod(int fd, mode_t mode);
int hostRenameAt(int fromDir, const char* from, int toDir, const char* to);
int hostRenameAtNoReplace(int fromDir, const char* from, int toDir, const char* to);
int hostLinkAt(int fromDir, const char* from, int toDir, const char* to);
int hostUnlinkAt(int dirFd, const char* name, int flags = 0);
int hostMkdir(const char* path, mode_t mode);
int hostRmdir(const char* path);
// Closes, ignoring EINTR (the descriptor is gone either way on Linux).
int hostClose(int fd);

// fsync of the directory at `path` (or ".") so that renames in it last.
bool syncDirectoryAt(const char* path);

}  // namespace plat::dos::detail
