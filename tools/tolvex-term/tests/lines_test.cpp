// A TCP line whose other end goes away or stops reading: sending must neither
// end the program nor hang it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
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
  auto opened = term::openTcp(listener.address());
  ASSERT_NE(opened.line, nullptr) << opened.error;
  auto& line = opened.line;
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
  auto opened = term::openTcp(listener.address());
  ASSERT_NE(opened.line, nullptr) << opened.error;
  auto& line = opened.line;
  ASSERT_TRUE(listener.accept());
  listener.shrinkPeerBuffer();
  // Far more than both socket buffers hold: the send waits a while, drops
  // the rest and comes back instead of spinning on a full line.
  line->send(std::string(64u << 20, 'y'));
  EXPECT_FALSE(line->finished());
}

// Lines that cannot be opened say which and why.
TEST(OpenLine, ErrorsNameTheLineAndTheReason) {
  int freePort = 0;
  {
    Listener listener;  // a port that nobody listens on once this closes
    ASSERT_TRUE(listener.ready());
    freePort = std::stoi(listener.address().substr(listener.address().rfind(':') + 1));
  }
  const term::Opened refused = term::openTcp("127.0.0.1:" + std::to_string(freePort));
  EXPECT_EQ(refused.line, nullptr);
  EXPECT_EQ(refused.error, "tcp:127.0.0.1:" + std::to_string(freePort) + ": Connection refused");
  EXPECT_EQ(term::openTcp("nocolon").error, "tcp:nocolon: not HOST:PORT");
  char windows[] = "/tmp/tolvex-windir-XXXXXX";  // an empty WIN.INI: no [ports] either
  ASSERT_NE(::mkdtemp(windows), nullptr);
  ::setenv("WINDIR", windows, 1);
  ::setenv("DOS_COM9", "", 1);
  const term::Opened unmapped = term::openCom("COM9", "96,n,8,1");
  EXPECT_EQ(unmapped.line, nullptr);
  EXPECT_NE(unmapped.error.find("COM9: no such port, or no line set up for it"), std::string::npos)
      << unmapped.error;
  ::rmdir(windows);
}

struct ReplayCase {
  const char* name;
  std::string path;
  std::string error;
};

void PrintTo(const ReplayCase& c, std::ostream* out) { *out << c.name; }

class ReplayFileTest : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(ReplayFileTest, RefusesWhatIsNotAFileWithAReason) {
  const ReplayCase& c = GetParam();
  const term::ReplayFile file = term::readReplay(c.path);
  EXPECT_EQ(file.error, c.error);
  EXPECT_TRUE(file.bytes.empty());
  EXPECT_EQ(term::openReplay(c.path, 0).error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ReplayFileTest,
    ::testing::Values(ReplayCase{"Folder", "/", "/: is a folder, not a file"},
                      ReplayCase{"Missing", "/nonexistent/replay.ans",
                                 "/nonexistent/replay.ans: No such file or directory"},
                      ReplayCase{"Device", "/dev/null", "/dev/null: not a regular file"}),
    [](const ::testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.name); });

TEST(ReplayFile, RefusesANamedPipeWithoutWaitingForAWriter) {
  char folder[] = "/tmp/tolvex-fifo-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string pipe = std::string(folder) + "/pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(term::readReplay(pipe).error, pipe + ": not a regular file");
  ::unlink(pipe.c_str());
  ::rmdir(folder);
}

TEST(ReplayFile, ReadsEveryByte) {
  char path[] = "/tmp/tolvex-replay-XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string bytes("\x1b[31mred\r\n\0tail", 14);
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
  const term::ReplayFile file = term::readReplay(path);
  ::unlink(path);
  EXPECT_EQ(file.error, "");
  EXPECT_EQ(std::string(file.bytes.begin(), file.bytes.end()), bytes);
}

}  // namespace
