// The composition dialogs driven from inside their modal loops.
#include "velmora/compose/compose_dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/testing/scripts.h"
#include "platform/testing/session.h"
#include "platform/testing/temp_directory.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "velmora/msgbase/scripted_user_interface.h"

namespace velmora::compose {
namespace {

using plat::testing::DialogDriver;
namespace attr = msgbase::attr;

plat::ResId Named(std::string_view name) { return plat::ResId{std::string(name)}; }

// A picture of the dialog when VELMORA_DIALOG_SHOTS names a folder.
void Look(DialogDriver& d, const char* name) {
  // Without the variable no picture is taken, so normal runs write no files.
  if (const char* shots = std::getenv("VELMORA_DIALOG_SHOTS"))
    plat::testing::screenshot(d.dialog(), std::string(shots) + "/" + name + ".png");
}

// Each test registers a handler for a dialog by resource name and then calls the Run function. The
// handler works the controls from inside the modal loop, and the checks after the call look at the
// result and the boxes recorded by ui.
class ComposeDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stops the test before a dialog is opened on a session that did not start.
    ASSERT_TRUE(session.ok());
    // Name and address of the sender, which later tests find again in the From box and in the
    // written message.
    config.SystemOperator = "Joe Sysop";
    config.SystemAddress = {2, 250, 10, 0};
  }
  // Declared first, so it is set up before the other members and destroyed after them.
  plat::testing::Session session{plat::testing::BackendKind::Qt};
  plat::testing::DialogScript dialogs;
  // Takes the place of real message boxes: it records each one and gives the answers a test has
  // queued.
  msgbase::ScriptedUserInterface ui;
  config::SystemConfig config;
};

TEST_F(ComposeDialogTest, MatrixMsgRefusesAndFocusesTheBadBoxThenGivesTheMessage) {
  // These two defaults are what turns boxes 900 and 907 on when the dialog opens.
  config.NetMsgDefaults = attr::Private | attr::Kill;
  // The false switches the user list off, so the dialog removes its button and label.
  MatrixMsgForm form(config, false, ComposeKind::New, nullptr);
  // Counts handler calls. One call covers both OK clicks, because a refused OK leaves the same
  // dialog open.
  int rounds = 0;
  dialogs.on(Named("MatrixMsg"), [&](DialogDriver& d) {
    ++rounds;
    EXPECT_EQ(d.caption(), "Enter a Matrix Message");
    EXPECT_EQ(d.checked(900), 1);
    EXPECT_EQ(d.checked(907), 1);
    EXPECT_EQ(d.checked(901), 0);
    EXPECT_EQ(d.text(ids::From), "Joe Sysop");
    EXPECT_EQ(d.focusedId(), ids::To);
    EXPECT_FALSE(d.enabled(ids::Files));
    // No user list: its button and label are gone.
    EXPECT_FALSE(d.item(ids::UserListButton));
    EXPECT_FALSE(d.item(ids::UserListLabel));
    Look(d, "MatrixMsg");
    d.setText(ids::To, "Ann Point");
    d.setText(ids::Subject, "Hello");
    // Not a full address, so this first OK has to be refused.
    d.setText(ids::ToAddress, "250-10");
    d.click(plat::id::Ok);
    // Lets the queued messages run, so the refusal has moved the focus before it is checked.
    plat::testing::pump();
    EXPECT_EQ(d.focusedId(), ids::ToAddress);
    const std::uint32_t sel =
        static_cast<std::uint32_t>(plat::sendMessage(d.item(ids::ToAddress), plat::edit::GetSel));
    // Start 0 in the low word and end 6 in the high word: all six characters of "250-10" are
    // selected.
    EXPECT_EQ(sel, plat::packWords(0, 6));
    d.setText(ids::ToAddress, "1:234/5.6");
    d.click(plat::id::Ok);
  });
  auto result = RunMatrixMsgDialog({}, form, ui);
  ASSERT_TRUE(result);
  EXPECT_EQ(rounds, 1);
  // Only the first OK warned; the corrected address went through without a box.
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Invalid address 250-10!");
  EXPECT_EQ(ui.boxes[0].caption, "");
  // Private 0x0001 and Kill 0x0080 come from the defaults, and Local 0x0100 is added for a message
  // written here.
  EXPECT_EQ(result->header.attribute, 0x0181);
  EXPECT_EQ(result->addressing.destination, (msgbase::FidoAddress{1, 234, 5, 6}));
}

// Follows the form's rules through the real controls: 909 turns 901 off, and 911 moves the input
// from the subject to the file box and back.
TEST_F(ComposeDialogTest, MatrixMsgBoxesExcludeEachOtherAndSwitchTheFileBox) {
  MatrixMsgForm form(config, false, ComposeKind::New, nullptr);
  dialogs.on(Named("MatrixMsg"), [&](DialogDriver& d) {
    d.click(901);
    d.click(909);
    plat::testing::pump();
    EXPECT_EQ(d.checked(901), 0);
    EXPECT_EQ(d.checked(909), 1);
    // Typed text that must be gone once 911 is on, which shows that the redraw clears the box on
    // screen too.
    d.setText(ids::Subject, "typed");
    d.click(911);
    plat::testing::pump();
    EXPECT_EQ(d.text(ids::FilesLabel), "Requested File");
    EXPECT_EQ(d.text(ids::Subject), "");
    EXPECT_FALSE(d.enabled(ids::Subject));
    EXPECT_TRUE(d.enabled(ids::Files));
    EXPECT_EQ(d.focusedId(), ids::Files);
    Look(d, "MatrixMsg-FileRequest");
    // The second click turns 911 off, so the label and the focus return to their earlier state.
    d.click(911);
    plat::testing::pump();
    EXPECT_EQ(d.text(ids::FilesLabel), "Freq/Att/Updt File");
    EXPECT_EQ(d.focusedId(), ids::Subject);
    d.click(plat::id::Cancel);
  });
  // Cancel gives no message, whatever was clicked before.
  EXPECT_FALSE(RunMatrixMsgDialog({}, form, ui));
}

TEST_F(ComposeDialogTest, FileAttachRunsTheFileSelectionFirst) {
  MatrixMsgForm form(config, false, ComposeKind::New, nullptr);
  // One answer for each time the file selection should open: a name with a final dot, then a
  // cancel.
  std::vector<std::optional<std::string>> answers = {std::string("/srv/files/NODES.ZIP."),
                                                     std::nullopt};
  std::size_t asked = 0;
  // at() throws if the dialog asks a third time, so an extra call cannot pass unnoticed.
  const SelectAttachFile select = [&](plat::Window) { return answers.at(asked++); };
  dialogs.on(Named("MatrixMsg"), [&](DialogDriver& d) {
    d.click(904);
    plat::testing::pump();
    EXPECT_EQ(d.checked(904), 1);
    EXPECT_EQ(d.text(ids::Files), "/srv/files/NODES.ZIP");  // without the trailing '.'
    d.click(904);                                           // off
    plat::testing::pump();
    d.click(904);  // on again, the selection cancelled: off again
    plat::testing::pump();
    EXPECT_EQ(d.checked(904), 0);
    // The cancelled selection undid the click completely, so the subject can be edited again.
    EXPECT_TRUE(d.enabled(ids::Subject));
    d.click(plat::id::Cancel);
  });
  EXPECT_FALSE(RunMatrixMsgDialog({}, form, ui, select));
  // Three clicks but two questions: turning the box off does not ask.
  EXPECT_EQ(asked, 2u);
}

// The same name is typed in two runs. Moving on to another box looks it up, while closing with
// Escape must not, although To loses the focus in both cases.
TEST_F(ComposeDialogTest, LeavingToCompletesFromTheUserListButNotOnEscape) {
  plat::testing::TempDirectory dir;
  // The list holds the last name first and a domain after the address; the lookup matches "John
  // Smith" and gives "2:250/10" without the domain.
  dir.write("FidoUser.Lst", "Smith, John        2:250/10@fidonet\r\n");
  config.UserListPath = dir.file("FidoUser.Lst");
  MatrixMsgForm form(config, true, ComposeKind::New, nullptr);
  dialogs.on(Named("MatrixMsg"), [&](DialogDriver& d) {
    EXPECT_TRUE(d.visible(ids::UserListButton));
    d.setText(ids::To, "John Smith");
    // Taking the focus away from To sends the KillFocus notification that starts the lookup.
    d.focus(ids::Subject);
    plat::testing::pump();
    EXPECT_EQ(d.text(ids::ToAddress), "2:250/10");
    d.click(plat::id::Cancel);
  });
  EXPECT_FALSE(RunMatrixMsgDialog({}, form, ui));

  // A new form, because the first one already holds the address found above.
  MatrixMsgForm escaped(config, true, ComposeKind::New, nullptr);
  dialogs.on(Named("MatrixMsg"), [&](DialogDriver& d) {
    d.setText(ids::To, "John Smith");
    d.key(plat::vk::Escape);
  });
  EXPECT_FALSE(RunMatrixMsgDialog({}, escaped, ui));
  // The dialog is gone by now, so the form is checked: a lookup would have left the address in it.
  EXPECT_EQ(escaped.text(ids::ToAddress), "");
}

// Two modal dialogs are nested here: the button in MatrixMsg opens UserList, whose own handler
// picks a row before the outer handler goes on.
TEST_F(ComposeDialogTest, TheUserListButtonFillsToAndItsAddress) {
  plat::testing::TempDirectory dir;
  dir.write("FidoUser.Lst", "Smith, John        2:250/10@fidonet\r\nPoint, Ann  1:234/5\r\n");
  config.UserListPath = dir.file("FidoUser.Lst");
  MatrixMsgForm form(config, true, ComposeKind::New, nullptr);
  dialogs.on(Named("MatrixMsg"), [&](DialogDriver& d) {
    d.click(ids::UserListButton);
    plat::testing::pump();
    // The list form "Point, Ann" is turned round to the form used in a message.
    EXPECT_EQ(d.text(ids::To), "Ann Point");
    // The address comes with its point written out, here 0, unlike the one found by the lookup on
    // leaving To.
    EXPECT_EQ(d.text(ids::ToAddress), "1:234/5.0");
    EXPECT_EQ(d.focusedId(), ids::Subject);
    d.click(plat::id::Cancel);
  });
  // Registered before the run starts, as the list opens while the first handler is still at work.
  dialogs.on(Named("UserList"), [&](DialogDriver& d) {
    EXPECT_EQ(d.caption(), "User Retrieval");
    Look(d, "UserList");
    // Rows count from 0, so this is the second entry, "Point, Ann".
    d.clickListRow(980, 1);
    d.click(plat::id::Ok);
  });
  EXPECT_FALSE(RunMatrixMsgDialog({}, form, ui));
  // Fails if a dialog opened for which the test had no handler.
  EXPECT_TRUE(dialogs.unhandled().empty());
}

// The empty subject is refused first; then the same open dialog is completed and accepted.
TEST_F(ComposeDialogTest, EchoMsgChecksInOrder) {
  config.EchoMsgDefaults = attr::Private;
  EchoMsgForm form(config, msgbase::AreaKind::Echo, ComposeKind::New, nullptr);
  dialogs.on(Named("EchoMsg"), [&](DialogDriver& d) {
    EXPECT_EQ(d.caption(), "Enter an Echo Message");
    EXPECT_EQ(d.checked(ids::EchoPrivate), 1);
    Look(d, "EchoMsg");
    d.setText(ids::To, "All");
    d.click(plat::id::Ok);
    plat::testing::pump();
    EXPECT_EQ(d.focusedId(), ids::Subject);
    d.click(ids::EchoRead);
    d.setText(ids::Subject, "Modems");
    d.click(plat::id::Ok);
  });
  auto result = RunEchoMsgDialog({}, form, ui);
  ASSERT_TRUE(result);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Can't create message - no Subject matter!");
  // Private from the defaults, Read from the click, and Local, which the form adds.
  EXPECT_EQ(result->header.attribute, attr::Private | attr::Read | attr::Local);
}

TEST_F(ComposeDialogTest, EditMsgInAnEchoAreaHasNoUserListButton) {
  ShownMessage shown;
  // SetFieldText fills the name and subject fields of the header, which FieldText reads back
  // below.
  msgbase::SetFieldText(shown.header.fromName, "Ann");
  msgbase::SetFieldText(shown.header.toName, "Bob");
  msgbase::SetFieldText(shown.header.subject, "Old");
  EditMsgForm form(config, 3, true, shown);
  dialogs.on(Named("EditMsg"), [&](DialogDriver& d) {
    EXPECT_EQ(d.caption(), "Edit Echo Area Message Header");
    EXPECT_FALSE(d.item(ids::UserListButton));
    EXPECT_EQ(d.focusedId(), ids::From);
    EXPECT_EQ(d.checked(908), 1);
    Look(d, "EditMsg");
    // The only box changed, so the new subject in the result must have come through the dialog.
    d.setText(ids::Subject, "New");
    d.click(plat::id::Ok);
  });
  auto result = RunEditMsgDialog({}, form, ui);
  ASSERT_TRUE(result);
  EXPECT_EQ(msgbase::FieldText(result->header.subject), "New");
}

// Crash starts on from the defaults, and the click on Hold has to replace it in the boxes as well
// as in the finished header.
TEST_F(ComposeDialogTest, FreqKeepsCrashAndHoldApart) {
  config.NetMsgDefaults = attr::Crash;
  FreqForm form(config);
  dialogs.on(Named("Freq"), [&](DialogDriver& d) {
    EXPECT_EQ(d.caption(), "Request a File");
    EXPECT_EQ(d.focusedId(), FreqForm::kFiles);
    EXPECT_EQ(d.checked(FreqForm::kCrash), 1);
    d.click(FreqForm::kHold);
    plat::testing::pump();
    EXPECT_EQ(d.checked(FreqForm::kCrash), 0);
    EXPECT_EQ(d.checked(FreqForm::kHold), 1);
    Look(d, "Freq");
    // The address is still empty, so this OK is refused and the focus goes to the address box.
    d.setText(FreqForm::kFiles, "FILES");
    d.click(plat::id::Ok);
    plat::testing::pump();
    EXPECT_EQ(d.focusedId(), FreqForm::kAddress);
    d.setText(FreqForm::kAddress, "2:250/20");
    d.click(plat::id::Ok);
  });
  auto result = RunFreqDialog({}, form, ui);
  ASSERT_TRUE(result);
  EXPECT_EQ(ui.boxes.at(0).text, "Can't create request - no destination address!");
  // Crash is absent although it was a default; FileRequest and Local come from the form.
  EXPECT_EQ(result->header.attribute, attr::Hold | attr::Local | attr::FileRequest);
}

// One run covers both buttons: an erase answered No, which must keep the dialog open, and then a
// save that replaces the file.
TEST_F(ComposeDialogTest, OriginEditsAndErasesTheFile) {
  plat::testing::TempDirectory dir;
  dir.write("ORIGIN", "Old origin");
  OriginForm form(dir.dir());
  dialogs.on(Named("Origin"), [&](DialogDriver& d) {
    EXPECT_EQ(d.caption(), "Origin Line Editor");
    EXPECT_EQ(d.text(OriginForm::kTextBox), "Old origin");
    Look(d, "Origin");
    d.click(OriginForm::kEraseButton);  // answered No: the dialog stays
    plat::testing::pump();
    d.setText(OriginForm::kTextBox, "Harbour Light");
    d.click(plat::id::Ok);
  });
  // Queued before the dialog runs, since the question comes up inside the modal loop.
  ui.answers = {msgbase::BoxAnswer::No};
  EXPECT_TRUE(RunOriginDialog({}, form, ui));
  EXPECT_EQ(dir.read("ORIGIN"), "Harbour Light");
  // The erase question is the only box, so saving asks nothing.
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Erase ORIGIN file?");
}

TEST_F(ComposeDialogTest, SetHighWaterShowsTheMarksAndRefusesNonNumbers) {
  plat::testing::TempDirectory dir;
  // A zero-filled message header of 190 bytes. Only two bytes are set, and the value 7 at 188 is
  // the one the dialog shows as the low mark.
  std::string header(190, '\0');
  header[184] = 40;
  header[188] = 7;
  dir.write("1.MSG", header);
  msgbase::MessageArea area;
  area.path = dir.dir();
  area.kind = msgbase::AreaKind::Echo;
  area.lowest = 2;
  area.highest = 44;
  auto form = SetHighWaterForm::Open(area);
  ASSERT_TRUE(form);
  dialogs.on(Named("SetHighWater"), [&](DialogDriver& d) {
    // The handler is called once more after the refusal, and round() tells the calls apart. The
    // first call returns after pressing Enter, so the loop can act on the key.
    if (d.round() == 0) {
      EXPECT_EQ(d.caption(), "Set Water Marks");
      EXPECT_EQ(d.text(SetHighWaterForm::kLow), "7");
      EXPECT_EQ(d.text(SetHighWaterForm::kHighest), "44");
      EXPECT_EQ(d.focusedId(), SetHighWaterForm::kNewHigh);
      Look(d, "SetHighWater");
      d.setText(SetHighWaterForm::kNewHigh, "12x");
      d.key(plat::vk::Return);  // Enter means OK
      return;
    }
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(d.focusedId(), SetHighWaterForm::kNewHigh);
    d.setText(SetHighWaterForm::kNewHigh, "120");
    d.click(plat::id::Ok);
  });
  auto marks = RunSetHighWaterDialog({}, *form, ui);
  ASSERT_TRUE(marks);
  EXPECT_EQ(marks->high, 120);
  // The low mark was not touched, so its box gave back the value it was filled with.
  EXPECT_EQ(marks->low, 7);
  EXPECT_EQ(ui.boxes.size(), 1u);
}

}  // namespace
}  // namespace velmora::compose

#include "velmora/compose/compose_commands.h"
#include "velmora/msgbase/area_scan.h"

namespace velmora::compose {
namespace {

// Goes past the dialog and compares the written message file byte by byte, which needs a fixed
// clock and an area that starts empty.
TEST_F(ComposeDialogTest, AFileRequestIsWrittenAtOnceIntoNetmail) {
  plat::dos::FakeClock fixed;
  fixed.time.year = 1991;
  fixed.time.month = 3;
  fixed.time.day = 5;
  fixed.time.hour = 14;
  fixed.time.minute = 5;
  fixed.time.second = 9;
  // The clock is set for the whole program and points to a local object, so it must be taken back
  // before this test returns.
  plat::dos::setClock(&fixed);
  plat::testing::TempDirectory dir;
  msgbase::AreaTable table;
  msgbase::MessageArea netmail;
  netmail.path = dir.sub("netmail");
  netmail.kind = msgbase::AreaKind::Netmail;
  table.Add(netmail);
  msgbase::ScanArea(table[0]);
  config.NetMsgDefaults = attr::Kill;
  ComposeContext context{{}, ui, config, table, 0, std::nullopt, "", {}, {}};
  dialogs.on(Named("Freq"), [&](DialogDriver& d) {
    d.setText(FreqForm::kFiles, "FILES");
    d.setText(FreqForm::kAddress, "2:250/20.1");
    d.click(plat::id::Ok);
  });
  // EXPECT does not leave the test on failure, so the line that restores the clock is reached
  // either way.
  EXPECT_EQ(RunFileRequestCommand(context), 1);
  plat::dos::setClock(nullptr);
  std::string expected(190, '\0');
  // Each count equals the length of its text, so the header keeps 190 bytes and the later offsets
  // stay right.
  expected.replace(0, 9, "Joe Sysop");
  // The dialog has no box for a name, so the request goes to "Sysop".
  expected.replace(36, 5, "Sysop");
  expected.replace(72, 5, "FILES");
  expected.replace(144, 19, "05 Mar 91  14:05:09");
  // Stores a number with its low byte first: 0x1665 becomes 0x65, then 0x16.
  auto word = [&](std::size_t at, std::uint16_t v) {
    expected[at] = static_cast<char>(v & 0xFF);
    expected[at + 1] = static_cast<char>(v >> 8);
  };
  word(166, 20);      // destNode
  word(168, 10);      // origNode
  word(172, 250);     // origNet
  word(174, 250);     // destNet
  // DOS date: (1991 - 1980) * 512 + 3 * 32 + 5 = 0x1665.
  word(176, 0x1665);  // written date
  // DOS time keeps seconds in steps of two: 14 * 2048 + 5 * 32 + 9 / 2 = 0x70A4, so 9 seconds are
  // stored as 4.
  word(178, 0x70A4);  // written time
  word(186, 0x0980);  // KILL | LOCAL | FREQ
  // The header words hold only net and node, so point 1 of "2:250/20.1" goes into the text as a
  // control line.
  expected += "\x01TOPT 1\r\n";
  // Added as a single character, because a zero inside the literal above would end it and be lost.
  expected += '\0';
  EXPECT_EQ(dir.read("netmail/1.msg"), expected);
  // The area in memory is brought up to date along with the disk, without another scan by the
  // test.
  EXPECT_EQ(table[0].count, 1);
}

}  // namespace
}  // namespace velmora::compose
