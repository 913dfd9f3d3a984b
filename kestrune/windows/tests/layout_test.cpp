#include "layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace kestrune::windows {
namespace {

const ControlPlacement& find(const std::vector<ControlPlacement>& table, std::uint16_t id) {
  const auto it = std::find_if(table.begin(), table.end(),
                               [id](const ControlPlacement& c) { return c.id == id; });
  EXPECT_NE(it, table.end()) << id;
  return *it;
}

// 1280 x 640 client, lh 16: table units are two pixels each way.
TEST(Layout, ChildWindowsAndControlsFromTheTable) {
  const Layout l{1280, 640, 16};
  EXPECT_EQ(childWindowRect(l, ChildWindow::EnquiryDetails), (plat::Rect{0, 0, 640, 256}));
  EXPECT_EQ(childWindowRect(l, ChildWindow::CallStatus), (plat::Rect{640, 136, 1280, 256}));
  EXPECT_EQ(childWindowRect(l, ChildWindow::Dialogue), (plat::Rect{0, 256, 1280, 640}));
  EXPECT_EQ(childWindowRect(l, ChildWindow::Batch), (plat::Rect{640, 0, 1280, 136}));
  EXPECT_EQ(childWindowRect(l, ChildWindow::Directory), (plat::Rect{0, 0, 1280, 640}));

  const auto table = controlTable(l);
  ASSERT_EQ(table.size(), 55u);
  std::set<std::uint16_t> ids;
  for (const auto& c : table) ids.insert(c.id);
  EXPECT_EQ(ids.size(), 55u);

  EXPECT_EQ(find(table, 20).rect, (plat::Rect{216, 68, 396, 92}));    // 4 lh + lh/4, 1.5 lh
  EXPECT_EQ(find(table, 23).rect, (plat::Rect{216, 208, 616, 232}));  // 14 lh - 4 (lh/4)
  EXPECT_EQ(find(table, 31).text, "Dial (F1)");
  EXPECT_TRUE(find(table, 113).hidden);
  EXPECT_FALSE(find(table, 118).hidden);
  EXPECT_EQ(find(table, 113).rect, find(table, 118).rect);
  EXPECT_EQ(find(table, 118).rect.height(), 640 - 17 * 16 - 4 - 8);
  EXPECT_TRUE(find(table, 146).disabled);
  // Batch list: from lh + 4 + lh/2 down to the window height - 3 lh.
  EXPECT_EQ(find(table, 144).rect, (plat::Rect{10, 28, 630, 96}));
  EXPECT_EQ(find(table, 145).rect.top, 96 + 8);
  // Directory: B is the bottom of list 176 (15 lh), E the bottom of 183.
  EXPECT_EQ(find(table, 176).rect, (plat::Rect{10, 104, 1270, 240}));
  EXPECT_EQ(find(table, 234).text, "*");
  EXPECT_EQ(find(table, 234).rect, (plat::Rect{1130, 72, 1264, 96}));
  EXPECT_EQ(find(table, 183).rect, (plat::Rect{430, 276, 564, 312}));
  EXPECT_EQ(find(table, 177).rect, (plat::Rect{10, 320, 1270, 640}));
}

}  // namespace
}  // namespace kestrune::windows
