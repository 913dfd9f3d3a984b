// DOS directory services. A drive is selected only for a real drive letter.
#include <cctype>
#include <string_view>

#include "platform/dos/ascii.h"
#include "util/host.h"

namespace {
int driveOf(const char* path) {
  if (path && plat::dos::asciiIsAlpha(path[0]) && path[1] == ':')
    return plat::dos::asciiUpper(path[0]) - 'A';
  return -1;
}
}  // namespace

extern "C" int16_t CHGDIR(const char* path) {
  if (!path) return 3;
  const int error = tolvex::host().changeDirectory(path);
  if (error != 0) return static_cast<int16_t>(error);
  if (const int drive = driveOf(path); drive >= 0) tolvex::host().selectDrive(drive);
  return 0;
}

extern "C" int16_t MKDIR(const char* path) {
  if (!path) return 3;
  const int error = tolvex::host().makeDirectory(path);
  if (error != 0) return static_cast<int16_t>(error);
  if (const int drive = driveOf(path); drive >= 0) tolvex::host().selectDrive(drive);
  return 0;
}

extern "C" int16_t RMDIR(const char* path) {
  if (!path) return 3;
  return static_cast<int16_t>(tolvex::host().removeDirectory(path));
}
