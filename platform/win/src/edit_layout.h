#pragma once
// The wrapped layout of an edit's text: its display lines, kept up to date as the text
// changes by wrapping again only the lines (between CR LF breaks) that a change touched.
// No window knowledge here: the width of each byte comes from a table.
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/win/controls.h"

namespace plat::detail {

// One change of a text: at `start`, `removed` bytes were replaced by `inserted` bytes.
struct TextChange {
  std::size_t start = 0;
  std::size_t removed = 0;
  std::size_t inserted = 0;
};

class WrappedLayout {
 public:
  using Widths = std::array<int, 256>;

  // Lays the whole text out again: `width` 0 breaks only at CR LF; without hard breaks
  // (a single-line edit) the whole text is one line.
  void rebuild(std::string_view text, int width, const Widths& widths, bool hardBreaks = true);
  // Follows one change of the text (`text` is the text after it).
  void update(std::string_view text, const TextChange& change);

  const std::vector<controls::WrappedLine>& lines() const { return lines_; }
  std::size_t lineCount() const { return lines_.size(); }
  const controls::WrappedLine& line(std::size_t index) const { return lines_[index]; }
  // The display line that holds the offset: the last line starting at or before it, except
  // that an offset at the end of a wrapped line belongs to that line.
  int lineOf(std::size_t offset) const;
  int widthOf(unsigned char c) const { return widths_[c]; }
  const Widths& widths() const { return widths_; }

 private:
  std::vector<controls::WrappedLine> wrap(std::string_view text, std::size_t from,
                                          std::size_t to) const;
  std::vector<controls::WrappedLine> lines_;
  Widths widths_{};
  int width_ = 0;
  bool hardBreaks_ = true;
};

}  // namespace plat::detail
