/*
 * Holds the table of areas, looks up and flags messages in an area's list, words the window titles
 * and keeps the reader's position inside the area. The flag functions share one binary search,
 * which depends on the lists staying in ascending number order.
 */
#include "velmora/msgbase/area_table.h"

#include <algorithm>

namespace velmora::msgbase {

bool AreaTable::Add(MessageArea area) {
  if (areas.size() >= kMaxAreas) return false;
  areas.push_back(std::move(area));
  return true;
}

namespace {

// Written once for const and mutable lists. Number 0 stands for no message and gives nullptr even
// if an entry had it.
template <typename Entry>
Entry* FindIn(std::span<Entry> list, std::uint16_t number) {
  auto it = std::lower_bound(list.begin(), list.end(), number,
                             [](const MessageEntry& e, std::uint16_t n) { return e.number < n; });
  if (it == list.end() || it->number != number || number == 0) return nullptr;
  return &*it;
}

}  // namespace

MessageEntry* FindEntry(std::span<MessageEntry> list, std::uint16_t number) {
  return FindIn(list, number);
}
const MessageEntry* FindEntry(std::span<const MessageEntry> list, std::uint16_t number) {
  return FindIn(list, number);
}

bool SetEntryFlags(std::span<MessageEntry> list, std::uint16_t number, std::uint16_t bits) {
  MessageEntry* e = FindEntry(list, number);
  if (!e) return false;
  e->flags |= bits;
  return true;
}

// Each bit flips on its own: flags 1 toggled with 3 become 2.
bool ToggleEntryFlags(std::span<MessageEntry> list, std::uint16_t number, std::uint16_t bits) {
  MessageEntry* e = FindEntry(list, number);
  if (!e) return false;
  e->flags ^= bits;
  return true;
}

namespace {
bool NamedByKindOnly(AreaKind kind) {
  return kind == AreaKind::Netmail || kind == AreaKind::Storage;
}
}  // namespace

std::string MainWindowAreaTitle(const MessageArea& area) {
  std::string word(AreaKindWord(area.kind));
  if (NamedByKindOnly(area.kind)) return "Velmora - This is the " + word + " Area";
  std::string article = area.kind == AreaKind::Echo ? "an" : "a";
  return "Velmora - " + area.name + " is " + article + " " + word + " Area";
}

std::string GroupDialogAreaTitle(const MessageArea& area) {
  std::string word(AreaKindWord(area.kind));
  if (NamedByKindOnly(area.kind)) return "Group Operations in the " + word + " Area";
  return "Group Operations in " + word + " Area - " + area.name;
}

// With messages 3 to 9, a current 12 becomes 9 going backward, and 1 becomes 3 going forward with
// hasNew set. A number inside the range stays, even if its message is gone. The direction matters
// because ShowMessage follows it over missing numbers.
void ClampCurrentMessage(MessageArea& area, ReaderPosition& position) {
  if (position.current > area.highest) {
    position.current = area.highest;
    position.direction = Direction::Backward;
    area.hasNew = false;
  } else if (position.current < area.lowest) {
    position.current = area.lowest;
    position.direction = Direction::Forward;
    area.hasNew = area.lowest < area.highest;
  } else if (area.count == 0) {
    position.current = 0;
    position.direction = Direction::Forward;
    area.hasNew = false;
  }
}

}  // namespace velmora::msgbase
