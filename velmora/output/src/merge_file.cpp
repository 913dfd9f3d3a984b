/*
 * Loads a file as text to be merged into a message under edit. ReadMergeText checks the kind and
 * size of the file before reading it, converts the bytes and returns a status with the text.
 * MergeFile turns a status other than Ready into a warning box and hands back text only on
 * success.
 */
#include "velmora/output/merge_file.h"

#include <cstdint>

#include "platform/dos/file.h"
#include "velmora/msgbase/message_box.h"

namespace velmora::output {

namespace {

// A NUL becomes a blank, and a line feed with no carriage return before it gets one, so a, LF, b
// grows from three bytes to four. A lone carriage return stays as it is.
std::string EditForm(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 16);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\0') {
      text += ' ';
    } else if (c == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
      text += "\r\n";
    } else {
      text += c;
    }
  }
  return text;
}

// Reads exactly `size` bytes, or nothing.
std::optional<std::string> ReadExactly(std::string_view path, std::size_t size) {
  auto file = plat::dos::File::open(path, plat::dos::Access::Read);
  if (!file) return std::nullopt;
  std::string bytes(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    const long n = file->read(std::span<char>(bytes.data() + got, size - got));
    // Zero means the file ended before the expected size, which counts as a failure just like a
    // read error.
    if (n <= 0) return std::nullopt;
    got += static_cast<std::size_t>(n);
  }
  return bytes;
}

}  // namespace

MergeText ReadMergeText(std::string_view path, std::size_t editLength) {
  const auto info = plat::dos::fileInfo(path);
  if (!info) return {MergeStatus::NotFound, {}};
  if (!info->isRegular) return {MergeStatus::NotAFile, {}};
  // The comparison keeps the unsigned subtraction from wrapping when the edit text has already
  // reached the limit; the room is then 0 and just an empty file fits.
  const std::size_t room = editLength < kEditTextLimit ? kEditTextLimit - editLength : 0;
  if (info->exactSize > room) return {MergeStatus::TooLarge, {}};
  auto bytes = ReadExactly(path, static_cast<std::size_t>(info->exactSize));
  if (!bytes) return {MergeStatus::ReadFailed, {}};
  std::string text = EditForm(*bytes);
  // The conversion can lengthen the text, so the limit is tested again: with room for 10, a
  // 10-byte file holding one bare line feed becomes 11 bytes.
  if (text.size() > room) return {MergeStatus::TooLarge, {}};
  return {MergeStatus::Ready, std::move(text)};
}

std::optional<std::string> MergeFile(std::string_view path, std::size_t editLength,
                                     msgbase::UserInterface& ui) {
  MergeText merge = ReadMergeText(path, editLength);
  const std::string name(path);
  std::string text;
  switch (merge.status) {
    case MergeStatus::Ready:
      return std::move(merge.text);
    case MergeStatus::NotFound:
      text = msgbase::FormatBoxText("File %s not found!", name.c_str());
      break;
    case MergeStatus::NotAFile:
      text = msgbase::FormatBoxText("Can't merge %s - it is not a plain file!", name.c_str());
      break;
    case MergeStatus::TooLarge:
      text = "Merging the selected file would exceed message size limitations!";
      break;
    case MergeStatus::ReadFailed:
      text = msgbase::FormatBoxText("Can't read %s!", name.c_str());
      break;
  }
  msgbase::WarningBox(ui, msgbase::kAppCaption, text);
  return std::nullopt;
}

}  // namespace velmora::output
