// Any bytes as a settings file: no crash, and what is written reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kestrune/session/device_string.h"
#include "kestrune/session/settings.h"

using namespace kestrune::session;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Settings first = ParseSettings(bytes);
  if (!ParseDeviceString(first.deviceString)) std::abort();
  const Settings second = ParseSettings(SerializeSettings(first, true));
  const Settings third = ParseSettings(SerializeSettings(second, true));
  if (!(second == third)) std::abort();
  if (!(ParseSettings(SerializeSettings(first, false)).userId == first.userId)) std::abort();
  return 0;
}
