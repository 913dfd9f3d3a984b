#include "velmora/msgbase/area_scan.h"

#include <algorithm>

#include "platform/dos/find.h"
#include "velmora/msgbase/message_file.h"

namespace velmora::msgbase {

std::vector<std::uint16_t> ListMessageNumbers(std::string_view directory, bool skipHighWater,
                                              std::optional<std::size_t> limit) {
  std::vector<std::uint16_t> numbers;
  std::string pattern(directory);
  pattern += "*.MSG";
  plat::dos::Finder finder(pattern);
  while (auto entry = finder.next()) {
    auto number = MessageNumberFromFileName(entry->name);
    if (!number || (skipHighWater && *number == 1)) continue;
    numbers.push_back(*number);
  }
  std::sort(numbers.begin(), numbers.end());
  // Two spellings of one name ("5.MSG", "5.msg") are one message.
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  if (limit && numbers.size() > *limit)
    numbers.erase(numbers.begin(), numbers.end() - static_cast<std::ptrdiff_t>(*limit));
  return numbers;
}

std::vector<MessageEntry> MergeScannedNumbers(std::span<const std::uint16_t> numbers,
                                              std::span<const MessageEntry> oldList,
                                              std::uint16_t lastRead) {
  std::vector<MessageEntry> list;
  list.reserve(numbers.size());
  std::size_t old = 0;
  for (std::uint16_t number : numbers) {
    while (old < oldList.size() && oldList[old].number < number) ++old;
    std::uint16_t flags = (old < oldList.size() && oldList[old].number == number) ? oldList[old].flags : 0;
    if (number <= lastRead) flags |= flag::ReadFlag;
    list.push_back({number, flags});
  }
  return list;
}

void ScanArea(MessageArea& area) {
  auto numbers = ListMessageNumbers(area.path, area.kind == AreaKind::Echo, kMaxMessagesPerArea);
  area.messages = MergeScannedNumbers(numbers, area.messages, area.lastRead);
  area.count = static_cast<std::uint16_t>(area.messages.size());
  area.lowest = area.messages.empty() ? 0 : area.messages.front().number;
  area.highest = area.messages.empty() ? 0 : area.messages.back().number;
}

void RescanAllAreas(AreaTable& table) {
  for (MessageArea& area : table.areas) {
    ScanArea(area);
    ApplyLastRead(area, ReadLastReadFile(area.path));
  }
}

}  // namespace velmora::msgbase
