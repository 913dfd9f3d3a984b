/*
 * Keeps the latest screen lines in a ring and the text of a possible prompt in a bounded buffer.
 */
#include "kestrune/session/screen_lines.h"

namespace kestrune::session {

bool ScreenLines::addPrintable(char c) {
  pending_.push_back(c);
  if (pending_.size() < kScreenColumns) return false;
  completeLine();
  return true;
}

void ScreenLines::completeLine() {
  slots_[static_cast<std::size_t>(current_)] = std::move(pending_);
  pending_.clear();
  current_ = (current_ + 1) % kScreenSlots;
}

std::string_view ScreenLines::lineAbove(int k) const {
  // A negative remainder wraps round to the end of the ring; k = 1 is the line completed last.
  int slot = (current_ - k) % kScreenSlots;
  if (slot < 0) slot += kScreenSlots;
  return slots_[static_cast<std::size_t>(slot)];
}

void ScreenLines::clear() {
  for (auto& slot : slots_) slot.clear();
  pending_.clear();
  current_ = 0;
}

bool PromptBuffer::add(char c) {
  // Text between brackets is left out: "[abc]" is stored as "[]".
  if (inBrackets_ && c != ']') return false;
  if (c == ']') inBrackets_ = false;
  if (c == '[') inBrackets_ = true;
  if (text_.size() >= kPromptBufferLimit) text_.erase(0, 1);
  text_.push_back(c);
  return true;
}

}  // namespace kestrune::session
