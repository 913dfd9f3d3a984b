#include "edit_model.h"

#include <algorithm>

namespace plat::detail {

std::size_t EditModel::clampOffset(std::size_t offset) const {
  offset = std::min(offset, text_.size());
  if (offset > 0 && offset < text_.size() && text_[offset - 1] == '\r' && text_[offset] == '\n')
    --offset;
  return offset;
}

void EditModel::setText(std::string_view bytes) {
  text_.assign(bytes);
  anchor_ = caret_ = 0;
  canUndo_ = false;
  modified_ = false;
}

void EditModel::select(std::size_t anchor, std::size_t caret) {
  anchor_ = clampOffset(anchor);
  caret_ = clampOffset(caret);
}

bool EditModel::replaceSelection(std::string_view bytes, bool keepUndo) {
  const std::size_t start = selStart(), end = selEnd();
  const std::size_t room =
      limit_ > text_.size() - (end - start) ? limit_ - (text_.size() - (end - start)) : 0;
  std::string_view fit = bytes.substr(0, std::min(room, bytes.size()));
  if (fit.size() < bytes.size() && !fit.empty() && fit.back() == '\r' && bytes[fit.size()] == '\n')
    fit.remove_suffix(1);
  if (fit.empty() && start == end) return bytes.empty();
  if (keepUndo) {
    undoText_ = text_;
    undoAnchor_ = anchor_;
    undoCaret_ = caret_;
    canUndo_ = true;
  }
  text_.replace(start, end - start, fit);
  anchor_ = caret_ = start + fit.size();
  modified_ = true;
  return fit.size() == bytes.size();
}

bool EditModel::undo() {
  if (!canUndo_) return false;
  std::swap(text_, undoText_);
  std::swap(anchor_, undoAnchor_);
  std::swap(caret_, undoCaret_);
  anchor_ = clampOffset(anchor_);
  caret_ = clampOffset(caret_);
  // Undo of an undo redoes, as the single-level undo of the control does.
  modified_ = true;
  return true;
}

void EditModel::backspace() {
  if (hasSelection()) {
    replaceSelection({});
    return;
  }
  if (caret_ == 0) return;
  const std::size_t back =
      (caret_ >= 2 && text_[caret_ - 2] == '\r' && text_[caret_ - 1] == '\n') ? 2 : 1;
  anchor_ = caret_ - back;
  replaceSelection({});
}

void EditModel::deleteForward() {
  if (hasSelection()) {
    replaceSelection({});
    return;
  }
  if (caret_ >= text_.size()) return;
  const std::size_t fwd =
      (caret_ + 1 < text_.size() && text_[caret_] == '\r' && text_[caret_ + 1] == '\n') ? 2 : 1;
  anchor_ = caret_ + fwd;
  replaceSelection({});
}

}  // namespace plat::detail
