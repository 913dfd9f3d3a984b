#include "kestrune/session/comm_port.h"

#include <chrono>
#include <thread>

#include "platform/comm/comm.h"

namespace kestrune::session {

bool CommPort::open(std::string_view device, int inputQueue, int outputQueue) {
  // One line at a time: opening another device over an open one would lose the
  // handle of the first.
  if (id_ >= 0) return false;
  const int id = plat::comm::open(device, inputQueue, outputQueue);
  // A failed open never replaces the port that is open.
  if (id < 0) return false;
  id_ = id;
  return true;
}

bool CommPort::setState(const LineSettings& settings) {
  if (id_ < 0) return false;
  plat::comm::Line line;
  line.id = id_;
  line.baud = static_cast<std::uint32_t>(settings.baud);
  line.dataBits = static_cast<std::uint8_t>(settings.dataBits);
  line.stopBits = static_cast<std::uint8_t>(settings.stopBits);
  line.parity = settings.parity == 'o'   ? plat::comm::Parity::Odd
                : settings.parity == 'e' ? plat::comm::Parity::Even
                                         : plat::comm::Parity::None;
  // What the program set up on the device control block: 60 ms line time-outs,
  // no output flow control, no parity replacement, nulls kept.
  line.ctsTimeout = 60;
  line.dsrTimeout = 60;
  line.outCtsFlow = false;
  line.outDsrFlow = false;
  line.parityReplace = false;
  line.stripNulls = false;
  return plat::comm::setLine(id_, line) == 0;
}

void CommPort::close() {
  if (id_ < 0) return;
  // Let the far end take the last bytes before the line goes. On a network line
  // a close with unread input resets the connection, and the far end can lose
  // what it had not read yet (the hang-up command): so what it still answers is
  // read and dropped until the line has been quiet for a moment.
  drainTransmit();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  auto quietSince = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < deadline &&
         std::chrono::steady_clock::now() - quietSince < std::chrono::milliseconds(50)) {
    plat::comm::Status status;
    const int waiting = plat::comm::takeError(id_, &status);
    if (status.lineLost) break;
    if (waiting > 0) {
      plat::comm::flush(id_, plat::comm::Queue::Receive);
      quietSince = std::chrono::steady_clock::now();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  plat::comm::close(id_);
  id_ = -1;
}

void CommPort::write(std::string_view bytes) {
  if (id_ >= 0) plat::comm::write(id_, bytes);
}

int CommPort::waiting() {
  if (id_ < 0) return 0;
  plat::comm::Status status;
  const int count = plat::comm::takeError(id_, &status);
  if (count > 0) return count;
  // Let the read report a line that has gone away.
  return status.lineLost || (status.errors & plat::comm::error::IoError) ? 1 : 0;
}

PortRead CommPort::read(std::span<char> buffer) {
  PortRead result;
  if (id_ < 0) return result;
  const auto read = plat::comm::readSome(
      id_, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size()));
  result.count = static_cast<int>(read.count);
  result.error = read.error;
  result.lineLost = read.lineLost;
  if (!result.error) {
    plat::comm::Status status;
    plat::comm::takeError(id_, &status);
    if (read.count == 0 && status.lineLost) result.error = result.lineLost = true;
  }
  return result;
}

void CommPort::flushTransmit() {
  if (id_ >= 0) plat::comm::flush(id_, plat::comm::Queue::Transmit);
}

void CommPort::flushReceive() {
  if (id_ >= 0) plat::comm::flush(id_, plat::comm::Queue::Receive);
}

void CommPort::drainTransmit() {
  if (id_ < 0) return;
  // Bounded: a line that never takes its bytes must not hang the program.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < deadline) {
    plat::comm::Status status;
    plat::comm::takeError(id_, &status);
    if (status.outQueue == 0 || status.lineLost) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void CommPort::clearError() {
  if (id_ < 0) return;
  plat::comm::takeError(id_, nullptr);
  plat::comm::takeEvents(id_, plat::comm::event::All);
}

}  // namespace kestrune::session
