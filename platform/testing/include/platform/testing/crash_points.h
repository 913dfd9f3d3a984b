#pragma once
// Runs an operation with a crash at each of its file-changing calls in turn.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/dos/file_faults.h"

namespace plat::testing {

// First counts the file-changing calls of one clean run of `operation` (after
// `reset` has laid out the old state); then, for every n up to that count,
// lays out the old state again, runs `operation` with a crash at call n and
// calls `afterCrash(n)` with the seam disarmed, where the test opens the files
// as the next run would and checks them. Returns the number of calls.
using plat::dos::armFileFault;
using plat::dos::disarmFileFault;
using plat::dos::fileChangeCount;
using plat::dos::FileFaultMode;
using plat::dos::resetFileChangeCount;

inline std::uint64_t forEachCrashPoint(const std::function<void()>& reset,
                                       const std::function<void()>& operation,
                                       const std::function<void(std::uint64_t n)>& afterCrash) {
  reset();
  resetFileChangeCount();
  operation();
  const std::uint64_t calls = fileChangeCount();
  for (std::uint64_t n = 1; n <= calls; ++n) {
    reset();
    armFileFault(n, FileFaultMode::Crash);
    operation();
    disarmFileFault();
    SCOPED_TRACE(::testing::Message() << "crash at file change " << n << " of " << calls);
    afterCrash(n);
  }
  return calls;
}

}  // namespace plat::testing
