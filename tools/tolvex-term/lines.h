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

std::unique_ptr<Line> openShell(int rows, int cols);            // null on failure
std::unique_ptr<Line> openTcp(const std::string& hostAndPort);  // "HOST:PORT"
// "COM1".."COM9" through the platform's serial line (DOS_COMn or WIN.INI [ports]),
// with a MODE string such as "96,n,8,1".
std::unique_ptr<Line> openCom(const std::string& port, const std::string& mode);
// bytesPerSecond 0 = as fast as the terminal takes it.
std::unique_ptr<Line> openReplay(const std::string& path, unsigned bytesPerSecond);
// A replay file's bytes; nullopt when it cannot be read.
std::optional<std::vector<std::uint8_t>> readReplay(const std::string& path);

}  // namespace term
