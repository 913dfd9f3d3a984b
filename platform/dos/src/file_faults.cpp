// The counter and the armed fault behind the crash-injection seam.
#include "platform/dos/file_faults.h"

#include <atomic>
#include <cerrno>

#include "host_calls.h"

namespace plat::dos {

namespace {

std::atomic<std::uint64_t> changes{0};
std::atomic<std::uint64_t> failAt{0};  // 0: not armed
std::atomic<bool> crash{false};

}  // namespace

void armFileFault(std::uint64_t n, FileFaultMode mode) {
  changes = 0;
  crash = mode == FileFaultMode::Crash;
  failAt = n;
}

void disarmFileFault() { failAt = 0; }

std::uint64_t fileChangeCount() { return changes; }

void resetFileChangeCount() { changes = 0; }

namespace detail {

bool mayChangeFiles() {
  const std::uint64_t n = ++changes;
  const std::uint64_t at = failAt;
  if (at == 0) return true;
  if (n == at || (crash && n > at)) {
    errno = EIO;
    return false;
  }
  return true;
}

}  // namespace detail

}  // namespace plat::dos
