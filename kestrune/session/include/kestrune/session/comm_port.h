#pragma once
// The engine's Port over the platform's serial line (platform_comm): "com1" and
// "com2" go wherever DOS_COM1/DOS_COM2 or WIN.INI [ports] send them (a serial
// device, a pseudo-terminal or tcp:HOST:PORT).
#include "kestrune/session/port.h"

namespace kestrune::session {

class CommPort : public Port {
 public:
  CommPort() = default;
  ~CommPort() override { close(); }
  CommPort(const CommPort&) = delete;
  CommPort& operator=(const CommPort&) = delete;

  bool open(std::string_view device, int inputQueue, int outputQueue) override;
  bool setState(const LineSettings& line) override;
  void close() override;
  bool isOpen() const override { return id_ >= 0; }
  void write(std::string_view bytes) override;
  int waiting() override;
  PortRead read(std::span<char> buffer) override;
  void flushTransmit() override;
  void flushReceive() override;
  void drainTransmit() override;
  void clearError() override;

 private:
  int id_ = -1;
};

}  // namespace kestrune::session
