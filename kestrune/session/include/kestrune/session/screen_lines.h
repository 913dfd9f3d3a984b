#pragma once
// What the engine remembers of the service's screen: the last 25 lines in a ring,
// and the prompt buffer the prompt recogniser searches.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kestrune::session {

inline constexpr int kScreenSlots = 25;
inline constexpr std::size_t kScreenColumns = 80;

// A ring of 25 lines of at most 80 bytes. The current slot is the line being
// received; lineAbove(k) is the completed line k lines above it (1 <= k <= 24).
class ScreenLines {
 public:
  // Adds a printable byte; returns true when this completed the line (column 80).
  bool addPrintable(char c);
  // Completes the line being received (a line feed).
  void completeLine();

  // The completed line k lines above the current slot; k is taken modulo 25.
  std::string_view lineAbove(int k) const;
  // The line that was completed last (lineAbove(1)).
  std::string_view lastCompleted() const { return lineAbove(1); }
  int currentSlot() const { return current_; }
  std::size_t column() const { return pending_.size(); }
  void clear();

 private:
  std::array<std::string, kScreenSlots> slots_{};
  std::string pending_;
  int current_ = 0;
};

inline constexpr std::size_t kPromptBufferLimit = 255;

// The current line as the prompt recogniser sees it: text between "[" and "]"
// is not stored, the brackets are. When the line outgrows the buffer the oldest
// byte is dropped, since prompts stand at the end of a line.
class PromptBuffer {
 public:
  // Stores a printable byte under the bracket rule; false when it was dropped.
  bool add(char c);
  bool contains(std::string_view text) const { return text_.find(text) != std::string::npos; }
  void clear() {
    text_.clear();
    inBrackets_ = false;
  }
  const std::string& text() const { return text_; }
  bool inBrackets() const { return inBrackets_; }

 private:
  std::string text_;
  bool inBrackets_ = false;
};

}  // namespace kestrune::session
