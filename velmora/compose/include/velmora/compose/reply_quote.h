#pragma once
// The text a quoted reply starts with: the expanded quote template (when the
// area's options ask for it) and the quoted text of the message on screen.
#include <cstddef>
#include <string>
#include <string_view>

#include "velmora/compose/compose_forms.h"
#include "velmora/compose/quote.h"
#include "velmora/msgbase/area_kind.h"
#include "velmora/msgbase/user_interface.h"

namespace velmora::compose {

inline constexpr std::string_view kQuoteCutText =
    "The quoted text is too long for the editor; it ends at the last line that fits.";

// A template formatting error shows "Origin Line formatting error" (caption
// "Velmora") and quotes without the header line; a quote cut to the edit
// area's limit says so.
std::string QuoteForReply(const ShownMessage& shown, std::string_view displayText,
                          std::size_t areaIndex, msgbase::AreaKind kind,
                          const config::SystemConfig& config, const QuoteMetrics& metrics,
                          msgbase::UserInterface& ui);

}  // namespace velmora::compose
