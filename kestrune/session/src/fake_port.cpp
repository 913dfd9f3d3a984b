/*
 * Stands in for a serial port in memory: reads take bytes from input, writes collect in written,
 * and flags make calls fail on demand while counters record opens and closes.
 */
#include "kestrune/session/fake_port.h"

#include <algorithm>

namespace kestrune::session {

bool FakePort::open(std::string_view name, int, int) {
  if (open_ || failOpen) return false;
  open_ = true;
  device = std::string(name);
  ++opens;
  return true;
}

bool FakePort::setState(const LineSettings& settings) {
  if (!open_ || failSetState) return false;
  line = settings;
  return true;
}

void FakePort::close() {
  if (!open_) return;
  open_ = false;
  ++closes;
}

void FakePort::write(std::string_view bytes) {
  if (!open_) {
    // Bytes sent to a closed port are kept apart from written, and onWrite is not called.
    writtenWhileClosed.append(bytes);
    return;
  }
  written.append(bytes);
  if (onWrite) onWrite(*this, bytes);
}

int FakePort::waiting() {
  if (!open_) return 0;
  return static_cast<int>(input.size());
}

PortRead FakePort::read(std::span<char> buffer) {
  PortRead result;
  if (!open_) return result;
  // A lost line fails reads as long as the flag is set, while failNextRead below clears itself
  // after one.
  if (lineLost) {
    result.error = result.lineLost = true;
    return result;
  }
  if (failNextRead) {
    failNextRead = false;
    result.error = true;
    return result;
  }
  const std::size_t n = std::min(buffer.size(), input.size());
  std::copy_n(input.begin(), n, buffer.begin());
  input.erase(0, n);
  result.count = static_cast<int>(n);
  return result;
}

}  // namespace kestrune::session
