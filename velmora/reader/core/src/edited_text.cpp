/*
 * Puts an edited message back into its stored form without losing the control lines that the
 * display left out. The original text is split into lines, and each one is tested with the same
 * conversion that the display uses. Lines that it drops are carried over around the edited text,
 * and control lines that were shown get their 0x01 byte back. RewriteMessageText does this for one
 * message file and writes the result with the caller's header.
 */
#include "velmora/reader/edited_text.h"

#include <map>
#include <vector>

#include "platform/dos/file.h"
#include "velmora/msgbase/message_file.h"

namespace velmora::reader {
namespace {

// 0x8D is the soft carriage return of FidoNet text. The cast matters where char is signed: the
// plain constant 141 would never equal such a char.
bool isLineEnd(char c) { return c == '\r' || c == '\n' || c == static_cast<char>(0x8D); }

// Lines of stored text up to its NUL, without their line ends.
std::vector<std::string_view> storedLines(std::string_view text) {
  text = msgbase::TextBeforeNul(text);
  std::vector<std::string_view> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = i;
    while (end < text.size() && !isLineEnd(text[end])) ++end;
    lines.push_back(text.substr(i, end - i));
    // CR LF counts as one line end, so "a\r\nb" gives two lines, while "a\n\nb" gives three with
    // an empty one in the middle. A line end at the very end of the text adds no empty line.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
      ++end;
    i = end + 1;
  }
  return lines;
}

// Lines of the edit control's text (CR LF, or bare LF from a paste).
std::vector<std::string_view> displayLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find('\n', i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(i, end - i);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    i = end + 1;
  }
  return lines;
}

// A stored line counts as hidden when the display conversion drops it whole.
bool isHidden(std::string_view line, msgbase::AreaKind kind,
              const msgbase::DisplayDefaults& defaults, const msgbase::FidoAddress& system) {
  // Only lines that begin with 0x01 or "SEEN-BY:" can be hidden; other lines skip the conversion.
  // The empty test must come first because line[0] is read next.
  if (line.empty() || (line[0] != '\x01' && !line.starts_with("SEEN-BY:"))) return false;
  msgbase::MessageAddressing ignored;
  std::string probe(line);
  // The probe is given a line end so that the conversion sees a whole stored line. Using the
  // display's own defaults keeps this answer equal to what the user saw.
  probe += '\r';
  return msgbase::ConvertMessageText(probe, kind, defaults, system, ignored).empty();
}

}  // namespace

std::string MergeEditedText(std::string_view originalStored, std::string_view editedDisplay,
                            msgbase::AreaKind kind, const msgbase::DisplayDefaults& defaults,
                            const msgbase::FidoAddress& system) {
  // Hidden lines before the first visible line go to head, and later ones go to tail, even from
  // the middle of the text. Hidden A, "Hi", hidden B, "Bye" becomes A, the edited body, then B.
  std::string head, tail;
  // Shown control lines without their 0x01, with how often each was there.
  std::map<std::string_view, int> shownControls;
  bool seenVisible = false;
  for (std::string_view line : storedLines(originalStored)) {
    if (isHidden(line, kind, defaults, system)) {
      (seenVisible ? tail : head).append(line).append("\r");
      continue;
    }
    seenVisible = true;
    if (!line.empty() && line[0] == '\x01') ++shownControls[line.substr(1)];
  }
  std::string body;
  for (std::string_view line : displayLines(editedDisplay)) {
    // The count limits how many lines get 0x01 back: if a control line was shown once and now
    // stands twice, only the first is restored. A control line that the user changed no longer
    // matches and is stored as plain text.
    if (auto it = shownControls.find(line); it != shownControls.end() && it->second > 0) {
      body += '\x01';
      --it->second;
    }
    body.append(line).append("\r");
  }
  return head + body + tail;
}

bool RewriteMessageText(std::string_view directory, std::uint16_t number,
                        const msgbase::MessageHeader& header, std::string_view editedDisplay,
                        msgbase::AreaKind kind, const msgbase::DisplayDefaults& defaults,
                        const msgbase::FidoAddress& system) {
  // A zero number, an unreadable file or a cut header ends the call before anything is written, so
  // the file keeps its old content.
  if (number == 0) return false;
  const std::string path = msgbase::MessageFilePath(directory, number);
  auto original = msgbase::ReadMessageFile(path);
  if (!original || !original->headerComplete) return false;
  const std::string text = MergeEditedText(original->text, editedDisplay, kind, defaults, system);
  // The header in the file is replaced by the caller's; the old file supplies only its text for
  // the merge.
  return plat::dos::writeFileAtomic(path, msgbase::SerializeMessage(header, text));
}

}  // namespace velmora::reader
