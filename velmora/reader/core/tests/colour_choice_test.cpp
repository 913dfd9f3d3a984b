/*
 * Checks the model behind the colour dialog, which holds a read and an unread colour and lets
 * scroll steps change one component of the chosen one. The constructor takes the read colour
 * first.
 */
#include "velmora/reader/colour_choice.h"

#include <gtest/gtest.h>

#include "velmora/config/system_config.h"

namespace velmora::reader {
namespace {

using config::RgbColor;

TEST(ColourChoiceTest, StartsOnTheUnreadColour) {
  ColourChoice c(RgbColor(0, 150, 0), RgbColor(150, 0, 200));
  EXPECT_TRUE(c.editingUnread());
  EXPECT_EQ(c.component(ColourComponent::Red), 150);
  EXPECT_EQ(c.component(ColourComponent::Blue), 200);
  c.ChooseUnread(false);
  EXPECT_EQ(c.component(ColourComponent::Green), 150);
}

// The steps run on one object, so each starts from the value before it and their order matters. A
// line moves by 1 and a page by 16: 150, 151, 150, 134, 150. Up from 0 stays at 0, down from 255
// stays at 255, and a thumb at 300 is cut to 255.
TEST(ColourChoiceTest, ScrollStepsAreKeptInRange) {
  struct Step {
    int code, thumb, expected;
  };
  // From red 150: line down, line up, page up, page down, top, bottom, thumb.
  const Step steps[] = {{1, 0, 151}, {0, 0, 150}, {2, 0, 134}, {3, 0, 150}, {6, 0, 0},
                        {0, 0, 0},   {7, 0, 255}, {1, 0, 255}, {4, 77, 77}, {5, 300, 255}};
  ColourChoice c(RgbColor(0, 150, 0), RgbColor(150, 0, 200));
  for (const Step& s : steps)
    EXPECT_EQ(c.Scroll(ColourComponent::Red, s.code, s.thumb), s.expected) << s.code;
  EXPECT_EQ(c.unread(), RgbColor(255, 0, 200));
  EXPECT_EQ(c.read(), RgbColor(0, 150, 0));
}

TEST(ColourChoiceTest, EachChoiceEditsItsOwnColour) {
  ColourChoice c(RgbColor(0, 150, 0), RgbColor(150, 0, 200));
  c.ChooseUnread(false);
  c.Scroll(ColourComponent::Blue, 1, 0);
  c.ChooseUnread(true);
  c.Scroll(ColourComponent::Green, 1, 0);
  EXPECT_EQ(c.read(), RgbColor(0, 150, 1));
  EXPECT_EQ(c.unread(), RgbColor(150, 1, 200));
}

}  // namespace
}  // namespace velmora::reader
