#pragma once
// The rows of the LISTBOX control and their selection, with no window knowledge: rows of
// bytes with item data, sorted or placed insertion up to a capacity, a single selection
// (`current`) and per-row marks for multiple selection with a caret and an anchor, and
// prefix search without regard to case.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::detail {

struct ListRow {
  std::string text;
  std::intptr_t data = 0;
  bool selected = false;  // multiple selection
};

class ListModel {
 public:
  explicit ListModel(int capacity) : capacity_(capacity) {}

  int count() const { return static_cast<int>(rows_.size()); }
  bool valid(std::intptr_t index) const { return index >= 0 && index < count(); }
  bool full() const { return count() >= capacity_; }
  const ListRow& row(int index) const { return rows_[static_cast<std::size_t>(index)]; }
  void setData(int index, std::intptr_t data) {
    rows_[static_cast<std::size_t>(index)].data = data;
  }

  // Where a sorted list puts the text: after every row that is not above it (case aside).
  int sortedPosition(std::string_view text) const;
  // Inserts at the index (out of range: at the end); -1 when the list is full.
  int insert(int index, std::string text);
  void erase(int index);
  void clear();

  // Single selection: the current row or -1.
  int current() const { return current_; }
  void setCurrent(int index);

  // Multiple selection: marks, the caret (focus row) and the anchor of range selection.
  int caret() const { return caret_; }
  int anchor() const { return anchor_; }
  void setCaret(int index) { caret_ = index; }
  void setAnchor(int index) { anchor_ = index; }
  bool selected(int index) const { return row(index).selected; }
  void setSelected(int index, bool on) { rows_[static_cast<std::size_t>(index)].selected = on; }
  void toggle(int index) { setSelected(index, !selected(index)); }
  void selectAll(bool on);
  // Marks exactly the rows between the anchor and `to`, both included.
  void selectRange(int to);
  int selectedCount() const;
  std::vector<int> selectedRows() const;

  // The first row after `after` (wrapping; -1 = from the top) that starts with the prefix.
  int findPrefix(std::string_view prefix, int after) const;

 private:
  std::vector<ListRow> rows_;
  int capacity_;
  int current_ = -1;
  int caret_ = 0;
  int anchor_ = 0;
};

}  // namespace plat::detail
