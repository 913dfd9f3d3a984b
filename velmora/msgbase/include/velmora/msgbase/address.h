#pragma once
// FidoNet node addresses: zone:net/node.point, with an optional @domain.
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::msgbase {

struct FidoAddress {
  std::int16_t zone = 0;
  std::int16_t net = 0;
  std::int16_t node = 0;
  std::int16_t point = 0;  // 0: the node itself
  bool operator==(const FidoAddress&) const = default;
};

// Parses address text; never fails. Missing parts come from `system`: the zone
// (or 1 when the system zone is 0), the net, and the node for an empty text.
// When `domain` is given it receives the text after the first "@" (or "").
FidoAddress ParseAddress(std::string_view text, const FidoAddress& system,
                         std::string* domain = nullptr);

// Reads a number as the parser does: leading blanks, optional sign, decimal
// digits up to the first other character; no digits give 0. Wraps at 16 bits.
std::int16_t ReadAddressNumber(std::string_view text);

std::string FormatAddress(const FidoAddress& address);  // "%d:%d/%d.%d"
std::string FormatAddressWithDomain(const FidoAddress& address,
                                    std::string_view domain);   // "...@%s"
std::string FormatUserListAddress(const FidoAddress& address);  // "%u:%u/%u"

// The text from its first character that is not a space.
std::string_view SkipLeadingBlanks(std::string_view text);

}  // namespace velmora::msgbase
