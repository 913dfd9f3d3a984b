/*
 * Checks that each macro in a quote template, written as (*NAME*), is in the table of known names.
 * The comparison is exact, so lower case fails.
 */
#include "velmora/config/quote_template.h"

#include <algorithm>

namespace velmora::config {
namespace {

constexpr std::string_view kMacros[] = {
    "DAY",    "MTHNUM",    "MTH",       "MONTH",   "YR",      "YEAR",      "HOUR",      "MINUTE",
    "SECOND", "DAYOFWEEK", "DAYOFYEAR", "SYSOP",   "SYSTEM",  "DESTSYSOP", "MSGDAY",    "MSGMTHNUM",
    "MSGMTH", "MSGMONTH",  "MSGYR",     "MSGYEAR", "MSGHOUR", "MSGMINUTE", "MSGSECOND",
};

}  // namespace

std::span<const std::string_view> QuoteMacroNames() { return kMacros; }

// For "(*DAY*)" the name runs from 2 to 5 and the search goes on at 7. An unclosed "(*" fails;
// text without macros, even empty, passes.
bool ValidateQuoteTemplate(std::string_view text) {
  std::size_t pos = 0;
  while ((pos = text.find("(*", pos)) != std::string_view::npos) {
    const std::size_t nameStart = pos + 2;
    const std::size_t close = text.find("*)", nameStart);
    if (close == std::string_view::npos) return false;
    const std::string_view name = text.substr(nameStart, close - nameStart);
    if (std::find(std::begin(kMacros), std::end(kMacros), name) == std::end(kMacros)) return false;
    pos = close + 2;
  }
  return true;
}

}  // namespace velmora::config
