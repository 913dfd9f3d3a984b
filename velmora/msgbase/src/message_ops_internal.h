#pragma once
#include <cstdint>

#include "velmora/msgbase/area_table.h"

namespace velmora::msgbase {

// The highest number in the area's list as last scanned.
std::uint16_t ListedHighest(const MessageArea& area);
// Rescans an area that lost messages; when its highest number went below
// `highestBefore` the index run is marked stale and an echo area's high-water
// mark is lowered.
void RescanAfterRemoval(MessageArea& area, std::uint16_t highestBefore);

}  // namespace velmora::msgbase
