// The save and mail scanner dialogs driven from inside their modal loops.
#include "velmora/output/output_dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/testing/scripts.h"
#include "platform/testing/session.h"
#include "platform/testing/temp_directory.h"
#include "platform/win/message_box.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "velmora/msgbase/scripted_user_interface.h"

namespace velmora::output {
namespace {

using plat::testing::DialogDriver;

plat::ResId Named(std::string_view name) { return plat::ResId{std::string(name)}; }

// A picture of the dialog when VELMORA_DIALOG_SHOTS names a folder.
void Look(DialogDriver& d, const char* name) {
  // Without the variable getenv returns null and no picture is taken, so an ordinary run writes no
  // image files.
  if (const char* shots = std::getenv("VELMORA_DIALOG_SHOTS"))
    plat::testing::screenshot(d.dialog(), std::string(shots) + "/" + name + ".png");
}

// The edit control answers with both ends packed in one number, start in the low word and end in
// the high word. A fully selected text of 11 characters therefore equals packWords(0, 11), which
// is how the tests check that the whole name is selected.
std::uint32_t Selection(DialogDriver& d, std::uint16_t id) {
  return static_cast<std::uint32_t>(plat::sendMessage(d.item(id), plat::edit::GetSel));
}

// Each test queues its answers and dialog handler first, then calls the Run function, which
// returns only once the handler has made the dialog close.
class OutputDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.ok());
    msgbase::SetFieldText(message.header.fromName, "Ann");
    msgbase::SetFieldText(message.header.toName, "Bob");
    msgbase::SetFieldText(message.header.subject, "Hi");
    message.displayText = "One\r\n";
  }
  // Declared first, so it is constructed before the scripts and the temporary directory and
  // destroyed after them.
  plat::testing::Session session{plat::testing::BackendKind::Qt};
  plat::testing::DialogScript dialogs;
  plat::testing::MessageBoxScript boxes;
  plat::testing::TempDirectory tmp;
  msgbase::ScriptedUserInterface ui;
  SavedMessage message;
};

TEST_F(OutputDialogTest, SaveTextAsksBeforeOverwritingAndNoReturnsToTheName) {
  tmp.write("out.txt", "old");
  std::string remembered = tmp.file("out.txt");
  // The answers are used in order: No meets the first OK and keeps the dialog open, Yes meets the
  // second and lets the write go ahead.
  boxes.answer("File Exists - Overwrite?", plat::id::No);
  boxes.answer("File Exists - Overwrite?", plat::id::Yes);
  dialogs.on(Named("SaveText"), [&](DialogDriver& d) {
    EXPECT_EQ(d.caption(), "Save Message to File");
    EXPECT_EQ(d.text(kSaveNameBox), remembered);
    EXPECT_EQ(d.focusedId(), kSaveNameBox);
    EXPECT_EQ(Selection(d, kSaveNameBox), plat::packWords(0, remembered.size()));
    Look(d, "SaveText");
    d.click(plat::id::Ok);
    // Lets the dialog deal with the click and the No answer before the file, focus and selection
    // are checked.
    plat::testing::pump();
    EXPECT_EQ(tmp.read("out.txt"), "old");
    EXPECT_EQ(d.focusedId(), kSaveNameBox);
    EXPECT_EQ(Selection(d, kSaveNameBox), plat::packWords(0, remembered.size()));
    d.click(plat::id::Ok);
  });
  EXPECT_TRUE(RunSaveTextDialog({}, SaveKind::WithHeader, message, remembered, ui));
  // An assertion that stops the test, because the lines below index the first box.
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[0].caption, "Save Message");
  // The mask leaves only the button set, so icon or default-button bits cannot fail the
  // comparison.
  EXPECT_EQ(boxes.shown()[0].style & plat::mb::TypeMask, plat::mb::YesNoCancel);
  // The old content must be gone entirely: the file is replaced, not appended to.
  EXPECT_EQ(tmp.read("out.txt"),
            "From: Ann\r\nTo:   Bob\r\nSubj: Hi\r\n"
            "--------------------------------------------------\r\nOne\r\n");
  EXPECT_TRUE(dialogs.unhandled().empty());
}

TEST_F(OutputDialogTest, SaveTextCancelAtTheQuestionClosesWithoutWriting) {
  tmp.write("out.txt", "old");
  std::string remembered = "Velmora.Txt";
  boxes.answer("File Exists - Overwrite?", plat::id::Cancel);
  dialogs.on(Named("SaveText"), [&](DialogDriver& d) {
    EXPECT_EQ(d.caption(), "Save Message Text to File");
    EXPECT_EQ(d.text(kSaveNameBox), "Velmora.Txt");
    d.setText(kSaveNameBox, tmp.file("out.txt"));
    d.click(plat::id::Ok);
  });
  EXPECT_FALSE(RunSaveTextDialog({}, SaveKind::TextOnly, message, remembered, ui));
  EXPECT_EQ(tmp.read("out.txt"), "old");
  EXPECT_EQ(remembered, tmp.file("out.txt"));  // the name is kept for the next save
}

TEST_F(OutputDialogTest, LaunchMailerNeedsACommandAndKeepsTheSetting) {
  const std::string setting = tmp.file("QMail.Bat");
  tmp.write("QMail.Bat", "exit 0\n");
  dialogs.on(Named("LaunchMailer"), [&](DialogDriver& d) {
    EXPECT_EQ(d.caption(), "Mailer Command Line");
    EXPECT_EQ(d.text(kCommandLineBox), setting);
    EXPECT_EQ(Selection(d, kCommandLineBox), plat::packWords(0, setting.size()));
    Look(d, "LaunchMailer");
    // An empty command is refused and the dialog stays open with the focus back in the box, so the
    // same handler can go on to type a valid one.
    d.setText(kCommandLineBox, "");
    d.click(plat::id::Ok);
    plat::testing::pump();
    EXPECT_EQ(d.focusedId(), kCommandLineBox);
    d.setText(kCommandLineBox, setting + " scan");
    d.key(plat::vk::Return);
  });
  EXPECT_TRUE(RunLaunchMailerDialog({}, setting, ui));
  // This refusal arrives through the user interface passed in, unlike the overwrite question,
  // which the message box script answers. Exactly one box also shows that the second command
  // started without a complaint.
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].caption, "Launch Mailer");
  EXPECT_EQ(ui.boxes[0].text, "Need a command to proceed!");
}

}  // namespace
}  // namespace velmora::output
