#pragma once
// A program started by a test, with its standard output readable line by line.
// It is stopped (SIGTERM, then SIGKILL) when the object goes away, and it goes
// with the test when the test dies first.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace plat::testing {

struct ProcessOptions {
  // The whole environment of the program ("NAME=value"); nullopt keeps the test's.
  std::optional<std::vector<std::string>> environment;
  std::string workingDirectory;  // empty: the test's
  bool captureErrors = false;    // standard error to a pipe of its own (run() collects it)
};

// What a program that ran to its end wrote and how it ended.
struct ProcessResult {
  int exitStatus = -1;  // -1 when it could not be started or did not exit normally
  std::string output;   // its standard output
  std::string errors;   // its standard error, when captured
};

class ChildProcess {
 public:
  // argv[0] is the program's path. Standard input is /dev/null.
  static std::optional<ChildProcess> start(const std::vector<std::string>& argv,
                                           const ProcessOptions& options = {});
  // Runs a program to its end and collects its standard output.
  static ProcessResult run(const std::vector<std::string>& argv,
                           const ProcessOptions& options = {});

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
  ChildProcess(pid_t pid, int output, int errors) : pid_(pid), output_(output), errors_(errors) {}
  pid_t pid_ = -1;
  int output_ = -1;
  int errors_ = -1;
  std::string pending_;
};

}  // namespace plat::testing
