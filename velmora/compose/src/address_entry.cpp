/*
 * Turns a typed network address, [zone:]net/node[.point][@domain], into an AddressEntry, and words
 * the refusal shown when that fails. The domain is split off first, then the numbers are eaten
 * from the front of what remains, and anything left over makes the whole entry invalid.
 */
#include "velmora/compose/address_entry.h"

#include "platform/dos/ascii.h"
#include "velmora/msgbase/control_lines.h"
#include "velmora/msgbase/message_box.h"

namespace velmora::compose {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads 1-5 digits worth at most 32767 from the front of `text`.
std::optional<std::int16_t> takeNumber(std::string_view& text) {
  std::size_t n = 0;
  long value = 0;
  while (n < text.size() && isDigit(text[n])) {
    value = value * 10 + (text[n] - '0');
    // Tested after each digit, so value never passes 327679 and cannot overflow however many
    // digits follow; "32768" is refused, not wrapped to a negative number.
    if (value > 32767) return std::nullopt;
    ++n;
  }
  if (n == 0) return std::nullopt;
  text.remove_prefix(n);
  return static_cast<std::int16_t>(value);
}

}  // namespace

std::optional<AddressEntry> ParseAddressEntry(std::string_view text,
                                              const msgbase::FidoAddress& system) {
  text = plat::dos::trimBlanks(text);
  AddressEntry entry;
  if (const std::size_t at = text.find('@'); at != std::string_view::npos) {
    std::string_view domain = text.substr(at + 1);
    if (domain.empty() || domain.size() > msgbase::kDomainLimit) return std::nullopt;
    // The unsigned comparison refuses control characters yet lets bytes from 0x80 up pass. A
    // second '@' ends up here, since the split was made at the first.
    for (char c : domain)
      if (c == ' ' || c == '@' || static_cast<unsigned char>(c) < 0x21) return std::nullopt;
    entry.domain = std::string(domain);
    text = text.substr(0, at);
  }
  auto first = takeNumber(text);
  if (!first) return std::nullopt;
  msgbase::FidoAddress& a = entry.address;
  // Without a typed zone the system's own applies, or 1 when that is 0: with system zone 2,
  // "280/5" becomes 2:280/5.
  a.zone = system.zone != 0 ? system.zone : 1;
  if (!text.empty() && text.front() == ':') {
    text.remove_prefix(1);
    a.zone = *first;
    first = takeNumber(text);
    if (!first) return std::nullopt;
  }
  a.net = *first;
  if (text.empty() || text.front() != '/') return std::nullopt;
  text.remove_prefix(1);
  auto node = takeNumber(text);
  if (!node) return std::nullopt;
  a.node = *node;
  if (!text.empty() && text.front() == '.') {
    text.remove_prefix(1);
    auto point = takeNumber(text);
    if (!point) return std::nullopt;
    a.point = *point;
  }
  if (!text.empty()) return std::nullopt;
  return entry;
}

std::string InvalidAddressText(std::string_view text) {
  const std::string shown(text.substr(0, 200));
  return msgbase::FormatBoxText("Invalid address %s!", shown.c_str());
}

}  // namespace velmora::compose
