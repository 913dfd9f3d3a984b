#pragma once
// The screen buffer's cursor and write operations, for display processing to
// call without going through BLKSCRMGR's op dispatch. Each one checks that the
// session has a screen, as BLKSCRMGR does, and otherwise does nothing.
#include "tolvex/tolvex.h"

namespace tolvex::screen {

void moveRow(TolvexSession& s, int count);                          // op 31
void setRow(TolvexSession& s, int row);                             // op 32
void moveColumn(TolvexSession& s, int count);                       // op 30
void setColumn(TolvexSession& s, int column);                       // op 33
void write(TolvexSession& s, const std::uint8_t* data, int count);  // op 4
void eraseToEnd(TolvexSession& s);                                  // op 29

}  // namespace tolvex::screen
