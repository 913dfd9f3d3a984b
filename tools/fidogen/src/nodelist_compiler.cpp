/*
 * Compiles nodelist text into three images held in memory: an index of 4-byte entries, a data
 * image of 128-byte records and a sorted list of sysops. One pass over the lines carries the
 * current zone and net forward, so the order of the lines decides each node's address. Every
 * accepted line adds one index entry and one record, which keeps the two images parallel by
 * position. The sysop names are collected on the way and sorted and laid out after the pass.
 */
#include "tools/fidogen/nodelist_compiler.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>
#include "platform/dos/ascii.h"
#include "platform/dos/little_endian.h"

namespace fidogen {
namespace {

// Keeps empty fields, since positions carry the meaning: ",10,Name" gives "", "10" and "Name".
// There is no quoting.
std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = line.find(',', start);
    fields.emplace_back(line.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

std::string Spaced(std::string text) {
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return plat::dos::asciiEqualNoCase(a, b);
}

void PutWord(std::string& out, std::size_t at, unsigned value) {
  plat::dos::storeLe16(out, at, static_cast<std::uint16_t>(value & 0xFFFF));
}

// Copies at most width - 1 bytes over a zero-filled record, so a NUL always ends the field.
// Replacing n bytes by n bytes keeps the record's length.
void PutText(std::string& out, std::size_t at, std::size_t width, std::string_view text) {
  const std::size_t n = std::min(text.size(), width - 1);
  out.replace(at, n, text.substr(0, n));
}

// "John_Smith" -> "Smith, John".
std::string ListName(std::string sysop) {
  sysop = Spaced(std::move(sysop));
  const std::size_t blank = sysop.find_last_of(' ');
  // A single word has no first name to move and stays as it is.
  if (blank == std::string::npos) return sysop;
  return sysop.substr(blank + 1) + ", " + sysop.substr(0, blank);
}

}  // namespace

CompiledNodelist CompileNodelist(std::string_view text, int defaultZone) {
  CompiledNodelist out;
  int zone = defaultZone, net = defaultZone;
  std::vector<std::pair<std::string, std::string>> users;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // With CR LF line ends the LF is left over as an empty line, which the next test skips.
    pos = end + 1;
    if (line.empty() || line[0] == ';' || line[0] == '\x1A') continue;
    std::vector<std::string> f = SplitFields(line);
    if (f.size() < 2) continue;
    // Short lines gain empty fields, so the indexes up to 6 used below exist.
    f.resize(8);
    const int number = std::atoi(f[1].c_str());
    int node = number;
    if (EqualsNoCase(f[0], "Zone")) {
      // A zone line also sets the net: "Zone,2" is 2:2/0.
      zone = net = number;
      node = 0;
    } else if (EqualsNoCase(f[0], "Region") || EqualsNoCase(f[0], "Host")) {
      net = number;
      node = 0;
    }
    // The index stores node before net, the record below net before node.
    std::string idx(4, '\0');
    PutWord(idx, 0, unsigned(node));
    PutWord(idx, 2, unsigned(net));
    out.index += idx;

    std::string record(128, '\0');
    PutWord(record, 0, unsigned(net));
    PutWord(record, 2, unsigned(node));
    PutText(record, 6, 34, Spaced(f[2]));
    PutText(record, 40, 40, f[5]);
    PutText(record, 80, 30, Spaced(f[3]));
    // The speed is kept in units of 300: 2400 gives 8, and a missing field gives 0.
    record[122] = static_cast<char>(std::atoi(f[6].c_str()) / 300);
    out.data += record;
    ++out.entries;

    if (!f[4].empty())
      users.emplace_back(ListName(f[4]), std::to_string(zone) + ":" + std::to_string(net) + "/" +
                                             std::to_string(node));
  }
  // A stable sort keeps equal names in nodelist order.
  std::stable_sort(users.begin(), users.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [name, address] : users) {
    std::string line = name;
    // Pads short names so that addresses line up; longer names are not cut.
    if (line.size() < 36) line.resize(36, ' ');
    out.userList += line + " " + address + "\r\n";
  }
  return out;
}

}  // namespace fidogen
