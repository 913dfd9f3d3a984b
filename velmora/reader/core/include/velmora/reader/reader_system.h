#pragma once
// Everything the reader works on besides its own position: the configuration,
// the area table, the nodelist and the index bookkeeping.
#include <cstdint>
#include <optional>
#include <string>

#include "velmora/config/area_declaration.h"
#include "velmora/config/nodelist.h"
#include "velmora/config/system_config.h"
#include "velmora/msgbase/area_table.h"
#include "velmora/msgbase/message_index.h"

namespace velmora::reader {

struct ReaderSystem {
  config::SystemConfig config;
  config::AreaDeclarations declarations;
  msgbase::AreaTable table;
  std::optional<config::Nodelist> nodelist;  // names shown while it is available
  std::string nodelistDirectory;             // the directory it was loaded from
  msgbase::IndexState index;
  std::string configDirectory;

  // Fills the area table from the declarations (before the first scan).
  void BuildAreaTable();
  msgbase::IndexSettings IndexSettings() const;
  bool NodelistNamesOn() const { return nodelist && nodelist->available(); }
  bool Option(std::uint16_t bit) const { return (config.SystemDefaults & bit) != 0; }
};

}  // namespace velmora::reader
