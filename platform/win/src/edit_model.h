#pragma once
// The text model of the EDIT control: bytes with CR LF line ends (counted as two), a
// selection, a limit and one level of undo that takes back the last editing action. No
// window knowledge here.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "edit_layout.h"

namespace plat::detail {

// What a change of the text was, for undo: a run of typing (with the backspaces and
// deletes made while typing on) is one action; a paste, a cut, a clear and a replacement
// by the program are one each.
enum class EditAction { Typing, Paste, Cut, Clear, Replace };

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
  void emptyUndo() {
    canUndo_ = false;
    runOpen_ = false;
  }

  // Replaces everything; the selection goes to the start and undo is forgotten.
  void setText(std::string_view bytes);
  // Offsets are clamped and never split a CR LF pair. Moving the caret ends a typing run.
  void select(std::size_t anchor, std::size_t caret);
  // Replaces the selection with as much of `bytes` as the limit allows (never half of a
  // CR LF). Returns false when something had to be left out.
  bool replaceSelection(std::string_view bytes, EditAction action = EditAction::Replace);
  // Takes back the last action; undoing again brings it back (one level, both ways).
  bool undo();
  // Deletes the byte before the caret (a CR LF pair as one), as part of typing.
  void backspace();
  void deleteForward();

  std::size_t clampOffset(std::size_t offset) const;

  // Each change of the text counts one revision; lastChange() says what the last one did.
  std::uint64_t revision() const { return revision_; }
  const TextChange& lastChange() const { return lastChange_; }

 private:
  void remember(EditAction action);
  void changed(const TextChange& change);

  std::string text_;
  std::size_t anchor_ = 0, caret_ = 0;
  std::size_t limit_ = 30000;
  bool canUndo_ = false;
  bool modified_ = false;
  // The text before the last action, and whether typing goes on adding to that action.
  std::string undoText_;
  std::size_t undoAnchor_ = 0, undoCaret_ = 0;
  bool runOpen_ = false;
  std::size_t runCaret_ = 0;  // where the caret was left by the run's last keystroke
  std::uint64_t revision_ = 0;
  TextChange lastChange_;
};

}  // namespace plat::detail
