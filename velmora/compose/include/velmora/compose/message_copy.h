#pragma once
// Forwarding and copying the message on screen into an area: a new header,
// a note of who passed it on, and the source's text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "velmora/config/system_config.h"
#include "velmora/msgbase/area_table.h"
#include "velmora/msgbase/control_lines.h"
#include "velmora/msgbase/message_header.h"
#include "velmora/msgbase/user_interface.h"

namespace velmora::compose {

enum class CopyMode { Forward, Copy };

struct MessageCopy {
  msgbase::MessageHeader header;          // the new header (names, subject, attributes)
  msgbase::MessageAddressing addressing;  // the new origin and destination
  // The recipient of the message on screen, for the forwarding note.
  std::string sourceToName;
  msgbase::FidoAddress sourceDestination;
  CopyMode mode = CopyMode::Forward;
};

// Writes "<target><n>.msg" (from 2 up in an echo area) holding the header
// (dated now, with no thread links: those are numbers of the source area),
// the control lines, the note lines, then the source's text with NUL and
// Ctrl-Z bytes turned into spaces and a NUL. A forward to the same person
// keeps the source's leading control lines; in netmail the routing lines are
// always written anew. The target is rescanned; an echo target gets its
// high-water mark message and its echo-out line. Nothing after a box when the
// source cannot be read or the file cannot be made.
std::optional<std::uint16_t> WriteMessageCopy(msgbase::AreaTable& table, std::size_t sourceArea,
                                              std::uint16_t sourceNumber, std::size_t targetArea,
                                              const MessageCopy& copy,
                                              const config::SystemConfig& config,
                                              msgbase::UserInterface& ui);

}  // namespace velmora::compose
