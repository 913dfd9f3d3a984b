/*
 * Runs the message-box helpers against a scripted user interface that answers from a prepared list
 * and records the boxes it is asked to show. A test calls a helper and then reads the recorded box
 * back, so icon, buttons, texts and ownership are checked without a window on screen. The
 * functions that build a text are checked by what they return.
 */
#include "velmora/msgbase/message_box.h"

#include <gtest/gtest.h>

#include "velmora/msgbase/scripted_user_interface.h"

namespace velmora::msgbase {
namespace {

TEST(MessageBoxes, EachHelperHasItsIconAndButtons) {
  using Helper = BoxAnswer (*)(UserInterface&, std::string_view, std::string_view);
  struct Case {
    Helper helper;
    BoxIcon icon;
    BoxButtons buttons;
  };
  const Case cases[] = {
      {NoticeBox, BoxIcon::None, BoxButtons::Ok},
      {WarningBox, BoxIcon::Exclamation, BoxButtons::Ok},
      {ConfirmOkCancel, BoxIcon::Exclamation, BoxButtons::OkCancel},
      {ConfirmYesNo, BoxIcon::Exclamation, BoxButtons::YesNo},
      {AskYesNo, BoxIcon::Information, BoxButtons::YesNo},
  };
  for (const auto& c : cases) {
    ScriptedUserInterface ui;
    // No is scripted even for the boxes that offer nothing but OK, so the test shows that a helper
    // hands back the interface's answer unchanged.
    ui.answers = {BoxAnswer::No};
    EXPECT_EQ(c.helper(ui, "Velmora", "text"), BoxAnswer::No);
    // An assertion that stops the test, because the lines below index boxes[0].
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].icon, c.icon);
    EXPECT_EQ(ui.boxes[0].buttons, c.buttons);
    EXPECT_EQ(ui.boxes[0].caption, "Velmora");
    EXPECT_FALSE(ui.boxes[0].ownedByMainWindow);
  }
}

TEST(MessageBoxes, TextsAreCutAt255Characters) {
  std::string longPath(400, 'p');
  // Uncut, the text would have 5 + 400 + 11 = 416 characters. The cut takes the end, so the
  // closing words are lost and "File " stays.
  std::string text = FormatBoxText("File %s not found!", longPath.c_str());
  EXPECT_EQ(text.size(), kBoxTextLimit);
  EXPECT_EQ(text.substr(0, 5), "File ");
  ScriptedUserInterface ui;
  WarningBox(ui, "", std::string(300, 'x'));
  EXPECT_EQ(ui.boxes[0].text.size(), kBoxTextLimit);
  EXPECT_EQ(ui.boxes[0].caption, "");  // the platform's default caption
}

TEST(MessageBoxes, MemoryTextsCarryTheirPlace) {
  EXPECT_EQ(MemoryLostText(13), "MSGE1001 (13) : Memory Object Lost!");
  EXPECT_EQ(AllocationErrorText(18), "MSGE1002 (18) : Memory Allocation Error!");
}

TEST(MessageBoxes, StringTableBoxIsOwnedByTheMainWindow) {
  ScriptedUserInterface ui;
  // The caller passes entry 3 for the text but no caption; the caption is entry 18 of the string
  // table.
  StringTableBox(ui, 3, BoxIcon::Exclamation, true);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_TRUE(ui.boxes[0].ownedByMainWindow);
  EXPECT_TRUE(ui.boxes[0].systemModal);
  EXPECT_EQ(ui.boxes[0].stringTableText, 3);
  EXPECT_EQ(ui.boxes[0].stringTableCaption, 18);
  EXPECT_EQ(ui.boxes[0].caption, StringTableText(18));
}

}  // namespace
}  // namespace velmora::msgbase
