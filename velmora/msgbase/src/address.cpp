/*
 * Turns address text of the form zone:net/node.point@domain into numbers and formats such numbers
 * back into text. Parsing cuts the text from left to right, and parts that are left out are mostly
 * taken from the system's own address. The numbers are kept as signed 16-bit values, so a part
 * above 32767 is held as a negative one.
 */
#include "velmora/msgbase/address.h"

#include <cstdio>

namespace velmora::msgbase {

std::string_view SkipLeadingBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return text.substr(i);
}

// Stops at the first character that is not a digit, so callers can pass the whole rest of an
// address. Without digits the result is 0. "65535" wraps to -1, the same value "-1" gives.
std::int16_t ReadAddressNumber(std::string_view text) {
  text = SkipLeadingBlanks(text);
  bool negative = false;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  // Address parts are 16-bit words, so the value wraps at 16 bits; unsigned
  // arithmetic cannot overflow.
  std::uint16_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(text[i] - '0'));
  if (negative) value = static_cast<std::uint16_t>(0u - value);
  return static_cast<std::int16_t>(value);
}

FidoAddress ParseAddress(std::string_view text, const FidoAddress& system, std::string* domain) {
  FidoAddress result;
  std::string_view rest = text;

  if (std::size_t colon = text.find(':'); colon != std::string_view::npos) {
    result.zone = ReadAddressNumber(text);
    rest = text.substr(colon + 1);
  } else {
    result.zone = system.zone != 0 ? system.zone : std::int16_t{1};
  }

  result.net = rest.find('/') != std::string_view::npos ? ReadAddressNumber(rest) : system.net;

  // The domain has to be taken before the point is cut off below, because that cut drops
  // everything from the first dot on.
  if (domain) {
    std::size_t at = rest.find('@');
    *domain = at != std::string_view::npos ? std::string(rest.substr(at + 1)) : std::string();
  }

  if (std::size_t dot = rest.find('.'); dot != std::string_view::npos) {
    result.point = ReadAddressNumber(rest.substr(dot + 1));
    rest = rest.substr(0, dot);
  } else {
    result.point = 0;
  }

  // For ".5" nothing is left before the dot, so net and node are the system's and the point is 5.
  if (std::size_t slash = rest.find('/'); slash != std::string_view::npos)
    result.node = ReadAddressNumber(rest.substr(slash + 1));
  else
    result.node = rest.empty() ? system.node : std::int16_t{0};
  return result;
}

std::string FormatAddress(const FidoAddress& a) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d:%d/%d.%d", a.zone, a.net, a.node, a.point);
  return buffer;
}

std::string FormatAddressWithDomain(const FidoAddress& a, std::string_view domain) {
  return FormatAddress(a) + "@" + std::string(domain);
}

// Casting to unsigned first prints a stored -1 as 65535, where FormatAddress prints -1.
std::string FormatUserListAddress(const FidoAddress& a) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%u:%u/%u",
                static_cast<unsigned>(static_cast<std::uint16_t>(a.zone)),
                static_cast<unsigned>(static_cast<std::uint16_t>(a.net)),
                static_cast<unsigned>(static_cast<std::uint16_t>(a.node)));
  return buffer;
}

}  // namespace velmora::msgbase
