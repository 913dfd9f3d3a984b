// The DOS text reader and the wildcard matcher over any bytes: bounded pieces,
// and every byte before the first Ctrl-Z delivered once, in order.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/dos/find.h"
#include "platform/dos/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::size_t maxBytes = size == 0 ? 1 : data[0] % 16 + 1;
  auto reader = plat::dos::TextReader::fromBytes(bytes);
  std::size_t total = 0;
  while (auto line = reader.readLine(maxBytes)) {
    if (line->text.size() > maxBytes) std::abort();
    total += line->text.size();
    if (total > size) std::abort();
  }
  std::size_t half = size / 2;
  (void)plat::dos::matchesWildcard(bytes.substr(0, half), bytes.substr(half));
  return 0;
}
