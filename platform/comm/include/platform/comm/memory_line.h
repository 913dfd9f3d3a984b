#pragma once
// A serial line in memory, for tests: install makeMemoryDriver(wire) and the
// program's COM port talks to `wire` instead of a host line.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/comm/comm.h"

namespace plat::comm {

struct MemoryWire {
  std::deque<std::uint8_t> toProgram;  // bytes waiting for the program to read
  std::string fromProgram;             // everything the program wrote
  bool peerGone = false;               // the other end hung up
  std::optional<Line> line;            // the settings last applied
  int opens = 0;
  // Called after each write, e.g. a scripted modem answering "OK\r\n".
  std::function<void(MemoryWire&, std::string_view written)> onWrite;

  void send(std::string_view bytes) {
    for (char c : bytes) toProgram.push_back(static_cast<std::uint8_t>(c));
  }
};

// A driver whose port `comName` ("COM2") is the wire; other ports do not exist.
std::unique_ptr<Driver> makeMemoryDriver(std::shared_ptr<MemoryWire> wire,
                                         std::string comName = "COM2");

}  // namespace plat::comm
