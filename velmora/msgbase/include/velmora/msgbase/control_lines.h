#pragma once
// Control lines (0x01 keyword ...) and the display text of a stored message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "velmora/msgbase/address.h"
#include "velmora/msgbase/area_kind.h"

namespace velmora::msgbase {

inline constexpr std::size_t kDomainLimit = 35;
// The display buffer holds at most this many bytes of converted text.
inline constexpr std::size_t kDisplayTextLimit = 31999;

// The full origin and destination of the message shown or being written.
struct MessageAddressing {
  FidoAddress origin;
  FidoAddress destination;
  std::string originDomain;  // at most 35 characters
  std::string destinationDomain;
  bool domainLineRead = false;
};

// The two display settings ("NetAreaDefaults", "EchoAreaDefaults").
struct DisplayDefaults {
  std::uint16_t netArea = 0;
  std::uint16_t echoArea = 0;
};
namespace display {
inline constexpr std::uint16_t EidLines = 0x04;   // both settings
inline constexpr std::uint16_t PathLines = 0x08;  // echo
inline constexpr std::uint16_t NetOtherLines = 0x40;
inline constexpr std::uint16_t SeenBys = 0x40;  // echo
inline constexpr std::uint16_t EchoOtherLines = 0x80;
}  // namespace display

// Converts stored text (up to its NUL) to display text: CR becomes CR LF, LF
// and 0x8D vanish, control lines are read into `addressing` and hidden or
// shown by the area kind and the display defaults. `addressing` is reset
// first (zones to the system zone, the rest 0; the domains keep their values).
// The result is cut at kDisplayTextLimit bytes.
std::string ConvertMessageText(std::string_view storedText, AreaKind kind,
                               const DisplayDefaults& defaults, const FidoAddress& system,
                               MessageAddressing& addressing);

// The INTL, TOPT and FMPT lines a netmail message carries directly after its
// header, each "\x01... \r\n", for the addresses being written.
std::string NetmailControlLines(const MessageAddressing& addressing, std::int16_t systemZone);

}  // namespace velmora::msgbase
