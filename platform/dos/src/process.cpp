/*
 * Starts a host program detached from the caller and reports whether it could be executed.
 * startProgram settles the file to run, then forks twice: the first child forks the program and
 * exits at once, so the caller reaps it quickly and never has to wait for the program itself. A
 * close-on-exec pipe carries the outcome back: end of file means the exec succeeded, while an int
 * is the errno of a failed second fork or exec, which ErrorOf turns into a DosError.
 */
#include "platform/dos/process.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/dos/error.h"

extern char** environ;

namespace plat::dos {

namespace {

bool IsExecutableFile(const std::string& path) {
  return ::access(path.c_str(), X_OK) == 0 && ::access(path.c_str(), F_OK) == 0;
}

// The file to execute: argv[0] itself when it holds a '/', else the first
// executable of that name on the host PATH.
std::optional<std::string> ResolveProgram(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string::npos) return name;
  const char* path = ::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/bin:/bin";
  while (true) {
    const std::size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    // An empty PATH entry means the current directory: "/usr/bin::/bin" tries "./name" second.
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
    if (colon == std::string_view::npos) return std::nullopt;
    dirs.remove_prefix(colon + 1);
  }
}

DosError ErrorOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return DosError::FileNotFound;
    case ENOMEM:
    case EAGAIN:
      return DosError::InsufficientMemory;
    default:
      return DosError::AccessDenied;
  }
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void RunChild(const char* program, char* const* argv, int reportFd) {
  const pid_t grandchild = ::fork();
  if (grandchild != 0) {
    if (grandchild < 0) {
      const int error = errno;
      [[maybe_unused]] ssize_t ignored = ::write(reportFd, &error, sizeof error);
    }
    ::_exit(0);
  }
  ::setsid();
  const int devNull = ::open("/dev/null", O_RDONLY);
  if (devNull >= 0) {
    ::dup2(devNull, 0);
    // If descriptor 0 was closed, open returns 0 itself, and closing it would undo the
    // redirection.
    if (devNull != 0) ::close(devNull);
  }
  ::execve(program, argv, environ);
  // Reached only when execve fails, since success replaces this process image.
  const int error = errno;
  [[maybe_unused]] ssize_t ignored = ::write(reportFd, &error, sizeof error);
  ::_exit(127);
}

}  // namespace

bool startProgram(std::span<const std::string> argv) {
  if (argv.empty()) {
    setLastError(DosError::FileNotFound);
    return false;
  }
  const std::optional<std::string> program = ResolveProgram(argv[0]);
  // A name holding '/' comes back from ResolveProgram unchecked, so it is tested here.
  if (!program || !IsExecutableFile(*program)) {
    setLastError(program && ::access(program->c_str(), F_OK) == 0 ? DosError::AccessDenied
                                                                  : DosError::FileNotFound);
    return false;
  }
  // Built before the fork because allocating is not async-signal-safe in the child. The pointers
  // refer into these strings, so copies must not change afterwards.
  std::vector<std::string> copies(argv.begin(), argv.end());
  std::vector<char*> pointers;
  pointers.reserve(copies.size() + 1);
  for (std::string& arg : copies) pointers.push_back(arg.data());
  pointers.push_back(nullptr);

  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    setLastError(DosError::InsufficientMemory);
    return false;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    RunChild(program->c_str(), pointers.data(), report[1]);
  }
  ::close(report[1]);
  if (child < 0) {
    ::close(report[0]);
    setLastError(DosError::InsufficientMemory);
    return false;
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // The pipe closes at a successful exec; a failure sends errno first.
  int error = 0;
  ssize_t got;
  do {
    // Blocks until data arrives or the last write end closes, which is why the parent closes its
    // own first.
    got = ::read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (got == static_cast<ssize_t>(sizeof error)) {
    setLastError(ErrorOf(error));
    return false;
  }
  return true;
}

}  // namespace plat::dos
