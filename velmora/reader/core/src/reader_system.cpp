/*
 * Turns the area declarations into the table the reader works on, and picks out the settings for
 * the index check.
 */
#include "velmora/reader/reader_system.h"

namespace velmora::reader {

void ReaderSystem::BuildAreaTable() {
  table = msgbase::AreaTable{};
  for (const config::AreaDeclaration& declaration : declarations) {
    msgbase::MessageArea area;
    area.path = declaration.path;
    area.name = declaration.name;
    area.kind = msgbase::AreaKindFromLetter(declaration.kind);
    // A refused area ends the loop, so the declarations after it are left out too.
    if (!table.Add(std::move(area))) break;
  }
}

msgbase::IndexSettings ReaderSystem::IndexSettings() const {
  return {config.NodeListPath, config.SystemOperator};
}

}  // namespace velmora::reader
