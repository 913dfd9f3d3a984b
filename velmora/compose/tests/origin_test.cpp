/*
 * Exercises how the ORIGIN file is read, written and erased, using real files in a temporary
 * folder. OriginText takes the folder and a fallback name, while OriginForm loads the same file
 * when constructed and holds the edited text until Ok stores it. A scripted interface supplies
 * answers and records message boxes, so prompts can be compared too.
 */
#include "velmora/compose/origin.h"

#include <gtest/gtest.h>

#include "platform/testing/temp_directory.h"
#include "velmora/msgbase/scripted_user_interface.h"

namespace velmora::compose {
namespace {

TEST(OriginText, FirstLineCutTo63OrTheSystemName) {
  plat::testing::TempDirectory dir;
  EXPECT_EQ(OriginText(dir.dir(), "Test System"), "Test System");
  dir.write("ORIGIN", std::string(80, 'o') + "\r\nsecond");
  EXPECT_EQ(OriginText(dir.dir(), "Test System"), std::string(63, 'o'));
  // An empty file still counts as present, so its empty text wins over the system name.
  dir.write("ORIGIN", "");
  EXPECT_EQ(OriginText(dir.dir(), "Test System"), "");
}

TEST(OriginForm, OkWritesTheTextWithoutALineEnd) {
  plat::testing::TempDirectory dir;
  OriginForm form(dir.dir());
  EXPECT_FALSE(form.fileExisted());
  EXPECT_EQ(form.text(), "");
  form.setText(std::string(70, 'x'));
  EXPECT_EQ(form.text().size(), 63u);
  msgbase::ScriptedUserInterface ui;
  EXPECT_TRUE(form.Ok(ui));
  EXPECT_EQ(dir.read("ORIGIN"), std::string(63, 'x'));
  OriginForm again(dir.dir());
  EXPECT_TRUE(again.fileExisted());
  EXPECT_EQ(again.text(), std::string(63, 'x'));
}

TEST(OriginForm, EraseAsksFirst) {
  plat::testing::TempDirectory dir;
  dir.write("ORIGIN", "Somewhere");
  OriginForm form(dir.dir());
  msgbase::ScriptedUserInterface ui;
  // Answers are used in order: No leaves the file in place, Yes on the second call removes it.
  ui.answers = {msgbase::BoxAnswer::No, msgbase::BoxAnswer::Yes};
  EXPECT_FALSE(form.Erase(ui));
  EXPECT_TRUE(dir.exists("ORIGIN"));
  EXPECT_TRUE(form.Erase(ui));
  EXPECT_FALSE(dir.exists("ORIGIN"));
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text, "Erase ORIGIN file?");
  EXPECT_EQ(ui.boxes[0].caption, "Velmora");
  EXPECT_EQ(ui.boxes[0].buttons, msgbase::BoxButtons::YesNo);
}

TEST(OriginForm, AFailedWriteSaysWhy) {
  plat::testing::TempDirectory dir;
  // This folder is never created, so ORIGIN cannot be created in it and Ok must fail with one box.
  OriginForm form(dir.dir() + "missing/");
  msgbase::ScriptedUserInterface ui;
  EXPECT_FALSE(form.Ok(ui));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Can't create " + dir.dir() + "missing/ORIGIN!");
}

}  // namespace
}  // namespace velmora::compose
