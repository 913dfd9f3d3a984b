#pragma once
// The editor's configuration record. Field names follow the settings keys of
// "Velmora.Ini"; directories end in a separator once set.
#include <cstdint>
#include <string>

#include "velmora/msgbase/address.h"

namespace velmora::config {

using FidoAddress = velmora::msgbase::FidoAddress;

inline constexpr std::string_view kDefaultQuoteLine =
    "On (*DAY*) (*MONTH*), (*YEAR*) you wrote to (*DESTSYSOP*):";
inline constexpr std::string_view kDefaultSysop = "No name sysop";
inline constexpr std::string_view kDefaultSystemName = "Generic System";
inline constexpr std::string_view kUserListFileName = "FidoUser.Lst";

// Colours are red + 256 * green + 65536 * blue.
inline constexpr std::uint32_t RgbColor(unsigned red, unsigned green, unsigned blue) {
  return (red % 256) + 256u * (green % 256) + 65536u * (blue % 256);
}

struct SystemConfig {
  std::string SystemOperator{kDefaultSysop};
  std::string SystemName{kDefaultSystemName};
  FidoAddress SystemAddress{};
  FidoAddress BossAddress{};
  std::string NetFilesPath;
  std::string NodeListPath;
  std::string UserListPath;
  std::string QuoteLine{kDefaultQuoteLine};
  std::string BinkleyPath;
  std::string AreasBBSPath;
  std::string EchoOutPath;
  std::string ScannerPath;

  std::uint16_t NetMsgDefaults = 0;
  std::uint16_t EchoMsgDefaults = 0;
  std::uint16_t LocalMsgDefaults = 0;
  std::uint16_t NetAreaDefaults = 0;
  std::uint16_t EchoAreaDefaults = 0;
  std::uint16_t LocalAreaDefaults = 0;
  std::uint16_t SystemDefaults = 0;
  std::uint32_t ColorRead = RgbColor(0, 150, 0);
  std::uint32_t ColorUnread = RgbColor(150, 0, 200);
  int DefaultArea = 0;
};

// The four file names derived from the configuration directory at start-up.
void DeriveConfigPaths(SystemConfig& config, std::string_view configDirectory);

}  // namespace velmora::config
