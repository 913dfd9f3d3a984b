#pragma once
#include <cstdint>
#include <string>

#include "velmora/msgbase/area_table.h"
#include "velmora/msgbase/user_interface.h"

namespace velmora::msgbase {

// Removes a message file. True when the file is gone afterwards (a file that
// was gone already counts); false when the file system refused, and the file
// is still there.
bool RemoveMessageFile(const std::string& path);
// "Can't delete %s!" under the caption "Velmora".
void WarnCannotDelete(UserInterface& ui, const std::string& path);

// The highest number in the area's list as last scanned.
std::uint16_t ListedHighest(const MessageArea& area);
// Rescans an area that lost messages; when its highest number went below
// `highestBefore` the index run is marked stale and an echo area's high-water
// mark is lowered.
void RescanAfterRemoval(MessageArea& area, std::uint16_t highestBefore);

}  // namespace velmora::msgbase
