/*
 * Stores a forwarded or copied message as a new numbered file in another area. The source file is
 * read and cleaned, then the new bytes are built in a fixed order: header, routing lines for
 * netmail, kept control lines, a note on where the text came from, the rest of the text and a NUL.
 * The result goes to the first free number above the target's highest, after which the area is
 * rescanned and an echo area's name is put on the echo-out list.
 */
#include "velmora/compose/message_copy.h"

#include <cstdio>

#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "velmora/compose/high_water.h"
#include "velmora/compose/message_writer.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/message_box.h"
#include "velmora/msgbase/message_file.h"

namespace velmora::compose {
namespace {

namespace fs = plat::dos;
constexpr std::string_view kCaption = "Save Message";

std::string nameLine(const char* format, std::string_view name, const msgbase::FidoAddress& a) {
  char buffer[160];
  // Cutting the name to 80 characters leaves room in the buffer for the address, and the copy
  // gives %s its closing NUL.
  const std::string n(name.substr(0, 80));
  std::snprintf(buffer, sizeof buffer, format, n.c_str(), a.zone, a.net, a.node, a.point);
  return buffer;
}

std::string noteLines(const MessageCopy& c, const config::SystemConfig& config) {
  std::string out;
  if (c.mode == CopyMode::Forward) {
    out += nameLine("  * Message is forwarded by %s on %d:%d/%d.%d\r\n", config.SystemOperator,
                    config.SystemAddress);
    out += nameLine("  * Originally to %s on %d:%d/%d.%d\r\n", c.sourceToName, c.sourceDestination);
  } else {
    out += nameLine("  * Message is copied by %s on %d:%d/%d.%d\r\n", config.SystemOperator,
                    config.SystemAddress);
  }
  const msgbase::FidoAddress& o = c.addressing.origin;
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "  * Message originally created at %d:%d/%d.%d\r\n\r\n",
                o.zone, o.net, o.node, o.point);
  out += buffer;
  return out;
}

// The length of the control lines (0x01 ...) at the start of the text.
std::size_t leadingControlLines(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == '\x01') {
    std::size_t end = text.find_first_of("\r\n", pos);
    // A control line without a line end runs to the end of the text, so nothing is left as body.
    if (end == std::string_view::npos) return text.size();
    // CR, LF or CR LF ends a line: for 0x01 A CR LF Hi the result is 4, the index of H.
    if (text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    pos = end;
  }
  return pos;
}

}  // namespace

std::optional<std::uint16_t> WriteMessageCopy(msgbase::AreaTable& table, std::size_t sourceArea,
                                              std::uint16_t sourceNumber, std::size_t targetArea,
                                              const MessageCopy& copy,
                                              const config::SystemConfig& config,
                                              msgbase::UserInterface& ui) {
  if (sourceArea >= table.size() || targetArea >= table.size()) return std::nullopt;
  msgbase::MessageArea& target = table[targetArea];
  const std::string sourcePath = msgbase::MessageFilePath(table[sourceArea].path, sourceNumber);
  auto source = msgbase::ReadMessageFile(sourcePath, 1u << 20);
  if (!source) {
    msgbase::WarningBox(ui, kCaption,
                        msgbase::FormatBoxText("Couldn't open input file %s!", sourcePath.c_str()));
    return std::nullopt;
  }
  std::string text = std::move(source->text);
  // The NUL appended below has to be the sole one, and 0x1A is the DOS end-of-file mark. Swapping
  // one byte for one blank keeps the length.
  for (char& c : text)
    if (c == '\0' || c == '\x1A') c = ' ';

  msgbase::MessageHeader header = copy.header;
  msgbase::StampWrittenNow(header, fs::localTime());
  // These are message numbers of the source area and would point at unrelated messages in the
  // target.
  header.replyTo = header.nextReply = 0;
  const auto headerBytes = msgbase::SerializeHeader(header);
  std::string bytes(headerBytes.begin(), headerBytes.end());

  const bool netmail =
      targetArea == msgbase::kNetmailArea || target.kind == msgbase::AreaKind::Netmail;
  const std::size_t controlEnd = leadingControlLines(text);
  // Old control lines survive just when a forward keeps the addressee. Otherwise they are left
  // out, since the body is appended from controlEnd on. Only the text was moved out of source, so
  // its header can still be read here.
  const bool keepControl =
      copy.mode == CopyMode::Forward &&
      msgbase::FieldText(copy.header.toName) == msgbase::FieldText(source->header.toName);
  if (netmail) bytes += WriteControlLines(copy.addressing, config.SystemAddress.zone);
  if (keepControl) {
    const std::string_view lines = std::string_view(text).substr(0, controlEnd);
    // Fresh routing lines were written above, so the old ones must go or netmail would carry two
    // sets.
    bytes += netmail ? DropRoutingLines(lines) : std::string(lines);
  }
  bytes += noteLines(copy, config);
  bytes.append(text, controlEnd);
  bytes += '\0';

  if (target.kind == msgbase::AreaKind::Echo) EnsureHighWaterMessage(target);
  // 65535 plus 1 wraps to 0, which the loop treats as a full area.
  std::uint16_t number = static_cast<std::uint16_t>(target.highest + 1);
  // Number 1 of an echo area belongs to the high-water mark message.
  if (target.kind == msgbase::AreaKind::Echo && number < 2) number = 2;
  for (;; ++number) {
    const std::string path = NewMessageFilePath(target.path, number);
    if (number == 0 || number > kHighestMessageNumber) {
      msgbase::WarningBox(ui, msgbase::kAppCaption, kAreaFull);
      return std::nullopt;
    }
    // A taken number is the one failure that moves on: with 42 in use, 43 is tried. Other errors
    // end the copy with a warning.
    if (fs::writeNewFileAtomic(path, bytes)) break;
    if (fs::lastError() != fs::DosError::FileExists) {
      msgbase::WarningBox(ui, kCaption,
                          msgbase::FormatBoxText("Couldn't create file %s!", path.c_str()));
      return std::nullopt;
    }
  }
  msgbase::ScanArea(target);
  // Keeps highest at or above the number just used, even if the scan reports less.
  if (target.highest < number) target.highest = number;
  target.hasNew = true;
  if (target.kind == msgbase::AreaKind::Echo && !config.EchoOutPath.empty())
    MarkEchoOut(config.EchoOutPath, target.name);
  return number;
}

}  // namespace velmora::compose
