// AREAS.BBS parser under both dialects: the same areas, the editor's names
// being the index builder's tags capitalised.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "velmora/config/area_list.h"

using namespace velmora::config;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  // Both lists start with two blank records in the netmail and storage slots, since the parser
  // appends after what is already there.
  AreaDeclarations editor(2), builder(2);
  const AreaListResult a = ParseAreaList(bytes, Dialect::Editor, editor);
  const AreaListResult b = ParseAreaList(bytes, Dialect::IndexBuilder, builder);
  if (editor.size() > kMaxAreas || editor.size() != builder.size()) std::abort();
  if (a.headerFound != b.headerFound || a.overflowed != b.overflowed) std::abort();
  // The first two records were not parsed and have empty paths, which the checks below would
  // reject.
  for (std::size_t i = 2; i < editor.size(); ++i) {
    if (editor[i].path != builder[i].path || editor[i].kind != builder[i].kind) std::abort();
    // Normalising a stored path again must change nothing, so it is already trimmed and ends in a
    // separator.
    if (editor[i].path.empty() || DirectoryValue(editor[i].path) != editor[i].path) std::abort();
    // CapitaliseTag works in place, hence the copy.
    std::string tag = builder[i].name;
    CapitaliseTag(tag);
    if (tag != editor[i].name) std::abort();
    const char kind = editor[i].kind;
    if (kind != 'E' && kind != 'L' && kind != 'P') std::abort();
  }
  return 0;
}
