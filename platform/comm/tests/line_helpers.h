#pragma once
// Helpers for tests over real host lines: waiting (bounded) for bytes to cross.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/comm/comm.h"

namespace plat::comm::testing {

// Polls until `done` holds or two seconds pass.
inline bool waitFor(const std::function<bool()>& done) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

struct PollLog {
  std::string received;
  int reads = 0;
  std::size_t largestRead = 0;
};

// Reads as the enquiry program polls: the waiting count, then at most 80 bytes.
inline PollLog pollUntil(int port, std::size_t total) {
  PollLog log;
  waitFor([&] {
    int waiting = takeError(port);
    if (waiting > 0) {
      char buffer[80];
      int n = read(port, std::span<char>(
                             buffer, std::min<std::size_t>(80, static_cast<std::size_t>(waiting))));
      if (n > 0) {
        log.received.append(buffer, static_cast<std::size_t>(n));
        ++log.reads;
        log.largestRead = std::max(log.largestRead, static_cast<std::size_t>(n));
      }
    }
    return log.received.size() >= total;
  });
  return log;
}

inline std::string pattern(std::size_t size) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>(i * 7 % 256);
  return bytes;
}

}  // namespace plat::comm::testing
