// BINKLEY.CFG parser under both dialects.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "velmora/config/mailer_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (auto dialect : {velmora::config::Dialect::Editor, velmora::config::Dialect::IndexBuilder}) {
    velmora::config::SystemConfig config;
    velmora::config::AreaDeclarations areas;
    velmora::config::ParseMailerConfig(text, "C:\\BINK", dialect, config, areas);
    if (areas.size() > velmora::config::kMaxAreas) __builtin_trap();
  }
  return 0;
}
