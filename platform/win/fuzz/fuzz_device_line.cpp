// The WIN.INI "device=" value comes from a user's file: any bytes must split safely.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/win/printer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto line = plat::print::parseDeviceLine(text)) {
    if (line->device.empty() || line->driver.empty()) __builtin_trap();
    if (line->device.size() + line->driver.size() + line->port.size() > size) __builtin_trap();
  }
  return 0;
}
