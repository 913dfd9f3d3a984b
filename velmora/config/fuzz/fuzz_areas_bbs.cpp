// AREAS.BBS parser under both dialects.
#include <cstddef>
#include <cstdint>
#include <string>

#include "velmora/config/area_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (auto dialect : {velmora::config::Dialect::Editor, velmora::config::Dialect::IndexBuilder}) {
    velmora::config::AreaDeclarations areas(2);
    velmora::config::ParseAreaList(bytes, dialect, areas);
    if (areas.size() > velmora::config::kMaxAreas) __builtin_trap();
  }
  return 0;
}
