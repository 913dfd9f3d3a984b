// DOS directory services on the DOS layer: 0 or the DOS error code. A drive is
// selected only for a real drive letter, and only after a call succeeds.
#include <cstdint>
#include <string_view>

#include "platform/dos/ascii.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "platform/dos/path.h"
#include "tolvex/tolvex.h"

namespace {

constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kInvalidDrive = 15;

int driveOf(const char* path) {
  if (path && plat::dos::asciiIsAlpha(path[0]) && path[1] == ':')
    return plat::dos::asciiUpper(path[0]) - 'A';
  return -1;
}

void selectDriveOf(const char* path) {
  if (const int drive = driveOf(path); drive >= 0)
    plat::dos::setCurrentDrive(static_cast<char>('A' + drive));
}

// The directory calls answer only "path not found", "access denied" and
// "invalid drive", as DOS does for them.
template <typename Call>
int dosResultOf(Call call) {
  plat::dos::setLastError(plat::dos::DosError::None);
  if (call()) return 0;
  switch (plat::dos::lastError()) {
    case plat::dos::DosError::PathNotFound:
    case plat::dos::DosError::FileNotFound:
      return kPathNotFound;
    case plat::dos::DosError::InvalidDrive:
      return kInvalidDrive;
    default:
      return kAccessDenied;
  }
}

int changeDirectory(std::string_view path) {
  if (!plat::dos::toHostPath(path)) return kInvalidDrive;
  if (!plat::dos::directoryExists(path)) return kPathNotFound;
  return dosResultOf([&] { return plat::dos::setCurrentDirectory(path); });
}

int makeDirectory(std::string_view path) {
  if (!plat::dos::toHostPath(path)) return kInvalidDrive;
  return dosResultOf([&] { return plat::dos::makeDirectory(path); });
}

int removeDirectory(std::string_view path) {
  if (!plat::dos::toHostPath(path)) return kInvalidDrive;
  return dosResultOf([&] { return plat::dos::removeDirectory(path); });
}

}  // namespace

extern "C" int16_t CHGDIR(const char* path) {
  if (!path) return kPathNotFound;
  const int error = changeDirectory(path);
  if (error != 0) return static_cast<int16_t>(error);
  selectDriveOf(path);
  return 0;
}

extern "C" int16_t MKDIR(const char* path) {
  if (!path) return kPathNotFound;
  const int error = makeDirectory(path);
  if (error != 0) return static_cast<int16_t>(error);
  selectDriveOf(path);
  return 0;
}

extern "C" int16_t RMDIR(const char* path) {
  if (!path) return kPathNotFound;
  return static_cast<int16_t>(removeDirectory(path));
}
