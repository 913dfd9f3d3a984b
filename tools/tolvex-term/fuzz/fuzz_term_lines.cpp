// A line over a socket: whatever the other end sends arrives whole and in
// order, whatever is sent reaches the other end, and the line reports its end
// once the other end has closed.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "lines.h"

namespace {

void readExactly(int fd, std::size_t count, std::string& out) {
  char buffer[4096];
  while (out.size() < count) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) std::abort();
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 0;
  std::unique_ptr<term::Line> line = term::descriptorLine(ends[0], true, "fuzz");
  // The first byte chooses how the data is cut into sends from the other end;
  // the line reads between them, as it polls while data trickles in.
  std::vector<uint8_t> received;
  const std::size_t step = size ? 1 + data[0] % 97 : 1;
  for (std::size_t at = 0; at < size; at += step) {
    const std::size_t n = size - at < step ? size - at : step;
    if (::write(ends[1], data + at, n) != static_cast<ssize_t>(n)) std::abort();
    const std::vector<uint8_t> block = line->receive();
    received.insert(received.end(), block.begin(), block.end());
  }
  // What the line sends reaches the other end unchanged.
  const std::string echo(reinterpret_cast<const char*>(data), size < 512 ? size : 512);
  line->send(echo);
  std::string back;
  readExactly(ends[1], echo.size(), back);
  if (back != echo) std::abort();
  ::close(ends[1]);
  for (int rounds = 0; !line->finished(); ++rounds) {
    const std::vector<uint8_t> block = line->receive();
    if (rounds > 100000) std::abort();
    received.insert(received.end(), block.begin(), block.end());
  }
  if (received != std::vector<uint8_t>(data, data + size)) std::abort();
  return 0;
}
