#pragma once
// Starting outside programs and the beep.
#include <functional>
#include <string>
#include <string_view>

namespace plat {

// Starts the command line through /bin/sh, detached, without waiting. Returns a value
// above 31 when it started, else an error number of 31 or below (2: empty command line,
// 0: it could not be started); programs test the result against 32. The command line is
// the user's own.
int winExec(std::string_view commandLine, int showCommand);
void messageBeep(unsigned kind = 0);
unsigned beepCount();

// Ends the program at once with the code, without clean-up.
[[noreturn]] void fatalExit(int code);

}  // namespace plat
