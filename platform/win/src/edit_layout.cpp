#include "edit_layout.h"

#include <algorithm>

namespace plat::detail {

std::vector<controls::WrappedLine> WrappedLayout::wrap(std::string_view text, std::size_t from,
                                                       std::size_t to) const {
  std::vector<controls::WrappedLine> out = controls::wrapLines(
      text.substr(from, to - from), width_, [this](unsigned char c) { return widths_[c]; });
  for (auto& l : out) l.start += from;
  return out;
}

void WrappedLayout::rebuild(std::string_view text, int width, const Widths& widths,
                            bool hardBreaks) {
  width_ = width;
  widths_ = widths;
  hardBreaks_ = hardBreaks;
  if (hardBreaks)
    lines_ = wrap(text, 0, text.size());
  else
    lines_ = {controls::WrappedLine{0, text.size()}};
}

// Only the hard lines a change touches are wrapped again. They run from the last CR LF
// wholly before the change to the first CR LF wholly after the inserted bytes: both are
// unchanged bytes, so both are breaks in the old text and in the new.
void WrappedLayout::update(std::string_view text, const TextChange& change) {
  if (!hardBreaks_) {
    lines_ = {controls::WrappedLine{0, text.size()}};
    return;
  }
  const std::size_t newEnd = std::min(change.start + change.inserted, text.size());
  std::size_t from = 0;
  if (change.start >= 2) {
    const std::size_t br = text.rfind("\r\n", change.start - 2);
    if (br != std::string_view::npos) from = br + 2;
  }
  const std::size_t brAfter = text.find("\r\n", newEnd);
  const std::size_t to = brAfter == std::string_view::npos ? text.size() : brAfter;
  const std::ptrdiff_t delta =
      static_cast<std::ptrdiff_t>(change.inserted) - static_cast<std::ptrdiff_t>(change.removed);
  const auto oldTo = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(to) - delta);
  // The old lines of that stretch start within [from, oldTo].
  const auto first =
      std::lower_bound(lines_.begin(), lines_.end(), from,
                       [](const controls::WrappedLine& l, std::size_t at) { return l.start < at; });
  const auto last =
      std::upper_bound(first, lines_.end(), oldTo,
                       [](std::size_t at, const controls::WrappedLine& l) { return at < l.start; });
  for (auto it = last; it != lines_.end(); ++it)
    it->start = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(it->start) + delta);
  const std::vector<controls::WrappedLine> fresh = wrap(text, from, to);
  const auto at = lines_.erase(first, last);
  lines_.insert(at, fresh.begin(), fresh.end());
}

int WrappedLayout::lineOf(std::size_t offset) const {
  if (lines_.empty()) return 0;
  // The last line that starts at or before the offset.
  auto it =
      std::upper_bound(lines_.begin(), lines_.end(), offset,
                       [](std::size_t at, const controls::WrappedLine& l) { return at < l.start; });
  if (it == lines_.begin()) return 0;
  --it;
  return static_cast<int>(it - lines_.begin());
}

}  // namespace plat::detail
