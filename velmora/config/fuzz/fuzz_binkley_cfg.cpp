// BINKLEY.CFG parser under both dialects. The dialects differ only in the
// sysop, system and netfile lines, so both must declare the same areas.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "velmora/config/area_list.h"
#include "velmora/config/mailer_config.h"

using namespace velmora::config;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  AreaDeclarations declared[2];
  SystemConfig configs[2];
  int i = 0;
  for (auto dialect : {Dialect::Editor, Dialect::IndexBuilder}) {
    ParseMailerConfig(text, "C:\\BINK", dialect, configs[i], declared[i]);
    if (declared[i].size() > kMaxAreas || declared[i].size() < 2) std::abort();
    for (const AreaDeclaration& area : declared[i])
      if (DirectoryValue(area.path) != area.path) std::abort();  // trimmed, one separator
    ++i;
  }
  if (declared[0].size() != declared[1].size()) std::abort();
  for (std::size_t a = 0; a < declared[0].size(); ++a)
    if (declared[0][a].path != declared[1][a].path || declared[0][a].kind != declared[1][a].kind ||
        declared[0][a].name != declared[1][a].name)
      std::abort();
  if (!(configs[0].SystemAddress == configs[1].SystemAddress) ||
      configs[0].NodeListPath != configs[1].NodeListPath)
    std::abort();
  return 0;
}
