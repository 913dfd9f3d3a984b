#pragma once
// The lines of the area dialog "ChangeMove" and which area each stands for.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/msgbase/area_table.h"
#include "velmora/reader/reader_window.h"

namespace velmora::reader {

struct AreaLines {
  std::vector<std::string> lines;  // "*\tNAME" for areas with new mail, else "\tNAME"
  std::vector<std::size_t> areas;  // the area index of each line
};

// Pass-thru areas are listed only with `listPassthru`; names of two characters
// or fewer never are.
AreaLines BuildAreaLines(const msgbase::AreaTable& table, bool listPassthru);

// The line selected when the dialog opens: the current area's, or in the Move
// form the last chosen area's when one was chosen; the first line when that
// area is not listed; nothing for an empty list.
std::optional<std::size_t> InitialAreaLine(const AreaLines& lines, AreaForm form,
                                           std::size_t currentArea, std::size_t lastChosenArea);

std::string_view AreaFormCaption(AreaForm form);

}  // namespace velmora::reader
