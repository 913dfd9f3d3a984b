#pragma once
// A Port over a host file descriptor: a TCP connection to 127.0.0.1 or a
// pseudo-terminal's slave side. The end-to-end tests use it where the
// platform's serial line is not built; "com1"/"com2" both reach the one target.
#include <string>

#include "kestrune/session/port.h"

namespace kestrune::session::testing {

class DescriptorPort : public Port {
 public:
  // target: "tcp:HOST:PORT" or a device path ("/dev/pts/7").
  explicit DescriptorPort(std::string target) : target_(std::move(target)) {}
  ~DescriptorPort() override { close(); }

  bool open(std::string_view device, int inputQueue, int outputQueue) override;
  bool setState(const LineSettings& line) override;
  void close() override;
  bool isOpen() const override { return fd_ >= 0; }
  void write(std::string_view bytes) override;
  int waiting() override;
  PortRead read(std::span<char> buffer) override;
  void flushTransmit() override {}
  void flushReceive() override;
  void drainTransmit() override;
  void clearError() override {}

 private:
  bool fillFromDescriptor();

  std::string target_;
  int fd_ = -1;
  bool isTerminal_ = false;
  bool lost_ = false;
  std::string received_;   // read from the descriptor, not yet taken by read()
};

}  // namespace kestrune::session::testing
