/*
 * Marks the listed messages that are from or to the sysop, and finds the marked entry that is the
 * current message. Flags from a usable index run are applied first, which saves opening those
 * files. The last index record is then checked against its message file, and only if they agree
 * are the files with higher numbers read. With no usable record, the files of the whole list are
 * read instead.
 */
#include "velmora/msgbase/message_file.h"
#include "velmora/msgbase/message_index.h"

namespace velmora::msgbase {

namespace {

// Marks one entry from a message file's names; `acceptWordSysop` as the index does.
void MarkFromFile(MessageArea& area, std::size_t position, std::string_view sysopName,
                  bool acceptWordSysop) {
  MessageEntry& entry = area.messages[position];
  auto header = ReadMessageHeader(MessageFilePath(area.path, entry.number));
  if (!header) return;
  // The sender is tested first and the branches exclude each other, so a message from the sysop to
  // the sysop gets FromSysop alone.
  if (IsSysopName(FieldText(header->fromName), sysopName, acceptWordSysop))
    entry.flags |= flag::FromSysop;
  else if (IsSysopName(FieldText(header->toName), sysopName, acceptWordSysop))
    entry.flags |= flag::ToSysop;
}

// The entry must be an element of area.messages itself, not a copy, because its position comes
// from pointer subtraction.
std::size_t PositionOf(const MessageArea& area, const MessageEntry& entry) {
  return static_cast<std::size_t>(&entry - area.messages.data());
}

}  // namespace

SysopMarkResult MarkSysopMessages(MessageArea& area, const std::optional<IndexRun>& run,
                                  std::uint16_t currentMessage, std::string_view sysopName) {
  SysopMarkResult result;
  if (area.sysopMarked) {
    result.marked = true;
    return result;
  }
  auto noteCursor = [&](std::size_t position) {
    if (area.messages[position].number == currentMessage) result.sysopCursor = position;
  };

  const IndexRecord* last = nullptr;
  if (run && !area.indexStale) {
    for (const IndexRecord& record : run->records) {
      // Set before the filters below, so it ends as the final record of the run even when that one
      // has no sysop flag or is no longer listed.
      last = &record;
      if ((record.sysopFlags & (kIndexFromSysop | kIndexToSysop)) == 0) continue;
      MessageEntry* entry = FindEntry(area.messages, record.number);
      if (!entry) continue;
      entry->flags |= (record.sysopFlags & kIndexFromSysop) ? flag::FromSysop : flag::ToSysop;
      noteCursor(PositionOf(area, *entry));
    }
  }

  if (!last) {
    // Nothing usable in the index: every listed file is read instead.
    for (std::size_t i = 0; i < area.messages.size(); ++i) {
      MarkFromFile(area, i, sysopName, true);
      if (area.messages[i].flags & (flag::FromSysop | flag::ToSysop)) noteCursor(i);
    }
    result.marked = true;
    return result;
  }

  result.marked = true;
  auto header = ReadMessageHeader(MessageFilePath(area.path, last->number));
  // When the last indexed file can't be read or its subject key differs, the marks taken from the
  // index stay and no further files are read.
  if (!header || AreaKey(FieldText(header->subject)) != AreaKey(last->subject())) return result;

  // Messages written after the build are read from their files.
  for (std::size_t i = 0; i < area.messages.size(); ++i) {
    if (area.messages[i].number <= last->number) continue;
    // Here the literal name "sysop" doesn't count, only the configured one, unlike the full read
    // above.
    MarkFromFile(area, i, sysopName, false);
    if (area.messages[i].flags & (flag::FromSysop | flag::ToSysop)) noteCursor(i);
  }
  return result;
}

}  // namespace velmora::msgbase
