#pragma once
// A fresh directory under the system's temporary directory, removed afterwards.
#include "platform/testing/temp_directory.h"

namespace velmora::config::testing {

using TempDir = plat::testing::TempDirectory;

}  // namespace velmora::config::testing
