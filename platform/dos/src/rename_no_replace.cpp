// A rename that never replaces an existing file, with no window between the
// check and the move where the file system allows it.
#include "rename_no_replace.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host_calls.h"
#include "host_error.h"

namespace plat::dos::detail {

namespace {

bool refusesFlag(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

bool cannotLink(int error) { return error == EPERM || error == EOPNOTSUPP || error == EMLINK; }

bool checkThenRename(const std::string& from, const std::string& to) {
  struct stat info {};
  if (::lstat(to.c_str(), &info) == 0) return fail(DosError::FileExists);
  if (hostRenameAt(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str()) != 0) return failWithErrno();
  return true;
}

}  // namespace

bool renameByLink(const std::string& from, const std::string& to) {
  struct stat source {};
  if (::lstat(from.c_str(), &source) != 0) return failWithErrno(DosError::FileNotFound);
  if (S_ISDIR(source.st_mode)) return checkThenRename(from, to);
  if (hostLinkAt(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str()) != 0) {
    if (errno == EEXIST) return fail(DosError::FileExists);
    if (cannotLink(errno)) return checkThenRename(from, to);
    return failWithErrno();
  }
  if (hostUnlinkAt(AT_FDCWD, from.c_str()) != 0) {
    // Both names now hold the file; take the new one back so nothing changed.
    int error = errno;
    ::unlink(to.c_str());
    errno = error;
    return failWithErrno();
  }
  return true;
}

bool renameNoReplace(const std::string& from, const std::string& to) {
  if (hostRenameAtNoReplace(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str()) == 0) return true;
  if (errno == EEXIST) return fail(DosError::FileExists);
  if (!refusesFlag(errno)) return failWithErrno();
  return renameByLink(from, to);
}

}  // namespace plat::dos::detail
