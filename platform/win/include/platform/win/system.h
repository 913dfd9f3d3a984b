#pragma once
// Starting outside programs and the beep.
#include <functional>
#include <string>
#include <string_view>

namespace plat {

// Starts the command line through /bin/sh, detached, without waiting. Returns a value
// above 31 on success, as the 16-bit call did. The command line is the user's own.
int winExec(std::string_view commandLine, int showCommand);
void messageBeep(unsigned kind = 0);
unsigned beepCount();

// Ends the program at once with the code, without clean-up.
[[noreturn]] void fatalExit(int code);

}  // namespace plat
