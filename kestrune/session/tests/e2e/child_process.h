#pragma once
// A program started by a test, with its standard output readable line by line.
// It is stopped (SIGTERM, then SIGKILL) when the object goes away.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace kestrune::session::testing {

class ChildProcess {
 public:
  static std::optional<ChildProcess> start(const std::vector<std::string>& argv);

  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ChildProcess(const ChildProcess&) = delete;
  ~ChildProcess();

  // The next line of standard output (without its line end), or nullopt at end
  // of output or when nothing came within the timeout.
  std::optional<std::string> readLine(std::chrono::milliseconds timeout);
  // Waits for the program to end by itself; true when it has.
  bool waitForExit(std::chrono::milliseconds timeout);
  // Stops the program and waits for it; returns its exit status.
  int stop();
  pid_t pid() const { return pid_; }

 private:
  ChildProcess(pid_t pid, int output) : pid_(pid), output_(output) {}
  pid_t pid_ = -1;
  int output_ = -1;
  std::string pending_;
};

}  // namespace kestrune::session::testing
