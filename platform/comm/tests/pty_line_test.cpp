/*
 * Exercises the port calls over a real terminal device, with the program on the slave side of a
 * pseudo-terminal and the test on the master. The fixture unlocks the slave, names it in DOS_COM1,
 * opens it and sets 9600,n,8,1, so its tests start from a working port. Bytes take time to cross,
 * so the tests poll with a time limit instead of expecting them at once. The last test needs no
 * terminal and uses ids that were not opened.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include "line_helpers.h"
#include "platform/comm/comm.h"

namespace plat::comm {
namespace {

using testing::pattern;
using testing::pollUntil;
using testing::waitFor;

// COM1 on the slave side of a pseudo-terminal; the test plays the modem on the master.
class PtyLine : public ::testing::Test {
 protected:
  void SetUp() override {
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal. The slave
    // can be opened only after grantpt and unlockpt.
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    ::setenv("DOS_COM1", ::ptsname(master), 1);
    port = open("COM1", 1024, 128);
    ASSERT_EQ(port, 0);
    Line line;
    ASSERT_EQ(buildLine("com1:96,n,8,1", line), 0);
    ASSERT_EQ(setLine(port, line), 0);
  }
  void TearDown() override {
    // Plain close is the port call and ::close the system's. This also runs after a failed SetUp,
    // when port may still be -1, which close answers with NotOpen.
    close(port);
    if (master >= 0) ::close(master);
    ::unsetenv("DOS_COM1");
  }
  void modemSends(const std::string& bytes) const {
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string modemReceives(std::size_t count) const {
    std::string got;
    waitFor([&] {
      char buffer[256];
      pollfd p{master, POLLIN, 0};
      // The zero timeout means read is called only when something is ready, so waitFor keeps its
      // limit. On a timeout the result is shorter than count.
      if (::poll(&p, 1, 0) == 1) {
        ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
      }
      return got.size() >= count;
    });
    return got;
  }

  int master = -1;
  int port = -1;
};

TEST_F(PtyLine, SecondOpenFails) {
  EXPECT_EQ(open("com1", 1024, 128), AlreadyOpen);
  EXPECT_EQ(open("COM1:", 1024, 128), AlreadyOpen);
}

TEST_F(PtyLine, LineSettingsAreKept) {
  auto line = currentLine(port);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->baud, 9600u);
  EXPECT_EQ(line->dataBits, 8);
  EXPECT_EQ(line->parity, Parity::None);
}

TEST_F(PtyLine, BytesArriveInOrderOverSeveralPolls) {
  const std::string sent = pattern(300);
  modemSends(sent);
  auto log = pollUntil(port, sent.size());
  EXPECT_EQ(log.received, sent);  // raw: no CR or LF translation, every byte value
  // At most 80 bytes a read, 300 bytes need at least four: 80, 80, 80 and 60. The pattern steps by
  // 7, so its first 256 bytes cover each byte value once.
  EXPECT_GE(log.reads, 4);
  EXPECT_LE(log.largestRead, 80u);
}

TEST_F(PtyLine, BytesWaitWhileTheProgramDoesNotPoll) {
  modemSends(pattern(1000));
  EXPECT_TRUE(waitFor([&] { return takeError(port) == 1000; }));
  Status status;
  EXPECT_EQ(takeError(port, &status), 1000);
  EXPECT_EQ(status.inQueue, 1000);
  EXPECT_EQ(status.errors, 0);
  EXPECT_EQ(flush(port, Queue::Receive), 0);
  EXPECT_EQ(takeError(port), 0);
}

TEST_F(PtyLine, WritesReachTheModem) {
  EXPECT_EQ(write(port, std::string_view("ATS26=10\r")), 9);
  EXPECT_EQ(drain(port), 0);
  EXPECT_EQ(modemReceives(9), "ATS26=10\r");
  EXPECT_EQ(flush(port, Queue::Transmit), 0);
  EXPECT_EQ(drain(7), NotOpen);
}

TEST_F(PtyLine, AReadWithNothingWaitingIsNoLoss) {
  std::uint8_t buffer[80];
  const ReadResult result = readSome(port, buffer);
  // Zero bytes with both flags clear means an idle line, which a poller must be able to tell from
  // a lost one.
  EXPECT_EQ(result.count, 0u);
  EXPECT_FALSE(result.error);
  EXPECT_FALSE(result.lineLost);
  modemSends("OK\r\n");
  EXPECT_EQ(pollUntil(port, 4).received, "OK\r\n");
}

TEST_F(PtyLine, PeerVanishingIsAnErrorNotACrash) {
  modemSends("CONNECT 2400\r\n");
  ::close(master);
  // Keeps TearDown from closing the same descriptor number twice.
  master = -1;
  ReadResult result;
  EXPECT_TRUE(waitFor([&] {
    std::uint8_t buffer[80];
    result = readSome(port, buffer);
    return result.error;
  }));
  EXPECT_TRUE(result.lineLost);
  Status status;
  takeError(port, &status);
  EXPECT_TRUE(status.lineLost);
  EXPECT_NE(status.errors & error::IoError, 0);
  takeError(port, &status);
  EXPECT_EQ(status.errors, 0);  // reading the error state cleared it
  // The loss is also posted as an event, and taking it clears it.
  EXPECT_NE(takeEvents(port, event::All) & event::CarrierChange, 0);
  EXPECT_EQ(takeEvents(port, event::All), 0);
  EXPECT_EQ(write(port, std::string_view("ATH0\r")), DefaultError);
}

TEST(Port, CallsOnAPortThatIsNotOpen) {
  std::uint8_t buffer[8];
  EXPECT_EQ(write(3, std::string_view("x")), NotOpen);
  EXPECT_TRUE(readSome(3, buffer).error);
  // These two answer 0 for a port that is not open, just as for an idle one; the other calls
  // report the failure.
  EXPECT_EQ(takeError(3), 0);
  EXPECT_EQ(takeEvents(3, event::All), 0);
  EXPECT_EQ(setLine(3, Line{}), NotOpen);
  EXPECT_EQ(flush(3, Queue::Receive), NotOpen);
  EXPECT_EQ(close(3), NotOpen);
  EXPECT_EQ(close(-1), NotOpen);
  EXPECT_EQ(close(99), NotOpen);
}

}  // namespace
}  // namespace plat::comm
