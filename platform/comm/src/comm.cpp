// The port table and the driver calls over it. Port ids are COM number - 1.
#include "platform/comm/comm.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <thread>

namespace plat::comm {

namespace {

// Bounds the port table and the ids openPort accepts: COM1 is id 0 and COM9 is id 8.
constexpr int PortCount = 9;

// One slot of the table. A slot is open exactly while device is set; the error and event bits
// collect here until takeError and takeEvents hand them out.
struct Port {
  std::unique_ptr<Device> device;
  Line line;
  // Stays false until setLine succeeds, so currentLine can tell default settings from applied
  // ones.
  bool configured = false;
  std::uint16_t errors = 0;
  std::uint16_t events = 0;
  bool lossReported = false;
};

struct CommState {
  std::array<Port, PortCount> ports;
  std::unique_ptr<Driver> driver;
};

CommState& state() {
  static CommState s;
  return s;
}

// The host driver is built on first need, so a driver installed before the first open is used
// without the host one being made.
Driver& driver() {
  CommState& s = state();
  if (!s.driver) s.driver = makeHostDriver();
  return *s.driver;
}

// The gate for calls that take a port id: an id out of range and a slot without a device both give
// nullptr, which most callers turn into NotOpen.
Port* openPort(int id) {
  if (id < 0 || id >= PortCount) return nullptr;
  Port& port = state().ports[static_cast<std::size_t>(id)];
  return port.device ? &port : nullptr;
}

// "COM1" .. "COM9", any case, with an optional trailing ":".
std::optional<int> portNumber(std::string_view name) {
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  if (name.size() != 4) return std::nullopt;
  // Setting bit 0x20 turns an ASCII capital into its small letter, so "COM2:" loses its colon,
  // passes here and yields 2.
  if ((name[0] | 0x20) != 'c' || (name[1] | 0x20) != 'o' || (name[2] | 0x20) != 'm')
    return std::nullopt;
  if (name[3] < '1' || name[3] > '9') return std::nullopt;
  return name[3] - '0';
}

// The status counts are 16 bits wide: 70000 waiting bytes show as 65535, and a negative count
// shows as 0.
std::uint16_t clampCount(long count) {
  if (count <= 0) return 0;
  return static_cast<std::uint16_t>(
      std::min<long>(count, std::numeric_limits<std::uint16_t>::max()));
}

// Raises the loss bits once per opening. The latch outlives takeError and takeEvents, so polling a
// dead line does not raise them again after they were cleared.
void noteLoss(Port& port) {
  if (port.lossReported) return;
  port.lossReported = true;
  port.errors |= error::IoError;
  port.events |= event::Error | event::CarrierChange;
}

}  // namespace

int open(std::string_view name, int inQueue, int outQueue) {
  auto number = portNumber(name);
  if (!number) return BadId;
  int id = *number - 1;
  Port& port = state().ports[static_cast<std::size_t>(id)];
  if (port.device) return AlreadyOpen;
  int failure = DefaultError;
  // The driver gets the normalised name: "com2:" arrives as "COM2".
  std::string comName = "COM" + std::to_string(*number);
  auto device = driver().open(comName, inQueue, outQueue, failure);
  if (!device) return failure < 0 ? failure : DefaultError;
  // The slot is touched only after the driver succeeded, so a failed open leaves it closed. The
  // reset drops old bits and the loss latch before the new device moves in.
  port = Port{};
  port.device = std::move(device);
  return id;
}

int setLine(int id, const Line& line) {
  Port* port = openPort(id);
  if (port == nullptr) return NotOpen;
  int failure = DefaultError;
  if (!port->device->configure(line, failure)) return failure < 0 ? failure : DefaultError;
  // Stored only once the device took the settings, so a refused change keeps the previous ones.
  // The id is then overwritten, because the caller's line may name another port or none (-1).
  port->line = line;
  port->line.id = id;
  port->configured = true;
  return 0;
}

std::optional<Line> currentLine(int id) {
  Port* port = openPort(id);
  if (port == nullptr || !port->configured) return std::nullopt;
  return port->line;
}

int flush(int id, Queue queue) {
  Port* port = openPort(id);
  if (port == nullptr) return NotOpen;
  bool ok = queue == Queue::Transmit ? port->device->flushOutput() : port->device->flushInput();
  return ok ? 0 : DefaultError;
}

int drain(int id) {
  Port* port = openPort(id);
  if (port == nullptr) return NotOpen;
  // Polled rather than tcdrain(): a peer that never reads must not hang the program.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // A device that does not override unsent() reports 0 and returns at once. A lost line ends the
  // wait early, since its queue may never empty.
  while (port->device->unsent() > 0) {
    if (port->device->lost() || std::chrono::steady_clock::now() > until) return DefaultError;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return 0;
}

int write(int id, std::span<const std::uint8_t> bytes) {
  Port* port = openPort(id);
  if (port == nullptr) return NotOpen;
  // Nothing written to a line whose other end has gone counts as sent.
  if (port->device->lost()) {
    noteLoss(*port);
    port->errors |= error::IoError;
    return DefaultError;
  }
  long written = port->device->write(bytes);
  if (written < 0) {
    if (port->device->lost()) noteLoss(*port);
    port->errors |= error::IoError;
    port->events |= event::Error;
    return DefaultError;
  }
  // A short write is not a failure: with 6 of 10 bytes accepted the call returns 6 and sets
  // TransmitFull, and the caller must resend the other 4 itself.
  if (static_cast<std::size_t>(written) < bytes.size()) port->errors |= error::TransmitFull;
  return static_cast<int>(std::min<long>(written, std::numeric_limits<int>::max()));
}

int write(int id, std::string_view bytes) {
  return write(id, std::span<const std::uint8_t>(
                       reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

ReadResult readSome(int id, std::span<std::uint8_t> buffer) {
  Port* port = openPort(id);
  if (port == nullptr) return ReadResult{0, true, false};
  ReadResult result = port->device->read(buffer);
  if (result.count > 0) port->events |= event::ReceivedChar;
  // A loss goes through noteLoss so that it is raised once; other read errors set their bits each
  // time. Bytes read before the failure still count and raise ReceivedChar.
  if (result.lineLost) {
    noteLoss(*port);
  } else if (result.error) {
    port->errors |= error::IoError;
    port->events |= event::Error;
  }
  return result;
}

int read(int id, std::span<std::uint8_t> buffer) {
  // A result must fit an int, and -n must be distinguishable from n.
  auto limited =
      buffer.first(std::min<std::size_t>(buffer.size(), std::numeric_limits<int>::max()));
  ReadResult result = readSome(id, limited);
  int count = static_cast<int>(result.count);
  // Three bytes followed by a hang-up return -3, and those three bytes in the buffer are valid.
  return result.error ? -count : count;
}

int read(int id, std::span<char> buffer) {
  return read(
      id, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size()));
}

int takeError(int id, Status* status) {
  Port* port = openPort(id);
  if (port == nullptr) {
    if (status != nullptr) *status = Status{};
    return 0;
  }
  long waiting = port->device->waiting();
  bool lost = port->device->lost();
  if (lost) noteLoss(*port);  // reported once; a dead line raises no new errors
  if (waiting < 0) {
    if (!lost) port->errors |= error::IoError;
    waiting = 0;
  }
  // Polling here also raises ReceivedChar, so a program can learn of input through takeEvents
  // without reading first.
  if (waiting > 0) port->events |= event::ReceivedChar;
  if (status != nullptr) {
    status->errors = port->errors;
    status->inQueue = clampCount(waiting);
    status->outQueue = clampCount(port->device->unsent());
    status->lineLost = lost;
  }
  // Cleared only after the copy into status. The event bits stay until takeEvents collects them.
  port->errors = 0;
  return static_cast<int>(std::min<long>(waiting, std::numeric_limits<int>::max()));
}

// Returns only bits that earlier calls recorded; the device is not polled here. With 0x0021
// pending, a mask of 0x0001 returns 0x0001 and leaves 0x0020 for a later call.
std::uint16_t takeEvents(int id, std::uint16_t mask) {
  Port* port = openPort(id);
  if (port == nullptr) return 0;
  std::uint16_t happened = port->events & mask;
  port->events &= static_cast<std::uint16_t>(~mask);
  return happened;
}

int close(int id) {
  Port* port = openPort(id);
  if (port == nullptr) return NotOpen;
  *port = Port{};  // the device closes the host line
  return 0;
}

void installDriver(std::unique_ptr<Driver> replacement) {
  // Open ports own their devices, so replacing the driver does not disturb them.
  state().driver = replacement ? std::move(replacement) : makeHostDriver();
}

}  // namespace plat::comm
