/*
 * Keeps the last DOS error separately for each thread; it stays until setLastError changes it.
 */
#include "platform/dos/error.h"

namespace plat::dos {

namespace {
thread_local DosError lastErrorValue = DosError::None;
}

DosError lastError() { return lastErrorValue; }
void setLastError(DosError error) { lastErrorValue = error; }

}  // namespace plat::dos
