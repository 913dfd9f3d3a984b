#include "edit_model.h"

#include <algorithm>

namespace plat::detail {

std::size_t EditModel::clampOffset(std::size_t offset) const {
  offset = std::min(offset, text_.size());
  if (offset > 0 && offset < text_.size() && text_[offset - 1] == '\r' && text_[offset] == '\n')
    --offset;
  return offset;
}

void EditModel::changed(const TextChange& change) {
  lastChange_ = change;
  ++revision_;
}

void EditModel::setText(std::string_view bytes) {
  const std::size_t old = text_.size();
  text_.assign(bytes);
  anchor_ = caret_ = 0;
  canUndo_ = false;
  runOpen_ = false;
  modified_ = false;
  changed(TextChange{0, old, text_.size()});
}

void EditModel::select(std::size_t anchor, std::size_t caret) {
  anchor_ = clampOffset(anchor);
  caret_ = clampOffset(caret);
  if (hasSelection() || caret_ != runCaret_) runOpen_ = false;
}

// Keeps the text as it was before this action, unless the action goes on a typing run
// whose last keystroke left the caret where it is now.
void EditModel::remember(EditAction action) {
  // A selection made by the user already closed the run (select()); backspace and delete
  // widen the selection themselves and keep the caret where typing left it.
  const bool continues = action == EditAction::Typing && runOpen_ && caret_ == runCaret_;
  if (!continues) {
    undoText_ = text_;
    undoAnchor_ = anchor_;
    undoCaret_ = caret_;
    canUndo_ = true;
  }
  runOpen_ = action == EditAction::Typing;
}

bool EditModel::replaceSelection(std::string_view bytes, EditAction action) {
  const std::size_t start = selStart(), end = selEnd();
  const std::size_t room =
      limit_ > text_.size() - (end - start) ? limit_ - (text_.size() - (end - start)) : 0;
  std::string_view fit = bytes.substr(0, std::min(room, bytes.size()));
  if (fit.size() < bytes.size() && !fit.empty() && fit.back() == '\r' && bytes[fit.size()] == '\n')
    fit.remove_suffix(1);
  if (fit.empty() && start == end) return bytes.empty();
  remember(action);
  text_.replace(start, end - start, fit);
  anchor_ = caret_ = start + fit.size();
  runCaret_ = caret_;
  modified_ = true;
  changed(TextChange{start, end - start, fit.size()});
  return fit.size() == bytes.size();
}

bool EditModel::undo() {
  if (!canUndo_) return false;
  // The change is what differs between the two texts: their common ends stay.
  const std::string& before = text_;
  const std::string& after = undoText_;
  std::size_t prefix = 0;
  const std::size_t shorter = std::min(before.size(), after.size());
  while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < shorter - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
    ++suffix;
  const TextChange change{prefix, before.size() - prefix - suffix, after.size() - prefix - suffix};
  std::swap(text_, undoText_);
  std::swap(anchor_, undoAnchor_);
  std::swap(caret_, undoCaret_);
  anchor_ = clampOffset(anchor_);
  caret_ = clampOffset(caret_);
  runOpen_ = false;
  // Undo of an undo redoes, as the single-level undo of the control does.
  modified_ = true;
  changed(change);
  return true;
}

void EditModel::backspace() {
  if (hasSelection()) {
    replaceSelection({}, EditAction::Typing);
    return;
  }
  if (caret_ == 0) return;
  const std::size_t back =
      (caret_ >= 2 && text_[caret_ - 2] == '\r' && text_[caret_ - 1] == '\n') ? 2 : 1;
  // Widening the selection backwards keeps the run: the caret stays where typing left it.
  anchor_ = caret_ - back;
  replaceSelection({}, EditAction::Typing);
}

void EditModel::deleteForward() {
  if (hasSelection()) {
    replaceSelection({}, EditAction::Typing);
    return;
  }
  if (caret_ >= text_.size()) return;
  const std::size_t fwd =
      (caret_ + 1 < text_.size() && text_[caret_] == '\r' && text_[caret_ + 1] == '\n') ? 2 : 1;
  anchor_ = caret_ + fwd;
  replaceSelection({}, EditAction::Typing);
}

}  // namespace plat::detail
