#pragma once
// The history ring's operations as the library's own files call them. The
// ring never touches the view: an operation that can change the lines held
// says so, and its caller brings the view's scroll range up to date.
#include <cstdint>

#include "tolvex/tolvex.h"

namespace tolvex {

struct RingResult {
  int value;
  bool linesChanged;
};

namespace ring {

RingResult manage(TolvexSession& s, int op, int a, void* data);  // BUFMGR's operations
int read(TolvexSession& s, int op, int a, void* data);           // those that only read
RingResult saveData(TolvexSession& s, const std::uint8_t* text, int length);

}  // namespace ring
}  // namespace tolvex
