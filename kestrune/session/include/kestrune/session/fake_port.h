#pragma once
// An in-memory serial line for tests: records what was written, hands out what a
// test queued, and can be told to fail.
#include <deque>
#include <functional>
#include <string>

#include "kestrune/session/port.h"

namespace kestrune::session {

class FakePort : public Port {
 public:
  bool open(std::string_view device, int inputQueue, int outputQueue) override;
  bool setState(const LineSettings& line) override;
  void close() override;
  bool isOpen() const override { return open_; }
  void write(std::string_view bytes) override;
  int waiting() override;
  PortRead read(std::span<char> buffer) override;
  void flushTransmit() override {
    if (open_) ++transmitFlushes;
  }
  void flushReceive() override {
    if (open_) input.clear();
  }
  void drainTransmit() override {
    if (open_) ++drains;
  }
  void clearError() override { ++errorsCleared; }

  // Bytes the line will deliver, oldest first.
  void receive(std::string_view bytes) { input.append(bytes); }

  std::string input;
  std::string written;             // everything written while open
  std::string writtenWhileClosed;  // what was sent to a closed port (and dropped)
  std::string device;              // the last device opened
  LineSettings line;
  int opens = 0, closes = 0, transmitFlushes = 0, drains = 0, errorsCleared = 0;
  bool failOpen = false, failSetState = false;
  bool failNextRead = false;  // the next read reports a line error
  bool lineLost = false;      // every read reports a lost line
  // Called after each write while open: lets a test answer like a modem.
  std::function<void(FakePort&, std::string_view)> onWrite;

 private:
  bool open_ = false;
};

}  // namespace kestrune::session
