#pragma once
// Starting another program, as WinExec did: without a shell and without
// waiting for it.
#include <span>
#include <string>

namespace plat::dos {

// Starts argv[0] with the arguments argv (argv[0] included) and returns at once.
// argv[0] is a host path, or a bare name looked up on the host PATH. No shell
// sees the arguments. The program runs in its own session with standard input
// from /dev/null; it is started through a short-lived intermediate process that
// is waited for, so no zombie stays behind whatever the program does.
// False when it could not be started (the DOS last error tells why:
// FileNotFound, AccessDenied, or InsufficientMemory).
bool startProgram(std::span<const std::string> argv);

}  // namespace plat::dos
