#pragma once
// The gallery's resources: its menu, accelerator table and dialog template.
#include "platform/win/resources.h"

namespace gallery {

plat::ResourceSet resources();

}  // namespace gallery
