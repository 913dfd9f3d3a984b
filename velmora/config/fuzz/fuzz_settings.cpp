// The settings file: the index builder's line lookup, colours, and the profile
// reader the editor goes through.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/dos/profile.h"
#include "velmora/config/area_list.h"
#include "velmora/config/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const char* key : {"NetMailPath", "NodeListPath", "FileStoragePath"}) {
    auto value = velmora::config::FindSettingLine(bytes, key);
    if (!value) continue;
    // No trailing byte that is neither a letter, a digit nor punctuation.
    if (!value->empty() && (static_cast<unsigned char>(value->back()) <= 0x20 ||
                            static_cast<unsigned char>(value->back()) >= 0x7F))
      std::abort();
    const std::string directory = velmora::config::DirectoryValue(*value);
    if (velmora::config::DirectoryValue(directory) != directory) std::abort();
  }
  auto document = plat::dos::IniDocument::parse(bytes);
  for (const char* key : {"ColorRead", "ColorUnread", "SystemAddress"})
    if (auto value = document.get("Velmora", key)) velmora::config::ParseColor(*value);
  velmora::config::ParseColor(bytes);
  return 0;
}
