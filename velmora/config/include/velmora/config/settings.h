#pragma once
// The settings file "Velmora.Ini" in the Windows directory, section "Velmora".
// Its text keys, when present and not empty, override what BINKLEY.CFG gave;
// the integer keys hold the message and area defaults and the system options.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "velmora/config/area_declaration.h"
#include "velmora/config/reporter.h"
#include "velmora/config/system_config.h"

namespace velmora::config {

inline constexpr std::string_view kSettingsFile = "Velmora.Ini";
inline constexpr std::string_view kSettingsSection = "Velmora";

// One bit per key that WriteSettings writes only when asked.
enum SettingsKey : std::uint32_t {
  kNetMsgDefaultsKey = 1u << 0,
  kEchoMsgDefaultsKey = 1u << 1,
  kLocalMsgDefaultsKey = 1u << 2,
  kNetAreaDefaultsKey = 1u << 3,
  kEchoAreaDefaultsKey = 1u << 4,
  kLocalAreaDefaultsKey = 1u << 5,
  kSystemDefaultsKey = 1u << 6,
  kQuoteLineKey = 1u << 7,
  kNetMailPathKey = 1u << 8,
  kNetFilesPathKey = 1u << 9,
  kSystemOperatorKey = 1u << 10,
  kSystemNameKey = 1u << 11,
  kScannerPathKey = 1u << 12,
  kUserListPathKey = 1u << 13,
  kNodeListPathKey = 1u << 14,
  kFileStoragePathKey = 1u << 15,
  kEchoOutPathKey = 1u << 16,
  kAreasBBSPathKey = 1u << 17,
  kBinkleyPathKey = 1u << 18,
};
using SettingsMask = std::uint32_t;
inline constexpr SettingsMask kAllSettingsKeys = (1u << 19) - 1;

// Bits of the option words.
namespace area_option {
inline constexpr std::uint16_t TearLines = 0x01, OriginLines = 0x02;
}
namespace system_option {
inline constexpr std::uint16_t OemDisplay = 0x01, ListPassthru = 0x02, UpdateLastRead = 0x04,
                               ReturnToArea = 0x08, Maximised = 0x10;
}

// "R G B", each taken modulo 256; nothing when the text holds no number.
std::optional<std::uint32_t> ParseColor(std::string_view text);

// Reads every key except the window keys and DefaultArea. Every directory key
// (NetMailPath, NetFilesPath, NodeListPath, FileStoragePath, AreasBBSPath,
// BinkleyPath) loses white space at its ends and gets a trailing separator, so
// that files are found inside those directories.
void ReadSettings(SystemConfig& config, AreaDeclarations& areas);

// Writes the keys in `mask`, then SystemAddress always and BossAddress for a
// point (deleted for a node). False, after one warning box, when the file
// could not be written.
bool WriteSettings(const SystemConfig& config, const AreaDeclarations& areas, SettingsMask mask,
                   Reporter* reporter);

// Start-up: creates the file with every key (except colours and window keys)
// when it does not exist, otherwise reads it.
void ReadOrCreateSettings(SystemConfig& config, AreaDeclarations& areas, Reporter* reporter);

// The index builder's own reading of the settings text: the first line (at most
// 255 characters) that begins with `key`, compared without regard to case, and
// holds "="; the value after the first "=" with trailing bytes that are not
// letters, digits or punctuation removed. Section headings are not looked at.
std::optional<std::string> FindSettingLine(std::string bytes, std::string_view key);

}  // namespace velmora::config
