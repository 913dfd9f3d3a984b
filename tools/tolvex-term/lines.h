#pragma once
// Where the terminal's bytes come from and go to: a shell on a pseudo-terminal,
// a TCP connection, or a file replayed at a given speed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace term {

class Line {
 public:
  virtual ~Line() = default;
  // Bytes that have arrived (never blocks); empty when none.
  virtual std::vector<std::uint8_t> receive() = 0;
  virtual void send(const std::string& bytes) = 0;
  virtual bool finished() const = 0;
  virtual std::string describe() const = 0;
};

// A line that was opened, or why it was not: the error names what was to be
// opened and the reason ("tcp:host:23: Connection refused").
struct Opened {
  std::unique_ptr<Line> line;
  std::string error;
};

Opened openShell(int rows, int cols);
Opened openTcp(const std::string& hostAndPort);  // "HOST:PORT"
// "COM1".."COM9" through the platform's serial line (DOS_COMn or WIN.INI [ports]),
// with a MODE string such as "96,n,8,1".
Opened openCom(const std::string& port, const std::string& mode);
// bytesPerSecond 0 = as fast as the terminal takes it.
Opened openReplay(const std::string& path, unsigned bytesPerSecond);
// A line over an open descriptor (a socket when `socket`), which it owns.
std::unique_ptr<Line> descriptorLine(int fd, bool socket, std::string what);
std::unique_ptr<Line> replayLine(std::vector<std::uint8_t> bytes, unsigned bytesPerSecond);

// A replay file's bytes, or why it cannot be read (a folder, a missing file,
// one too large to replay).
struct ReplayFile {
  std::vector<std::uint8_t> bytes;
  std::string error;  // empty when read
};
ReplayFile readReplay(const std::string& path);
// The largest file a replay reads.
constexpr std::size_t kMaxReplayBytes = 64u << 20;

}  // namespace term
