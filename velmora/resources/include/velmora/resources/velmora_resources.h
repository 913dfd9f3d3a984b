#pragma once
// velmora's resources as the window layer takes them.
#include "platform/win/resources.h"
#include "velmora/resources/resource_ids.h"

namespace velmora::resources {

plat::ResourceSet VelmoraResources();

}  // namespace velmora::resources
