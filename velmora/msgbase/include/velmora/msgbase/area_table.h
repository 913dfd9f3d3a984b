#pragma once
// The areas the program knows and the in-memory list of each area's messages.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "velmora/msgbase/area_kind.h"

namespace velmora::msgbase {

inline constexpr std::size_t kMaxAreas = 256;
inline constexpr std::size_t kMaxMessagesPerArea = 3500;
inline constexpr std::size_t kNetmailArea = 0;
inline constexpr std::size_t kStorageArea = 1;

namespace flag {
inline constexpr std::uint16_t TagA = 0x0001, TagB = 0x0002, TagC = 0x0004, TagD = 0x0008,
                               TagE = 0x0010, TagF = 0x0020, TagG = 0x0040, TagH = 0x0080,
                               TagI = 0x0100;
inline constexpr std::uint16_t AllTags = 0x01FF;
inline constexpr std::uint16_t ReadFlag = 0x0200;
inline constexpr std::uint16_t QuickTag = 0x0400;
inline constexpr std::uint16_t ToSysop = 0x4000;
inline constexpr std::uint16_t FromSysop = 0x8000;
}  // namespace flag

struct MessageEntry {
  std::uint16_t number = 0;
  std::uint16_t flags = 0;
  bool operator==(const MessageEntry&) const = default;
};

struct MessageArea {
  std::string path;  // the directory, ending in a separator
  std::string name;
  AreaKind kind = AreaKind::Local;
  std::vector<MessageEntry> messages;  // sorted by number, no closing entry
  std::uint16_t lastRead = 0;
  std::uint16_t count = 0;
  std::uint16_t highest = 0;
  std::uint16_t lowest = 0;
  std::uint16_t lastReadAtScan = 0;
  bool hasNew = false;
  bool sysopMarked = false;
  // Set when this program renumbered or reused numbers since the index was
  // built, so the index's run for the area may describe other messages.
  bool indexStale = false;
};

struct AreaTable {
  std::vector<MessageArea> areas;
  // Appends an area unless the table is full.
  bool Add(MessageArea area);
  std::size_t size() const { return areas.size(); }
  MessageArea& operator[](std::size_t i) { return areas[i]; }
  const MessageArea& operator[](std::size_t i) const { return areas[i]; }
};

// The entry with exactly this number (binary search over the sorted list).
MessageEntry* FindEntry(std::span<MessageEntry> list, std::uint16_t number);
const MessageEntry* FindEntry(std::span<const MessageEntry> list, std::uint16_t number);
inline MessageEntry* FindEntry(std::vector<MessageEntry>& list, std::uint16_t number) {
  return FindEntry(std::span<MessageEntry>(list), number);
}
inline const MessageEntry* FindEntry(const std::vector<MessageEntry>& list, std::uint16_t number) {
  return FindEntry(std::span<const MessageEntry>(list), number);
}
// OR, respectively exclusive-OR, bits into the flags of a number's entry.
bool SetEntryFlags(std::span<MessageEntry> list, std::uint16_t number, std::uint16_t bits);
bool ToggleEntryFlags(std::span<MessageEntry> list, std::uint16_t number, std::uint16_t bits);

// Window titles: for the main window ("Velmora - This is the Netmail Area",
// "Velmora - Chat is an Echo Area") and for the group operations dialog.
std::string MainWindowAreaTitle(const MessageArea& area);
std::string GroupDialogAreaTitle(const MessageArea& area);

enum class Direction { Forward, Backward };

// What the reader window works on.
struct ReaderPosition {
  std::size_t area = 0;
  std::uint16_t current = 0;
  Direction direction = Direction::Forward;
};

// After group operations: brings the current message back into the area.
void ClampCurrentMessage(MessageArea& area, ReaderPosition& position);

}  // namespace velmora::msgbase
