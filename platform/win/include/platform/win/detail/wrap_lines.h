#pragma once
// The line-wrap engine of the multi-line edit and printing.
#include <string_view>
#include <vector>

namespace plat::controls {

template <class WidthOf>
std::vector<WrappedLine> wrapLines(std::string_view text, int width, WidthOf widthOf) {
  std::vector<WrappedLine> lines;
  std::size_t pos = 0;
  const std::size_t n = text.size();
  for (;;) {
    std::size_t end = text.find("\r\n", pos);
    const std::size_t hardEnd = end == std::string_view::npos ? n : end;
    // Break the hard line [pos, hardEnd) into pieces that fit.
    std::size_t lineStart = pos;
    do {
      int used = 0;
      std::size_t i = lineStart;
      std::size_t lastBreak = std::string_view::npos;  // index just after a blank
      while (i < hardEnd) {
        const int w = widthOf(static_cast<unsigned char>(text[i]));
        if (width > 0 && used + w > width && i > lineStart) break;
        used += w;
        if (text[i] == ' ' || text[i] == '\t') lastBreak = i + 1;
        ++i;
      }
      if (i >= hardEnd) {
        lines.push_back({lineStart, hardEnd - lineStart});
        lineStart = hardEnd;
        break;
      }
      // The byte at i does not fit: break after the last blank when there is one.
      std::size_t cut =
          (lastBreak != std::string_view::npos && lastBreak > lineStart) ? lastBreak : i;
      // Blanks at the break belong to the line that ends there.
      while (cut < hardEnd && text[cut] == ' ') ++cut;
      lines.push_back({lineStart, cut - lineStart});
      lineStart = cut;
    } while (lineStart < hardEnd);
    if (end == std::string_view::npos) break;
    pos = end + 2;
  }
  return lines;
}

}  // namespace plat::controls
