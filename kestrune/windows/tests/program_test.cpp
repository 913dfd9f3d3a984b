/*
 * Drives the program with keys and with text fed to the fake line, then checks titles, menus,
 * controls, the batch and the files it writes. Modem and service replies go in through
 * port->receive, and the test pumps until the program has consumed the input before it looks at
 * the outcome. Dialogs and message boxes open while messages are being delivered, so their
 * scripted answers must be in place before the key or text that brings them up. Anything meant to
 * affect startup is likewise prepared before start().
 */
#include "program_fixture.h"

namespace kestrune::windows::testing {
namespace {

TEST_F(ProgramTest, StartsInCallModeWithItsWindowsAndControls) {
  start();
  EXPECT_EQ(title(), "Kestrune : Phone Base Call Mode");
  EXPECT_TRUE(checked(cmd::CallMode));
  EXPECT_FALSE(checked(cmd::DatabaseMode));
  for (ChildWindow w : {ChildWindow::EnquiryDetails, ChildWindow::CallStatus, ChildWindow::Dialogue,
                        ChildWindow::Batch}) {
    EXPECT_TRUE(shown(w)) << static_cast<int>(w);
  }
  EXPECT_FALSE(shown(ChildWindow::Directory));
  EXPECT_FALSE(shown(ChildWindow::Terminal));
  int controls = 0;
  // Child windows are numbered from 1, hence the inclusive upper bound. The total covers hidden
  // windows too, so Directory and Terminal are counted although neither is on show.
  for (int i = 1; i <= kChildWindowCount; ++i) {
    controls +=
        static_cast<int>(plat::children(program->child(static_cast<ChildWindow>(i))).size());
  }
  EXPECT_EQ(controls, 55);
  EXPECT_EQ(plat::focus(), field(16));
  EXPECT_EQ(plat::controls::buttonCheck(field(21)), 1);  // a residential enquiry
  EXPECT_TRUE(grayed(cmd::MergeFile));
  EXPECT_FALSE(plat::isVisible(program->control(ChildWindow::Dialogue, 113)));
  // The batch starts with one blank enquiry rather than none, and its row shows just the type.
  EXPECT_EQ(plat::controls::listItems(program->control(ChildWindow::Batch, 144)),
            (std::vector<std::string>{"     Res"}));
}

TEST_F(ProgramTest, ModesSwitchWindowsTitleAndMenuAndTheStartModeIsKept) {
  start();
  press('D', {.ctrl = true});
  EXPECT_EQ(title(), "Kestrune : Database Mode");
  EXPECT_TRUE(checked(cmd::DatabaseMode));
  EXPECT_TRUE(shown(ChildWindow::Directory));
  EXPECT_FALSE(shown(ChildWindow::EnquiryDetails));
  EXPECT_FALSE(grayed(cmd::MergeFile));
  EXPECT_TRUE(grayed(cmd::SaveDatabase));  // no records yet
  EXPECT_EQ(plat::windowText(program->control(ChildWindow::Directory, 181)), "Empty Database");
  EXPECT_TRUE(plat::dos::fileExists("t00.dcf"));  // created on entering database mode

  press('T', {.ctrl = true});
  EXPECT_EQ(title(), "Kestrune : Terminal Mode");
  EXPECT_TRUE(shown(ChildWindow::Terminal));
  EXPECT_TRUE(port->isOpen());
  press('C', {.ctrl = true});
  EXPECT_EQ(title(), "Kestrune : Phone Base Call Mode");
  EXPECT_FALSE(port->isOpen());  // leaving terminal mode closes the port

  // finish() has to run while database mode is on, since the mode at that moment is what gets
  // saved. The second start() uses the same scratch directory, so the new Program finds the file
  // and opens in database mode.
  press('D', {.ctrl = true});
  program->finish();
  EXPECT_EQ(plat::dos::readFile("kestrune.ini"), "1");
  program.reset();
  start();
  EXPECT_EQ(title(), "Kestrune : Database Mode");
  EXPECT_TRUE(shown(ChildWindow::Directory));
}

// Walks the fields by keyboard: 16, 30 and 19 going forward, back again with Up or Shift+Tab, and
// from 16 round to 23. The building number is typed with seven digits, of which the first five
// stay.
TEST_F(ProgramTest, TypedFieldsGoIntoTheBatchAndTheBuildingNumberKeepsFive) {
  start();
  plat::testing::typeText("ANYTOWN");
  pump();
  press(plat::vk::Tab);
  EXPECT_EQ(plat::focus(), field(30));
  plat::testing::typeText("1234567");
  pump();
  press(plat::vk::Return);  // Return moves on as Tab does
  EXPECT_EQ(plat::focus(), field(19));
  press(plat::vk::Up);
  EXPECT_EQ(plat::focus(), field(30));
  press(plat::vk::Tab, {.shift = true});
  EXPECT_EQ(plat::focus(), field(16));
  press(plat::vk::Up);
  EXPECT_EQ(plat::focus(), field(23));  // round to the last field
  EXPECT_EQ(program->batch().record(0).locality, "ANYTOWN");
  EXPECT_EQ(program->batch().record(0).buildingNumber, "12345");
  press('T', {.alt = true});  // Alt+T flips the type
  EXPECT_EQ(program->batch().record(0).type, session::EnquiryType::Business);
  // Five spaces stand before the type here, one after ANYTOWN and four after 12345, just as in the
  // row of a blank enquiry. Empty fields therefore still take up their separator.
  EXPECT_EQ(plat::controls::listItems(program->control(ChildWindow::Batch, 144)),
            (std::vector<std::string>{"ANYTOWN 12345    Bus"}));
  press(plat::vk::F10);  // Clear
  EXPECT_EQ(program->batch().record(0).locality, "");
  EXPECT_EQ(plat::windowText(field(16)), "");
  // Clear empties the text but leaves the type as it was flipped, so the enquiry does not fall
  // back to residential.
  EXPECT_EQ(program->batch().record(0).type, session::EnquiryType::Business);
}

TEST_F(ProgramTest, DuringACallClearTypeFlipAndModeKeysChangeNothing) {
  start();
  typeEnquiry("ANYTOWN", "SMITH");
  press(plat::vk::F1);  // dials
  ASSERT_TRUE(program->engine().sessionRunning());
  // Both commands are already on the line when the key press returns, though the fake modem has
  // answered nothing.
  EXPECT_EQ(port->written, "ATS26=10\rATDT0123456789\r");
  EXPECT_FALSE(plat::isEnabled(field(16)));
  EXPECT_TRUE(grayed(cmd::TerminalMode));
  // Hang-up has to stay usable while the fields are disabled, as it is the user's way out of a
  // call.
  EXPECT_TRUE(plat::isEnabled(program->control(ChildWindow::EnquiryDetails, cmd::HangUp)));
  // These four keys would clear the enquiry, flip its type, enter terminal mode and enter database
  // mode. The checks below show that the record, mode and title are untouched.
  press(plat::vk::F10);
  press('T', {.alt = true});
  press('T', {.ctrl = true});
  press('D', {.ctrl = true});
  EXPECT_EQ(program->batch().record(0).name, "SMITH");
  EXPECT_EQ(program->batch().record(0).type, session::EnquiryType::Residential);
  EXPECT_EQ(program->mode(), ProgramMode::Call);
  EXPECT_EQ(title(), "Kestrune : Phone Base Call Mode");
  press(plat::vk::F4);  // hangs up
  EXPECT_FALSE(program->engine().sessionRunning());
  EXPECT_TRUE(plat::isEnabled(field(16)));
  EXPECT_FALSE(grayed(cmd::TerminalMode));
}

TEST_F(ProgramTest, AnEnquiryErrorGoesToTheResultsAndTheDialogueComesBack) {
  start();
  typeEnquiry("NOWHERE", "SMITH");
  press(plat::vk::F1);
  // The call must be connected before the service's error line arrives, so the two texts are fed
  // and consumed separately.
  port->receive("CONNECT 2400\r\n");
  while (!port->input.empty()) pump();
  plat::testing::DialogScript dialogs;
  // The error opens the edit dialog in the middle of the pumping below. Command 2 closes it, which
  // lets the loop go on.
  dialogs.on(std::string("EDITDLG"), [](plat::testing::DialogDriver& d) { d.command(2); });
  port->receive("B202 LOCALITY NOT FOUND\r\n");
  while (!port->input.empty()) pump();
  const plat::Window results = program->control(ChildWindow::Dialogue, 113);
  // The message names the locality as it was typed, and a blank line closes the entry.
  EXPECT_EQ(plat::controls::listItems(results),
            (std::vector<std::string>{"Error : NOWHERE - location not found", ""}));
  // With "View dialogue during call" on, the next line of the service brings the
  // dialogue back, and the window says so.
  EXPECT_FALSE(plat::isVisible(results));
  EXPECT_TRUE(plat::isVisible(program->control(ChildWindow::Dialogue, 118)));
  EXPECT_TRUE(program->dialogueShowing());
}

TEST_F(ProgramTest, ABusyLineAndARefusedLoginEndTheCallAndSayWhy) {
  plat::testing::MessageBoxScript boxes;
  // Only the refused login should raise this box. The pending() check at the end proves that it
  // did appear.
  boxes.answer("Check that your user ID and password are set correctly", plat::id::Ok);
  start();
  typeEnquiry("ANYTOWN", "SMITH");
  const plat::Window status = program->control(ChildWindow::CallStatus, 135);
  press(plat::vk::F1);
  port->receive("\r\nBUSY\r\n");
  while (!port->input.empty()) pump();
  EXPECT_FALSE(program->engine().sessionRunning());
  EXPECT_EQ(plat::controls::listItems(status),
            (std::vector<std::string>{"* Dialling ", "BUSY", "* Session Aborted"}));
  // With the fields enabled again the same enquiry can be dialled a second time, which the next
  // step relies on.
  EXPECT_TRUE(plat::isEnabled(field(16)));

  press(plat::vk::F1);
  port->receive("CONNECT 2400\r\nLSDB login: ");
  while (!port->input.empty()) pump();
  port->receive("\r\nLogin incorrect\r\n");
  while (!port->input.empty()) pump();
  EXPECT_FALSE(program->engine().sessionRunning());
  EXPECT_EQ(boxes.pending(), 0u);
  // Two calls were dialled but only the second connected, so c is 1. The batch held one enquiry
  // (e1), nothing was captured (n0) and no time was charged (d0).
  EXPECT_EQ(plat::dos::readFile("kestrune.sta"), "c1 e1 n0 d0\r\n");  // the call is counted
}

TEST_F(ProgramTest, ASettingsFileWithEveryValueOutOfRangeStartsWithWorkingValues) {
  // Written before start() so that the program meets the file while starting up.
  ASSERT_TRUE(plat::dos::writeFileAtomic(
      "kestrune.cfg", "@C C7 B31 P9 S3\r\n@T D../..; S;\r\n@O A7 V0\r\n@P A-5 B0 Cx D-1\r\n"));
  start();
  const session::Settings& s = program->settings();
  // The four values of the @C line are all replaced: port 1, 1200 baud, parity 0 and 8 data bits.
  // The database name with path characters becomes plain t.
  EXPECT_EQ(s.port, 1);
  EXPECT_EQ(s.baud, 1200);
  EXPECT_EQ(s.parity, 0);
  EXPECT_EQ(s.dataBits, 8);
  EXPECT_EQ(s.databaseName, "t");
  // Only the sign is checked, since the file gave negative and zero costs; the replacement values
  // themselves are not pinned down here.
  EXPECT_GT(s.cheapSecondsPerUnit, 0.0);
  EXPECT_GT(s.standardSecondsPerUnit, 0.0);
  EXPECT_FALSE(program->dialogueShowing());  // V0: the results list is on show
  EXPECT_EQ(plat::windowText(program->mainWindow()), "Kestrune : Phone Base Call Mode");
}

TEST_F(ProgramTest, TheBatchGrowsToAHundredAndDeletingTheLastOneOnlyBeeps) {
  plat::testing::MessageBoxScript boxes;
  boxes.answer("All batch records defined", plat::id::Ok);
  start();
  // The count is compared with this starting value, so beeps from before do not matter.
  const unsigned beeps = plat::beepCount();
  press(plat::vk::Delete, {.alt = true});
  EXPECT_EQ(plat::beepCount(), beeps + 1);
  // The batch already holds one enquiry, so 99 additions bring it to exactly 100. The next attempt
  // must show the scripted box and add nothing.
  for (int i = 0; i < 99; ++i) press(plat::vk::Return, {.alt = true});
  EXPECT_EQ(program->batch().count(), 100u);
  EXPECT_EQ(program->batch().headerText(), "Batch Mode : 100 of 100 enquiries ");
  press(plat::vk::Return, {.alt = true});
  EXPECT_EQ(program->batch().count(), 100u);
  EXPECT_EQ(boxes.pending(), 0u);
  press(plat::vk::PageUp);
  // Indexes start at 0: the hundredth enquiry is 99, and one page up from it is 98.
  EXPECT_EQ(program->batch().currentIndex(), 98u);
  press(plat::vk::Delete, {.alt = true});
  EXPECT_EQ(program->batch().count(), 99u);
}

}  // namespace
}  // namespace kestrune::windows::testing
