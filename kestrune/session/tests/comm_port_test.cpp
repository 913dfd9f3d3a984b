/*
 * Tests CommPort without a serial line, by installing a driver that hands out devices kept in
 * memory. The test puts received bytes into a shared LineState and finds there what the port wrote
 * and how it was configured. The driver has to be installed before the port is opened and may go
 * only after it is closed.
 */
#include "kestrune/session/comm_port.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/comm/comm.h"

namespace kestrune::session {
namespace {

// A line held in memory, installed as the platform's driver.
struct LineState {
  // Driver and device hold only references to this state, so it must outlive them both.
  std::string input, output;
  bool lost = false;
  plat::comm::Line configured;
  int inputFlushes = 0;
};

class MemoryDevice : public plat::comm::Device {
 public:
  explicit MemoryDevice(LineState& state) : state_(state) {}
  bool configure(const plat::comm::Line& line, int&) override {
    state_.configured = line;
    return true;
  }
  bool flushInput() override {
    state_.input.clear();
    ++state_.inputFlushes;
    return true;
  }
  bool flushOutput() override { return true; }
  long write(std::span<const std::uint8_t> bytes) override {
    state_.output.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return static_cast<long>(bytes.size());
  }
  plat::comm::ReadResult read(std::span<std::uint8_t> buffer) override {
    plat::comm::ReadResult result;
    // A loss is reported only when no input is left. With "NO" waiting on a lost line, the first
    // read returns 2 bytes and the second returns the error, so the last words of a call are not
    // thrown away.
    if (state_.input.empty() && state_.lost) {
      result.error = result.lineLost = true;
      return result;
    }
    result.count = std::min(buffer.size(), state_.input.size());
    std::copy_n(state_.input.begin(), result.count, buffer.begin());
    state_.input.erase(0, result.count);
    return result;
  }
  long waiting() override { return static_cast<long>(state_.input.size()); }
  bool lost() override { return state_.lost; }

 private:
  LineState& state_;
};

class MemoryDriver : public plat::comm::Driver {
 public:
  explicit MemoryDriver(LineState& state) : state_(state) {}
  // Name and buffer sizes are ignored, so an open fails here only if CommPort itself refuses it.
  std::unique_ptr<plat::comm::Device> open(std::string_view, int, int, int&) override {
    return std::make_unique<MemoryDevice>(state_);
  }

 private:
  LineState& state_;
};

class CommPortTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::comm::installDriver(std::make_unique<MemoryDriver>(line)); }
  void TearDown() override {
    // The port must let go of its device before the driver is taken away.
    port.close();
    plat::comm::installDriver(nullptr);
  }
  LineState line;
  CommPort port;
};

TEST_F(CommPortTest, OpensOnceSetsTheLineAndPassesBytesBothWays) {
  ASSERT_TRUE(port.open("com2", 1024, 128));
  EXPECT_FALSE(port.open("com2", 1024, 128));
  // Nor is another device opened over it: the open line stays the one in use.
  EXPECT_FALSE(port.open("com1", 1024, 128));
  EXPECT_TRUE(port.isOpen());
  ASSERT_TRUE(port.setState(LineSettings{9600, 'e', 7, 1}));
  EXPECT_EQ(line.configured.baud, 9600u);
  EXPECT_EQ(line.configured.parity, plat::comm::Parity::Even);
  EXPECT_EQ(line.configured.dataBits, 7);
  // LineSettings carries no such value, so CommPort supplies the timeout itself.
  EXPECT_EQ(line.configured.ctsTimeout, 60);
  EXPECT_FALSE(line.configured.outCtsFlow);

  port.write("ATZ\r");
  EXPECT_EQ(line.output, "ATZ\r");
  line.input = "OK\r\n";
  EXPECT_EQ(port.waiting(), 4);
  char buffer[80];
  const PortRead read = port.read(buffer);
  EXPECT_EQ(read.count, 4);
  EXPECT_FALSE(read.error);
  // The buffer is not ended with a zero, so the count sets the length.
  EXPECT_EQ(std::string(buffer, 4), "OK\r\n");
  line.input = "stale";
  port.flushReceive();
  EXPECT_EQ(port.waiting(), 0);
}

TEST_F(CommPortTest, ALostLineIsReportedAsSuch) {
  ASSERT_TRUE(port.open("com1", 1024, 128));
  line.input = "NO";
  line.lost = true;
  char buffer[80];
  EXPECT_EQ(port.waiting(), 2);
  EXPECT_EQ(port.read(buffer).count, 2);  // what arrived first is still read
  // The count stays a count; the read reports the loss.
  EXPECT_EQ(port.waiting(), 0);
  const PortRead lost = port.read(buffer);
  EXPECT_TRUE(lost.error);
  EXPECT_TRUE(lost.lineLost);
}

TEST_F(CommPortTest, AClosedPortIgnoresEverything) {
  port.write("x");
  port.flushReceive();
  EXPECT_EQ(port.waiting(), 0);
  EXPECT_TRUE(line.output.empty());
}

}  // namespace
}  // namespace kestrune::session
