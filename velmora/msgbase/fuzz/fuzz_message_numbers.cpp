// File-name numbering and area scanning: names from the input (one a line)
// become empty files in a scratch folder; a name counts as message n exactly
// when it spells n.MSG in some case, and a scan lists each such number once,
// ascending, without 1 in an echo area.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "scratch_folder.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/message_file.h"

using namespace velmora::msgbase;

namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool UsableName(std::string_view name) {
  return !name.empty() && name.size() <= 40 && name != "." && name != ".." &&
         name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path folder = fuzzing::ScratchFolder() / "area";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);

  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::set<std::uint16_t> expected;
  int files = 0;
  for (std::size_t start = 0; start <= text.size() && files < 24;) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view name = text.substr(start, end - start);
    start = end + 1;
    const auto number = MessageNumberFromFileName(name);
    if (number) {
      // The one spelling of the number, in some case.
      if (*number == 0 || !SameNoCase(name, std::to_string(*number) + ".MSG")) std::abort();
    }
    if (!UsableName(name)) continue;
    std::ofstream(folder / std::string(name), std::ios::binary);
    if (!std::filesystem::is_regular_file(folder / std::string(name), ec)) continue;
    ++files;
    if (number) expected.insert(*number);
  }

  for (AreaKind kind : {AreaKind::Local, AreaKind::Echo}) {
    MessageArea area;
    area.path = folder.string() + "/";
    area.kind = kind;
    ScanArea(area);
    std::set<std::uint16_t> wanted = expected;
    if (kind == AreaKind::Echo) wanted.erase(1);
    if (area.count != area.messages.size() || area.count != wanted.size()) std::abort();
    auto it = wanted.begin();
    for (const MessageEntry& entry : area.messages)
      if (entry.number != *it++) std::abort();
    if (area.lowest != (wanted.empty() ? 0 : *wanted.begin())) std::abort();
    if (area.highest != (wanted.empty() ? 0 : *wanted.rbegin())) std::abort();
  }
  return 0;
}
