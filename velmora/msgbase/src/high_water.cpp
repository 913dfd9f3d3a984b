/*
 * Keeps an area's high water mark in the reply-to field of message 1's header.
 */
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/message_file.h"

namespace velmora::msgbase {

std::uint16_t ReadHighWaterMark(const MessageArea& area) {
  auto header = ReadMessageHeader(MessageFilePath(area.path, 1));
  return header ? header->replyTo : 0;
}

bool WriteHighWaterMark(const MessageArea& area, std::uint16_t number) {
  return PatchHeaderWord(MessageFilePath(area.path, 1), kReplyToOffset, number);
}

void LowerHighWaterMark(const MessageArea& area, std::uint16_t newHighest) {
  // Only ever lowers the mark. An unreadable message 1 reads as 0, so nothing is written.
  if (area.kind == AreaKind::Echo && ReadHighWaterMark(area) > newHighest)
    WriteHighWaterMark(area, newHighest);
}

}  // namespace velmora::msgbase
