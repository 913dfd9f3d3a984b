/*
 * Translates host errno values into DOS codes and records them as the last error. failWithErrno
 * reads errno when called, so nothing that may overwrite it can come between the failed call and
 * this one.
 */
#include "host_error.h"

#include <cerrno>

namespace plat::dos::detail {

DosError dosErrorFromErrno(int hostErrno, DosError fallback) {
  switch (hostErrno) {
    case ENOENT:
      return DosError::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return DosError::PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ENOTEMPTY:
    case EBUSY:
      return DosError::AccessDenied;
    case EEXIST:
      return DosError::FileExists;
    case EMFILE:
    case ENFILE:
      return DosError::TooManyOpenFiles;
    case ENOMEM:
      return DosError::InsufficientMemory;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return DosError::DiskFull;
    case EXDEV:
      return DosError::NotSameDevice;
    case EBADF:
      return DosError::InvalidHandle;
    case EINVAL:
      return DosError::InvalidFunction;
    default:
      // Reached only for values not listed above. EIO is one, so an injected fault shows up as the
      // caller's fallback.
      return fallback;
  }
}

bool failWithErrno(DosError fallback) {
  setLastError(dosErrorFromErrno(errno, fallback));
  return false;
}

bool fail(DosError error) {
  setLastError(error);
  return false;
}

}  // namespace plat::dos::detail
