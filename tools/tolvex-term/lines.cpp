/*
 * Gives the terminal one polled interface over a descriptor, a serial port or a block of bytes
 * held in memory. The open functions do the steps that can fail and return either a line or an
 * error text. After that the owner calls receive repeatedly, hands typed bytes to send, and stops
 * when finished turns true. A descriptor or port that is lost sets a flag, which finished reports.
 * Destroying the line releases its descriptor, port or child process.
 */
#include "lines.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/comm/comm.h"

namespace term {
namespace {

// Needs a non-blocking descriptor; on a blocking one the loop would stall once the waiting bytes
// were taken. The size is tested after each append, so one call returns at most 16383 + 4096 =
// 20479 bytes and a flood cannot hold the caller here. Data read just before the end is returned
// by the same call that sets closed.
std::vector<std::uint8_t> readAvailable(int fd, bool& closed) {
  std::vector<std::uint8_t> out;
  std::uint8_t buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      out.insert(out.end(), buffer, buffer + n);
      if (out.size() >= 16384) break;
      continue;
    }
    // A read that would block or was interrupted leaves the line open for the next call. Any other
    // error ends it, including the EIO that Linux gives on a pseudo-terminal whose shell side has
    // closed.
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) closed = true;
    break;
  }
  return out;
}

// How long a send waits for a full line to take more bytes before the rest
// of that send is dropped.
constexpr int kSendWaitMs = 2000;

// Writes every byte of `bytes`, waiting while the line is full rather than
// spinning on it. A socket is written with MSG_NOSIGNAL so a peer that has
// gone away is an error here, not a SIGPIPE that ends the program. False
// when the line is gone.
bool writeAll(int fd, bool socket, const std::string& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = socket ? ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL)
                             : ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n > 0) {
      at += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd wanted{fd, POLLOUT, 0};
      const int ready = ::poll(&wanted, 1, kSendWaitMs);
      // A hang-up or error without POLLOUT falls through to the false below, so a dead line is not
      // polled again.
      if (ready > 0 && (wanted.revents & POLLOUT)) continue;
      if (ready == 0) return true;  // still full: the rest is dropped, the line stays
      if (ready < 0 && errno == EINTR) continue;
    }
    return false;
  }
  return true;
}

class FdLine : public Line {
 public:
  FdLine(int fd, bool socket, std::string what, pid_t child = -1)
      : fd_(fd), socket_(socket), what_(std::move(what)), child_(child) {
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  }
  ~FdLine() override {
    ::close(fd_);
    // The shell gets a hang-up and is waited for, so no zombie is left. Lines without a child must
    // skip this: kill with -1 would signal every process the user may signal.
    if (child_ > 0) {
      ::kill(child_, SIGHUP);
      ::waitpid(child_, nullptr, 0);
    }
  }
  std::vector<std::uint8_t> receive() override {
    return closed_ ? std::vector<std::uint8_t>{} : readAvailable(fd_, closed_);
  }
  void send(const std::string& bytes) override {
    if (!closed_ && !writeAll(fd_, socket_, bytes)) closed_ = true;
  }
  bool finished() const override { return closed_; }
  std::string describe() const override { return what_; }

 private:
  int fd_;
  bool socket_;
  std::string what_;
  pid_t child_;
  bool closed_ = false;
};

// Paces the bytes by the time since construction, not by the number of calls, so uneven polling
// does not change the average speed. At 960 bytes a second, 2.5 seconds make 2400 bytes due; if
// 1900 were sent, the next call returns 500.
class ReplayLine : public Line {
 public:
  ReplayLine(std::vector<std::uint8_t> bytes, unsigned rate, std::string what)
      : bytes_(std::move(bytes)),
        rate_(rate),
        what_(std::move(what)),
        start_(std::chrono::steady_clock::now()) {}
  std::vector<std::uint8_t> receive() override {
    std::size_t due = bytes_.size();
    if (rate_ > 0) {
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
      due = std::min(bytes_.size(), static_cast<std::size_t>(seconds * rate_));
    }
    // The cap holds at rate 0 too, and a backlog is made up over later calls. The clock never runs
    // back, so due is never below sent_ and the range stays valid.
    due = std::min(due, sent_ + 4096);
    std::vector<std::uint8_t> out(bytes_.begin() + static_cast<std::ptrdiff_t>(sent_),
                                  bytes_.begin() + static_cast<std::ptrdiff_t>(due));
    sent_ = due;
    return out;
  }
  void send(const std::string&) override {}
  bool finished() const override { return sent_ >= bytes_.size(); }
  std::string describe() const override { return what_; }

 private:
  std::vector<std::uint8_t> bytes_;
  unsigned rate_;
  std::string what_;
  std::chrono::steady_clock::time_point start_;
  std::size_t sent_ = 0;
};

class ComLine : public Line {
 public:
  ComLine(int port, std::string what) : port_(port), what_(std::move(what)) {}
  ~ComLine() override { plat::comm::close(port_); }
  std::vector<std::uint8_t> receive() override {
    std::vector<std::uint8_t> out(4096);
    const plat::comm::ReadResult r = plat::comm::readSome(port_, out);
    out.resize(r.count);
    if (r.lineLost || r.error) lost_ = true;
    return out;
  }
  void send(const std::string& bytes) override { plat::comm::write(port_, bytes); }
  bool finished() const override { return lost_; }
  std::string describe() const override { return what_; }

 private:
  int port_;
  std::string what_;
  bool lost_ = false;
};

std::string systemError(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

// What the platform's serial line reports for a port that did not open.
std::string comError(const std::string& port, int result) {
  switch (result) {
    case plat::comm::BadId:
      return port + ": no such port, or no line set up for it (DOS_" + port +
             " or the [ports] section of WIN.INI)";
    case plat::comm::AlreadyOpen:
      return port + ": in use by another program";
    case plat::comm::Hardware:
      return port + ": the line set up for it cannot be reached";
    case plat::comm::BaudRate:
      return port + ": the line cannot run at that speed";
    case plat::comm::ByteSize:
      return port + ": the line cannot use that number of data bits";
    default:
      return port + ": the line could not be opened (error " + std::to_string(result) + ")";
  }
}

}  // namespace

Opened openCom(const std::string& port, const std::string& mode) {
  // A negative id is the platform's error code. From here until ComLine takes the id, each failing
  // step must close it, or the port would stay open. The mode is parsed with its port in front, as
  // COM1:96,n,8,1.
  const int id = plat::comm::open(port, 4096, 4096);
  if (id < 0) return {nullptr, comError(port, id)};
  plat::comm::Line settings;
  if (plat::comm::buildLine(port + ":" + mode, settings) != 0) {
    plat::comm::close(id);
    return {nullptr, port + ": \"" + mode + "\" is not a line mode (such as 96,n,8,1)"};
  }
  if (const int result = plat::comm::setLine(id, settings); result != 0) {
    plat::comm::close(id);
    return {nullptr, comError(port, result)};
  }
  return {std::make_unique<ComLine>(id, port), {}};
}

Opened openShell(int rows, int cols) {
  int master = -1;
  winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
  const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) return {nullptr, systemError("a pseudo-terminal for the shell", errno)};
  // execl returns only when it fails; _exit then ends the child without running the exit handlers
  // or flushing the stdio buffers it inherited. Such a failure shows as a line that finishes, not
  // as an error from openShell.
  if (child == 0) {
    ::setenv("TERM", "ansi", 1);
    const char* shell = std::getenv("SHELL");
    if (!shell || !*shell) shell = "/bin/sh";
    ::execl(shell, shell, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Marked as no socket, because send fails on a pseudo-terminal.
  return {std::make_unique<FdLine>(master, false, "Shell", child), {}};
}

Opened openTcp(const std::string& hostAndPort) {
  const std::string what = "tcp:" + hostAndPort;
  // The last colon separates the port, so ::1:23 gives host ::1 and port 23; an empty host or port
  // is refused.
  const auto colon = hostAndPort.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == hostAndPort.size())
    return {nullptr, what + ": not HOST:PORT"};
  const std::string host = hostAndPort.substr(0, colon), port = hostAndPort.substr(colon + 1);
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (const int failed = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); failed != 0)
    return {nullptr, what + ": " + ::gai_strerror(failed)};
  int fd = -1, error = 0;
  // Tries the addresses in turn until one connects, while error keeps the latest failure. The
  // socket is still blocking here, so connect waits for its result; FdLine switches it to
  // non-blocking later.
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (fd < 0) {
      error = errno;
    } else if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      // Saved before close, which may change errno.
      error = errno;
      ::close(fd);
      fd = -1;
    }
  }
  ::freeaddrinfo(found);
  if (fd < 0) return {nullptr, systemError(what, error ? error : ECONNREFUSED)};
  return {descriptorLine(fd, true, what), {}};
}

ReplayFile readReplay(const std::string& path) {
  // Non-blocking, so that a named pipe is refused instead of waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {{}, systemError(path, errno)};
  ReplayFile file;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    file.error = systemError(path, errno);
  } else if (S_ISDIR(info.st_mode)) {
    file.error = path + ": is a folder, not a file";
  } else if (!S_ISREG(info.st_mode)) {
    file.error = path + ": not a regular file";
  } else if (static_cast<std::uint64_t>(info.st_size) > kMaxReplayBytes) {
    file.error = path + ": larger than " + std::to_string(kMaxReplayBytes >> 20) + " MB";
  } else {
    std::uint8_t buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      // The size is checked again while reading because a file can grow after fstat. A block that
      // would pass the limit skips this branch and ends the loop with the error below; a file of
      // exactly 67108864 bytes is accepted.
      if (n > 0 && file.bytes.size() + static_cast<std::size_t>(n) <= kMaxReplayBytes) {
        file.bytes.insert(file.bytes.end(), buffer, buffer + n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) file.error = systemError(path, errno);
      if (n > 0)
        file.error = path + ": larger than " + std::to_string(kMaxReplayBytes >> 20) + " MB";
      break;
    }
  }
  ::close(fd);
  // A caller gets the whole file or an error, not a part of it.
  if (!file.error.empty()) file.bytes.clear();
  return file;
}

std::unique_ptr<Line> descriptorLine(int fd, bool socket, std::string what) {
  return std::make_unique<FdLine>(fd, socket, std::move(what));
}

std::unique_ptr<Line> replayLine(std::vector<std::uint8_t> bytes, unsigned bytesPerSecond) {
  return std::make_unique<ReplayLine>(std::move(bytes), bytesPerSecond, "Replay");
}

Opened openReplay(const std::string& path, unsigned bytesPerSecond) {
  ReplayFile file = readReplay(path);
  if (!file.error.empty()) return {nullptr, file.error};
  return {replayLine(std::move(file.bytes), bytesPerSecond), {}};
}

}  // namespace term
