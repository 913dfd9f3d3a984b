#pragma once
// The quote template: plain text with macros written "(*NAME*)", expanded into
// the line that heads a quoted reply.
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/clock.h"
#include "velmora/compose/message_date.h"

namespace velmora::compose {

inline constexpr std::size_t kQuoteHeaderLimit = 255;
inline constexpr std::string_view kTemplateErrorText = "Origin Line formatting error";

struct TemplateValues {
  plat::dos::LocalTime now;
  std::string sysop;                    // SYSOP
  std::string system;                   // SYSTEM
  std::string destSysop;                // DESTSYSOP: the toName of the message answered
  std::optional<MessageDate> answered;  // MSG...; unreadable dates expand to ""
};

// The expanded line followed by "\r\n\r\n", at most 255 characters in all (a
// longer expansion is cut before the line ends). At "(*" the macro names are
// tried in their lookup order; the first one followed by "*)" is replaced.
// When a name begins the text there but none is closed by "*)" the result is
// nothing (the caller reports kTemplateErrorText); when no name begins it the
// characters are copied unchanged.
std::optional<std::string> ExpandQuoteTemplate(std::string_view quoteTemplate,
                                               const TemplateValues& values);

}  // namespace velmora::compose
