#pragma once
// The session's history as text, oldest line first, for printing. The walk
// uses the history's first/next operations, which move the view position;
// the view the user has is put back afterwards.
#include <functional>
#include <string>

#include "tolvex/tolvex.h"

namespace term {

// Calls `line` with the characters of each history line (cells of three bytes).
void forEachHistoryLine(TolvexSession& session,
                        const std::function<void(const std::string&)>& line);

}  // namespace term
