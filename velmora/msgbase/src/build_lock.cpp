#include "build_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/dos/path.h"

namespace velmora::msgbase::detail {

namespace {

// Another builder may remove the file between our open and our lock; the
// lock then sits on a file that no longer has the name, so try again.
constexpr int kAttempts = 8;

bool StillNamed(int descriptor, const std::string& path) {
  struct stat held {
  }, named{};
  return ::fstat(descriptor, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

std::optional<BuildLock> BuildLock::Acquire(std::string_view path, Refusal& refusal) {
  refusal = Refusal::Failed;
  auto host = plat::dos::toHostPath(path);
  if (!host) return std::nullopt;
  const std::string hostPath = host->string();
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const int fd = ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return std::nullopt;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const bool held = errno == EWOULDBLOCK;
      ::close(fd);
      refusal = held ? Refusal::Busy : Refusal::Failed;
      return std::nullopt;
    }
    if (StillNamed(fd, hostPath)) return BuildLock(hostPath, fd);
    ::close(fd);
  }
  refusal = Refusal::Busy;
  return std::nullopt;
}

BuildLock::BuildLock(BuildLock&& other) noexcept
    : hostPath_(std::move(other.hostPath_)), descriptor_(std::exchange(other.descriptor_, -1)) {}

BuildLock::~BuildLock() {
  if (descriptor_ < 0) return;
  ::unlink(hostPath_.c_str());
  ::close(descriptor_);
}

}  // namespace velmora::msgbase::detail
