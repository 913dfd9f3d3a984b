// Starting outside programs, the beep, and the fatal exit.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/win/host.h"
#include "platform/win/system.h"
#include "state.h"

namespace plat {

using namespace detail;

// The command line is the user's own (a setting they typed); it runs through /bin/sh in a
// detached grandchild so that no zombie is left and the program does not wait.
int winExec(std::string_view commandLine, int) {
  if (commandLine.empty()) return 2;  // file not found
  if (host::hooks().startProgram) {
    host::hooks().startProgram(commandLine);
    return 33;
  }
  const std::string command(commandLine);
  const pid_t child = fork();
  if (child < 0) return 0;
  if (child == 0) {
    setsid();
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return (WIFEXITED(status) && WEXITSTATUS(status) == 0) ? 33 : 0;
}

namespace {
unsigned& beeps() {
  static unsigned n = 0;
  return n;
}
}  // namespace

void messageBeep(unsigned kind) {
  ++beeps();
  if (host::hooks().beep) {
    host::hooks().beep(kind);
    return;
  }
  if (running()) state().backend->beep();
}
unsigned beepCount() { return beeps(); }

void fatalExit(int code) {
  if (host::hooks().fatalExit) host::hooks().fatalExit(code);
  std::_Exit(code);
}

}  // namespace plat
