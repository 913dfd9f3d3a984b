// An open directory: listing and relative opens.
#include "platform/dos/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>
#include <vector>

#include "directory_cache.h"
#include "host_calls.h"
#include "host_error.h"
#include "platform/dos/path.h"

namespace plat::dos {

namespace {

// A directory that is missing is "path not found" to DOS; one that may not be
// read is "access denied".
bool failedToList() {
  if (errno == ENOENT || errno == ENOTDIR) return detail::fail(DosError::PathNotFound);
  return detail::failWithErrno(DosError::ReadFault);
}

}  // namespace

std::optional<Directory> Directory::open(std::string_view path) {
  auto host = toHostPath(path.empty() ? std::string_view(".") : path);
  if (!host) return std::nullopt;
  std::string dir = host->string();
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    failedToList();
    return std::nullopt;
  }
  if (dir.back() != '/') dir += '/';
  return Directory(fd, std::move(dir));
}

Directory::Directory(Directory&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), hostPath_(std::move(other.hostPath_)) {}

Directory& Directory::operator=(Directory&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
    hostPath_ = std::move(other.hostPath_);
  }
  return *this;
}

Directory::~Directory() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

bool Directory::forEachFileName(const std::function<void(std::string_view)>& visit) const {
  // Read straight from the open descriptor (from its start every time): no
  // stream to open, no status taken twice.
  struct stat info {};
  if (::fstat(descriptor_, &info) != 0 || ::lseek(descriptor_, 0, SEEK_SET) < 0) {
    return failedToList();
  }
  std::vector<std::string> names;
  alignas(8) std::array<char, 32 * 1024> buffer;
  for (;;) {
    const ssize_t got = ::getdents64(descriptor_, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return failedToList();
    if (got == 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + at);
      at += entry->d_reclen;
      std::string_view name(entry->d_name);
      if (name == "." || name == "..") continue;
      names.emplace_back(name);
      bool regular = entry->d_type == DT_REG;
      if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
        struct stat file {};
        regular = ::fstatat(descriptor_, entry->d_name, &file, 0) == 0 && S_ISREG(file.st_mode);
      }
      if (regular) visit(name);
    }
  }
  // The names answer the case-insensitive lookups in this directory that follow.
  std::string dir = hostPath_.size() > 1 ? hostPath_.substr(0, hostPath_.size() - 1) : hostPath_;
  detail::rememberListing(dir, info, std::move(names));
  return true;
}

int Directory::openNamed(std::string_view name, int flags) const {
  if (name.empty() || name.find('/') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    errno = ENOENT;
    return -1;
  }
  std::string asked(name);
  int fd = detail::hostOpenAt(descriptor_, asked.c_str(), flags);
  if (fd >= 0 || errno != ENOENT) return fd;
  // Another spelling ("12.msg" for "12.MSG"), from the listing if there was one.
  struct stat info {};
  if (::fstat(descriptor_, &info) != 0) return -1;
  std::string dir = hostPath_.size() > 1 ? hostPath_.substr(0, hostPath_.size() - 1) : hostPath_;
  auto found = detail::findOtherSpelling(dir, info, name, /*confirm=*/false);
  if (!found) {
    errno = ENOENT;
    return -1;
  }
  fd = detail::hostOpenAt(descriptor_, found->c_str(), flags);
  if (fd >= 0 || errno != ENOENT) return fd;
  // The remembered spelling went meanwhile: look once more in a fresh listing.
  found = detail::findOtherSpelling(dir, info, name);
  if (!found) {
    errno = ENOENT;
    return -1;
  }
  return detail::hostOpenAt(descriptor_, found->c_str(), flags);
}

std::optional<File> Directory::openFile(std::string_view name, Access access) const {
  int flags = access == Access::Read ? O_RDONLY : access == Access::Write ? O_WRONLY : O_RDWR;
  const int fd = openNamed(name, flags | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    detail::failWithErrno(DosError::FileNotFound);
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    detail::fail(DosError::AccessDenied);
    return std::nullopt;
  }
  // O_NONBLOCK does nothing to a regular file's reads and writes: it stays.
  return File::adoptDescriptor(fd);
}

std::optional<std::size_t> Directory::readStart(std::string_view name,
                                                std::span<std::uint8_t> bytes) const {
  const int fd = openNamed(name, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return got;
}

}  // namespace plat::dos
