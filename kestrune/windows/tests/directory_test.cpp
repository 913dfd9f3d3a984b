// The directory window and the record editor, and the terminal window.
#include "kestrune/database/database.h"
#include "program_fixture.h"

namespace kestrune::windows::testing {
namespace {

using plat::testing::DialogDriver;
using plat::testing::DialogScript;
using plat::testing::MessageBoxScript;

// Starts with three records, two under S and one under M, so that counts, order within a letter
// and moves between letters can be checked. The database and the start-mode file are written
// before start(), which reads them; the tests then begin in the directory window without a key
// press.
class Directory : public ProgramTest {
 protected:
  void SetUp() override {
    database::Database db("", "t");
    ASSERT_EQ(db.open(), database::OpenResult::Created);
    for (const char* text :
         {"Smith J\r\n1 High St\r\n01234 611111\r\n", "Smith A\r\n2 High St\r\n01234 622222\r\n",
          "Mason P\r\n3 Low Rd\r\n01234 633333\r\n"}) {
      ASSERT_EQ(db.insertRecord(text), database::InsertOutcome::Stored);
    }
    ASSERT_TRUE(plat::dos::writeFileAtomic("kestrune.ini", "1"));
    start();
  }
  plat::Window item(std::uint16_t id) { return program->control(ChildWindow::Directory, id); }
  std::string text(std::uint16_t id) { return plat::windowText(item(id)); }
  std::vector<std::string> rows(std::uint16_t id) { return plat::controls::listItems(item(id)); }
};

TEST_F(Directory, LettersCountsAndTheCurrentRecord) {
  // The letter buttons are numbered from 208 for A, so M is 208 + 12 = 220 and S is 208 + 18 =
  // 226. Z ends at 233, and 234 counts the records under "#".
  EXPECT_EQ(text(208 + 'M' - 'A'), "M : 1");
  EXPECT_EQ(text(208 + 'S' - 'A'), "S : 2");
  EXPECT_FALSE(plat::isEnabled(item(208)));  // "A : 0"
  EXPECT_EQ(text(234), "# : 0");
  EXPECT_EQ(rows(176), (std::vector<std::string>{"Mason P"}));  // the first letter with records
  EXPECT_EQ(rows(177), (std::vector<std::string>{"Mason P", "3 Low Rd", "01234 633333"}));
  EXPECT_EQ(text(181), "M : 1 of 1");
  EXPECT_EQ(text(184), "Total : 3");
  press('S', {.alt = true});
  // Smith J was stored first, yet Smith A heads the list: a letter's records are shown in
  // alphabetical order, not in order of arrival.
  EXPECT_EQ(rows(176), (std::vector<std::string>{"Smith A", "Smith J"}));
  EXPECT_EQ(text(181), "S : 1 of 2");
  EXPECT_EQ(plat::focus(), item(176));
}

TEST_F(Directory, SearchFindsTheNextMatchOrSaysItIsNotThere) {
  // The number stands only in the third line of Smith A, so the search must look through whole
  // records and go on from the current letter M to S.
  plat::setWindowText(item(178), "622222");
  press(plat::vk::F3);
  EXPECT_EQ(text(181), "S : 1 of 2");
  EXPECT_EQ(rows(177).front(), "Smith A");
  press(plat::vk::F5);
  EXPECT_EQ(text(178), "");
  // F5 empties the search field and gives it the focus, which is why the text typed next needs no
  // click to land there.
  EXPECT_EQ(plat::focus(), item(178));
  plat::testing::typeText("nowhere");
  pump();
  press(plat::vk::F3);
  EXPECT_EQ(text(186), "Text not found");
}

// Follows one record through its life: stored as Adams K, renamed to Young K, then deleted. Each
// press() that opens the editor returns after its script has closed it, so the window can be
// checked directly afterwards.
TEST_F(Directory, NewEditAndDeleteThroughTheEditorAndTheQuestion) {
  DialogScript dialogs;
  MessageBoxScript boxes;
  dialogs.on(std::string("ADDRDLG"), [](DialogDriver& d) {
    if (d.round() == 0) {
      EXPECT_EQ(d.caption(), "New Database Record");
      d.type("  -- Adams K");
      d.key(plat::vk::Return);  // a new line, not the end of the dialog
      d.type("4 Park Ave");
    } else if (d.round() == 1) {
      // The editor keeps the text as typed; the leading blanks and dashes are gone only in the
      // stored record, which is why it is filed under A.
      EXPECT_EQ(d.text(100), "  -- Adams K\r\n4 Park Ave");
      d.key(plat::vk::F1);
    }
  });
  press(plat::vk::F1);
  EXPECT_EQ(text(208), "A : 1");
  EXPECT_EQ(text(181), "A : 1 of 1");
  EXPECT_EQ(rows(177), (std::vector<std::string>{"Adams K", "4 Park Ave"}));

  // An edit that changes the first letter moves the record there.
  dialogs.on(std::string("ADDRDLG"), [](DialogDriver& d) {
    EXPECT_EQ(d.caption(), "Edit Database Record");
    d.setText(100, "Young K\r\n4 Park Ave\r\n");
    d.command(101);
  });
  press(plat::vk::F2);
  // The edit must take the record out of its old letter as well as add it to the new one, or it
  // would be counted twice.
  EXPECT_EQ(text(208), "A : 0");
  EXPECT_EQ(text(208 + 'Y' - 'A'), "Y : 1");
  EXPECT_EQ(text(181), "Y : 1 of 1");

  // Deleting the only "Y" record shows the nearest letter before it with records.
  boxes.answer("Ok to delete Young K ?", plat::id::Yes);
  press(plat::vk::F4);
  EXPECT_EQ(boxes.pending(), 0u);
  // The new record made four and its deletion brings the total back to three. With Y empty the
  // view goes back past X, W, V, U and T, which hold nothing, to the first record of S.
  EXPECT_EQ(text(184), "Total : 3");
  EXPECT_EQ(text(181), "S : 1 of 2");

  // Punctuation only stores nothing.
  dialogs.on(std::string("ADDRDLG"), [](DialogDriver& d) {
    d.setText(100, "-- !! --");
    d.command(101);
  });
  press(plat::vk::F1);
  EXPECT_EQ(text(184), "Total : 3");
}

TEST_F(Directory, CopyRecordToTheClipboard) {
  MessageBoxScript boxes;
  boxes.answer("Record has been copied to the clipboard", plat::id::Ok);
  plat::chooseMenuItem(program->mainWindow(), cmd::CopyRecord);
  pump();
  EXPECT_EQ(boxes.pending(), 0u);
  // The copy ends with an empty line after the record, the same separator that a saved list has
  // between records.
  EXPECT_EQ(plat::clipboard::text(), "Mason P\r\n3 Low Rd\r\n01234 633333\r\n\r\n");
}

TEST_F(Directory, VoiceDialTheCurrentRecord) {
  program->settings().localCode = "01234";
  press(plat::vk::F9);
  // The record holds 01234 633333; its code equals the local code and is left out of the number
  // dialled. The semicolon keeps the modem in command state after dialling, so it can still take
  // the ATZ that follows.
  EXPECT_EQ(port->written, "ATS26=10\rATDT633333;\rATZ\r");
  EXPECT_FALSE(port->isOpen());
}

TEST_F(Directory, AMergeThatOverflowsALetterSaysWhereTheRestWent) {
  std::string list;
  // The 252 new names join two records already under S, 254 in all. The letter stops at 250, which
  // leaves 4 for the excess file.
  for (int i = 0; i < 252; ++i) list += "Smyth " + std::to_string(1000 + i) + "\r\n\r\n";
  ASSERT_TRUE(plat::dos::writeFileAtomic("many.lst", list));
  DialogScript dialogs;
  MessageBoxScript boxes;
  boxes.answer("Do you want to erase many.lst now ?", plat::id::No);
  dialogs.on(std::string("FILEDLG"), [](DialogDriver& d) {
    EXPECT_EQ(d.caption(), "Select Ascii File to Merge into Database");
    EXPECT_FALSE(d.visible(101));
    d.clickListRow(100, 0);
    d.command(1);
  });
  dialogs.on(std::string("DWARNDLG"), [](DialogDriver& d) {
    EXPECT_EQ(d.text(100), "S ");
    EXPECT_EQ(d.text(101), "EXCESS00.LST");
    d.command(1);
  });
  plat::chooseMenuItem(program->mainWindow(), cmd::MergeFile);
  pump();
  // One dialog chose the file and the other gave the warning, so both scripts were used.
  EXPECT_EQ(dialogs.opened().size(), 2u);
  EXPECT_EQ(boxes.pending(), 0u);
  EXPECT_EQ(text(208 + 'S' - 'A'), "S : 250");
  // The question about erasing was answered No, so the merged list must still be there.
  EXPECT_TRUE(plat::dos::fileExists("many.lst"));
  EXPECT_TRUE(plat::dos::fileExists("EXCESS00.LST"));
}

TEST_F(Directory, TheDatabasesOwnFilesAreRefusedAsAList) {
  DialogScript dialogs;
  MessageBoxScript boxes;
  boxes.answer("t01.dat is one of the program's own files", plat::id::Ok, true);
  dialogs.on(std::string("FILEDLG"), [](DialogDriver& d) {
    // The first OK only applies the new pattern. The list then holds the database's own files, and
    // round 1 picks the first of them, t01.dat.
    if (d.round() == 0) {
      d.setText(102, "*.dat");
      d.command(1);  // a new pattern refills the list and stays
    } else if (d.round() == 1) {
      EXPECT_EQ(d.text(102), "*.dat");
      d.clickListRow(100, 0);
      d.command(1);
    }
  });
  plat::chooseMenuItem(program->mainWindow(), cmd::MergeFile);
  pump();
  EXPECT_EQ(boxes.pending(), 0u);
  // The refusal comes before anything is merged, so the total is unchanged.
  EXPECT_EQ(text(184), "Total : 3");
}

TEST_F(Directory, SavingOverAnExistingListAsksFirst) {
  ASSERT_TRUE(plat::dos::writeFileAtomic("old.lst", "keep me\r\n\r\n"));
  DialogScript dialogs;
  MessageBoxScript boxes;
  boxes.answer("old.lst already exists. Do you want to replace it ?", plat::id::No);
  boxes.answer("old.lst already exists. Do you want to replace it ?", plat::id::Yes);
  // Each save opens the file dialog anew and uses up one script. The answers are taken in order:
  // No for the first save, Yes for the second.
  for (int i = 0; i < 2; ++i) {
    dialogs.on(std::string("FILEDLG"), [](DialogDriver& d) {
      EXPECT_EQ(d.caption(), "Select File to Save Database to");
      d.setText(101, "old.lst");
      d.command(1);
    });
  }
  plat::chooseMenuItem(program->mainWindow(), cmd::SaveDatabase);
  pump();
  // After No the old contents must be untouched, byte for byte.
  EXPECT_EQ(plat::dos::readFile("old.lst"), "keep me\r\n\r\n");
  plat::chooseMenuItem(program->mainWindow(), cmd::SaveDatabase);
  pump();
  EXPECT_EQ(boxes.pending(), 0u);
  // The list runs letter by letter and alphabetically within each, so Mason comes before both
  // Smiths, whatever the order of storing.
  EXPECT_EQ(plat::dos::readFile("old.lst"),
            "Mason P\r\n3 Low Rd\r\n01234 633333\r\n\r\n"
            "Smith A\r\n2 High St\r\n01234 622222\r\n\r\n"
            "Smith J\r\n1 High St\r\n01234 611111\r\n\r\n");
}

TEST_F(ProgramTest, ADamagedDatabaseIsReportedAndNotShown) {
  database::Database db("", "t");
  ASSERT_EQ(db.open(), database::OpenResult::Created);
  ASSERT_EQ(db.insertRecord("Smith J\r\n"), database::InsertOutcome::Stored);
  // The letter file's table claims more records than a letter can hold.
  ASSERT_TRUE(plat::dos::writeFileAtomic("t19.dat", std::string(96, '\xff')));
  MessageBoxScript boxes;
  boxes.answer("The database files are damaged", plat::id::Ok, true);
  start();
  press('D', {.ctrl = true});
  EXPECT_EQ(boxes.pending(), 0u);
  // Once the damage is reported the window shows its empty state, and Smith J must not appear in
  // the list.
  EXPECT_EQ(plat::windowText(program->control(ChildWindow::Directory, 181)), "Empty Database");
  EXPECT_TRUE(plat::controls::listItems(program->control(ChildWindow::Directory, 176)).empty());
}

TEST_F(ProgramTest, TheTerminalSendsKeysAndShowsWhatComesBackWithinItsLine) {
  start();
  press('T', {.ctrl = true});
  ASSERT_TRUE(port->isOpen());
  // Cleared so that the comparison below sees only what the keys send, not what entering the mode
  // may have written.
  port->written.clear();
  plat::testing::typeText("AT");
  pump();
  press(plat::vk::Return);
  press(plat::vk::Back);
  EXPECT_EQ(port->written, "AT\r\b");  // no local echo
  // The 302 characters pass the limit twice: lines of 127 and 127 are broken off and 302 - 254 =
  // 48 remain in the current one. Pumping goes on until the input is empty, as one pass need not
  // read it all.
  port->receive("OK" + std::string(300, 'x'));
  while (!port->input.empty()) pump();
  EXPECT_LE(program->terminal().text().size(), TerminalLine::kLimit);
  port->receive("\r");
  while (!port->input.empty()) pump();
  // A carriage return clears the line held in memory, although the text already drawn stays on
  // screen.
  EXPECT_EQ(program->terminal().text(), "");
  // Choosing Terminal Mode again while the port is open reports it.
  MessageBoxScript boxes;
  boxes.answer("Error Opening Comms Device", plat::id::Ok);
  press('T', {.ctrl = true});
  EXPECT_EQ(boxes.pending(), 0u);
}

}  // namespace
}  // namespace kestrune::windows::testing
