// Any bytes as a LASTREAD file: reading gives its first word (0 for a file
// shorter than two bytes), applying it keeps lastRead within the area, and
// writing a number replaces only the first word.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "scratch_folder.h"
#include "velmora/msgbase/area_scan.h"

using namespace velmora::msgbase;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string directory = fuzzing::ScratchDirectory();
  const std::string path = directory + "LASTREAD";
  const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  fuzzing::WriteWholeFile(path, bytes);
  const LastReadValue reading = ReadLastReadFile(directory);
  const std::uint16_t expected =
      bytes.size() < 2 ? 0
                       : static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[0]) |
                                                    static_cast<std::uint8_t>(bytes[1]) << 8);
  if (reading.status != LastReadStatus::Read || reading.value != expected) std::abort();

  MessageArea area;
  area.path = directory;
  area.highest = static_cast<std::uint16_t>(data[0] | data[1] << 8);
  area.count = area.highest != 0;
  ApplyLastRead(area, reading);
  if (area.lastReadAtScan != expected || area.lastRead > area.highest ||
      area.hasNew != (area.lastRead < area.highest))
    std::abort();

  const auto number = static_cast<std::uint16_t>(data[1] | data[0] << 8);
  if (!WriteLastRead(area, number) || area.lastRead != number) std::abort();
  const std::string written = fuzzing::ReadWholeFile(path);
  if (ReadLastReadFile(directory).value != number) std::abort();
  if (bytes.size() >= 2 && written.substr(2) != bytes.substr(2)) std::abort();
  if (written.size() != std::max<std::size_t>(bytes.size(), 2)) std::abort();
  return 0;
}
