// The host driver: serial devices and pseudo-terminals through termios, and
// TCP connections for "tcp:HOST:PORT".
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

#include "platform/comm/comm.h"
#include "platform/dos/ascii.h"
#include "platform/dos/profile.h"

namespace plat::comm {

namespace {

constexpr int ConnectTimeoutMs = 5000;
constexpr int WriteTimeoutMs = 2000;
constexpr std::size_t MaxFlushBytes = 1u << 20;

std::optional<speed_t> termiosSpeed(std::uint32_t baud) {
  switch (baud) {
    case 110:
      return B110;
    case 150:
      return B150;
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    case 230400:
      return B230400;
    default:
      return std::nullopt;
  }
}

// Closing a socket that still holds unread input makes the kernel send a reset,
// and the far end may then lose the last bytes we sent it (a hang-up command).
// So: stop sending, then read and drop input until the peer closes or stays
// quiet, for at most half a second.
void closeSocketGracefully(int fd) {
  ::shutdown(fd, SHUT_WR);
  char scrap[512];
  for (int round = 0; round < 10; ++round) {
    pollfd waiting{fd, POLLIN, 0};
    if (::poll(&waiting, 1, 50) <= 0) return;
    ssize_t got = ::recv(fd, scrap, sizeof scrap, MSG_DONTWAIT);
    if (got <= 0 && !(got < 0 && (errno == EAGAIN || errno == EINTR))) return;
  }
}

class FdDevice final : public Device {
 public:
  FdDevice(int fd, bool socket) : fd_(fd), socket_(socket), terminal_(::isatty(fd) == 1) {}
  ~FdDevice() override {
    if (fd_ < 0) return;
    if (socket_) closeSocketGracefully(fd_);
    ::close(fd_);
  }
  FdDevice(const FdDevice&) = delete;
  FdDevice& operator=(const FdDevice&) = delete;

  bool configure(const Line& line, int& failure) override {
    if (socket_) return true;
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0) {
      if (errno == ENOTTY || errno == EINVAL) return true;  // a pipe or file: nothing to set
      failure = DefaultError;
      return false;
    }
    auto speed = termiosSpeed(line.baud);
    if (!speed) {
      failure = BaudRate;
      return false;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CMSPAR);
    switch (line.dataBits) {
      case 5:
        tio.c_cflag |= CS5;
        break;
      case 6:
        tio.c_cflag |= CS6;
        break;
      case 7:
        tio.c_cflag |= CS7;
        break;
      case 8:
        tio.c_cflag |= CS8;
        break;
      default:
        failure = ByteSize;
        return false;
    }
    switch (line.parity) {
      case Parity::None:
        break;
      case Parity::Odd:
        tio.c_cflag |= PARENB | PARODD;
        break;
      case Parity::Even:
        tio.c_cflag |= PARENB;
        break;
      case Parity::Mark:
        tio.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
      case Parity::Space:
        tio.c_cflag |= PARENB | CMSPAR;
        break;
    }
    if (line.stopBits != 1) tio.c_cflag |= CSTOPB;  // 1.5 is 2 on POSIX lines
    if (line.outCtsFlow || line.rtsReceiveFlow) tio.c_cflag |= CRTSCTS;
    tio.c_cflag |= CLOCAL | CREAD;
    if (!line.parityReplace) tio.c_iflag &= ~static_cast<tcflag_t>(PARMRK);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, *speed);
    ::cfsetospeed(&tio, *speed);
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0) {
      failure = DefaultError;
      return false;
    }
    return true;
  }

  bool flushInput() override {
    if (!socket_) {
      if (::tcflush(fd_, TCIFLUSH) == 0) return true;
      if (errno != ENOTTY) return false;
    }
    // Sockets (and pipes) have no flush: read and drop what is waiting now, but
    // no more than a full queue's worth, so a peer that keeps sending cannot
    // hold the program here.
    std::uint8_t sink[512];
    for (std::size_t dropped = 0; dropped < MaxFlushBytes && waiting() > 0;) {
      ssize_t n = ::read(fd_, sink, sizeof sink);
      if (n <= 0) break;
      dropped += static_cast<std::size_t>(n);
    }
    return true;
  }

  bool flushOutput() override {
    if (socket_) return true;  // what the kernel took is on its way
    return ::tcflush(fd_, TCOFLUSH) == 0 || errno == ENOTTY;
  }

  long write(std::span<const std::uint8_t> bytes) override {
    std::size_t done = 0;
    int waitedMs = 0;
    while (done < bytes.size()) {
      ssize_t n = socket_ ? ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL)
                          : ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitedMs < WriteTimeoutMs) {
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, 50);
        waitedMs += 50;
        continue;
      }
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
        if (errno == EPIPE || errno == EIO || errno == ECONNRESET) lost_ = true;
        return done > 0 ? static_cast<long>(done) : -1;
      }
      break;  // the line does not take more: the rest is dropped, as a full queue drops it
    }
    return static_cast<long>(done);
  }

  ReadResult read(std::span<std::uint8_t> buffer) override {
    ReadResult result;
    while (result.count < buffer.size()) {
      ssize_t n = ::read(fd_, buffer.data() + result.count, buffer.size() - result.count);
      if (n > 0) {
        result.count += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      // A raw terminal (VMIN 0) reads 0 bytes when nothing has arrived; only a
      // hang-up makes that a loss.
      if (n == 0 && terminal_ && !lost()) break;
      // End of file, or EIO from a pseudo-terminal whose other side closed.
      result.error = true;
      if (n == 0 || errno == EIO || errno == ECONNRESET || errno == EPIPE) {
        lost_ = true;
        result.lineLost = true;
      }
      break;
    }
    return result;
  }

  long waiting() override {
    int count = 0;
    if (::ioctl(fd_, FIONREAD, &count) != 0) return -1;
    return count;
  }

  long unsent() override {
    int count = 0;
    if (::ioctl(fd_, TIOCOUTQ, &count) != 0) return 0;
    return count;
  }

  bool lost() override {
    if (lost_) return true;
    pollfd p{fd_, static_cast<short>(POLLIN | POLLRDHUP), 0};
    if (::poll(&p, 1, 0) == 1) {
      bool hangup = (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 ||
                    (socket_ && (p.revents & POLLRDHUP) != 0);
      // Bytes still waiting are read first; the loss shows once they are gone.
      if (hangup && waiting() <= 0) lost_ = true;
    }
    return lost_;
  }

 private:
  int fd_;
  bool socket_;
  bool terminal_;
  bool lost_ = false;
};

int openDevice(const std::string& path, int& failure) {
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    failure = errno == EBUSY ? AlreadyOpen : Hardware;
    return -1;
  }
  // A line is a terminal device or a pipe. A regular file named by mistake in
  // the configuration would have modem commands written over its contents.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !(S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
    ::close(fd);
    failure = Hardware;
    return -1;
  }
  // One program at a time on a line.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    failure = AlreadyOpen;
    return -1;
  }
  return fd;
}

int connectTcp(std::string_view target, int& failure) {
  std::size_t colon = target.rfind(':');
  failure = Hardware;
  if (colon == std::string_view::npos || colon == 0) return -1;
  std::string host(target.substr(0, colon));
  std::string port(target.substr(colon + 1));
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return -1;
  int fd = -1;
  for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      bool connected = false;
      if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        connected = ::poll(&p, 1, ConnectTimeoutMs) == 1 &&
                    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
      }
      if (!connected) {
        ::close(fd);
        fd = -1;
      }
    }
  }
  ::freeaddrinfo(found);
  return fd;
}

class HostDriver final : public Driver {
 public:
  std::unique_ptr<Device> open(std::string_view comName, int, int, int& failure) override {
    auto target = configuredTarget(comName);
    if (!target || target->empty()) {
      failure = BadId;
      return nullptr;
    }
    std::string_view where = *target;
    if (where.substr(0, 4) == "tcp:" || where.substr(0, 4) == "TCP:") {
      int fd = connectTcp(where.substr(4), failure);
      if (fd < 0) return nullptr;
      return std::make_unique<FdDevice>(fd, true);
    }
    int fd = openDevice(*target, failure);
    if (fd < 0) return nullptr;
    return std::make_unique<FdDevice>(fd, false);
  }
};

}  // namespace

std::optional<std::string> configuredTarget(std::string_view comName) {
  std::string name;
  for (char c : comName) {
    if (c != ':') name += plat::dos::asciiUpper(c);
  }
  if (const char* value = std::getenv(("DOS_" + name).c_str());
      value != nullptr && *value != '\0') {
    return std::string(value);
  }
  std::string fromWinIni = dos::getProfileString("WIN.INI", "ports", name, "", 1024);
  if (!fromWinIni.empty()) return fromWinIni;
  return std::nullopt;
}

std::unique_ptr<Driver> makeHostDriver() { return std::make_unique<HostDriver>(); }

}  // namespace plat::comm
