#pragma once
// SIGTERM and SIGHUP (what a shutdown or a closing terminal sends) as a call on the Qt
// thread: the signal handler only writes a byte into a pipe that the event loop watches.
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace plat::qt {

class TerminationSignals {
 public:
  // Installs the handlers; `onSignal` runs from the event loop when a signal came. Only the
  // first signal is caught: the handlers that were there before come back then, so a
  // second signal ends the process. Only one instance watches at a time; false when
  // another does or the pipe fails.
  bool start(std::function<void()> onSignal);
  // Restores the handlers that were there before.
  void stop();
  ~TerminationSignals() { stop(); }

 private:
  void restoreHandlers();

  std::unique_ptr<QSocketNotifier> notifier_;
  bool handlersInstalled_ = false;
  std::function<void()> onSignal_;
};

}  // namespace plat::qt
