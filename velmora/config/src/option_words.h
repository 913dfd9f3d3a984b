#pragma once
// The integer keys of the settings file: the message and area defaults and the
// system options, each with its mask bit and its field of SystemConfig.
#include <cstdint>
#include <string_view>

#include "velmora/config/settings.h"
#include "velmora/config/system_config.h"

namespace velmora::config::detail {

struct OptionWord {
  std::string_view name;
  SettingsKey key;
  std::uint16_t SystemConfig::*field;
};

inline constexpr OptionWord kOptionWords[] = {
    {"NetMsgDefaults", kNetMsgDefaultsKey, &SystemConfig::NetMsgDefaults},
    {"EchoMsgDefaults", kEchoMsgDefaultsKey, &SystemConfig::EchoMsgDefaults},
    {"LocalMsgDefaults", kLocalMsgDefaultsKey, &SystemConfig::LocalMsgDefaults},
    {"NetAreaDefaults", kNetAreaDefaultsKey, &SystemConfig::NetAreaDefaults},
    {"EchoAreaDefaults", kEchoAreaDefaultsKey, &SystemConfig::EchoAreaDefaults},
    {"LocalAreaDefaults", kLocalAreaDefaultsKey, &SystemConfig::LocalAreaDefaults},
    {"SystemDefaults", kSystemDefaultsKey, &SystemConfig::SystemDefaults},
};

}  // namespace velmora::config::detail
