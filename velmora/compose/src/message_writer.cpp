/*
 * Builds message files and puts them on disk, either under a new number or over an existing one.
 * WriteNewMessage lays out the bytes, claims a free number, rescans the area, sets sysop flags,
 * links the answered message and lists an echo area's name in the echo-out file. Those later steps
 * come after the write because the final number can be higher than the one asked for.
 * RewriteRoutingLines replaces the routing of a stored message in place, using the same control
 * line helpers.
 */
#include "velmora/compose/message_writer.h"

#include <cstdio>

#include "platform/dos/ascii.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "platform/dos/find.h"
#include "platform/dos/textfile.h"
#include "velmora/compose/high_water.h"
#include "velmora/compose/origin.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/message_box.h"
#include "velmora/msgbase/message_file.h"

namespace velmora::compose {
namespace {

namespace fs = plat::dos;
using msgbase::AreaKind;

// Longest piece of an echo-out line read at once; lines that do not fit are passed over when tags
// are compared.
constexpr std::size_t kEchoOutLineLimit = 255;

bool bit(std::uint16_t word, unsigned n) { return (word >> n & 1u) != 0; }

bool isRoutingLine(std::string_view line) {
  // The literals are split where the keyword starts with F or D, because those are hex digits and
  // would be read as part of the \x01 escape.
  constexpr std::string_view kRouting[] = {"\x01INTL", "\x01TOPT",
                                           "\x01"
                                           "FMPT",
                                           "\x01"
                                           "DOMAIN"};
  // The keyword must end the line or be followed by a blank or colon, so a longer word that merely
  // begins with INTL does not count.
  for (std::string_view keyword : kRouting)
    if (line.starts_with(keyword) && (line.size() == keyword.size() ||
                                      line[keyword.size()] == ' ' || line[keyword.size()] == ':'))
      return true;
  return false;
}

// The bare word sysop counts as the operator too, and letter case does not matter.
bool isSysop(std::string_view name, const config::SystemConfig& config) {
  return fs::asciiEqualNoCase(name, config.SystemOperator) || fs::asciiEqualNoCase(name, "sysop");
}

// Header, control lines, text, closing lines and the NUL.
std::string messageBytes(const msgbase::AreaTable& table, std::size_t areaIndex,
                         const NewMessage& m, const config::SystemConfig& config) {
  const msgbase::MessageArea& area = table[areaIndex];
  const auto header = msgbase::SerializeHeader(m.header);
  std::string out(header.begin(), header.end());
  const bool netmail = areaIndex == msgbase::kNetmailArea || area.kind == AreaKind::Netmail;
  if (netmail) out += WriteControlLines(m.addressing, config.SystemAddress.zone);
  // A rewrite adds no tear or origin lines, which would otherwise pile up with each save. For
  // netmail the routing lines inside the text are dropped, as new ones were just written in front.
  if (m.rewrite) {
    out += netmail ? DropRoutingLines(m.text) : m.text;
  } else {
    out += m.text;
    out += TearAndOriginLines(area.kind, config, OriginText(area.path, config.SystemName));
  }
  out += '\0';
  return out;
}

// Flags the entry if the sender, the addressee or both are the operator. It is called after the
// rescan, with the number really written.
void markSysopEntry(msgbase::MessageArea& area, std::uint16_t number,
                    const msgbase::MessageHeader& header, const config::SystemConfig& config) {
  std::uint16_t flags = 0;
  if (isSysop(msgbase::FieldText(header.fromName), config)) flags |= msgbase::flag::FromSysop;
  if (isSysop(msgbase::FieldText(header.toName), config)) flags |= msgbase::flag::ToSysop;
  if (flags != 0) msgbase::SetEntryFlags(area.messages, number, flags);
}

std::optional<std::uint16_t> writeNumbered(msgbase::MessageArea& area, std::uint16_t number,
                                           const std::string& bytes, bool quiet,
                                           msgbase::UserInterface& ui) {
  // Goes up from number until a file can be created without replacing one: with 7 and 8 taken, a
  // call for 7 returns 9.
  for (;;) {
    // Also ends the loop after a wrap from 65535 to 0. This warning appears even when quiet is
    // set, which silences just the create failure.
    if (number == 0 || number > kHighestMessageNumber) {
      msgbase::WarningBox(ui, msgbase::kAppCaption, kAreaFull);
      return std::nullopt;
    }
    if (fs::writeNewFileAtomic(NewMessageFilePath(area.path, number), bytes)) return number;
    if (fs::lastError() != fs::DosError::FileExists) {
      if (!quiet) msgbase::WarningBox(ui, msgbase::kAppCaption, kCouldNotCreate);
      return std::nullopt;
    }
    ++number;  // written meanwhile by another program: take the next one
  }
}

}  // namespace

std::string WriteControlLines(const msgbase::MessageAddressing& a, std::int16_t systemZone) {
  std::string out;
  char buffer[96];
  const msgbase::FidoAddress& to = a.destination;
  const msgbase::FidoAddress& from = a.origin;
  // An origin without a zone is taken to be in the system's own zone.
  const std::int16_t fromZone = from.zone != 0 ? from.zone : systemZone;
  // INTL is needed when the destination zone is known and differs from the system's or the
  // sender's. With system and sender in zone 2, a message to zone 2 gets none and one to zone 1
  // does; a sender in zone 1 writing to zone 2 gets it as well.
  if (to.zone != 0 && (to.zone != systemZone || to.zone != fromZone)) {
    std::snprintf(buffer, sizeof buffer, "\x01INTL %d:%d/%d %d:%d/%d\r\n", to.zone, to.net, to.node,
                  fromZone, from.net, from.node);
    out += buffer;
  }
  // Point 0 is the node itself and needs no line, here and for the sender below.
  if (to.point != 0) {
    std::snprintf(buffer, sizeof buffer, "\x01TOPT %d\r\n", to.point);
    out += buffer;
  }
  if (from.point != 0) {
    std::snprintf(buffer, sizeof buffer,
                  "\x01"
                  "FMPT %d\r\n",
                  from.point);
    out += buffer;
  }
  return out;
}

// Copies the text line by line and leaves out routing lines together with their line ends; other
// bytes stay as they were. The whole text is searched, not just its head.
std::string DropRoutingLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::size_t next = end;
    // Takes CR, LF or CR LF as one line end. At least one byte is passed unless the text is over,
    // so the loop moves on even at an empty line.
    if (next < text.size() && text[next] == '\r') ++next;
    if (next < text.size() && text[next] == '\n') ++next;
    if (!isRoutingLine(text.substr(pos, end - pos))) out += text.substr(pos, next - pos);
    pos = next;
  }
  return out;
}

std::string TearAndOriginLines(AreaKind kind, const config::SystemConfig& config,
                               std::string_view originText) {
  std::uint16_t options = 0;
  switch (kind) {
    case AreaKind::Echo:
      options = config.EchoAreaDefaults;
      break;
    case AreaKind::Netmail:
      options = config.NetAreaDefaults;
      break;
    case AreaKind::Local:
      options = config.LocalAreaDefaults;
      break;
    // These kinds get no closing lines, whatever the defaults say.
    case AreaKind::PassThru:
    case AreaKind::Storage:
      return "";
  }
  const bool tear = bit(options, 0);
  // In an echo area a tear line brings the origin line with it: options 1 gives both there, but
  // just the tear line in a local area.
  const bool origin = bit(options, 1) || (kind == AreaKind::Echo && tear);
  std::string out;
  if (tear) out += kTearLine;
  if (origin) {
    const msgbase::FidoAddress& own = config.SystemAddress;
    // snprintf needs a NUL-terminated string, which a view does not promise.
    const std::string text(originText);
    char buffer[160];
    if (own.point != 0)
      std::snprintf(buffer, sizeof buffer, "\r\n * Origin: %s (%d:%d/%d.%d)\r\n", text.c_str(),
                    own.zone, own.net, own.node, own.point);
    else
      std::snprintf(buffer, sizeof buffer, "\r\n * Origin: %s (%d:%d/%d)\r\n", text.c_str(),
                    own.zone, own.net, own.node);
    out += buffer;
  }
  return out;
}

std::string NewMessageFilePath(std::string_view areaDirectory, std::uint16_t number) {
  std::string extension = ".msg";
  // Takes over the extension of the first message file found, so a new file matches the spelling
  // already used in the directory. The directory text must end in its separator, since names are
  // appended directly.
  for (const fs::DirEntry& entry : fs::findFiles(std::string(areaDirectory) + "*.MSG")) {
    if (!msgbase::MessageNumberFromFileName(entry.name)) continue;
    extension = entry.name.substr(entry.name.size() - 4);
    break;
  }
  return std::string(areaDirectory) + std::to_string(number) + extension;
}

std::optional<std::uint16_t> WriteNewMessage(msgbase::AreaTable& table, std::size_t areaIndex,
                                             std::uint16_t number, const NewMessage& message,
                                             const config::SystemConfig& config,
                                             msgbase::UserInterface& ui) {
  if (areaIndex >= table.size()) return std::nullopt;
  msgbase::MessageArea& area = table[areaIndex];
  const std::string bytes = messageBytes(table, areaIndex, message, config);
  // A rewrite stays at its number and returns early, without rescan, flags, reply link or echo-out
  // entry. Number 0 is refused.
  if (message.rewrite) {
    if (number == 0 || !fs::writeFileAtomic(msgbase::MessageFilePath(area.path, number), bytes)) {
      if (!message.quietCreateFailure)
        msgbase::WarningBox(ui, msgbase::kAppCaption, kCouldNotCreate);
      return std::nullopt;
    }
    return number;
  }
  if (area.kind == AreaKind::Echo) {
    // Number 1 of an echo area is the high-water mark message.
    EnsureHighWaterMessage(area);
    if (number < 2) number = 2;
  }
  const auto written = writeNumbered(area, number, bytes, message.quietCreateFailure, ui);
  if (!written) return std::nullopt;
  msgbase::ScanArea(area);
  // The new message counts towards highest even if the scan did not report it.
  if (area.highest < *written) area.highest = *written;
  markSysopEntry(area, *written, message.header, config);
  area.hasNew = true;
  // Links the number really written, not the one requested.
  if (message.reply && message.startedFrom != 0)
    LinkReply(area.path, message.startedFrom, *written);
  if (area.kind == AreaKind::Echo && !config.EchoOutPath.empty())
    MarkEchoOut(config.EchoOutPath, area.name);
  return written;
}

bool RewriteRoutingLines(std::string_view areaDirectory, std::uint16_t number,
                         const msgbase::MessageAddressing& addressing, std::int16_t systemZone) {
  const std::string path = msgbase::MessageFilePath(areaDirectory, number);
  auto stored = msgbase::ReadMessageFile(path);
  // Writing back an incomplete header would store fields that were never read, so the file is left
  // alone.
  if (!stored || !stored->headerComplete) return false;
  const auto header = msgbase::SerializeHeader(stored->header);
  std::string bytes(header.begin(), header.end());
  bytes += WriteControlLines(addressing, systemZone);
  bytes += DropRoutingLines(stored->text);
  return fs::writeFileAtomic(path, bytes);
}

bool LinkReply(std::string_view areaDirectory, std::uint16_t answered, std::uint16_t reply) {
  // 0 means that no message was answered, and a message must not be linked to itself.
  if (answered == 0 || answered == reply) return false;
  return msgbase::PatchHeaderWord(msgbase::MessageFilePath(areaDirectory, answered),
                                  msgbase::kNextReplyOffset, reply);
}

bool MarkEchoOut(std::string_view echoOutPath, std::string_view tag) {
  if (tag.empty()) return false;
  std::string existing;
  if (fs::fileExists(echoOutPath)) {
    auto bytes = fs::readFile(echoOutPath, 4u << 20);
    // Without the old content it cannot be known whether the tag is listed, so nothing is
    // appended.
    if (!bytes) return false;
    existing = std::move(*bytes);
    fs::TextReader reader = fs::TextReader::fromBytes(existing);
    while (auto line = reader.readLine(kEchoOutLineLimit)) {
      // A tag already listed counts as success, so further messages in the area do not add it
      // again.
      if (line->complete && fs::asciiEqualNoCase(line->text, tag)) return true;
      // The rest of a long line is no tag of its own.
      while (line && !line->complete) line = reader.readLine(kEchoOutLineLimit);
    }
  }
  std::string append;
  // If the last line is still open, the new tag would run into it: ABC and DEF would become
  // ABCDEF.
  if (!existing.empty() && existing.back() != '\n') append = "\r\n";
  append += tag;
  append += "\r\n";
  return fs::appendToFile(echoOutPath, append);
}

}  // namespace velmora::compose
