#pragma once
// The serial line settings in the mode syntax "com2:24,n,8,1".
#include <optional>
#include <string>
#include <string_view>

namespace kestrune::session {

struct Settings;

// "com" port+1 ":" baud/100 "," parity letter "," data bits ",1".
std::string BuildDeviceString(int port, int baud, int parity, int dataBits);
std::string BuildDeviceString(const Settings& settings);

struct LineSettings {
  int baud = 1200;
  char parity = 'n';  // 'n', 'o' or 'e'
  int dataBits = 8;
  int stopBits = 1;
  bool operator==(const LineSettings&) const = default;
};

// Reads the line settings back from a device string; nullopt for a string it
// cannot use. The baud field is the rate in hundreds ("3" for 300, "24" for
// 2400, "96" for 9600), the rate's leading digits ("30", "19") or the whole rate.
std::optional<LineSettings> ParseDeviceString(std::string_view deviceString);

}  // namespace kestrune::session
