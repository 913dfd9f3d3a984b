/*
 * Drives the port calls against an in-memory driver, then checks how a port name finds its target
 * and which targets can be opened. In the fixture tests the test body plays the peer through the
 * shared wire, while the program side uses open, read, write and the status calls. The
 * configuration tests go through DOS_COM variables and WIN.INI instead. Those settings belong to
 * the whole process, so each test removes its own and resets the environment cache before it ends.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/comm/comm.h"
#include "platform/comm/memory_line.h"
#include "platform/dos/environment.h"

namespace plat::comm {
namespace {

class MemoryLine : public ::testing::Test {
 protected:
  void SetUp() override { installDriver(makeMemoryDriver(wire)); }
  void TearDown() override {
    // Id 1 is COM2, the port both fixture tests open. It is closed while the memory driver is
    // still installed.
    close(1);
    installDriver(nullptr);
  }
  std::shared_ptr<MemoryWire> wire = std::make_shared<MemoryWire>();
};

TEST_F(MemoryLine, TheInstalledDriverCarriesTheCalls) {
  EXPECT_EQ(open("COM1", 1024, 128), BadId);
  int port = open("COM2", 1024, 128);
  ASSERT_EQ(port, 1);
  EXPECT_EQ(open("COM2", 1024, 128), AlreadyOpen);
  EXPECT_EQ(wire->opens, 1);  // refused before the driver is asked

  Line line;
  ASSERT_EQ(buildLine("com2:24,n,8,1", line), 0);
  EXPECT_EQ(setLine(port, line), 0);
  ASSERT_TRUE(wire->line);
  EXPECT_EQ(wire->line->baud, 2400u);

  // The hook must be in place before the write. It answers during the exchange, so the four bytes
  // of "OK\r\n" are already waiting at the next takeError and no polling is needed.
  wire->onWrite = [](MemoryWire& w, std::string_view written) {
    if (written == "ATZ\r") w.send("OK\r\n");
  };
  write(port, std::string_view("ATZ\r"));
  EXPECT_EQ(wire->fromProgram, "ATZ\r");
  EXPECT_EQ(takeError(port), 4);
  char buffer[80];
  EXPECT_EQ(read(port, std::span<char>(buffer, 80)), 4);
  EXPECT_EQ(std::string(buffer, 4), "OK\r\n");
  // Taking an event clears it, so the second call finds nothing.
  EXPECT_NE(takeEvents(port, event::ReceivedChar), 0);
  EXPECT_EQ(takeEvents(port, event::ReceivedChar), 0);
}

TEST_F(MemoryLine, ErrorAfterSomeBytesReadsNegative) {
  int port = open("COM2", 1024, 128);
  ASSERT_EQ(port, 1);
  wire->send("ABC");
  // The bytes are sent before the peer goes, so a single read meets both. The size of the result
  // is the byte count and its minus sign marks the error.
  wire->peerGone = true;
  char buffer[80];
  EXPECT_EQ(read(port, std::span<char>(buffer, 80)), -3);  // error after three bytes
  EXPECT_EQ(std::string(buffer, 3), "ABC");
  Status status;
  EXPECT_EQ(takeError(port, &status), 0);
  EXPECT_TRUE(status.lineLost);
  EXPECT_EQ(status.errors, error::IoError);
  EXPECT_EQ(write(port, std::string_view("x")), DefaultError);
  EXPECT_EQ(close(port), 0);
  EXPECT_EQ(open("COM2", 1024, 128), 1);  // closed ports open again
}

TEST(PortConfiguration, EnvironmentWinsOverWinIni) {
  // mkdtemp overwrites the six X's in place, so dir holds the real name afterwards.
  std::string dir = (std::filesystem::temp_directory_path() / "commXXXXXX").string();
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  {
    std::ofstream ini(dir + "/win.ini", std::ios::binary);
    ini << "[ports]\r\nCOM1:=9600,n,8,1,x\r\nCOM5=tcp:localhost:2323\r\n";
  }
  ::setenv("WINDIR", dir.c_str(), 1);
  // WINDIR has just changed, so values cached earlier must be dropped before the lookup.
  dos::resetEnvironmentCache();
  ::unsetenv("DOS_COM5");
  ::unsetenv("DOS_COM1");
  // Case and the trailing colon of the port name do not matter, while the colons in the value are
  // kept.
  EXPECT_EQ(configuredTarget("com5:"), "tcp:localhost:2323");
  EXPECT_FALSE(configuredTarget("COM1"));  // "COM1:" is the mode entry, not a mapping
  ::setenv("DOS_COM5", "/dev/ttyS4", 1);
  // The COM5 entry is still in WIN.INI, so this shows the variable taking precedence.
  EXPECT_EQ(configuredTarget("COM5"), "/dev/ttyS4");
  ::unsetenv("DOS_COM5");
  EXPECT_EQ(open("LPT1", 1024, 128), BadId);
  EXPECT_EQ(open("COM10", 1024, 128), BadId);
  EXPECT_EQ(open("COM6", 1024, 128), BadId);  // nothing configured
  ::setenv("DOS_COM6", "/nonexistent/tty", 1);
  // COM6 now has a target, so the failure is Hardware rather than the BadId of an unconfigured
  // port.
  EXPECT_EQ(open("COM6", 1024, 128), Hardware);
  ::unsetenv("DOS_COM6");
  ::unsetenv("WINDIR");
  dos::resetEnvironmentCache();
  std::filesystem::remove_all(dir);
}

// Only terminal devices and pipes are lines: a file or directory named by
// mistake is refused and left as it was.
TEST(PortConfiguration, AFileOrDirectoryIsNotALine) {
  std::string dir = (std::filesystem::temp_directory_path() / "commXXXXXX").string();
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  const std::string file = dir + "/letter.txt";
  std::ofstream(file, std::ios::binary) << "Dear Sir";
  for (const std::string& target : {file, dir}) {
    SCOPED_TRACE(target);
    ::setenv("DOS_COM6", target.c_str(), 1);
    EXPECT_EQ(open("COM6", 1024, 128), Hardware);
  }
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Dear Sir");

  const std::string fifo = dir + "/line";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ::setenv("DOS_COM6", fifo.c_str(), 1);
  // The open has to succeed although no process holds the other end of the FIFO.
  int port = open("COM6", 1024, 128);
  EXPECT_EQ(port, 5);
  EXPECT_EQ(close(port), 0);
  ::unsetenv("DOS_COM6");
  dos::resetEnvironmentCache();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace plat::comm
