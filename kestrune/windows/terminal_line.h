#pragma once
// The terminal window's current line: what a received character does to it.
// The line holds at most 127 characters; a character arriving at column 127
// first breaks the line, so nothing is lost from the screen and nothing is
// written past the line.
#include <cstddef>
#include <string>
#include <string_view>

namespace kestrune::windows {

class TerminalLine {
 public:
  static constexpr std::size_t kLimit = 127;

  struct Effect {
    bool newLine = false;     // move down a line (scrolling at the bottom), column 0
    bool drawChar = false;    // draw the character at the column before it
    bool redrawLine = false;  // redraw the whole line from the left edge
  };

  Effect feed(char c);
  void reset() {
    text_.clear();
    column_ = 0;
  }
  std::string_view text() const { return text_; }
  std::size_t column() const { return column_; }

 private:
  std::string text_;  // the line as drawn (after a backspace: blanks past the column)
  std::size_t column_ = 0;
};

}  // namespace kestrune::windows
