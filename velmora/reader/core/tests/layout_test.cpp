/*
 * Checks the pixel arithmetic of ComputeMainLayout and the choice ChooseWindowPlace makes between
 * a stored and a default window size. Both are called with plain numbers, so no window is needed.
 */
#include "velmora/reader/layout.h"

#include <gtest/gtest.h>

namespace velmora::reader {
namespace {

TEST(LayoutTest, ButtonsShareTheWidthWithTheRemainderAsMargin) {
  const MainLayout l = ComputeMainLayout(767, 500, 16, 12);
  EXPECT_EQ(l.header, (Box{0, 0, 767, 80}));
  // 767 / 10 = 76 each, margin 7 / 2 = 3; height 7 * 12 / 4 = 21.
  EXPECT_EQ(l.buttons[0], (Box{3, 80, 79, 101}));
  // Button 9 starts at 3 + 9 * 76 = 687, so 767 - 763 = 4 pixels stay free on the right.
  EXPECT_EQ(l.buttons[9], (Box{687, 80, 763, 101}));
  EXPECT_EQ(l.edit, (Box{0, 101, 767, 500}));
  // Relative to the edit box: the bottom is 500 - 101 = 399.
  EXPECT_EQ(l.editText, (Box{5, 0, 747, 399}));
}

TEST(LayoutTest, ATinyWindowGivesNoNegativeSizes) {
  const MainLayout l = ComputeMainLayout(3, 10, 16, 16);
  EXPECT_GE(l.edit.height(), 0);
  EXPECT_GE(l.editText.width(), 0);
}

TEST(WindowPlaceTest, APlacePastTheScreenEdgeKeepsItsPositionWithTheDefaultSize) {
  // 600 + 500 = 1100 passes 800, while 100 + 500 = 600 below fits.
  EXPECT_EQ(ChooseWindowPlace({600, 40, 500, 300}, 800),
            (WindowPlace{600, 40, kDefaultPlace, kDefaultPlace}));
  EXPECT_EQ(ChooseWindowPlace({100, 40, 500, 300}, 800), (WindowPlace{100, 40, 500, 300}));
  EXPECT_EQ(ChooseWindowPlace({}, 800), WindowPlace{});
}

}  // namespace
}  // namespace velmora::reader
