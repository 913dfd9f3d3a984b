// Mode strings as the MODE command writes them: "com2:24,n,8,1".
#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "platform/comm/comm.h"

namespace plat::comm {

namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Takes only text that is digits from first to last: from_chars reads no sign or leading blank
// into an unsigned, and the end check refuses leftovers. "-24", "8x", an empty string and a value
// too big for unsigned all give nullopt.
std::optional<unsigned> number(std::string_view text) {
  unsigned value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<std::uint32_t> parseBaud(std::string_view text) {
  // The short forms: the first digits of the speed. "3" is how 300 comes out
  // of a speed divided by 100.
  static constexpr std::array<std::pair<std::string_view, std::uint32_t>, 10> shortForms{{
      {"11", 110},
      {"15", 150},
      {"3", 300},
      {"30", 300},
      {"60", 600},
      {"12", 1200},
      {"24", 2400},
      {"48", 4800},
      {"96", 9600},
      {"19", 19200},
  }};
  // Short forms are matched as text before any number is parsed. "24" gives 2400 here, but "024"
  // misses, parses as 24 below and is refused because 24 is not a full speed.
  for (const auto& [form, baud] : shortForms) {
    if (form == text) return baud;
  }
  static constexpr std::array<std::uint32_t, 14> fullForms{
      110, 150, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200, 230400};
  auto value = number(text);
  if (!value) return std::nullopt;
  for (std::uint32_t baud : fullForms) {
    if (baud == *value) return baud;
  }
  return std::nullopt;
}

std::optional<Parity> parseParity(std::string_view text) {
  if (text.size() != 1) return std::nullopt;
  // Setting bit 0x20 folds case: 'N' (0x4E) becomes 'n' (0x6E).
  switch (text[0] | 0x20) {
    case 'n':
      return Parity::None;
    case 'o':
      return Parity::Odd;
    case 'e':
      return Parity::Even;
    case 'm':
      return Parity::Mark;
    case 's':
      return Parity::Space;
    default:
      return std::nullopt;
  }
}

}  // namespace

int buildLine(std::string_view mode, Line& line) {
  mode = trim(mode);
  // All work is done on a copy, so a refused string leaves the caller's line untouched. Fields not
  // set below keep the caller's values, but the id falls back to -1 when no port is named.
  Line parsed = line;
  parsed.id = -1;
  // Optional "comN:" prefix.
  if (mode.size() >= 5 && (mode[0] | 0x20) == 'c' && (mode[1] | 0x20) == 'o' &&
      (mode[2] | 0x20) == 'm') {
    std::size_t colon = mode.find(':');
    if (colon == std::string_view::npos) return -1;
    // The colon lies at index 3 or later, since c, o and m come first, so the length cannot wrap.
    // In "com2:24" it is at 4, which leaves "2" and gives id 1.
    auto port = number(trim(mode.substr(3, colon - 3)));
    if (!port || *port < 1 || *port > 9) return -1;
    parsed.id = static_cast<int>(*port) - 1;
    mode.remove_prefix(colon + 1);
  }
  std::vector<std::string_view> fields;
  std::size_t pos = 0;
  while (true) {
    std::size_t comma = mode.find(',', pos);
    fields.push_back(trim(
        mode.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos)));
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  // The loop pushes at least one field, so fields[0] exists even for an empty mode. A trailing
  // comma counts: "24,n,8,1," has five fields and is refused.
  if (fields.size() > 4 || fields[0].empty()) return -1;

  auto baud = parseBaud(fields[0]);
  if (!baud) return -1;
  parsed.baud = *baud;
  // MODE's defaults for what is left out.
  parsed.parity = Parity::Even;
  parsed.dataBits = 7;
  // Must follow the baud, because only 110 defaults to two stop bits.
  parsed.stopBits = parsed.baud == 110 ? 2 : 1;

  if (fields.size() > 1 && !fields[1].empty()) {
    auto parity = parseParity(fields[1]);
    if (!parity) return -1;
    parsed.parity = *parity;
  }
  if (fields.size() > 2 && !fields[2].empty()) {
    auto bits = number(fields[2]);
    if (!bits || *bits < 5 || *bits > 8) return -1;
    parsed.dataBits = static_cast<std::uint8_t>(*bits);
  }
  if (fields.size() > 3 && !fields[3].empty()) {
    // Compared as text because number() would refuse "1.5", which is stored as 15.
    if (fields[3] == "1")
      parsed.stopBits = 1;
    else if (fields[3] == "1.5")
      parsed.stopBits = 15;
    else if (fields[3] == "2")
      parsed.stopBits = 2;
    else
      return -1;
  }
  line = parsed;
  return 0;
}

}  // namespace plat::comm
