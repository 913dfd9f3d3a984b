/*
 * Applies one received character to the line kept in memory and tells the window, through the
 * returned Effect, what to draw.
 */
#include "terminal_line.h"

#include <algorithm>

namespace kestrune::windows {

TerminalLine::Effect TerminalLine::feed(char c) {
  Effect effect;
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 32 && byte <= 126) {
    if (column_ >= kLimit) {
      effect.newLine = true;
      reset();
    }
    // After a backspace, blanks remain past the column; the last resize drops them once the new
    // character stands there.
    text_.resize(std::max(text_.size(), column_ + 1), ' ');
    text_[column_++] = c;
    text_.resize(column_);
    effect.drawChar = true;
  } else if (byte == 8) {
    if (column_ == 0) return effect;
    --column_;
    // Three blanks from the column on wipe the deleted character on screen.
    text_.resize(column_);
    text_.append(std::min<std::size_t>(3, kLimit - column_), ' ');
    effect.redrawLine = true;
  } else if (byte == 13) {
    reset();
    effect.newLine = true;
  }
  return effect;
}

}  // namespace kestrune::windows
