#pragma once
// Saving the edited text of a stored message in place: the lines the display
// hid (routing and echo control lines, SEEN-BY, PATH) are kept, the visible
// text is replaced, and the file is replaced safely.
#include <cstdint>
#include <string>
#include <string_view>

#include "velmora/msgbase/address.h"
#include "velmora/msgbase/area_kind.h"
#include "velmora/msgbase/control_lines.h"
#include "velmora/msgbase/message_header.h"

namespace velmora::reader {

// The stored text for the edited display text (CR LF line ends): the hidden
// lines that stood before the first shown line, the edited lines with CR line
// ends (a shown control line that is kept unchanged gets its 0x01 back), then
// the remaining hidden lines in their order.
std::string MergeEditedText(std::string_view originalStored, std::string_view editedDisplay,
                            msgbase::AreaKind kind, const msgbase::DisplayDefaults& defaults,
                            const msgbase::FidoAddress& system);

// Rewrites "<directory><number>.MSG" with the header and the merged text
// through a temporary file; the old file stays as it was on any failure.
bool RewriteMessageText(std::string_view directory, std::uint16_t number,
                        const msgbase::MessageHeader& header, std::string_view editedDisplay,
                        msgbase::AreaKind kind, const msgbase::DisplayDefaults& defaults,
                        const msgbase::FidoAddress& system);

}  // namespace velmora::reader
