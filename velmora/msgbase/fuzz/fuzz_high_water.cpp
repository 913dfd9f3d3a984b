// Any bytes as the high-water message 1.MSG: the mark is the word at 184 when
// the file holds it, and setting it rewrites those two bytes and no other.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "scratch_folder.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/message_file.h"

using namespace velmora::msgbase;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  MessageArea area;
  area.path = fuzzing::ScratchDirectory();
  area.kind = AreaKind::Echo;
  const std::string path = MessageFilePath(area.path, 1);
  const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  fuzzing::WriteWholeFile(path, bytes);
  const bool holdsMark = bytes.size() >= kReplyToOffset + 2;
  const std::uint16_t mark = ReadHighWaterMark(area);
  if (holdsMark && mark != static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[184]) |
                                                      static_cast<std::uint8_t>(bytes[185]) << 8))
    std::abort();

  const auto number = static_cast<std::uint16_t>(data[0] | data[1] << 8);
  const bool written = WriteHighWaterMark(area, number);
  if (written != holdsMark) std::abort();
  std::string expected = bytes;
  if (holdsMark) {
    expected[184] = static_cast<char>(number & 0xFF);
    expected[185] = static_cast<char>(number >> 8);
  }
  if (fuzzing::ReadWholeFile(path) != expected) std::abort();
  if (holdsMark && ReadHighWaterMark(area) != number) std::abort();

  // Lowering never raises the mark.
  LowerHighWaterMark(area, static_cast<std::uint16_t>(number / 2));
  if (holdsMark && ReadHighWaterMark(area) > number) std::abort();
  return 0;
}
