/*
 * Tests the serial port calls against a driver that lives in memory, and then the lookup of port
 * targets in the environment and WIN.INI. The fixture installs the driver before each test; the
 * devices it opens share the fixture's wire, so a test plays the far end by queueing incoming
 * bytes and looking at what was sent. The port is closed and the driver removed while that wire
 * still exists.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "platform/comm/comm.h"
#include "platform/dos/environment.h"

namespace plat::comm {
namespace {

// A line in memory that the test feeds and reads.
struct FakeWire {
  std::deque<std::uint8_t> incoming;
  std::string sent;
  // A line that has gone refuses writes at once, but bytes already queued can still be read.
  bool gone = false;
  int opens = 0;
};

class FakeDevice final : public Device {
 public:
  explicit FakeDevice(FakeWire& wire) : wire_(wire) {}
  bool configure(const Line& line, int& failure) override {
    // One rate is refused, so a test can follow the failure code back through setLine().
    if (line.baud == 110) {
      failure = BaudRate;
      return false;
    }
    return true;
  }
  bool flushInput() override {
    wire_.incoming.clear();
    return true;
  }
  bool flushOutput() override { return true; }
  long write(std::span<const std::uint8_t> bytes) override {
    if (wire_.gone) return -1;
    wire_.sent.append(bytes.begin(), bytes.end());
    return static_cast<long>(bytes.size());
  }
  ReadResult read(std::span<std::uint8_t> buffer) override {
    ReadResult result;
    while (result.count < buffer.size() && !wire_.incoming.empty()) {
      buffer[result.count++] = wire_.incoming.front();
      wire_.incoming.pop_front();
    }
    // The loss is reported only when the buffer could not be filled. With three bytes queued and
    // room for 80, the result carries a count of 3 and the error together.
    if (result.count < buffer.size() && wire_.gone) result.error = result.lineLost = true;
    return result;
  }
  long waiting() override { return static_cast<long>(wire_.incoming.size()); }
  bool lost() override { return wire_.gone && wire_.incoming.empty(); }

 private:
  FakeWire& wire_;
};

class FakeDriver final : public Driver {
 public:
  explicit FakeDriver(FakeWire& wire) : wire_(wire) {}
  std::unique_ptr<Device> open(std::string_view comName, int, int, int& failure) override {
    if (comName != "COM2") {
      failure = BadId;
      return nullptr;
    }
    ++wire_.opens;
    return std::make_unique<FakeDevice>(wire_);
  }

 private:
  FakeWire& wire_;
};

class FakeLine : public ::testing::Test {
 protected:
  void SetUp() override { installDriver(std::make_unique<FakeDriver>(wire)); }
  void TearDown() override {
    // COM2 is port 1, as numbers start at zero, and both tests leave it open. It is closed before
    // its driver is taken away.
    close(1);
    installDriver(nullptr);
  }
  FakeWire wire;
};

TEST_F(FakeLine, TheInstalledDriverCarriesTheCalls) {
  EXPECT_EQ(open("COM1", 1024, 128), BadId);
  int port = open("COM2", 1024, 128);
  ASSERT_EQ(port, 1);
  EXPECT_EQ(wire.opens, 1);
  EXPECT_EQ(open("COM2", 1024, 128), AlreadyOpen);
  EXPECT_EQ(wire.opens, 1);  // refused before the driver is asked

  Line slow;
  slow.baud = 110;
  EXPECT_EQ(setLine(port, slow), BaudRate);
  // A refused setting is not kept as the current line.
  EXPECT_FALSE(currentLine(port));

  write(port, std::string_view("ATZ\r"));
  EXPECT_EQ(wire.sent, "ATZ\r");
  for (char c : std::string("OK\r\n")) wire.incoming.push_back(static_cast<std::uint8_t>(c));
  EXPECT_EQ(takeError(port), 4);
  char buffer[80];
  EXPECT_EQ(read(port, std::span<char>(buffer, 80)), 4);
  EXPECT_EQ(std::string(buffer, 4), "OK\r\n");
  // Taking an event clears it, so the same question gives 0 the second time.
  EXPECT_NE(takeEvents(port, event::ReceivedChar), 0);
  EXPECT_EQ(takeEvents(port, event::ReceivedChar), 0);
}

TEST_F(FakeLine, ErrorAfterSomeBytesReadsNegative) {
  int port = open("COM2", 1024, 128);
  ASSERT_EQ(port, 1);
  for (char c : std::string("ABC")) wire.incoming.push_back(static_cast<std::uint8_t>(c));
  wire.gone = true;
  char buffer[80];
  EXPECT_EQ(read(port, std::span<char>(buffer, 80)), -3);  // error after three bytes
  EXPECT_EQ(std::string(buffer, 3), "ABC");
  Status status;
  EXPECT_EQ(takeError(port, &status), 0);
  EXPECT_TRUE(status.lineLost);
  EXPECT_EQ(status.errors, error::IoError);
  EXPECT_EQ(close(port), 0);
  EXPECT_EQ(open("COM2", 1024, 128), 1);  // closed ports open again
}

TEST(PortConfiguration, EnvironmentWinsOverWinIni) {
  std::string dir = (std::filesystem::temp_directory_path() / "commXXXXXX").string();
  // mkdtemp() writes the real name over the X's in place, so dir names the new directory from here
  // on.
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  {
    // The inner scope closes the stream, so the text is on disk before the lookup.
    std::ofstream ini(dir + "/win.ini", std::ios::binary);
    ini << "[ports]\r\nCOM1:=9600,n,8,1,x\r\nCOM5=tcp:localhost:2323\r\n";
  }
  ::setenv("WINDIR", dir.c_str(), 1);
  // WINDIR is cached, so each change to it needs a reset.
  dos::resetEnvironmentCache();
  ::unsetenv("DOS_COM5");
  ::unsetenv("DOS_COM1");
  EXPECT_EQ(configuredTarget("com5:"), "tcp:localhost:2323");
  EXPECT_FALSE(configuredTarget("COM1"));  // "COM1:" is the mode entry, not a mapping
  ::setenv("DOS_COM5", "/dev/ttyS4", 1);
  EXPECT_EQ(configuredTarget("COM5"), "/dev/ttyS4");
  ::unsetenv("DOS_COM5");
  EXPECT_EQ(open("COM6", 1024, 128), BadId);  // nothing configured
  ::unsetenv("WINDIR");
  dos::resetEnvironmentCache();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace plat::comm
