/*
 * Reads the message numbers found in an area's directory and brings the area's in-memory list into
 * line with them. A scan runs from directory names to an ascending number list, which is merged
 * with the old list so that known messages keep their flags; count, lowest and highest are then
 * taken from the result. Entering an area relies on these figures to decide whether there is a
 * message to show.
 */
#include "velmora/msgbase/area_scan.h"

#include <algorithm>
#include <bitset>

#include "platform/dos/atomic_file.h"
#include "platform/dos/directory.h"
#include "velmora/msgbase/message_box.h"
#include "velmora/msgbase/message_file.h"

namespace velmora::msgbase {

// A directory that can't be read looks the same as an empty one here; callers that must tell them
// apart use ReadMessageNumbers.
std::vector<std::uint16_t> ListMessageNumbers(std::string_view directory, bool skipHighWater,
                                              std::optional<std::size_t> limit) {
  return ReadMessageNumbers(directory, skipHighWater, limit).value_or(std::vector<std::uint16_t>{});
}

std::optional<std::vector<std::uint16_t>> ReadMessageNumbers(std::string_view directory,
                                                             bool skipHighWater,
                                                             std::optional<std::size_t> limit) {
  std::vector<std::uint16_t> numbers;
  auto area = plat::dos::Directory::open(directory);
  if (!area) return std::nullopt;
  // One bit per possible number: sorted and free of doubles ("5.MSG" and
  // "5.msg" are one message) without a sort.
  std::bitset<65536> present;
  std::size_t found = 0;
  bool staleTemporaries = false;
  const bool listed = area->forEachFileName([&](std::string_view name) {
    if (auto target = plat::dos::temporaryTargetName(name)) {
      staleTemporaries = staleTemporaries || MessageNumberFromFileName(*target).has_value();
      return;
    }
    auto number = MessageNumberFromFileName(name);
    if (!number || (skipHighWater && *number == 1) || present[*number]) return;
    present[*number] = true;
    ++found;
  });
  // A listing that broke off counts as a failure, so a partial set of numbers is not passed on.
  if (!listed) return std::nullopt;
  // A message whose writing was cut short left its temporary file: it never
  // became a message, so it goes.
  if (staleTemporaries) {
    // Runs after the listing has ended, and the filter leaves temporaries of files other than
    // messages alone.
    plat::dos::removeStaleTemporaries(area->hostPath(), [](std::string_view target) {
      return MessageNumberFromFileName(target).has_value();
    });
  }
  numbers.reserve(found);
  for (std::size_t n = 1; n < present.size() && numbers.size() < found; ++n)
    if (present[n]) numbers.push_back(static_cast<std::uint16_t>(n));
  // Drops from the front, so the highest numbers survive: 1 to 5 with a limit of 3 leaves 3, 4 and
  // 5.
  if (limit && numbers.size() > *limit)
    numbers.erase(numbers.begin(), numbers.end() - static_cast<std::ptrdiff_t>(*limit));
  return numbers;
}

// Walks both lists once, side by side, so both must be ascending. With old entries 3 and 5,
// scanned numbers 3 and 6 and last read 3, message 3 keeps its flags and gains ReadFlag, 5
// disappears, and 6 starts with no flags.
std::vector<MessageEntry> MergeScannedNumbers(std::span<const std::uint16_t> numbers,
                                              std::span<const MessageEntry> oldList,
                                              std::uint16_t lastRead) {
  std::vector<MessageEntry> list;
  list.reserve(numbers.size());
  std::size_t old = 0;
  for (std::uint16_t number : numbers) {
    while (old < oldList.size() && oldList[old].number < number) ++old;
    std::uint16_t flags =
        (old < oldList.size() && oldList[old].number == number) ? oldList[old].flags : 0;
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
    // The scan rebuilds the list using the last-read number already in memory; the one from the
    // file is applied to the new list afterwards.
    ScanArea(area);
    ApplyLastRead(area, ReadLastReadFile(area.path));
  }
}

bool EnterArea(std::size_t areaIndex, AreaTable& table, UserInterface& ui, ReaderView& view) {
  if (areaIndex >= table.size()) return false;
  MessageArea& area = table[areaIndex];
  // The question below also comes up when the area has messages but none could be shown.
  if (area.count != 0 && view.ShowMessage(areaIndex, area.lastRead)) return true;
  std::string text = FormatBoxText("No Messages in %s.\n    Enter Area?", area.name.c_str());
  if (ConfirmYesNo(ui, kAppCaption, text) != BoxAnswer::Yes) return false;
  // Number 0 shows the lowest message or an empty header; the area counts as entered whatever this
  // call returns.
  view.ShowMessage(areaIndex, 0);
  return true;
}

}  // namespace velmora::msgbase
