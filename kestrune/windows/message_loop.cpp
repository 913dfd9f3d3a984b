/*
 * Moves messages from the queue to the windows and calls Program::idle whenever the queue runs
 * dry.
 */
#include "message_loop.h"

#include "platform/win/winapi.h"
#include "program.h"

namespace kestrune::windows {
namespace {

// One message; false for the quit message.
bool deliver(Program& program, plat::Message& m) {
  if (m.id == plat::msg::Quit) return false;
  if (!plat::translateAccelerator(program.mainWindow(), program.accelerators(), m)) {
    plat::translateMessage(m);
    plat::dispatchMessage(m);
  }
  return true;
}

}  // namespace

int runMessageLoop(Program& program) {
  plat::Message m;
  while (true) {
    if (plat::peekMessage(m, true)) {
      if (!deliver(program, m)) return static_cast<int>(m.w);
      continue;
    }
    program.idle();
    // idle() may itself have queued messages, so the queue is checked again before waiting.
    if (plat::queueEmpty()) plat::waitForInput(10);
  }
}

bool deliverPending(Program& program) {
  plat::Message m;
  while (plat::peekMessage(m, true)) {
    if (!deliver(program, m)) {
      // Puts the quit message back so that runMessageLoop further out also ends, with the same
      // code.
      plat::postQuitMessage(static_cast<int>(m.w));
      return false;
    }
  }
  program.idle();
  return true;
}

}  // namespace kestrune::windows
