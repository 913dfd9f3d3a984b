/*
 * Runs a child program with its output, and on request its errors, on pipes, so that a test can
 * run it to the end or read a live one line by line. An object owns one process id and the read
 * ends of its pipes, with -1 for what is no longer held. Whoever reaps the process resets the id,
 * so that the destructor, which stops a process still held, can't signal a reused one.
 */
#include "platform/testing/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace plat::testing {

std::optional<ChildProcess> ChildProcess::start(const std::vector<std::string>& argv,
                                                const ProcessOptions& options) {
  if (argv.empty()) return std::nullopt;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  int errorFds[2] = {-1, -1};
  if (options.captureErrors && ::pipe2(errorFds, O_CLOEXEC) != 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return std::nullopt;
  }
  // Both pointer arrays are built before the fork, because in a threaded program the child may
  // make only async-signal-safe calls until exec and so must not allocate. They borrow the
  // caller's strings.
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<char*> environment;
  if (options.environment) {
    for (const auto& entry : *options.environment) {
      environment.push_back(const_cast<char*>(entry.c_str()));
    }
    environment.push_back(nullptr);
  }
  // Taken before the fork so that the child can tell whether its parent died before the death
  // signal was armed, as that signal would then never come.
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    for (int fd : {pipeFds[0], pipeFds[1], errorFds[0], errorFds[1]}) {
      if (fd >= 0) ::close(fd);
    }
    return std::nullopt;
  }
  if (pid == 0) {
    // The program goes with the test even when the test dies before stopping it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    ::dup2(pipeFds[1], STDOUT_FILENO);
    if (errorFds[1] >= 0) ::dup2(errorFds[1], STDERR_FILENO);
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) ::dup2(devNull, STDIN_FILENO);
    if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0) {
      ::_exit(127);
    }
    // There is no PATH search, so argv[0] must be a path, and a relative one is resolved after the
    // chdir above. A failed exec shows up as exit status 127, not as nullopt from start().
    if (options.environment) {
      ::execve(args[0], args.data(), environment.data());
    } else {
      ::execv(args[0], args.data());
    }
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  // The parent must give up its write ends, or its reads would never reach end of file.
  if (errorFds[1] >= 0) ::close(errorFds[1]);
  return ChildProcess(pid, pipeFds[0], errorFds[0]);
}

ProcessResult ChildProcess::run(const std::vector<std::string>& argv,
                                const ProcessOptions& options) {
  ProcessResult result;
  auto child = start(argv, options);
  if (!child) return result;
  // Both streams at once, so that neither pipe can fill up and stall the child.
  pollfd fds[2] = {{child->output_, POLLIN, 0}, {child->errors_, POLLIN, 0}};
  std::string* sinks[2] = {&result.output, &result.errors};
  int open = child->errors_ >= 0 ? 2 : 1;
  while (open > 0) {
    const int ready = ::poll(fds, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    for (int i = 0; i < 2; ++i) {
      // A hang-up without data must still be read, since the read of 0 bytes is what marks the
      // stream as finished.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        fds[i].fd = -1;  // closed with the child below
        --open;
      }
    }
  }
  int status = 0;
  if (::waitpid(child->pid_, &status, 0) == child->pid_) {
    child->pid_ = -1;
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  }
  return result;
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_),
      output_(other.output_),
      errors_(other.errors_),
      pending_(std::move(other.pending_)) {
  // The source is still destroyed after the move, and with the id left in place its stop() would
  // kill the process.
  other.pid_ = -1;
  other.output_ = -1;
  other.errors_ = -1;
}

ChildProcess::~ChildProcess() { stop(); }

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // Buffered lines are served first, even with a zero timeout. Given "a\r\nb", this returns "a"
    // and keeps "b" until its newline arrives.
    const auto newline = pending_.find('\n');
    if (newline != std::string::npos) {
      std::string line = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    // Worked out again on every round, so partial reads can't extend the deadline. Less than a
    // millisecond rounds down to 0 and counts as expired.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (output_ < 0 || left.count() <= 0) return std::nullopt;
    pollfd fd{output_, POLLIN, 0};
    const int ready = ::poll(&fd, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char buffer[512];
    const ssize_t n = ::read(output_, buffer, sizeof buffer);
    if (n <= 0) return std::nullopt;
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
}

bool ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
  if (pid_ <= 0) return true;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Returns the raw wait status, to be taken apart with WIFEXITED and its kin, or -1 when no process
// is held. SIGTERM gets about 2 seconds (200 checks, 10 ms apart) before SIGKILL follows.
int ChildProcess::stop() {
  for (int* fd : {&output_, &errors_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  int status = 0;
  for (int i = 0; i < 200; ++i) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return status;
}

}  // namespace plat::testing
