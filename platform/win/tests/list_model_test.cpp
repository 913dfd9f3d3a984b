// The list box's model without a window: sorted insertion without regard to case, the
// capacity, the single selection following inserts and deletes, range selection from the
// anchor, and prefix search that wraps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list_model.h"

namespace plat::detail {
namespace {

std::vector<std::string> texts(const ListModel& m) {
  std::vector<std::string> out;
  for (int i = 0; i < m.count(); ++i) out.push_back(m.row(i).text);
  return out;
}

TEST(ListModel, SortedInsertionIgnoresCaseAndKeepsEqualRowsInArrivalOrder) {
  ListModel m(100);
  // "ANNE ABLE" compares equal to "anne Able" in row 0, so its sorted position is 1, after the
  // equal row. That is what keeps arrival order.
  for (const char* name : {"Zed Bloggs", "anne Able", "Fred Smith", "ANNE ABLE", "fred smith"})
    m.insert(m.sortedPosition(name), name);
  EXPECT_EQ(texts(m), (std::vector<std::string>{"anne Able", "ANNE ABLE", "Fred Smith",
                                                "fred smith", "Zed Bloggs"}));
}

TEST(ListModel, AFullListRefusesRowsAndNothingChanges) {
  ListModel m(3);
  for (const char* name : {"a", "b", "c"}) EXPECT_GE(m.insert(m.count(), name), 0);
  EXPECT_TRUE(m.full());
  // A refused insert is reported by -1, even for a valid position such as 0.
  EXPECT_EQ(m.insert(0, "d"), -1);
  EXPECT_EQ(texts(m), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ListModel, TheCurrentRowFollowsInsertsAndDeletes) {
  ListModel m(10);
  // Position -1 appends.
  for (const char* name : {"a", "b", "c", "d"}) m.insert(-1, name);
  m.setCurrent(2);  // "c"
  // A row put in before the current one moves the index from 2 to 3, so it still names "c";
  // erasing row 0 moves it back. Erasing the current row itself leaves no selection instead of
  // passing it to a neighbour.
  m.insert(0, "first");
  EXPECT_EQ(m.current(), 3);
  m.erase(0);
  EXPECT_EQ(m.current(), 2);
  m.erase(2);  // the current row itself
  EXPECT_EQ(m.current(), -1);
  m.setCurrent(99);
  EXPECT_EQ(m.current(), -1);
}

TEST(ListModel, RangeSelectionRunsFromTheAnchorEitherWay) {
  ListModel m(10);
  for (int i = 0; i < 6; ++i) m.insert(-1, std::to_string(i));
  m.setAnchor(3);
  // The anchor stays at 3 through both calls, so the range runs 1..3 and then 3..5.
  m.selectRange(1);
  EXPECT_EQ(m.selectedRows(), (std::vector<int>{1, 2, 3}));
  m.selectRange(5);  // the earlier range goes
  EXPECT_EQ(m.selectedRows(), (std::vector<int>{3, 4, 5}));
  // Row 4 was selected, so toggling it leaves 3 and 5.
  m.toggle(4);
  EXPECT_EQ(m.selectedCount(), 2);
}

TEST(ListModel, PrefixSearchStartsAfterARowAndWraps) {
  ListModel m(10);
  for (const char* name : {"Alpha", "beta", "Bravo", "charlie"}) m.insert(-1, name);
  struct Case {
    const char* prefix;
    int after, found;
  };
  // The search begins at the row after the given one. "b" after 2 tries "charlie", wraps past
  // "Alpha" and finds "beta" in row 1. A start of -1 or 99 begins at the top, and an empty prefix
  // matches the first row tried.
  const Case cases[] = {{"b", -1, 1},  {"B", 1, 2}, {"b", 2, 1}, {"CH", 0, 3},
                        {"x", -1, -1}, {"", 3, 0},  {"a", 99, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(m.findPrefix(c.prefix, c.after), c.found) << c.prefix << c.after;
}

}  // namespace
}  // namespace plat::detail
