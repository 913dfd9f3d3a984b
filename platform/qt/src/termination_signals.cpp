#include "termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace plat::qt {
namespace {

int pipeFds[2] = {-1, -1};
struct sigaction previousTerm, previousHup;

void onTermination(int) {
  const int saved = errno;
  const char byte = 1;
  // A full pipe already holds a wake-up; nothing else is safe to do here.
  [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], &byte, 1);
  errno = saved;
}

}  // namespace

bool TerminationSignals::start(std::function<void()> onSignal) {
  if (pipeFds[0] >= 0 || ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  onSignal_ = std::move(onSignal);
  notifier_ = std::make_unique<QSocketNotifier>(pipeFds[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    char bytes[16];
    while (::read(pipeFds[0], bytes, sizeof bytes) > 0) {
    }
    // The first signal is answered; a second one ends the process as it would have.
    restoreHandlers();
    if (onSignal_) onSignal_();
  });
  struct sigaction action {};
  action.sa_handler = onTermination;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, &previousTerm);
  ::sigaction(SIGHUP, &action, &previousHup);
  handlersInstalled_ = true;
  return true;
}

void TerminationSignals::restoreHandlers() {
  if (!handlersInstalled_) return;
  ::sigaction(SIGTERM, &previousTerm, nullptr);
  ::sigaction(SIGHUP, &previousHup, nullptr);
  handlersInstalled_ = false;
}

void TerminationSignals::stop() {
  if (!notifier_) return;
  restoreHandlers();
  notifier_.reset();
  onSignal_ = nullptr;
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  pipeFds[0] = pipeFds[1] = -1;
}

}  // namespace plat::qt
