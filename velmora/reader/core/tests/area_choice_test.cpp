/*
 * Checks which areas the choice list shows and which line starts out selected. The tests share one
 * five-area table, and since hidden areas leave gaps, a line number and an area number can differ.
 */
#include "velmora/reader/area_choice.h"

#include <gtest/gtest.h>

namespace velmora::reader {
namespace {

// Areas by index: 0 NetMail, 1 Storage, 2 PASSING, 3 XY, 4 DIALUP.
msgbase::AreaTable Table() {
  msgbase::AreaTable t;
  auto add = [&](std::string name, msgbase::AreaKind kind, bool hasNew) {
    msgbase::MessageArea a;
    a.name = std::move(name);
    a.kind = kind;
    a.hasNew = hasNew;
    t.Add(std::move(a));
  };
  add("NetMail", msgbase::AreaKind::Netmail, true);
  add("Storage", msgbase::AreaKind::Storage, false);
  add("PASSING", msgbase::AreaKind::PassThru, false);
  add("XY", msgbase::AreaKind::Echo, true);
  add("DIALUP", msgbase::AreaKind::Echo, false);
  return t;
}

TEST(AreaChoiceTest, LinesMarkNewMailAndHidePassThruAndShortNames) {
  const AreaLines hidden = BuildAreaLines(Table(), false);
  EXPECT_EQ(hidden.lines, (std::vector<std::string>{"*\tNetMail", "\tStorage", "\tDIALUP"}));
  EXPECT_EQ(hidden.areas, (std::vector<std::size_t>{0, 1, 4}));
  // Showing pass-through areas brings back area 2 only; area 3 stays out because of its short
  // name.
  EXPECT_EQ(BuildAreaLines(Table(), true).areas, (std::vector<std::size_t>{0, 1, 2, 4}));
}

TEST(AreaChoiceTest, TheCurrentAreasLineIsSelectedEvenWithPassThruHidden) {
  const AreaLines lines = BuildAreaLines(Table(), false);
  EXPECT_EQ(InitialAreaLine(lines, AreaForm::ChangeArea, 4, 0), 2u);
  EXPECT_EQ(InitialAreaLine(lines, AreaForm::Move, 0, 4), 2u);
  EXPECT_EQ(InitialAreaLine(lines, AreaForm::ChangeArea, 0, 4), 0u);
  // An area that is not listed: the first line, never "no line".
  EXPECT_EQ(InitialAreaLine(lines, AreaForm::ChangeArea, 2, 0), 0u);
  EXPECT_EQ(InitialAreaLine(AreaLines{}, AreaForm::ChangeArea, 0, 0), std::nullopt);
}

TEST(AreaChoiceTest, CaptionsFollowTheForm) {
  EXPECT_EQ(AreaFormCaption(AreaForm::ChangeArea), "Change Area");
  EXPECT_EQ(AreaFormCaption(AreaForm::Forward), "Forward Message");
  EXPECT_EQ(AreaFormCaption(AreaForm::Move), "Move Message");
  EXPECT_EQ(AreaFormCaption(AreaForm::Copy), "Copy Message");
}

}  // namespace
}  // namespace velmora::reader
