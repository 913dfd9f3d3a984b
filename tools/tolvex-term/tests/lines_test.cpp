// A TCP line whose other end goes away or stops reading: sending must neither
// end the program nor hang it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "lines.h"

namespace {

// A listening socket on the loopback address with a port the system picks.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(fd_, 1) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return;
    port_ = ntohs(address.sin_port);
  }
  ~Listener() {
    if (peer_ >= 0) ::close(peer_);
    if (fd_ >= 0) ::close(fd_);
  }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  bool ready() const { return port_ != 0; }
  bool accept() { return (peer_ = ::accept(fd_, nullptr, nullptr)) >= 0; }
  void shrinkPeerBuffer() {
    const int bytes = 4096;
    ::setsockopt(peer_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
  }
  void closePeer() {
    ::close(peer_);
    peer_ = -1;
  }

 private:
  int fd_ = -1;
  int peer_ = -1;
  int port_ = 0;
};

TEST(TcpLine, SendingToAPeerThatHasGoneEndsTheLineNotTheProgram) {
  Listener listener;
  ASSERT_TRUE(listener.ready());
  auto line = term::openTcp(listener.address());
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(listener.accept());
  listener.closePeer();
  // The first send may still be taken by the system; the peer's reset makes
  // a later one fail. Without MSG_NOSIGNAL that failure is a SIGPIPE.
  const std::string block(16384, 'x');
  for (int i = 0; i < 100 && !line->finished(); ++i) {
    line->send(block);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(line->finished());
}

TEST(TcpLine, SendingToAPeerThatStopsReadingReturnsAndKeepsTheLine) {
  Listener listener;
  ASSERT_TRUE(listener.ready());
  auto line = term::openTcp(listener.address());
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(listener.accept());
  listener.shrinkPeerBuffer();
  // Far more than both socket buffers hold: the send waits a while, drops
  // the rest and comes back instead of spinning on a full line.
  line->send(std::string(64u << 20, 'y'));
  EXPECT_FALSE(line->finished());
}

}  // namespace
