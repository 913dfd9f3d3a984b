#pragma once
// The serial line: the communications driver's calls over the host.
//
// "COM1" to "COM9" are mapped by configuration to a host line:
//   - the environment variable DOS_COM1 (DOS_COM2, ...), else
//   - the key COM1 (COM2, ...) of the [ports] section of WIN.INI;
// the value is a device path ("/dev/ttyS0", "/dev/pts/5") or "tcp:HOST:PORT"
// (a modem emulator or kestrune-peer). Serial devices and pseudo-terminals are
// run raw through termios; TCP lines ignore the line settings.
//
// Received bytes wait in the host's queue (the tty or socket buffer) while the
// program does not poll. Every call takes the port id that open returned and
// fails harmlessly for a port that is not open.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace plat::comm {

// Negative results of open.
inline constexpr int BadId = -1;        // not a COM port name, or no line configured for it
inline constexpr int AlreadyOpen = -2;  // the port is open (here or in another program)
inline constexpr int NotOpen = -3;      // the call named a port that is not open
inline constexpr int NoMemory = -4;
inline constexpr int DefaultError = -5;
inline constexpr int Hardware = -10;  // the configured line could not be reached
inline constexpr int ByteSize = -11;  // data bits the line cannot do
inline constexpr int BaudRate = -12;  // a speed the line cannot do

enum class Parity : std::uint8_t { None, Odd, Even, Mark, Space };
enum class Queue : int { Transmit = 0, Receive = 1 };

// The line settings (the device control block).
struct Line {
  int id = -1;  // the port a mode string named (COM1 = 0), -1 if none
  std::uint32_t baud = 0;
  std::uint8_t dataBits = 8;
  std::uint8_t stopBits = 1;  // 1 or 2; 15 means 1.5
  Parity parity = Parity::None;
  int ctsTimeout = 0;  // milliseconds
  int dsrTimeout = 0;
  bool outCtsFlow = false;  // hold output while CTS is low
  bool outDsrFlow = false;
  bool parityReplace = false;
  bool stripNulls = false;
  bool rtsReceiveFlow = false;  // RTS/CTS hardware handshake on receive
};

// Error bits of Status::errors (cleared by takeError).
namespace error {
inline constexpr std::uint16_t ReceiveOverrun = 0x0001;
inline constexpr std::uint16_t Parity = 0x0004;
inline constexpr std::uint16_t Frame = 0x0008;
inline constexpr std::uint16_t Break = 0x0010;
inline constexpr std::uint16_t TransmitFull = 0x0100;
inline constexpr std::uint16_t IoError = 0x0400;  // the host line failed or went away
}  // namespace error

// Event bits for takeEvents.
namespace event {
inline constexpr std::uint16_t ReceivedChar = 0x0001;
inline constexpr std::uint16_t TransmitEmpty = 0x0004;
inline constexpr std::uint16_t CarrierChange = 0x0020;  // the line was lost
inline constexpr std::uint16_t Error = 0x0080;
inline constexpr std::uint16_t All = 0xFFFF;
}  // namespace event

struct Status {
  std::uint16_t errors = 0;
  std::uint16_t inQueue = 0;   // bytes waiting to be read
  std::uint16_t outQueue = 0;  // bytes not yet sent
  bool lineLost = false;       // the other end closed; stays set until close
};

struct ReadResult {
  std::size_t count = 0;  // bytes placed in the buffer
  bool error = false;     // the read failed after `count` bytes
  bool lineLost = false;  // ... because the other end closed
};

// Opens "COM1".."COM9" (any case, an optional ":"). Returns the port id (>= 0)
// or one of the negative results above; a second open of an open port fails
// with AlreadyOpen.
int open(std::string_view name, int inQueue, int outQueue);
// Parses a mode string, "com2:24,n,8,1": port, speed (hundreds of baud as the
// MODE command writes them, "11"=110 ... "96"=9600, "19"=19200, "3"=300, or the
// full number), parity n/o/e/m/s, data bits 5-8, stop bits 1, 1.5 or 2. Omitted
// trailing fields take MODE's defaults (even parity, 7 data bits, 1 stop bit).
// 0 on success, -1 for a malformed string (the line is then unchanged).
int buildLine(std::string_view mode, Line& line);
// Applies the settings (raw mode, speed, parity, data and stop bits). 0 on
// success, negative on failure; TCP lines accept any settings.
int setLine(int port, const Line& line);
// The settings last applied to the port.
std::optional<Line> currentLine(int port);
// Empties the transmit or receive queue. 0 on success.
int flush(int port, Queue queue);
// Waits (at most two seconds) until everything queued has gone out to the line.
// 0 when the queue emptied, DefaultError on time-out.
int drain(int port);
// Queues the bytes for sending; the number accepted, or negative on error.
int write(int port, std::span<const std::uint8_t> bytes);
int write(int port, std::string_view bytes);
// Reads at most buffer.size() waiting bytes, never blocking.
ReadResult readSome(int port, std::span<std::uint8_t> buffer);
// The driver's form: the count read, or -n for an error after n bytes (an error
// before any byte reads as 0 and shows in takeError's Status::errors).
int read(int port, std::span<std::uint8_t> buffer);
int read(int port, std::span<char> buffer);
// The number of bytes waiting in the input queue; fills `status` (when given)
// and clears the port's error bits.
int takeError(int port, Status* status = nullptr);
// The events in `mask` that happened since the last call; they are cleared.
std::uint16_t takeEvents(int port, std::uint16_t mask);
// Releases the port. 0 on success, NotOpen when it was not open.
int close(int port);

// Where a COM port goes, from DOS_COMn or WIN.INI [ports]; nullopt if unset.
std::optional<std::string> configuredTarget(std::string_view comName);

// ---- The driver seam: tests install a fake line.

// One opened host line.
class Device {
 public:
  virtual ~Device() = default;
  virtual bool configure(const Line& line, int& failure) = 0;  // failure: a negative result
  virtual bool flushInput() = 0;
  virtual bool flushOutput() = 0;
  virtual long write(std::span<const std::uint8_t> bytes) = 0;  // accepted, or -1
  virtual ReadResult read(std::span<std::uint8_t> buffer) = 0;
  virtual long waiting() = 0;          // bytes that can be read now, -1 on error
  virtual long unsent() { return 0; }  // bytes queued, not yet on the line
  virtual bool lost() = 0;             // the other end has gone
};

class Driver {
 public:
  virtual ~Driver() = default;
  // Opens the line for a port ("COM1"); on failure returns nullptr and sets
  // `failure` to a negative result.
  virtual std::unique_ptr<Device> open(std::string_view comName, int inQueue, int outQueue,
                                       int& failure) = 0;
};

// Replaces the driver for ports opened from now on; nullptr restores the host
// driver. Ports already open keep theirs.
void installDriver(std::unique_ptr<Driver> driver);
// The host driver (termios and TCP), for wrapping.
std::unique_ptr<Driver> makeHostDriver();

}  // namespace plat::comm
