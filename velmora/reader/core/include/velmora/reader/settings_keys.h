#pragma once
// The keys of "Velmora.Ini" that the reader window reads and writes itself:
// the window place, the default area, the system options and the header
// colours. Every write replaces the file safely; false when it failed.
#include <cstdint>
#include <string>

#include "velmora/config/area_declaration.h"
#include "velmora/config/system_config.h"
#include "velmora/reader/layout.h"

namespace velmora::reader {

WindowPlace ReadWindowPlace();
int ReadDefaultArea();
bool WriteWindowPlace(const WindowPlace& place);
bool WriteDefaultArea(int area);
bool WriteSystemDefaults(const config::SystemConfig& config,
                         const config::AreaDeclarations& declarations);
// "ColorRead" and "ColorUnread" as "%u %u %u".
bool WriteColourSettings(const config::SystemConfig& config);
std::string FormatColour(std::uint32_t colour);

}  // namespace velmora::reader
