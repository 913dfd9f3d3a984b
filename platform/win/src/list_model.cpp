/*
 * Keeps the rows in one vector and shifts the current index as rows are inserted or erased, so
 * that the current row stays with its text. The caret and the anchor are plain indices that
 * insertion leaves alone. Callers test valid() before they use an index on a row, since row access
 * itself is unchecked.
 */
#include "list_model.h"

#include <algorithm>

#include "platform/dos/ascii.h"

namespace plat::detail {

int ListModel::sortedPosition(std::string_view text) const {
  // The binary search needs rows already in this order. Adding "b" to a, B, c gives 2, after its
  // equal.
  const auto at =
      std::upper_bound(rows_.begin(), rows_.end(), text, [](std::string_view t, const ListRow& r) {
        return plat::dos::asciiCompareNoCase(t, r.text) < 0;
      });
  return static_cast<int>(at - rows_.begin());
}

int ListModel::insert(int index, std::string text) {
  if (full()) return -1;
  if (index < 0 || index > count()) index = count();
  rows_.insert(rows_.begin() + index, ListRow{std::move(text), 0, false});
  // With no current row, -1 is below any index and stays.
  if (current_ >= index) ++current_;
  return index;
}

void ListModel::erase(int index) {
  if (!valid(index)) return;
  rows_.erase(rows_.begin() + index);
  if (current_ == index)
    current_ = -1;
  else if (current_ > index)
    --current_;
  // Erasing one of three rows with the caret at 2 moves it to 1; an emptied list gives 0.
  if (caret_ >= count()) caret_ = std::max(0, count() - 1);
}

void ListModel::clear() {
  rows_.clear();
  current_ = -1;
  caret_ = anchor_ = 0;
}

void ListModel::setCurrent(int index) {
  current_ = valid(index) ? index : -1;
  if (current_ >= 0) caret_ = current_;
}

void ListModel::selectAll(bool on) {
  for (ListRow& r : rows_) r.selected = on;
}

void ListModel::selectRange(int to) {
  const int lo = std::min(anchor_, to), hi = std::max(anchor_, to);
  for (int i = 0; i < count(); ++i)
    rows_[static_cast<std::size_t>(i)].selected = i >= lo && i <= hi;
}

int ListModel::selectedCount() const {
  return static_cast<int>(
      std::count_if(rows_.begin(), rows_.end(), [](const ListRow& r) { return r.selected; }));
}

std::vector<int> ListModel::selectedRows() const {
  std::vector<int> out;
  for (int i = 0; i < count(); ++i)
    if (row(i).selected) out.push_back(i);
  return out;
}

int ListModel::findPrefix(std::string_view prefix, int after) const {
  if (rows_.empty()) return -1;
  if (after < -1 || after >= count()) after = -1;
  for (int k = 1; k <= count(); ++k) {
    // The start row is tried last: three rows and after 1 give 2, 0, 1.
    const int i = (after + k) % count();
    if (plat::dos::asciiStartsWithNoCase(row(i).text, prefix)) return i;
  }
  return -1;
}

}  // namespace plat::detail
