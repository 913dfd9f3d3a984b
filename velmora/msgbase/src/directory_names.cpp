/*
 * Lists the regular files of a host directory and reads the first bytes of single files through
 * POSIX descriptors. Both listing functions open a stream of their own and hand it to
 * VisitRegularFiles, which closes it. A HostDirectory owns one descriptor, and its listings and
 * reads are opened relative to that.
 */
#include "directory_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace velmora::msgbase::detail {

namespace {

// Lists an open directory stream; closes it.
void VisitRegularFiles(DIR* stream, const std::function<void(std::string_view)>& visit) {
  const int dirFd = ::dirfd(stream);
  while (const dirent* entry = ::readdir(stream)) {
    std::string_view name(entry->d_name);
    bool regular = entry->d_type == DT_REG;
    // Some file systems report no type, and a link says nothing about its target. fstatat follows
    // links here, so a link to a regular file is listed and a dangling one is not.
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      struct stat info {};
      regular = ::fstatat(dirFd, entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
    }
    if (regular) visit(name);
  }
  ::closedir(stream);
}

}  // namespace

bool ForEachFileName(const std::filesystem::path& directory,
                     const std::function<void(std::string_view)>& visit) {
  DIR* stream = ::opendir(directory.c_str());
  if (!stream) return false;
  VisitRegularFiles(stream, visit);
  return true;
}

std::optional<HostDirectory> HostDirectory::Open(const std::filesystem::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  return HostDirectory(fd);
}

// The source is left with -1, so its destructor does not close the descriptor that moved.
HostDirectory::HostDirectory(HostDirectory&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

HostDirectory& HostDirectory::operator=(HostDirectory&& other) noexcept {
  // Moving onto itself would otherwise close the descriptor still in use.
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

HostDirectory::~HostDirectory() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

bool HostDirectory::ForEachFileName(const std::function<void(std::string_view)>& visit) const {
  // A stream of its own, so that listing never moves a shared position.
  const int listing = ::openat(descriptor_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return false;
  // On success the stream owns the descriptor and closedir closes it; only a failure leaves it to
  // be closed here.
  DIR* stream = ::fdopendir(listing);
  if (!stream) {
    ::close(listing);
    return false;
  }
  VisitRegularFiles(stream, visit);
  return true;
}

std::optional<std::size_t> HostDirectory::ReadStart(const std::string& name,
                                                    std::span<std::uint8_t> bytes) const {
  // A slash could lead out of the directory, so only plain names are accepted.
  if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
  const int fd = ::openat(descriptor_, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::size_t got = 0;
  // One read may return less than asked, so it repeats until the span is full or the file ends.
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return got;
}

}  // namespace velmora::msgbase::detail
