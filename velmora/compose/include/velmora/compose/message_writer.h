#pragma once
// Writing composed messages as stored message files.
//
// A new message "<area><n>.msg" holds, in this order: the 190-byte header; in
// netmail the INTL, TOPT and FMPT lines; the text as typed (CR LF lines); the
// tear line "\r\n\r\n--- Velmora v2.03" and the origin line
// "\r\n * Origin: <text> (<zone>:<net>/<node>[.<point>])\r\n" as the area's
// options ask; one NUL. It appears under its number only when complete and
// never replaces a file that appeared meanwhile: the next free number is taken.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "velmora/config/system_config.h"
#include "velmora/msgbase/area_table.h"
#include "velmora/msgbase/control_lines.h"
#include "velmora/msgbase/message_header.h"
#include "velmora/msgbase/user_interface.h"

namespace velmora::compose {

inline constexpr std::string_view kTearLine = "\r\n\r\n--- Velmora v2.03";
inline constexpr std::string_view kCouldNotCreate = "Couldn't create message!";
inline constexpr std::string_view kAreaFull = "Couldn't create message - the area is full!";
// Message lists hold numbers up to this one.
inline constexpr std::uint16_t kHighestMessageNumber = 32767;

struct NewMessage {
  msgbase::MessageHeader header;
  msgbase::MessageAddressing addressing;
  // New: the edit area's text. Rewrite: the stored text to keep (hidden lines
  // included); in netmail its INTL, TOPT, FMPT and DOMAIN lines are replaced.
  std::string text;
  std::uint16_t startedFrom = 0;  // the message current when composing began
  bool reply = false;             // link startedFrom to the new message
  bool rewrite = false;           // save an existing message again under its number
  // The caller reports "Couldn't create message!" itself (other boxes still show).
  bool quietCreateFailure = false;
};

// The INTL, TOPT and FMPT lines for netmail. INTL "dest orig" (zone:net/node
// each) goes to another zone than our own or the origin's; TOPT and FMPT name
// non-zero points.
std::string WriteControlLines(const msgbase::MessageAddressing& addressing,
                              std::int16_t systemZone);
// The stored text without its routing lines (INTL, TOPT, FMPT, DOMAIN).
std::string DropRoutingLines(std::string_view storedText);

// The tear and origin lines an area's options ask for (nothing for P and S).
std::string TearAndOriginLines(msgbase::AreaKind kind, const config::SystemConfig& config,
                               std::string_view originText);

// "<dir><n>.msg" or "<dir><n>.MSG": the spelling of the message files already
// in the area (lower case when there are none), since tossers on case-
// sensitive file systems look for one spelling only.
std::string NewMessageFilePath(std::string_view areaDirectory, std::uint16_t number);

// Saves the composition in table[areaIndex]. A new message is numbered from
// `number` up (from 2 in an echo area, whose 1.MSG is made first when
// missing); the area's list, count, highest and hasNew follow; a reply is
// linked; an echo area's tag goes into the echo-out list. A rewrite replaces
// message `number` safely. Nothing on failure, after a box; the area and the
// file system are then as they were.
std::optional<std::uint16_t> WriteNewMessage(msgbase::AreaTable& table, std::size_t areaIndex,
                                             std::uint16_t number, const NewMessage& message,
                                             const config::SystemConfig& config,
                                             msgbase::UserInterface& ui);

// Replaces the routing lines (INTL, TOPT, FMPT, DOMAIN) of a stored netmail
// message by those of `addressing`, keeping the rest of the file; the file is
// replaced safely. False when it cannot be read whole or written.
bool RewriteRoutingLines(std::string_view areaDirectory, std::uint16_t number,
                         const msgbase::MessageAddressing& addressing, std::int16_t systemZone);

// Stores the reply's number in the nextReply word of the message answered;
// only those two bytes change. False when the file cannot be opened or is
// shorter than a header.
bool LinkReply(std::string_view areaDirectory, std::uint16_t answered, std::uint16_t reply);

// Appends "<tag>\r\n" to the echo-out list unless a line equals the tag (case
// ignored); a list that does not end in a line end gets one first. The file is
// created when missing. False when it cannot be read or written.
bool MarkEchoOut(std::string_view echoOutPath, std::string_view tag);

}  // namespace velmora::compose
