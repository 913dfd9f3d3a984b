// Mode strings from the settings file: any bytes parse or are refused, and a
// parsed line holds only values the line settings can take.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/comm/comm.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view mode(reinterpret_cast<const char*>(data), size);
  plat::comm::Line line;
  line.baud = 1;
  if (plat::comm::buildLine(mode, line) != 0) {
    if (line.baud != 1) std::abort();  // a refused string changes nothing
    return 0;
  }
  if (line.dataBits < 5 || line.dataBits > 8) std::abort();
  if (line.stopBits != 1 && line.stopBits != 2 && line.stopBits != 15) std::abort();
  if (line.id < -1 || line.id > 8 || line.baud < 110) std::abort();
  return 0;
}
