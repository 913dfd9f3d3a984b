/*
 * Keeps an echo area's high water marks, two message numbers stored in the header of its message
 * 1. The high mark lives in the replyTo word and the low mark in nextReply, and creating, reading
 * and patching all depend on that layout. The form reads the marks once when it opens, holds the
 * new values as text, and Check turns them back into numbers; writing them is a separate call to
 * WriteWaterMarks.
 */
#include "velmora/compose/high_water.h"

#include <charconv>

#include "platform/dos/ascii.h"
#include "platform/dos/file.h"
#include "velmora/compose/message_writer.h"
#include "velmora/msgbase/message_file.h"

namespace velmora::compose {
namespace {

namespace fs = plat::dos;
using msgbase::MessageFilePath;

std::optional<std::uint16_t> parseWord(std::string_view text) {
  text = fs::trimBlanks(text);
  unsigned value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one decimal number: comparing end refuses "12x", an unsigned target
  // refuses "-1", and "65536" fails the last test as it does not fit a header word.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || value > 0xFFFF)
    return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// The highest message in the area's list (which never holds 1.MSG): the list
// is what the directory held, before any number raised for a new message.
std::uint16_t highestPresent(const msgbase::MessageArea& area) {
  // Relies on the list being in ascending order of number; an empty area gives 0.
  return area.messages.empty() ? 0 : area.messages.back().number;
}

}  // namespace

msgbase::MessageHeader HighWaterHeader(const plat::dos::LocalTime& now, std::uint16_t highWater) {
  msgbase::MessageHeader h;
  msgbase::SetFieldText(h.fromName, "Nobody in particular");
  msgbase::SetFieldText(h.toName, "QMail v1.00");
  msgbase::SetFieldText(h.subject, "RE: Whatsa high water mark?");
  msgbase::StampWrittenNow(h, now);
  h.arrivedStamp = h.writtenStamp;
  // Only the high mark is set here; the low mark keeps the header's initial nextReply value.
  h.replyTo = highWater;
  h.attribute = kHighWaterAttribute;
  return h;
}

// True only when the message was created by this call. An area of another kind, a message 1
// already there and a failed write all give false.
bool EnsureHighWaterMessage(const msgbase::MessageArea& area) {
  if (area.kind != msgbase::AreaKind::Echo) return false;
  const std::string path = MessageFilePath(area.path, 1);
  if (fs::fileExists(path)) return false;
  const auto header =
      msgbase::SerializeHeader(HighWaterHeader(fs::localTime(), highestPresent(area)));
  std::string bytes(header.begin(), header.end());
  bytes += kHighWaterText;
  // Exclusive: a mark message another program wrote meanwhile is kept.
  return fs::writeNewFileAtomic(NewMessageFilePath(area.path, 1), bytes);
}

std::optional<WaterMarks> ReadWaterMarks(const msgbase::MessageArea& area) {
  auto file = fs::File::open(MessageFilePath(area.path, 1), fs::Access::Read);
  if (!file) return std::nullopt;
  std::array<std::uint8_t, msgbase::kHeaderSize> bytes{};
  // A file shorter than a header counts as having no marks, so stray bytes are never parsed.
  if (file->read(bytes) != static_cast<long>(bytes.size())) return std::nullopt;
  const msgbase::MessageHeader h = msgbase::ParseHeader(bytes);
  // The order is low, then high, and must match the words WriteWaterMarks patches.
  return WaterMarks{h.nextReply, h.replyTo};
}

bool WriteWaterMarks(const msgbase::MessageArea& area, const WaterMarks& marks) {
  const std::string path = MessageFilePath(area.path, 1);
  // Both words or neither: a file shorter than a header is left alone.
  auto info = fs::fileInfo(path);
  if (!info || !info->isRegular || info->exactSize < msgbase::kHeaderSize) return false;
  return msgbase::PatchHeaderWord(path, msgbase::kReplyToOffset, marks.high) &&
         msgbase::PatchHeaderWord(path, msgbase::kNextReplyOffset, marks.low);
}

std::optional<SetHighWaterForm> SetHighWaterForm::Open(const msgbase::MessageArea& area) {
  auto marks = ReadWaterMarks(area);
  // Without readable marks there is no form, so the caller must test the result before showing a
  // dialog.
  if (!marks) return std::nullopt;
  SetHighWaterForm form;
  form.shown_ = *marks;
  form.lowest_ = area.lowest;
  form.highest_ = area.highest;
  // The edit boxes start with the current marks, so confirming them unchanged yields the same
  // numbers. shown_ is kept apart and is not altered by typing.
  form.newLow_ = std::to_string(marks->low);
  form.newHigh_ = std::to_string(marks->high);
  return form;
}

std::string SetHighWaterForm::text(std::uint16_t id) const {
  switch (id) {
    case kLow:
      return std::to_string(shown_.low);
    case kHigh:
      return std::to_string(shown_.high);
    case kLowest:
      return std::to_string(lowest_);
    case kHighest:
      return std::to_string(highest_);
    case kNewLow:
      return newLow_;
    case kNewHigh:
      return newHigh_;
    default:
      return "";
  }
}

void SetHighWaterForm::setText(std::uint16_t id, std::string_view text) {
  // Only the two new values can be edited; text for any other id is ignored.
  if (id == kNewLow) newLow_ = std::string(text);
  if (id == kNewHigh) newHigh_ = std::string(text);
}

std::optional<SetHighWaterForm::Refusal> SetHighWaterForm::Check(WaterMarks& marks) const {
  auto low = parseWord(newLow_);
  if (!low) return Refusal{kNewLow, std::string(kNotANumber)};
  auto high = parseWord(newHigh_);
  if (!high) return Refusal{kNewHigh, std::string(kNotANumber)};
  // Assigned only after both boxes have parsed, so the caller's marks are untouched by a refusal.
  // If both are wrong, the low box is the one reported.
  marks = {*low, *high};
  return std::nullopt;
}

}  // namespace velmora::compose
