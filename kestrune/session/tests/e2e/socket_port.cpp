/*
 * Carries a port's traffic over a file descriptor that is either a TCP socket or a terminal
 * device, the kind being picked from the target string. Opening makes the descriptor non-blocking;
 * after that waiting() and flushReceive() pull bytes into received_, while read() only hands out
 * what that buffer already holds, so waiting() has to be called before read(). A lost line is kept
 * in lost_ and reaches the caller only after the buffered bytes have been taken.
 */
#include "socket_port.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

namespace kestrune::session::testing {
namespace {

int connectTcp(std::string_view hostAndPort) {
  const auto colon = hostAndPort.rfind(':');
  if (colon == std::string_view::npos) return -1;
  const std::string host(hostAndPort.substr(0, colon));
  int port = 0;
  const auto portText = hostAndPort.substr(colon + 1);
  if (std::from_chars(portText.data(), portText.data() + portText.size(), port).ec != std::errc())
    return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  // inet_pton accepts dotted numeric addresses only, so a host name fails here instead of being
  // looked up.
  if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return -1;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

}  // namespace

bool DescriptorPort::open(std::string_view, int, int) {
  if (fd_ >= 0) return false;
  lost_ = false;
  received_.clear();
  if (target_.starts_with("tcp:")) {
    fd_ = connectTcp(std::string_view(target_).substr(4));
    isTerminal_ = false;
  } else {
    // O_NOCTTY keeps the opened terminal from becoming the controlling terminal of the test
    // process.
    fd_ = ::open(target_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    isTerminal_ = fd_ >= 0;
  }
  if (fd_ < 0) return false;
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  return true;
}

bool DescriptorPort::setState(const LineSettings&) {
  if (fd_ < 0) return false;
  if (!isTerminal_) return true;
  termios tio{};
  if (::tcgetattr(fd_, &tio) != 0) return false;
  ::cfmakeraw(&tio);
  return ::tcsetattr(fd_, TCSANOW, &tio) == 0;
}

void DescriptorPort::close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

void DescriptorPort::write(std::string_view bytes) {
  while (fd_ >= 0 && !bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      // The descriptor is non-blocking, so a full queue ends up here: wait up to 100 ms for room,
      // then retry with the bytes still left.
      pollfd p{fd_, POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else {
      return;
    }
  }
}

bool DescriptorPort::fillFromDescriptor() {
  char buffer[1024];
  // The limit is checked before each read of up to 1024 bytes, so the buffer can reach 4095 + 1024
  // = 5119 bytes.
  while (fd_ >= 0 && received_.size() < 4096) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      received_.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    lost_ = true;   // end of file, or the line hung up
    return false;
  }
  return true;
}

int DescriptorPort::waiting() {
  if (fd_ < 0) return 0;
  fillFromDescriptor();
  if (!received_.empty()) return static_cast<int>(received_.size());
  // A lost line with nothing buffered counts as one waiting byte, so that a caller which reads
  // only when something waits still calls read() and learns of the loss.
  return lost_ ? 1 : 0;
}

PortRead DescriptorPort::read(std::span<char> buffer) {
  PortRead result;
  if (fd_ < 0) return result;
  if (received_.empty() && lost_) {
    result.error = result.lineLost = true;
    return result;
  }
  const std::size_t n = std::min(buffer.size(), received_.size());
  std::copy_n(received_.begin(), n, buffer.begin());
  received_.erase(0, n);
  result.count = static_cast<int>(n);
  return result;
}

void DescriptorPort::flushReceive() {
  if (fd_ < 0) return;
  fillFromDescriptor();
  received_.clear();
}

void DescriptorPort::drainTransmit() {
  if (fd_ >= 0 && isTerminal_) ::tcdrain(fd_);
}

}  // namespace kestrune::session::testing
