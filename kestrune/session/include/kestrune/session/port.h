#pragma once
// The serial line as the engine uses it. The platform's communications line
// implements it (comm_port.h); tests use FakePort (fake_port.h).
//
// What the engine relies on:
//  - a second open of an open port fails and leaves the open one alone;
//  - write and the flushes on a closed port do nothing;
//  - flushReceive discards unread input;
//  - read never returns more than it was asked for;
//  - read alone reports a lost line (end of file or a hang-up of the device),
//    and it does so even when nothing is waiting;
//  - waiting is a plain count of the bytes that can be read now.
#include <span>
#include <string_view>

#include "kestrune/session/device_string.h"

namespace kestrune::session {

struct PortRead {
  int count = 0;          // bytes placed in the buffer
  bool error = false;     // a line error (the bytes of this read are not to be used)
  bool lineLost = false;  // the device went away (EOF, hang-up); every later read fails too
};

class Port {
 public:
  virtual ~Port() = default;
  // "com1" or "com2"; the sizes of the input and output queues.
  virtual bool open(std::string_view device, int inputQueue, int outputQueue) = 0;
  virtual bool setState(const LineSettings& line) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  virtual void write(std::string_view bytes) = 0;
  // Bytes waiting in the input queue (0 when closed or lost).
  virtual int waiting() = 0;
  virtual PortRead read(std::span<char> buffer) = 0;
  virtual void flushTransmit() = 0;
  virtual void flushReceive() = 0;
  // Waits until everything queued for sending has gone out.
  virtual void drainTransmit() = 0;
  // Reads and clears the error state and the event mask.
  virtual void clearError() = 0;
};

}  // namespace kestrune::session
