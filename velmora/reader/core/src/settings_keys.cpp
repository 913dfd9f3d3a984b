/*
 * Reads and writes the reader's entries in the settings file, mostly through two helpers that fix
 * the file and section and handle numbers. A missing number reads as the caller's fallback. A
 * writer of several keys tries each of them and reports success only if every write succeeded.
 */
#include "velmora/reader/settings_keys.h"

#include <cstdio>

#include "platform/dos/profile.h"
#include "velmora/config/settings.h"

namespace velmora::reader {
namespace {

using config::kSettingsFile;
using config::kSettingsSection;

int readInt(std::string_view key, int fallback) {
  return plat::dos::getProfileInt(kSettingsFile, kSettingsSection, key, fallback);
}

bool writeInt(std::string_view key, int value) {
  return plat::dos::writeProfileString(kSettingsFile, kSettingsSection, key, std::to_string(value));
}

}  // namespace

WindowPlace ReadWindowPlace() {
  return {readInt("VelmoraX", kDefaultPlace), readInt("VelmoraY", kDefaultPlace),
          readInt("VelmoraW", kDefaultPlace), readInt("VelmoraH", kDefaultPlace)};
}

int ReadDefaultArea() { return readInt("DefaultArea", 0); }

bool WriteWindowPlace(const WindowPlace& place) {
  bool ok = writeInt("VelmoraX", place.x);
  // The write stands left of && so that it runs even after an earlier failure; with ok first it
  // would be skipped.
  ok = writeInt("VelmoraY", place.y) && ok;
  ok = writeInt("VelmoraW", place.width) && ok;
  return writeInt("VelmoraH", place.height) && ok;
}

bool WriteDefaultArea(int area) { return writeInt("DefaultArea", area); }

bool WriteSystemDefaults(const config::SystemConfig& config,
                         const config::AreaDeclarations& declarations) {
  return config::WriteSettings(config, declarations, config::kSystemDefaultsKey, nullptr);
}

// The low byte comes first: 0x00C80096 gives "150 0 200". The longest result, "255 255 255", needs
// 12 bytes with its terminator.
std::string FormatColour(std::uint32_t colour) {
  char text[32];
  std::snprintf(text, sizeof text, "%u %u %u", colour & 0xFFu, (colour >> 8) & 0xFFu,
                (colour >> 16) & 0xFFu);
  return text;
}

bool WriteColourSettings(const config::SystemConfig& config) {
  bool ok = plat::dos::writeProfileString(kSettingsFile, kSettingsSection, "ColorRead",
                                          FormatColour(config.ColorRead));
  return plat::dos::writeProfileString(kSettingsFile, kSettingsSection, "ColorUnread",
                                       FormatColour(config.ColorUnread)) &&
         ok;
}

}  // namespace velmora::reader
