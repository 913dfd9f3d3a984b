// A replay file of any bytes: it is read back whole, and the replay line hands
// on every byte, in order, in blocks of at most 4096, until it is finished.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    char name[] = "/tmp/fuzz-term-replay-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd >= 0) ::close(fd);
    std::atexit([] { ::unlink(path.c_str()); });
    return std::string(name);
  }();
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
  if (fd < 0) return 0;
  const bool written = ::write(fd, data, size) == static_cast<ssize_t>(size);
  ::close(fd);
  if (!written) return 0;

  const term::ReplayFile file = term::readReplay(path);
  if (!file.error.empty() || file.bytes != std::vector<uint8_t>(data, data + size)) std::abort();
  const term::Opened opened = term::openReplay(path, 0);
  if (!opened.line) std::abort();
  std::vector<uint8_t> received;
  for (int rounds = 0; !opened.line->finished(); ++rounds) {
    const std::vector<uint8_t> block = opened.line->receive();
    if (block.size() > 4096 || rounds > 100000) std::abort();
    received.insert(received.end(), block.begin(), block.end());
  }
  if (received != file.bytes) std::abort();
  return 0;
}
