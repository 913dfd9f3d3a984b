#pragma once
// Turning host errno values into the DOS error codes the programs see.
#include "platform/dos/error.h"

namespace plat::dos::detail {

DosError dosErrorFromErrno(int hostErrno, DosError fallback = DosError::AccessDenied);
// Sets the last error from errno and returns false, for one-line failure paths.
bool failWithErrno(DosError fallback = DosError::AccessDenied);
bool fail(DosError error);

}  // namespace plat::dos::detail
