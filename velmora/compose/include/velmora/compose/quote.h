#pragma once
// Quoting the text of the message answered: each line prefixed, long lines
// wrapped at word boundaries to fit the edit area.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "velmora/msgbase/area_kind.h"

namespace velmora::compose {

// The edit area limits its text to this many bytes.
inline constexpr std::size_t kEditTextLimit = 32700;
// Lines are never cut shorter than this, whatever the font and the width.
inline constexpr int kMinimumQuoteLine = 20;

// The edit area's client width and its font's average character width, in pixels.
struct QuoteMetrics {
  int clientWidth = 0;
  int averageCharWidth = 0;
};
// W = client width / average width, at most 90; the limit is W less three
// times the average width in pixels (632 px at 7 px: W 90, limit 69), never
// below kMinimumQuoteLine.
int QuoteLineLimit(const QuoteMetrics& metrics);

// " >", or with initials " XY>": X the first character of the answered
// message's fromName, Y the first after its first space (X again when there
// is none or nothing follows it). An empty name gives " >".
std::string QuotePrefix(std::string_view fromName, bool initials);

struct QuoteOptions {
  bool header = false;    // head the quote with the expanded template
  bool initials = false;  // initials in the prefix
};
// The area option bits that govern quoting: the netmail area bits 4 and 5 of
// NetAreaDefaults, echo areas those of EchoAreaDefaults, every other area
// bits 2 and 3 of LocalAreaDefaults.
QuoteOptions QuoteOptionsFor(std::size_t areaIndex, msgbase::AreaKind kind,
                             std::uint16_t netAreaDefaults, std::uint16_t echoAreaDefaults,
                             std::uint16_t localAreaDefaults);

struct QuotedText {
  std::string text;
  bool cut = false;  // longer than kEditTextLimit: ends at the last whole line that fits
};

// Lines start after any characters with codes 1 to 12; a line runs to the next
// CR, the end of the text or the limit (line feeds inside are dropped); its
// end is one CR and the line feeds after it, written as CR LF (so is a line
// without an end). A line cut at the limit gives characters back to its last
// white space. A line with '>' among its first five characters is a requote
// and gets " >". `headerLine` (the expanded template, or "") comes first.
QuotedText QuoteText(std::string_view text, std::string_view prefix, int lineLimit,
                     std::string_view headerLine);

}  // namespace velmora::compose
