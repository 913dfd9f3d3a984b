#pragma once
#include "velmora/msgbase/area_table.h"

namespace velmora::msgbase {

// Rescans an area that lost messages; when its highest number went down the
// index run is marked stale and an echo area's high-water mark is lowered.
void RescanAfterRemoval(MessageArea& area);

}  // namespace velmora::msgbase
