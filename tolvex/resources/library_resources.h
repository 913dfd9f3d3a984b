#pragma once
// The library's own resources, drawn here: the modem lights lit (1000) and dark
// (1001), the button frames up (1002) and pressed (1003), the lights' labels
// (strings 1-9), the error dialog 750 and its icon "BOMB".
#include "platform/win/resources.h"

namespace tolvex {

plat::ResourceSet libraryResources();

}  // namespace tolvex
