/*
 * Writes a message to a file as wrapped text, with or without a header block. ReadMessageForOutput
 * loads and converts the message, and SaveMessageText takes it from there: it settles the file
 * name, asks before replacing a file, formats the bytes and writes them. The SaveStep it returns
 * tells the dialog whether the text was written, a name is needed again or it should close.
 */
#include "velmora/output/save_text.h"

#include "platform/dos/file.h"
#include "velmora/msgbase/message_box.h"
#include "velmora/msgbase/message_file.h"

namespace velmora::output {

namespace {
// Covers tab and line feed but neither carriage return nor blank. Tabs that indent a line are
// therefore lost in the saved text, while leading blanks are kept.
bool IsSkippedAtLineStart(char c) { return c >= 1 && c <= 12; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::string_view SaveDialogCaption(SaveKind kind) {
  return kind == SaveKind::WithHeader ? "Save Message to File" : "Save Message Text to File";
}

std::string SaveHeaderBlock(const msgbase::MessageHeader& header) {
  std::string block;
  block += "From: ";
  block += msgbase::FieldText(header.fromName);
  block += "\r\nTo:   ";
  block += msgbase::FieldText(header.toName);
  block += "\r\nSubj: ";
  block += msgbase::FieldText(header.subject);
  block += "\r\n";
  block.append(50, '-');
  block += "\r\n";
  return block;
}

std::string WrapSavedText(std::string_view displayText) {
  const std::string_view text = msgbase::TextBeforeNul(displayText);
  const std::size_t n = text.size();
  std::string out;
  out.reserve(n + n / 32 + 2);
  std::size_t pos = 0;
  while (pos < n) {
    while (pos < n && IsSkippedAtLineStart(text[pos])) ++pos;
    if (pos >= n) break;
    std::size_t end = pos;
    while (end < n && end - pos < kSaveLineWidth && text[end] != '\r') ++end;

    // A line of exactly the full width that is followed by its own line end is not cut, which
    // avoids an extra break.
    const bool cut = end - pos == kSaveLineWidth && end < n && !IsLineEnd(text[end]);
    if (cut) {
      // Backs up to just after the last blank. If the width were 10, "hello world x" would stop at
      // "hello worl", go back to index 6, write "hello " and go on with "world x". A word with no
      // blank before it is split at the full width.
      std::size_t blank = end;
      while (blank > pos && !IsBlank(text[blank - 1])) --blank;
      if (blank > pos) end = blank;  // the line keeps its last blank
      out.append(text.substr(pos, end - pos));
      out += "\r\n";
      pos = end;
      continue;
    }

    out.append(text.substr(pos, end - pos));
    // Takes the whole run of line ends at once, so empty lines between paragraphs are copied as
    // they are.
    std::size_t ending = end;
    while (ending < n && IsLineEnd(text[ending])) ++ending;
    // Reached only at the end of the text, where the last line has no ending of its own and gets
    // one.
    if (ending == end) {
      out += "\r\n";
    } else {
      out.append(text.substr(end, ending - end));
      // A run that ends in a carriage return is completed with a line feed: a, CR, b is saved as
      // a, CR, LF, b.
      if (text[ending - 1] == '\r') out += '\n';
    }
    pos = ending;
  }
  return out;
}

std::string FormatSavedMessage(SaveKind kind, const msgbase::MessageHeader& header,
                               std::string_view displayText) {
  std::string bytes = kind == SaveKind::WithHeader ? SaveHeaderBlock(header) : std::string();
  bytes += WrapSavedText(displayText);
  return bytes;
}

SaveStep DecideOverwrite(bool targetExists, msgbase::BoxAnswer answer) {
  // The answer counts only when there is a file to replace; otherwise it is ignored.
  if (!targetExists) return SaveStep::Write;
  switch (answer) {
    case msgbase::BoxAnswer::Yes:
      return SaveStep::Write;
    case msgbase::BoxAnswer::No:
      return SaveStep::ReturnToName;
    case msgbase::BoxAnswer::Ok:
    case msgbase::BoxAnswer::Cancel:
      break;
  }
  return SaveStep::Close;
}

std::optional<SavedMessage> ReadMessageForOutput(const msgbase::MessageArea& area,
                                                 std::uint16_t number,
                                                 const msgbase::DisplayDefaults& defaults,
                                                 const msgbase::FidoAddress& system) {
  const auto stored = msgbase::ReadMessageFile(msgbase::MessageFilePath(area.path, number));
  if (!stored) return std::nullopt;
  msgbase::MessageAddressing addressing;
  return SavedMessage{stored->header, msgbase::ConvertMessageText(stored->text, area.kind, defaults,
                                                                  system, addressing)};
}

SaveStep SaveMessageText(SaveKind kind, const SavedMessage& message, std::string_view boxText,
                         std::string& rememberedName, msgbase::UserInterface& ui,
                         const std::function<msgbase::BoxAnswer()>& askOverwrite) {
  // The name is stored before anything is checked, so the caller keeps it even if the save is
  // declined or fails. It is cut to the limit, and the cut name is the path that gets used.
  rememberedName.assign(boxText.substr(0, kSaveNameLimit));
  const std::string& path = rememberedName;
  if (path.empty()) return SaveStep::ReturnToName;
  const auto info = plat::dos::fileInfo(path);
  // A directory does not count as an existing file, so no overwrite question is asked for it; it
  // goes on to the warning below instead.
  const bool exists = info.has_value() && !info->isDirectory;
  // The question is asked only when a file exists. If there is no callback to ask with, Cancel
  // stands in, and an existing file is left alone with the step Close.
  const SaveStep step =
      DecideOverwrite(exists, exists && askOverwrite ? askOverwrite() : msgbase::BoxAnswer::Cancel);
  if (step != SaveStep::Write) return step;

  // A directory, a missing folder or a refused write: the old file stays as it was.
  const bool written = !(info && info->isDirectory) &&
                       plat::dos::writeFileAtomic(
                           path, FormatSavedMessage(kind, message.header, message.displayText));
  if (!written) {
    msgbase::WarningBox(ui, msgbase::kAppCaption,
                        msgbase::FormatBoxText("Can't create %s!", path.c_str()));
    // Lets the user try another name after a failed write.
    return SaveStep::ReturnToName;
  }
  return SaveStep::Write;
}

}  // namespace velmora::output
