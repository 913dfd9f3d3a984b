// The settings, cost and engine dialogs, driven from inside their modal loops.
#include "kestrune/database/database.h"
#include "kestrune/session/settings.h"
#include "program_fixture.h"
#include "window_host.h"

namespace kestrune::windows::testing {
namespace {

using plat::testing::DialogDriver;
using plat::testing::DialogScript;
using plat::testing::MessageBoxScript;

// A dialog runs its own modal loop, so a test queues its scripts and message box answers first and
// then opens the dialog; the results can be checked once choose() or the host call returns.
class Dialogs : public ProgramTest {
 protected:
  void choose(std::uint16_t item) {
    plat::chooseMenuItem(program->mainWindow(), item);
    pump();
  }
  std::string settingsFile() { return plat::dos::readFile("kestrune.cfg").value_or("<none>"); }
};

// The script is called again for each round of the same dialog. Round 0 enters a time of 0, which
// brings up the message box and leaves the dialog open; round 1 enters 40 and closes it. The
// keyring is chosen before start() so that the program runs with it.
TEST_F(Dialogs, SystemSettingsMaskThePasswordKeepItInTheStoreAndRefuseAZeroTime) {
  useKeyring = true;
  start();
  DialogScript dialogs;
  MessageBoxScript boxes;
  boxes.answer("A time per unit must be", plat::id::Ok, true);
  dialogs.on(std::string("DIALDLG"), [](DialogDriver& d) {
    if (d.round() == 0) {
      EXPECT_NE(plat::styleOf(d.item(102)) & plat::es::Password, 0u);
      EXPECT_EQ(d.text(117), "51.");  // shown in the file's style
      d.setText(101, "DEMO01");
      d.setText(102, "secret");
      d.setText(117, "0");
      d.command(1);  // refused: the dialog stays
    } else if (d.round() == 1) {
      d.setText(117, "40");
      d.command(1);
    }
  });
  choose(cmd::SystemSettings);
  EXPECT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(program->settings().cheapSecondsPerUnit, 40.0);
  EXPECT_EQ(keyring.get(session::kCredentialService, session::kCredentialAccount), "secret");
  const std::string file = settingsFile();
  EXPECT_NE(file.find("IDEMO01;"), std::string::npos) << file;
  EXPECT_EQ(file.find("secret"), std::string::npos) << file;
  EXPECT_NE(file.find("A40."), std::string::npos) << file;
}

TEST_F(Dialogs, APasswordTheStoreCannotKeepIsWarnedAboutAndNeverWritten) {
  start();  // the memory store keeps secrets for this run only
  DialogScript dialogs;
  MessageBoxScript boxes;
  boxes.answer("The password could not be kept", plat::id::Ok, true);
  dialogs.on(std::string("DIALDLG"), [](DialogDriver& d) {
    d.setText(102, "secret");
    d.command(1);
  });
  choose(cmd::SystemSettings);
  // pending() counts the answers not yet used, so zero proves that the warning was really shown.
  EXPECT_EQ(boxes.pending(), 0u);
  EXPECT_EQ(program->settings().password, "secret");  // used for this run
  EXPECT_EQ(settingsFile().find("secret"), std::string::npos);
}

// The old database is made and given a record before start(), so the change of name has files to
// erase. Both questions must be answered Yes before they go.
TEST_F(Dialogs, ANewDatabaseNameOffersToEraseTheOldOneAndOpensTheNew) {
  database::Database old("", "t");
  ASSERT_EQ(old.open(), database::OpenResult::Created);
  ASSERT_EQ(old.insertRecord("Smith J\r\n"), database::InsertOutcome::Stored);
  start();
  DialogScript dialogs;
  MessageBoxScript boxes;
  boxes.answer("The database name has changed. Do you want to erase the old database ?",
               plat::id::Yes);
  boxes.answer("Are you sure ?", plat::id::Yes);
  dialogs.on(std::string("DIALDLG"), [](DialogDriver& d) {
    d.setText(104, "my/../dir");  // only the allowed characters are kept
    d.command(1);
  });
  choose(cmd::SystemSettings);
  EXPECT_EQ(boxes.pending(), 0u);
  // Slashes and dots are dropped from "my/../dir" and the letters are joined, so the name cannot
  // carry a path.
  EXPECT_EQ(program->settings().databaseName, "mydir");
  EXPECT_FALSE(plat::dos::fileExists("t00.dcf"));
  // Smith J is filed under S, the 19th letter, which gives the 19 in the file name.
  EXPECT_FALSE(plat::dos::fileExists("t19.dat"));
  EXPECT_TRUE(plat::dos::fileExists("mydir00.dcf"));
}

// Two scripts for the same dialog serve two openings in turn. The first picks 300 and cancels, so
// the baud rate must still be 1200; the second picks it again and accepts.
TEST_F(Dialogs, ModemSettingsCancelKeepsAndOkWritesTheLine) {
  start();
  DialogScript dialogs;
  dialogs.on(std::string("CONFIGDLG"), [](DialogDriver& d) {
    EXPECT_EQ(d.checked(101), 1);  // Com 2
    EXPECT_EQ(d.checked(103), 1);  // 1200
    d.command(102);                // 300
    d.command(2);
  });
  dialogs.on(std::string("CONFIGDLG"), [](DialogDriver& d) {
    d.command(102);
    d.command(107);  // odd parity
    d.command(110);  // 7 data bits
    d.setText(118, "ATZ");
    d.command(1);
  });
  choose(cmd::ModemSettings);
  EXPECT_EQ(program->settings().baud, 1200);
  choose(cmd::ModemSettings);
  // The device string shortens the baud rate, so 300 appears as 3, while the settings file spells
  // it out as B300. Odd parity is "o" here and P1 there, seven data bits 7 and S7.
  EXPECT_EQ(program->settings().deviceString, "com2:3,o,7,1");
  EXPECT_NE(settingsFile().find("@C C1 B300 P1 S7"), std::string::npos) << settingsFile();
  EXPECT_NE(settingsFile().find("IATZ;"), std::string::npos);
}

// Accepting the dialog must do more than store the new value: the window switches at once, so the
// setting and dialogueShowing() agree again, and the file records V0.
TEST_F(Dialogs, OperationSettingsToggleTheViewWhenItNoLongerMatches) {
  start();
  ASSERT_TRUE(program->dialogueShowing());
  DialogScript dialogs;
  dialogs.on(std::string("OPSETDLG"), [](DialogDriver& d) {
    EXPECT_EQ(d.checked(105), 1);
    d.command(105);
    d.command(1);
  });
  choose(cmd::OperationSettings);
  EXPECT_FALSE(program->settings().viewDialogue);
  EXPECT_FALSE(program->dialogueShowing());
  EXPECT_NE(settingsFile().find("V0"), std::string::npos);
}

TEST_F(Dialogs, CostOfEnquiriesShowsTheTotalsAndResetsThem) {
  // Each line is one call, so the total is 2 calls. The e values give 2 + 1 = 3 enquiries and the
  // c values 3 + 5 = 8 units.
  ASSERT_TRUE(plat::dos::writeFileAtomic("kestrune.sta", "c3 e2 n4 d75\r\nc5 e1 n1 d150\r\n"));
  start();
  DialogScript dialogs;
  MessageBoxScript boxes;
  boxes.answer("This will clear call cost file", plat::id::Ok);
  dialogs.on(std::string("COSTDLG"), [](DialogDriver& d) {
    EXPECT_EQ(d.text(100), "Total calls to Phonebase : 2");
    EXPECT_EQ(d.text(101), "Total enquiries made : 3");
    EXPECT_EQ(d.text(102), "Total units used : 8");
    EXPECT_EQ(d.text(103), "Average enquiry cost : 13.8p");
    d.command(110);
    // After the reset there are no enquiries to divide by, so the average reads n/a instead of a
    // number. The labels change while the dialog is still open.
    EXPECT_EQ(d.text(103), "Average enquiry cost : n/a");
    d.command(1);
  });
  choose(cmd::CostOfEnquiries);
  // The reset removes the file altogether rather than leaving an empty one.
  EXPECT_FALSE(plat::dos::fileExists("kestrune.sta"));
}

TEST_F(Dialogs, SelectLocalityOffersTheNextPageOnlyWhenFull) {
  start();
  DialogScript dialogs;
  dialogs.on(std::string("PLISTDLG"), [](DialogDriver& d) {
    EXPECT_FALSE(d.visible(102));
    EXPECT_EQ(d.text(105), "Page 1");
    EXPECT_EQ(d.text(101), "LOCALITIES MATCHING SPRING - PAGE 1");
    // A double click both chooses the row and closes the dialog. Rows count from 0, so row 2 is "3
    // C" and comes back as index 2.
    d.doubleClickListRow(100, 2);
  });
  session::LocalityList three{
      {"1 A", "2 B", "3 C"}, "LOCALITIES MATCHING SPRING - PAGE 1", 1, false};
  const auto chosen = program->host().chooseLocality(three);
  EXPECT_FALSE(chosen.nextPage);
  EXPECT_EQ(chosen.index, 2u);

  dialogs.on(std::string("PLISTDLG"), [](DialogDriver& d) {
    EXPECT_TRUE(d.visible(102));
    EXPECT_EQ(d.text(105), "Page 2");
    d.command(102);
  });
  // Thirty rows with the last value true bring up button 102, which was hidden for the three-row
  // list. Pressing it ends the dialog with a request for the next page instead of a row.
  session::LocalityList full{std::vector<std::string>(30, "x"), "H", 2, true};
  EXPECT_TRUE(program->host().chooseLocality(full).nextPage);
}

// The label is checked one round after each click, when the dialog has handled the change of
// selection. With two names it passes from none to one to all.
TEST_F(Dialogs, SelectNamesCountsTheSelectionAndCancelChoosesNothing) {
  start();
  DialogScript dialogs;
  dialogs.on(std::string("LISTDLG"), [](DialogDriver& d) {
    if (d.round() == 0) {
      EXPECT_EQ(d.text(104), "No names selected");
      EXPECT_TRUE(d.visible(103));
      EXPECT_EQ(d.checked(102), 1);  // the first page: "View this page only"
      d.clickListRow(100, 0);
    } else if (d.round() == 1) {
      EXPECT_EQ(d.text(104), "1 name selected");
      d.clickListRow(100, 1);
    } else if (d.round() == 2) {
      EXPECT_EQ(d.text(104), "All names selected");
      // Choosing 103 in place of the preset 102 is what makes viewNextPage true; the selected rows
      // are returned as well.
      d.command(103);
      d.command(1);
    }
  });
  session::NamesList names{{"Smith A", "Smith B"}, "2 OF 4 ENTRIES", 1, true, false};
  const auto chosen = program->host().chooseNames(names);
  EXPECT_EQ(chosen.selected, (std::vector<std::size_t>{0, 1}));
  EXPECT_TRUE(chosen.viewNextPage);

  dialogs.on(std::string("LISTDLG"), [](DialogDriver& d) {
    EXPECT_FALSE(d.visible(102));  // no further page: no radio buttons
    EXPECT_FALSE(d.visible(103));
    // A row is selected before the cancel, so the empty result shows that the selection is thrown
    // away, not that there was none.
    d.clickListRow(100, 0);
    d.command(2);
  });
  names.morePages = false;
  const auto cancelled = program->host().chooseNames(names);
  EXPECT_TRUE(cancelled.selected.empty());
  EXPECT_FALSE(cancelled.viewNextPage);
}

TEST_F(Dialogs, EnquiryNotFoundGreysUsedSearchesAndNamesTheLastEnquiry) {
  start();
  DialogScript dialogs;
  dialogs.on(std::string("SEARCHDLG"), [](DialogDriver& d) {
    EXPECT_EQ(d.text(103), "End Enquiry");
    EXPECT_EQ(d.checked(103), 1);
    EXPECT_FALSE(d.enabled(100));
    EXPECT_TRUE(d.enabled(101));
    d.command(101);
    d.command(2);  // Escape is no way out: the checked choice is taken
  });
  // The first flag greys button 100 and the second leaves 101 usable. With the third set, button
  // 103 reads "End Enquiry"; it is also the choice checked at the start.
  const auto choice = program->host().chooseNotFoundAction({true, false, true});
  EXPECT_EQ(choice, session::NotFoundChoice::ExpandLocality);
}

TEST_F(Dialogs, ChangeEnquiryDetailsKeepsTheFieldLimits) {
  start();
  DialogScript dialogs;
  dialogs.on(std::string("EDITDLG"), [](DialogDriver& d) {
    if (d.round() == 0) {
      EXPECT_EQ(d.text(100), "ANYTOWN");
      EXPECT_EQ(d.checked(112), 1);
      d.focus(104);
      // The text is typed key by key because an edit control applies its length limit to typing,
      // not to text set by the program. The 27 characters are cut to kPostcodeLimit.
      d.type("AB1 2CD EXTRA LONG POSTCODE");
      d.command(111);
    } else if (d.round() == 1) {
      d.command(1);
    }
  });
  session::EnquiryFields fields;
  fields.locality = "ANYTOWN";
  ASSERT_TRUE(program->host().editEnquiry(fields));
  EXPECT_EQ(fields.postcode.size(), session::kPostcodeLimit);
  EXPECT_EQ(fields.type, session::EnquiryType::Business);

  // Cancel is reported by the return value, which a caller must test before it uses the fields.
  dialogs.on(std::string("EDITDLG"), [](DialogDriver& d) { d.command(2); });
  EXPECT_FALSE(program->host().editEnquiry(fields));
}

TEST_F(Dialogs, ThePrintedResultsUseThePrintersOwnLineHeight) {
  const auto printer = plat::testing::installRecordingPrinter();
  // The [windows] section of WIN.INI names the default printer, so the test needs this file before
  // it prints.
  ASSERT_TRUE(plat::dos::writeFileAtomic("WIN.INI", "[windows]\r\ndevice=Printer,drv,LPT1:\r\n"));
  std::string capture;
  // The 130 lines fill two pages of 63 and leave 130 - 126 = 4 for the third.
  for (int i = 0; i < 130; ++i) capture += "line\r\n";
  ASSERT_TRUE(plat::dos::writeFileAtomic("dir.tmp", capture));
  start();
  program->host().printResults("dir.tmp");
  ASSERT_EQ(printer->documents.size(), 1u);
  const auto& doc = printer->documents[0];
  EXPECT_EQ(doc.name, "Printing Enquiry Results");
  EXPECT_TRUE(doc.ended);
  // 3150 dots high at 50 dots a line: 63 lines a page.
  ASSERT_EQ(doc.pages.size(), 3u);
  EXPECT_EQ(doc.pages[0].texts.size(), 63u);
  EXPECT_EQ(doc.pages[2].texts.size(), 4u);
  // The second line starts one printer line height down, at 50 dots, whatever the line height on
  // screen.
  EXPECT_EQ(doc.pages[0].texts[1].y, 50);
}

}  // namespace
}  // namespace kestrune::windows::testing
