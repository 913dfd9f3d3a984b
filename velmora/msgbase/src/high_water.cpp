#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/message_file.h"
#include "velmora/msgbase/message_box.h"

namespace velmora::msgbase {

std::uint16_t ReadHighWaterMark(const MessageArea& area) {
  auto header = ReadMessageHeader(MessageFilePath(area.path, 1));
  return header ? header->replyTo : 0;
}

bool WriteHighWaterMark(const MessageArea& area, std::uint16_t number) {
  return PatchHeaderWord(MessageFilePath(area.path, 1), kReplyToOffset, number);
}

void LowerHighWaterMark(const MessageArea& area, std::uint16_t newHighest) {
  if (area.kind != AreaKind::Echo) return;
  auto header = ReadMessageHeader(MessageFilePath(area.path, 1));
  if (header && header->replyTo > newHighest) WriteHighWaterMark(area, newHighest);
}

bool EnterArea(std::size_t areaIndex, AreaTable& table, UserInterface& ui, ReaderView& view) {
  if (areaIndex >= table.size()) return false;
  MessageArea& area = table[areaIndex];
  if (area.count != 0 && view.ShowMessage(areaIndex, area.lastRead)) return true;
  std::string text = FormatBoxText("No Messages in %s.\n    Enter Area?", area.name.c_str());
  if (ConfirmYesNo(ui, kAppCaption, text) != BoxAnswer::Yes) return false;
  view.ShowMessage(areaIndex, 0);
  return true;
}

}  // namespace velmora::msgbase
