/*
 * Exercises the port calls over a TCP connection, with a loopback listener in the test playing the
 * modem. The fixture listens first, puts the port number it was given into DOS_COM2, opens COM2
 * and then accepts, so each of its tests holds both ends. The tests cover settings, traffic both
 * ways, flushing, closing and the loss of the peer. The last test has no modem and checks that a
 * failed connection is reported by open.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include "line_helpers.h"
#include "platform/comm/comm.h"

namespace plat::comm {
namespace {

using testing::pattern;
using testing::pollUntil;
using testing::waitFor;

// The zeroed address asks for port 0, so the system picks a free one and getsockname reads it back
// into portNumber. A failed socket call gives -1, which makes bind fail too. The caller closes the
// returned descriptor.
int listenOnLoopback(int& portNumber) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  portNumber = ntohs(address.sin_port);
  if (::listen(fd, 1) != 0) return -1;
  return fd;
}

// COM2 over a TCP connection to a listener in the test, which plays the modem.
class TcpLine : public ::testing::Test {
 protected:
  void SetUp() override {
    int number = 0;
    listener = listenOnLoopback(number);
    ASSERT_GE(listener, 0);
    ::setenv("DOS_COM2", ("tcp:127.0.0.1:" + std::to_string(number)).c_str(), 1);
    // This can connect before accept is called, because the system completes the connection in the
    // listen backlog.
    port = open("com2", 1024, 128);
    ASSERT_EQ(port, 1);
    modem = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(modem, 0);
  }
  void TearDown() override {
    // Tests that close an end themselves set it to -1, so its descriptor or id is not closed again
    // here.
    if (port >= 0) close(port);
    if (modem >= 0) ::close(modem);
    ::close(listener);
    ::unsetenv("DOS_COM2");
  }
  int listener = -1, modem = -1, port = -1;
};

TEST_F(TcpLine, LineSettingsAreAcceptedAndKept) {
  Line line;
  ASSERT_EQ(buildLine("com2:24,n,8,1", line), 0);
  // A TCP connection has no baud rate, so what counts is that the settings are accepted and can be
  // read back.
  EXPECT_EQ(setLine(port, line), 0);
  EXPECT_EQ(currentLine(port)->baud, 2400u);
  EXPECT_EQ(open("COM2", 1024, 128), AlreadyOpen);
}

TEST_F(TcpLine, BytesBothWaysInOrder) {
  const std::string sent = pattern(200);
  ASSERT_EQ(::send(modem, sent.data(), sent.size(), 0), 200);
  auto log = pollUntil(port, sent.size());
  EXPECT_EQ(log.received, sent);
  // 200 bytes at no more than 80 a read need at least three: 80, 80 and 40.
  EXPECT_GE(log.reads, 3);
  EXPECT_LE(log.largestRead, 80u);

  EXPECT_EQ(write(port, std::string_view("ATDT0800123456\r")), 15);
  std::string got(15, '\0');
  // TCP may deliver the command in pieces; MSG_WAITALL waits for all 15 bytes.
  ASSERT_EQ(::recv(modem, got.data(), got.size(), MSG_WAITALL), 15);
  EXPECT_EQ(got, "ATDT0800123456\r");
}

// A close with unread input must not reset the connection: the modem has to
// receive the last command (the hang-up) and then an orderly end of stream.
TEST_F(TcpLine, CloseWithUnreadInputStillDeliversTheLastCommand) {
  const std::string chatter = pattern(500);
  ASSERT_EQ(::send(modem, chatter.data(), chatter.size(), 0), 500);
  // Closing only once all 500 bytes are counted makes sure there is unread input at that moment.
  ASSERT_TRUE(waitFor([&] { return takeError(port) == 500; }));
  EXPECT_EQ(write(port, std::string_view("ATH0\r")), 5);
  EXPECT_EQ(close(port), 0);
  port = -1;

  std::string got(5, '\0');
  ASSERT_EQ(::recv(modem, got.data(), got.size(), MSG_WAITALL), 5);
  EXPECT_EQ(got, "ATH0\r");
  char after = 0;
  // recv gives 0 for an orderly end, whereas a reset would give -1 and set errno.
  EXPECT_EQ(::recv(modem, &after, 1, 0), 0) << "expected an orderly end of stream, errno " << errno;
}

TEST_F(TcpLine, FlushDropsWhatIsWaiting) {
  ASSERT_EQ(::send(modem, "NO CARRIER\r\n", 12, 0), 12);
  // A flush before the bytes arrived would drop nothing, and they would turn up afterwards.
  ASSERT_TRUE(waitFor([&] { return takeError(port) == 12; }));
  EXPECT_EQ(flush(port, Queue::Receive), 0);
  EXPECT_EQ(takeError(port), 0);
}

TEST_F(TcpLine, PeerVanishingMidReadIsAnError) {
  ASSERT_EQ(::send(modem, "B202", 4, 0), 4);
  ::close(modem);
  modem = -1;
  std::string received;
  ReadResult result;
  ASSERT_TRUE(waitFor([&] {
    std::uint8_t buffer[80];
    result = readSome(port, buffer);
    // Appended before the error is looked at, since one result can carry both bytes and the error.
    received.append(reinterpret_cast<char*>(buffer), result.count);
    return result.error;
  }));
  EXPECT_EQ(received, "B202");  // what came before the loss is kept
  EXPECT_TRUE(result.lineLost);
  std::uint8_t buffer[80];
  EXPECT_LE(read(port, buffer), 0);
  Status status;
  takeError(port, &status);
  EXPECT_TRUE(status.lineLost);
  EXPECT_EQ(write(port, std::string_view("ATH0\r")), DefaultError);  // and no SIGPIPE
}

TEST(TcpConnect, RefusedConnectionFailsToOpen) {
  int number = 0;
  // Listening and closing again yields a port number that was free a moment ago, so the connection
  // is refused.
  int fd = listenOnLoopback(number);
  ASSERT_GE(fd, 0);
  ::close(fd);  // nobody listens there now
  ::setenv("DOS_COM3", ("tcp:127.0.0.1:" + std::to_string(number)).c_str(), 1);
  EXPECT_EQ(open("COM3", 1024, 128), Hardware);
  ::setenv("DOS_COM3", "tcp:no-port-given", 1);
  // A target without a port number fails the same way, as Hardware and not BadId.
  EXPECT_EQ(open("COM3", 1024, 128), Hardware);
  ::unsetenv("DOS_COM3");
}

}  // namespace
}  // namespace plat::comm
