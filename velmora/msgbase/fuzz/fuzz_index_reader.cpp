// Any bytes as "Velmora.Idx": locating an area's run, reading its records,
// delivering them and marking sysop messages must stay within the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "scratch_folder.h"
#include "velmora/msgbase/message_index.h"

using namespace velmora::msgbase;

namespace {

// Inside a scratch folder that goes away with the process.
std::string IndexPath() { return fuzzing::ScratchDirectory() + "Velmora.Idx"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t areaCount = 1 + data[0] % 8;
  const std::size_t areaIndex = (data[1] & 0x7F) % areaCount;

  AreaTable table;
  for (std::size_t i = 0; i < areaCount; ++i) {
    MessageArea area;
    area.path = "/fuzz/area" + std::to_string(i) + "/";
    for (std::uint16_t n = 1; n <= 8; ++n)
      area.messages.push_back({static_cast<std::uint16_t>(n * 3), 0});
    table.Add(area);
  }

  // Most inputs start with the right version text, so the table and records
  // get looked at; some get the right keys and terminator as well, so runs
  // are found and their records delivered.
  std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  if (data[1] & 0x80) bytes.insert(0, kIndexVersion);
  if ((data[1] & 0x40) && bytes.size() >= 7 + 8 * (areaCount + 1)) {
    auto putKey = [&](std::size_t at, std::int32_t key) {
      for (int b = 0; b < 4; ++b)
        bytes[at + b] = static_cast<char>(static_cast<std::uint32_t>(key) >> (8 * b));
    };
    for (std::size_t i = 0; i < areaCount; ++i) putKey(7 + 8 * i + 4, AreaKey(table[i].path));
    bytes.replace(7 + 8 * areaCount, 8, std::string(8, '\0'));
    const std::size_t first = 7 + 8 * (areaCount + 1);
    for (std::size_t at = first; at + kIndexRecordSize <= bytes.size(); at += kIndexRecordSize)
      putKey(at, AreaKey(table[areaIndex].path));
  }
  std::FILE* f = std::fopen(IndexPath().c_str(), "wb");
  if (!f) return 0;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);

  auto run = ReadIndexRun(IndexPath(), table, areaIndex);
  if (run) {
    std::size_t delivered = 0;
    ReadIndexRecords(*run, table[areaIndex], [&](const IndexRecord& r, std::uint16_t) {
      (void)r.fromName();
      (void)r.subject();
      ++delivered;
    });
    if (delivered > run->records.size()) std::abort();
  }
  MarkSysopMessages(table[areaIndex], run, 6, "Sysop Name");

  // The run locator on the same bytes, without the file.
  if (size > 9) {
    std::span<const std::uint8_t> tableBytes(data + 9, size - 9);
    (void)LocateAreaRun(tableBytes, areaCount, areaIndex, AreaKey(table[areaIndex].path), size - 2);
  }
  return 0;
}
