/*
 * Keeps an area's last-read number in the first two bytes of its LASTREAD file. ReadLastReadFile
 * returns a status with the value, ApplyLastRead turns that into the area's fields, and
 * WriteLastRead stores a new number. ApplyLastRead compares with area.highest and area.count, so
 * these must be set before it runs.
 */
#include <algorithm>
#include <array>

#include "platform/dos/file.h"
#include "platform/dos/little_endian.h"
#include "read_start.h"
#include "velmora/msgbase/area_scan.h"

namespace velmora::msgbase {

namespace fs = plat::dos;

namespace {
constexpr std::uint32_t kLastReadSizeLimit = 1u << 20;
// The name is appended directly, so the directory has to end with its separator.
std::string LastReadPath(std::string_view directory) { return std::string(directory) + "LASTREAD"; }
}  // namespace

LastReadValue ReadLastReadFile(std::string_view directory) {
  std::string path = LastReadPath(directory);
  auto file = fs::File::open(path, fs::Access::Read);
  // Something of that name that cannot be read is not "missing": it is never replaced.
  if (!file) return {fs::fileInfo(path) ? LastReadStatus::Unreadable : LastReadStatus::Missing, 0};
  std::array<std::uint8_t, 2> word{};
  const auto got = detail::ReadUpTo(*file, word);
  if (!got) return {LastReadStatus::Unreadable, 0};
  // A file too short for one word counts as read with the value 0, not as unreadable.
  if (*got < word.size()) return {LastReadStatus::Read, 0};
  return {LastReadStatus::Read, plat::dos::loadLe16(word)};
}

void ApplyLastRead(MessageArea& area, const LastReadValue& reading) {
  area.lastRead = 0;
  switch (reading.status) {
    case LastReadStatus::Read:
      area.lastReadAtScan = reading.value;
      // A stored 50 with a highest number of 40 gives lastRead 40 and nothing new, while
      // lastReadAtScan keeps the 50.
      area.lastRead = std::min(reading.value, area.highest);
      area.hasNew = area.lastRead < area.highest;
      break;
    case LastReadStatus::Unreadable:
      // Another program's file is never overwritten; it counts as "nothing read".
      area.lastReadAtScan = 0;
      area.hasNew = area.count != 0;
      break;
    case LastReadStatus::Missing:
      break;
  }
}

bool WriteLastRead(MessageArea& area, std::uint16_t number) {
  area.lastRead = number;
  std::string path = LastReadPath(area.path);
  std::string bytes;
  // The old content is loaded first so that the bytes after the first word survive the rewrite.
  if (auto info = fs::fileInfo(path); info && !info->isDirectory) {
    if (info->size > kLastReadSizeLimit) return false;
    auto existing = fs::readFile(path, kLastReadSizeLimit);
    if (!existing) return false;
    bytes = std::move(*existing);
  }
  // An absent, empty or one-byte file grows to the two bytes that the store needs.
  if (bytes.size() < 2) bytes.resize(2, '\0');
  plat::dos::storeLe16(bytes, 0, number);
  return fs::writeFileAtomic(path, bytes);
}

}  // namespace velmora::msgbase
