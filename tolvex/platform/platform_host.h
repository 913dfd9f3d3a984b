#pragma once
// The library's host on the project's window layer and DOS services.
#include "util/host.h"

namespace tolvex {

// Installs the platform host (once) and returns the library's module with its
// resources (strings 1-9, bitmaps 1000-1003, dialog 750, icon "BOMB").
TXHINSTANCE installPlatformHost();
void removePlatformHost();

}  // namespace tolvex
