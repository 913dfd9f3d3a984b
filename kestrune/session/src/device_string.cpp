/*
 * Turns line settings into a text such as "com1:96,e,7,1" and reads such a text back into a
 * LineSettings. ParseDeviceString splits what follows the colon into fields and checks them one
 * after another, with parseInt and baudFromField doing the numbers. The first field that fails
 * ends the parse with an empty optional, so a caller gets a complete set of settings or nothing.
 */
#include "kestrune/session/device_string.h"

#include <array>
#include <charconv>
#include <vector>

#include "kestrune/session/settings.h"

namespace kestrune::session {

// Ports count from zero and the rate is cut to hundreds: port 0, baud 9600, parity 2 and 7 data
// bits give "com1:96,e,7,1".
std::string BuildDeviceString(int port, int baud, int parity, int dataBits) {
  static constexpr std::array<std::string_view, 3> kParity = {"n,", "o,", "e,"};
  std::string text = "com" + std::to_string(port + 1) + ":" + std::to_string(baud / 100) + ",";
  // Another parity adds no field at all, which leaves three fields after the colon, and
  // ParseDeviceString refuses the text.
  if (parity >= 0 && parity <= 2) text += kParity[static_cast<std::size_t>(parity)];
  text += std::to_string(dataBits) + ",1";
  return text;
}

std::string BuildDeviceString(const Settings& settings) {
  return BuildDeviceString(settings.port, settings.baud, settings.parity, settings.dataBits);
}

namespace {

std::optional<int> parseInt(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole field must be the number: "7x" stops short of the end and is refused, as is an empty
  // field.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<int> baudFromField(int field) {
  struct Abbreviation {
    int field;
    int baud;
  };
  // "3" is how BuildDeviceString writes 300 (300 / 100).
  static constexpr std::array<Abbreviation, 10> kAbbreviations = {{{11, 110},
                                                                   {15, 150},
                                                                   {3, 300},
                                                                   {30, 300},
                                                                   {60, 600},
                                                                   {12, 1200},
                                                                   {24, 2400},
                                                                   {48, 4800},
                                                                   {96, 9600},
                                                                   {19, 19200}}};
  for (const auto& entry : kAbbreviations) {
    if (entry.field == field) return entry.baud;
  }
  // A rate may also be written in full: 9600 matches no abbreviation but is found here.
  for (const auto& entry : kAbbreviations) {
    if (entry.baud == field) return entry.baud;
  }
  return std::nullopt;
}

}  // namespace

std::optional<LineSettings> ParseDeviceString(std::string_view text) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::vector<std::string_view> fields;
  std::string_view rest = text.substr(colon + 1);
  while (true) {
    const auto comma = rest.find(',');
    // Without a comma substr takes the rest, so the last field is stored before the loop ends.
    fields.push_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (fields.size() != 4) return std::nullopt;
  LineSettings line;
  const auto baudField = parseInt(fields[0]);
  if (!baudField) return std::nullopt;
  const auto baud = baudFromField(*baudField);
  if (!baud) return std::nullopt;
  line.baud = *baud;
  if (fields[1].size() != 1) return std::nullopt;
  // Setting bit 0x20 folds capitals to small letters, 'E' to 'e', so either case is accepted.
  const char parity = static_cast<char>(fields[1][0] | 0x20);
  if (parity != 'n' && parity != 'o' && parity != 'e') return std::nullopt;
  line.parity = parity;
  const auto bits = parseInt(fields[2]);
  if (!bits || *bits < 5 || *bits > 8) return std::nullopt;
  line.dataBits = *bits;
  const auto stop = parseInt(fields[3]);
  if (!stop || (*stop != 1 && *stop != 2)) return std::nullopt;
  line.stopBits = *stop;
  return line;
}

}  // namespace kestrune::session
