#pragma once
// Test seam for crash safety: every call of this library that changes the file
// system (creating, writing, syncing, renaming, linking or removing a file or
// directory) is counted, and the n-th one can be made to fail.
//  - FailOne: that one call fails (a full disk, a write error) and the program
//    goes on, so its error paths run.
//  - Crash: that call and every later one fail, as if the program had died
//    there: nothing more reaches the disk, not even its clean-up.
// After a Crash the test disarms the seam and opens the files again, as the
// next run of the program would.
#include <cstdint>

namespace plat::dos {

enum class FileFaultMode { FailOne, Crash };

// Arms the seam: counting starts again, and change number `n` (from 1) fails.
void armFileFault(std::uint64_t n, FileFaultMode mode);
// Stops failing; the count goes on.
void disarmFileFault();
// File-changing calls since the last arm or reset.
std::uint64_t fileChangeCount();
void resetFileChangeCount();

}  // namespace plat::dos
