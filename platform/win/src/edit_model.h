#pragma once
// The text model of the EDIT control: bytes with CR LF line ends (counted as two), a
// selection, a limit and one level of undo. No window knowledge here.
#include <cstddef>
#include <string>
#include <string_view>

namespace plat::detail {

class EditModel {
 public:
  const std::string& text() const { return text_; }
  std::size_t anchor() const { return anchor_; }
  std::size_t caret() const { return caret_; }
  std::size_t selStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  std::size_t selEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool hasSelection() const { return anchor_ != caret_; }
  std::size_t limit() const { return limit_; }
  bool canUndo() const { return canUndo_; }
  bool modified() const { return modified_; }

  void setLimit(std::size_t limit) { limit_ = limit; }
  void setModified(bool m) { modified_ = m; }
  void emptyUndo() { canUndo_ = false; }

  // Replaces everything; the selection goes to the start and undo is forgotten.
  void setText(std::string_view bytes);
  // Offsets are clamped and never split a CR LF pair.
  void select(std::size_t anchor, std::size_t caret);
  // Replaces the selection with as much of `bytes` as the limit allows (never half of a
  // CR LF). Returns false when something had to be left out.
  bool replaceSelection(std::string_view bytes, bool keepUndo = true);
  bool undo();
  // Deletes the byte before the caret (a CR LF pair as one).
  void backspace();
  void deleteForward();

  std::size_t clampOffset(std::size_t offset) const;

 private:
  std::string text_;
  std::size_t anchor_ = 0, caret_ = 0;
  std::size_t limit_ = 30000;
  bool canUndo_ = false;
  bool modified_ = false;
  std::string undoText_;
  std::size_t undoAnchor_ = 0, undoCaret_ = 0;
};

}  // namespace plat::detail
