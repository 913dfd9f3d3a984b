#pragma once
// The fixed records of the area declarations (netmail, storage), made when a
// settings key names one before the mailer's configuration was read.
#include <cstddef>
#include <string>

#include "velmora/config/area_list.h"

namespace velmora::config::detail {

inline AreaDeclaration& RecordAt(AreaDeclarations& areas, std::size_t index) {
  if (areas.size() <= index) areas.resize(index + 1);
  return areas[index];
}

// The record's directory, or an empty text when there is no such record.
inline std::string RecordPath(const AreaDeclarations& areas, std::size_t index) {
  return index < areas.size() ? areas[index].path : std::string();
}

}  // namespace velmora::config::detail
