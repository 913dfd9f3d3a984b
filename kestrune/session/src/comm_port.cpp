#include "kestrune/session/comm_port.h"

#include <algorithm>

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
  // The line as the dialogue needs it: 60 ms line time-outs, no output flow
  // control, no parity replacement, nulls kept.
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
  // Let the far end take the last bytes (the hang-up command) before the line
  // goes; the platform's close then takes a network line down gracefully.
  plat::comm::drain(id_);
  plat::comm::close(id_);
  id_ = -1;
}

void CommPort::write(std::string_view bytes) {
  if (id_ >= 0) plat::comm::write(id_, bytes);
}

int CommPort::waiting() {
  if (id_ < 0) return 0;
  return std::max(plat::comm::takeError(id_, nullptr), 0);
}

PortRead CommPort::read(std::span<char> buffer) {
  PortRead result;
  if (id_ < 0) return result;
  const auto read = plat::comm::readSome(
      id_, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size()));
  result.count = static_cast<int>(read.count);
  result.error = read.error;
  result.lineLost = read.lineLost;
  if (!result.error && read.count == 0) {
    // A line whose other end has gone may read as merely empty.
    plat::comm::Status status;
    plat::comm::takeError(id_, &status);
    if (status.lineLost) result.error = result.lineLost = true;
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
  if (id_ >= 0) plat::comm::drain(id_);
}

void CommPort::clearError() {
  if (id_ < 0) return;
  plat::comm::takeError(id_, nullptr);
  plat::comm::takeEvents(id_, plat::comm::event::All);
}

}  // namespace kestrune::session
