#include <algorithm>

#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/message_file.h"

namespace velmora::msgbase {

// Each file moves to the next free number from the start number on, in order,
// so the result is start, start + 1, ... A name that appeared meanwhile is
// never replaced: the rename refuses it and the next number is tried.
void RenumberArea(MessageArea& area, ReaderPosition* position) {
  const std::uint16_t start = area.kind == AreaKind::Echo ? 2 : 1;
  auto numbers = ListMessageNumbers(area.path, area.kind == AreaKind::Echo);
  bool currentMoved = false;
  std::uint32_t target = start;
  for (std::uint16_t n : numbers) {
    if (n < start) continue;
    if (target >= n) {
      target = static_cast<std::uint32_t>(n) + 1;
      continue;
    }
    bool renamed = false;
    while (target < n) {
      if (plat::dos::renameFile(MessageFilePath(area.path, n),
                                MessageFilePath(area.path, target))) {
        renamed = true;
        break;
      }
      if (plat::dos::lastError() != plat::dos::DosError::FileExists) break;  // skipped silently
      ++target;
    }
    if (!renamed) {
      if (target >= n) target = static_cast<std::uint32_t>(n) + 1;
      continue;
    }
    const auto newNumber = static_cast<std::uint16_t>(target);
    area.indexStale = true;
    if (position && !currentMoved && position->current == n) {
      position->current = newNumber;
      currentMoved = true;
    }
    // The message's tags and marks go with it.
    if (MessageEntry* entry = FindEntry(area.messages, n)) entry->number = newNumber;
    ++target;
  }
  std::sort(area.messages.begin(), area.messages.end(),
            [](const MessageEntry& a, const MessageEntry& b) { return a.number < b.number; });
  ScanArea(area);
}

}  // namespace velmora::msgbase
