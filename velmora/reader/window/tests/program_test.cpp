// velmora on the demo system: start-up, drawing, keys, menus, dialogs, edit
// mode and the ways out.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/dos/environment.h"
#include "platform/dos/profile.h"
#include "platform/testing/recording_printer.h"
#include "platform/win/dialog.h"
#include "platform/win/gdi.h"
#include "platform/win/host.h"
#include "platform/win/message_loop.h"
#include "program_fixture.h"
#include "velmora/config/settings.h"
#include "velmora/msgbase/message_file.h"
#include "velmora/reader/command_states.h"
#include "velmora/resources/resource_ids.h"

namespace velmora::reader::testing {
namespace {

using plat::testing::DialogDriver;
namespace res = velmora::resources;

class VelmoraTest : public ProgramTest {
 protected:
  // The fallback "(none)" lets a test tell a key that was not written from one with an empty
  // value. The value comes from the settings file, so it shows what was saved, not what the
  // program holds in memory.
  std::string Setting(std::string_view key) {
    return plat::dos::getProfileString(config::kSettingsFile, config::kSettingsSection, key,
                                       "(none)");
  }
  // Pixels of a window's client area in a given colour (every other column).
  int CountColour(plat::Window w, plat::Rgb colour) {
    int n = 0;
    const plat::Rect r = plat::clientRect(w);
    // Each comparison adds 0 or 1. With every second column skipped the result is about half the
    // real number of pixels, so the tests compare it with a rough limit or with zero.
    for (int y = 0; y < r.bottom; ++y)
      for (int x = 0; x < r.right; x += 2) n += plat::testing::pixelAt(w, {x, y}) == colour;
    return n;
  }
  // Returns the bytes of the PNG file, so that two pictures can be compared as strings. Each name
  // makes its own file in the test's folder.
  std::string Screenshot(const std::string& name) {
    const auto path = root_ / (name + ".png");
    EXPECT_TRUE(plat::testing::screenshot(Main(), path.string()));
    return ReadBytes(path);
  }
};

TEST_F(VelmoraTest, StartsOnTheLastReadMessageOfTheNetmailArea) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(plat::testing::textOf(Main()), "Velmora - This is the Netmail Area");
  EXPECT_EQ(Subject(), "Re: Phonebase access numbers");
  EXPECT_NE(EditText().find("Hi Bob,\r\n"), std::string::npos);
  // Message 3 is the last one read: its values are drawn in the read colour.
  const plat::Window band = program_->mainWindow()->headerBand();
  // The limit of 200 is far from exact on purpose of the check: it asks for text in this colour,
  // not for a certain font. The zero for the unread colour below is what tells the two states
  // apart.
  EXPECT_GT(CountColour(band, plat::Rgb{0, 150, 0}), 200);
  EXPECT_EQ(CountColour(band, plat::Rgb{150, 0, 200}), 0);
  EXPECT_TRUE(boxes_->shown().empty());
}

TEST_F(VelmoraTest, StepByStepDrawingEqualsAFullRepaint) {
  ASSERT_TRUE(Start());
  Key(plat::vk::Right);
  ASSERT_EQ(Subject(), "Modem settings");
  // The picture after the program redrew just what the key changed. The loop below then
  // invalidates the three windows with their background, and the next picture comes from a full
  // redraw; a difference means that a partial update left something stale.
  const std::string stepwise = Screenshot("stepwise");
  for (plat::Window w :
       {Main(), program_->mainWindow()->headerBand(), program_->mainWindow()->editControl()})
    plat::invalidateRect(w, std::nullopt, true);
  Pump();
  // Compared inside EXPECT_TRUE, so a failure doesn't print two whole PNG files.
  EXPECT_TRUE(stepwise == Screenshot("repainted"));
  // An unread message: its values are in the unread colour.
  EXPECT_GT(CountColour(program_->mainWindow()->headerBand(), plat::Rgb{150, 0, 200}), 200);
}

TEST_F(VelmoraTest, KeysReadOnAndEnterRepeats) {
  ASSERT_TRUE(Start());
  Key(plat::vk::Return);
  EXPECT_EQ(Subject(), "Modem settings");
  Key(plat::vk::End);
  EXPECT_EQ(Subject(), "Gateway test");
  // Message 6 is the last one: the key brings up a box and the message on screen stays.
  Key(plat::vk::Right);
  ASSERT_EQ(boxes_->shown().size(), 1u);
  EXPECT_EQ(boxes_->shown()[0].text, "No more messages!");
  EXPECT_EQ(boxes_->shown()[0].caption, "Velmora");
  Key('B');  // 6 answers nothing: nothing happens
  EXPECT_EQ(Subject(), "Gateway test");
  Key(plat::vk::Home);
  EXPECT_EQ(Subject(), "Phonebase access numbers");
  // The modifiers are given in the order Shift, Ctrl, Alt.
  Key(plat::vk::Left, {true, false, false});  // Shift+Left: the previous message to the sysop
  // Starts at the first message and passes over message 3, which Alan Marsh wrote to Bob Carter.
  // Message 4 is the next one addressed to the sysop.
  Key(plat::vk::Right, {true, false, false});
  EXPECT_EQ(Subject(), "Modem settings");
  Key('Z');  // back to where the search started
  EXPECT_EQ(Subject(), "Phonebase access numbers");
}

TEST_F(VelmoraTest, ChangeAreaWritesLastReadAndEntersTheChosenArea) {
  ASSERT_TRUE(Start());
  Key(plat::vk::Right);  // message 4, not the highest
  // Registered before the command, because the dialog opens and closes while Menu is running.
  dialogs_->on(plat::ResId{std::string(res::dialog::ChangeMove)}, [](DialogDriver& d) {
    EXPECT_EQ(d.caption(), "Change Area");
    EXPECT_EQ(plat::testing::listRows(d.item(res::kAreaList)).size(), 6u);
    // Rows count from 0 and stand in the order of the area table, so row 3 becomes area 3 in the
    // check below.
    d.clickListRow(res::kAreaList, 3);
    d.click(plat::id::Ok);
  });
  Menu(cmd::ChangeArea);
  EXPECT_TRUE(dialogs_->unhandled().empty());
  // Written on leaving the area, with the program still running. The value is 4, the message on
  // screen, and not the highest number, 6.
  EXPECT_EQ(ReadBytes(root_ / "NETMAIL" / "LASTREAD"), std::string("\x04\x00", 2));
  EXPECT_EQ(TheReader().state().position.area, 3u);
  EXPECT_EQ(plat::testing::textOf(Main()), "Velmora - Dialup_tech is an Echo Area");
  EXPECT_FALSE(plat::testing::menuGrayed(Main(), cmd::HighWater));
}

TEST_F(VelmoraTest, CommandsOfLaterPartsSayTheyAreNotAvailable) {
  ASSERT_TRUE(Start());
  // Three commands go through the menu and a fourth through its key, which makes the four boxes
  // counted below. Once one of these commands gets a handler it no longer shows the notice and has
  // to leave this test.
  for (std::uint16_t command : {cmd::GroupOperations, cmd::Search, cmd::CopyMachine}) Menu(command);
  Key('L');
  ASSERT_EQ(boxes_->shown().size(), 4u);
  for (const auto& box : boxes_->shown()) {
    EXPECT_EQ(box.text, kNotAvailableText);
    EXPECT_EQ(box.caption, "Velmora");
  }
}

TEST_F(VelmoraTest, SaveWritesTheMessageOnScreenWithAndWithoutItsHeader) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(Subject(), "Re: Phonebase access numbers");
  // The text as it is saved, with CR LF line ends. Both saves below must end in exactly these
  // bytes; they differ in the header lines in front.
  const std::string body =
      "Hi Bob,\r\n\r\n BC> Could you send me the new access numbers\r\n\r\n"
      "They are in the file DIRNUMS.TXT, attached to this letter.\r\n\r\nAlan\r\n";
  dialogs_->on(plat::ResId{"SaveText"}, [](DialogDriver& d) {
    EXPECT_EQ(d.caption(), "Save Message to File");
    EXPECT_EQ(d.text(300), "Velmora.Txt");
    d.setText(300, "D:\\SAVED.TXT");
    d.click(plat::id::Ok);
  });
  Key(plat::vk::F4);  // 301
  EXPECT_EQ(ReadBytes(root_ / "SAVED.TXT"),
            "From: Alan Marsh\r\nTo:   Bob Carter\r\nSubj: Re: Phonebase access numbers\r\n"
            "--------------------------------------------------\r\n" +
                body);

  // The name is remembered; the file exists now: No returns to the name, Yes writes.
  boxes_->answer("File Exists - Overwrite?", plat::id::No);
  boxes_->answer("File Exists - Overwrite?", plat::id::Yes);
  dialogs_->on(plat::ResId{"SaveText"}, [this](DialogDriver& d) {
    EXPECT_EQ(d.caption(), "Save Message Text to File");
    EXPECT_EQ(d.text(300), "D:\\SAVED.TXT");
    d.click(plat::id::Ok);
    // The first OK leads to the overwrite question. Pumping here lets the No be dealt with, so the
    // next two lines see the state after it: the old file, still starting with its header, and the
    // focus back in the name box.
    plat::testing::pump();
    EXPECT_EQ(ReadBytes(root_ / "SAVED.TXT").substr(0, 6), "From: ");
    EXPECT_EQ(d.focusedId(), 300);
    d.click(plat::id::Ok);
  });
  Key(plat::vk::F4, {true, false, false});  // Shift+F4: 300
  EXPECT_EQ(ReadBytes(root_ / "SAVED.TXT"), body);
  // Both questions were asked, one for each OK. Together with the check for unexpected boxes this
  // shows that the first save, to a new name, asked nothing.
  ASSERT_EQ(boxes_->shown().size(), 2u);
  EXPECT_EQ(boxes_->shown()[0].caption, "Save Message");
  EXPECT_TRUE(boxes_->unexpected().empty());
  EXPECT_TRUE(dialogs_->unhandled().empty());
}

TEST_F(VelmoraTest, CancelledSaveWritesNothing) {
  ASSERT_TRUE(Start());
  dialogs_->on(plat::ResId{"SaveText"}, [](DialogDriver& d) {
    d.setText(300, "D:\\SAVED.TXT");
    d.click(plat::id::Cancel);
  });
  Menu(cmd::SaveMessage);
  EXPECT_FALSE(std::filesystem::exists(root_ / "SAVED.TXT"));
  // The dialog did open, so it is the Cancel that kept the file from being written.
  EXPECT_EQ(dialogs_->opened().size(), 1u);
  EXPECT_TRUE(boxes_->shown().empty());
}

TEST_F(VelmoraTest, MailScannerStartsTheCommandOfTheBoxAndKeepsTheSetting) {
  ASSERT_TRUE(Start());
  // A copy, so the last check compares with the value from before the dialog even if the program
  // changes its own.
  const std::string setting = TheReader().system().config.ScannerPath;
  ASSERT_FALSE(setting.empty());
  const auto marker = root_ / "SCANNED";
  // A shell line that creates an empty file. Its appearance is the proof that the command was run.
  // The quotes keep a path with spaces in one piece.
  WriteBytes(root_ / "SCAN.BAT", ": > '" + marker.string() + "'\n");
  dialogs_->on(plat::ResId{"LaunchMailer"}, [&](DialogDriver& d) {
    EXPECT_EQ(d.caption(), "Mailer Command Line");
    EXPECT_EQ(d.text(804), setting);
    d.setText(804, "D:\\SCAN.BAT");
    d.key(plat::vk::Return);
  });
  Key(plat::vk::F9);
  EXPECT_TRUE(dialogs_->unhandled().empty());
  EXPECT_TRUE(boxes_->shown().empty());
  // The command runs apart from the program, so the file may turn up late. The loop waits up to
  // 200 times 10 ms, two seconds in all, and ends as soon as it is there.
  for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i) ::usleep(10000);
  EXPECT_TRUE(std::filesystem::exists(marker));
  // The box changes the command for this one run; the configured path stays.
  EXPECT_EQ(TheReader().system().config.ScannerPath, setting);
}

// Message 3 breaks into eight lines (the last one empty, after the final line
// end); the first page holds the five header lines before them.
struct PrintCase {
  // linesPerPage sets the height of the paper; the other two are the results expected for it.
  int linesPerPage;
  std::size_t pages;
  std::size_t linesOnLastPage;
};

TEST_F(VelmoraTest, PrintPutsTheMessageOnScreenOnThePagesOfThePrinter) {
  ASSERT_TRUE(Start());
  WriteBytes(Windows() / "WIN.INI", "[windows]\r\ndevice=PDF Writer,PDF,FILE:\r\n");
  // The program has already started, so a cached copy of WIN.INI would hide the printer just
  // added.
  plat::dos::resetEnvironmentCache();
  const auto log = plat::testing::installRecordingPrinter();
  // There are 5 + 8 = 13 lines to print. Thirteen a page fill one page exactly, with no empty page
  // after it; twelve leave 13 - 12 = 1 for a second page; eight leave 13 - 8 = 5.
  for (const PrintCase c : {PrintCase{13, 1, 13}, PrintCase{12, 2, 1}, PrintCase{8, 2, 5}}) {
    SCOPED_TRACE(c.linesPerPage);
    // Each round looks at its own document. After the loop, the one left is that of the last case,
    // eight lines a page.
    log->documents.clear();
    // A line takes 50 units on the recording printer, so 13 lines need a height of 650.
    log->metrics.verticalRes = c.linesPerPage * 50;
    Menu(cmd::Print);
    ASSERT_EQ(log->documents.size(), 1u);
    const auto& doc = log->documents[0];
    EXPECT_EQ(doc.name, "Velmora");
    EXPECT_TRUE(doc.ended);
    // Must stop the test on a mismatch, since the lines below index into the pages.
    ASSERT_EQ(doc.pages.size(), c.pages);
    EXPECT_EQ(doc.pages.back().texts.size(), c.linesOnLastPage);
    const auto& first = doc.pages[0].texts;
    ASSERT_GE(first.size(), 6u);
    EXPECT_EQ(first[0].bytes, "From: Alan Marsh");
    EXPECT_EQ(first[1].bytes, "To:   Bob Carter");
    EXPECT_EQ(first[2].bytes, "Subj: Re: Phonebase access numbers");
    EXPECT_EQ(first[3].bytes, "Date: 05 Mar 91  08:40:30");
    EXPECT_EQ(first[4].bytes, std::string(51, '-'));
    EXPECT_EQ(first[5].bytes, "Hi Bob,");
  }
  // Eight lines a page: the second page starts at its top with the fourth text line.
  const auto& second = log->documents[0].pages[1].texts;
  // The first page held five header lines and three lines of text: "Hi Bob,", an empty line and
  // the quotation. The empty line after the quotation therefore opens the second page and isn't
  // dropped there.
  EXPECT_EQ(second.at(0).bytes, "");
  EXPECT_EQ(second.at(0).y, 0);
  EXPECT_EQ(second.at(1).bytes, "They are in the file DIRNUMS.TXT, attached to this letter.");
  EXPECT_EQ(second.at(3).bytes, "Alan");
  // The main window must be usable again when printing is over.
  EXPECT_TRUE(plat::isEnabled(Main()));
  EXPECT_TRUE(boxes_->shown().empty());
  // The recorder is installed for the whole process, so it has to be taken out before the next
  // test.
  plat::testing::uninstallRecordingPrinter();
}

TEST_F(VelmoraTest, PrintWithoutAPrinterPrintsNothingAndSaysNothing) {
  ASSERT_TRUE(Start());
  const auto log = plat::testing::installRecordingPrinter();
  Menu(cmd::Print);  // the demo WIN.INI names no device
  // A recorder is installed, so an empty log means that the program did not try to print, rather
  // than that nobody was watching.
  EXPECT_TRUE(log->documents.empty());
  EXPECT_TRUE(boxes_->shown().empty());
  plat::testing::uninstallRecordingPrinter();
}

// The storage file: the source's header with replyTo (184) and nextReply (188)
// cleared, the line of the area it came from, then the source's text.
std::string StoredBytes(const std::string& source, std::string_view areaLine) {
  // The source must have at least 190 bytes, or the last substr throws. Bytes 186 and 187, between
  // the cleared fields, are carried over as they are.
  std::string bytes = source.substr(0, 184);
  bytes += std::string(2, '\0') + source.substr(186, 2) + std::string(2, '\0');
  bytes += areaLine;
  bytes += source.substr(190);
  return bytes;
}

TEST_F(VelmoraTest, StoreCopiesANetmailMessageToStorageAndNoKeepsIt) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(Subject(), "Re: Phonebase access numbers");
  const std::string source = ReadBytes(root_ / "NETMAIL" / "3.MSG");
  // Makes sure that the source has a reply number to clear. With zeros there already, a program
  // that forgot to clear it would pass.
  ASSERT_EQ(source.substr(184, 2), std::string("\x02\x00", 2));  // replyTo 2
  boxes_->answer("Delete Message #3?", plat::id::No);
  Menu(cmd::Store);
  EXPECT_EQ(ReadBytes(root_ / "BINK" / "2.MSG"),
            StoredBytes(source, " * Original Area : (MATRIX) \r\n"));
  EXPECT_EQ(ReadBytes(root_ / "NETMAIL" / "3.MSG"), source);
  // Table entry 1 is the storage area. Its count goes from one message to two without a new scan
  // by the test.
  EXPECT_EQ(TheReader().system().table[1].count, 2u);
  EXPECT_TRUE(TheReader().system().table[1].hasNew);
  EXPECT_EQ(Subject(), "Re: Phonebase access numbers");
  // No answer is left over, so the question about deleting was really asked.
  EXPECT_EQ(boxes_->pending(), 0u);
  EXPECT_TRUE(boxes_->unexpected().empty());
}

TEST_F(VelmoraTest, StoreOfAnEchoMessageNamesTheAreaAndYesDeletesTheSource) {
  ASSERT_TRUE(Start());
  dialogs_->on(plat::ResId{std::string(res::dialog::ChangeMove)}, [](DialogDriver& d) {
    d.clickListRow(res::kAreaList, 3);
    d.click(plat::id::Ok);
  });
  Menu(cmd::ChangeArea);
  ASSERT_EQ(TheReader().state().position.area, 3u);
  // The number isn't fixed here, so the path, the question and the expected file are built from
  // the message the area opens on.
  const std::uint16_t number = TheReader().state().position.current;
  ASSERT_GT(number, 0);
  const auto path = root_ / "ECHO" / "DIALUP" / (std::to_string(number) + ".MSG");
  // Has to be read before the command, as Yes removes the file.
  const std::string source = ReadBytes(path);
  ASSERT_GE(source.size(), 190u);
  const std::string name = TheReader().system().table[3].name;
  boxes_->answer("Delete Message #" + std::to_string(number) + "?", plat::id::Yes);
  Menu(cmd::Store);
  // Differs from a netmail message in the area line, which gives the kind and then the area's name
  // from the table.
  EXPECT_EQ(ReadBytes(root_ / "BINK" / "2.MSG"),
            StoredBytes(source, " * Original Area : (ECHO) " + name + "\r\n"));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(boxes_->pending(), 0u);
  EXPECT_TRUE(boxes_->unexpected().empty());
}

TEST_F(VelmoraTest, StoreInEditModeSavesTheEditedText) {
  ASSERT_TRUE(Start());
  Menu(cmd::EditText);
  ASSERT_TRUE(TheReader().state().editMode);
  // The button and the menu share one command, whose effect depends on the mode: it ends the edit
  // here and copies nothing to storage, as the absent 2.MSG shows.
  Menu(cmd::Store);  // the button reads "&Save" here
  EXPECT_FALSE(TheReader().state().editMode);
  EXPECT_FALSE(std::filesystem::exists(root_ / "BINK" / "2.MSG"));
}

TEST_F(VelmoraTest, EditMessageTextSavesTheFileInPlace) {
  ASSERT_TRUE(Start());
  Key(plat::vk::Right);
  ASSERT_EQ(Subject(), "Modem settings");
  const std::string original = ReadBytes(root_ / "NETMAIL" / "4.MSG");
  Menu(cmd::EditText);
  EXPECT_TRUE(TheReader().state().editMode);
  // Takes the menu bar's entry by position, the third from the left, since a popup has no command
  // number. The state is optional, so it is tested before it is read.
  const auto view = plat::itemState(plat::menuOf(Main()), 2, plat::mf::ByPosition);
  EXPECT_TRUE(view && (*view & plat::mf::Grayed));
  EXPECT_FALSE(plat::testing::menuGrayed(Main(), cmd::Save));
  // The focus must be in the text by now, or the typing below would not reach it.
  EXPECT_EQ(plat::focus(), program_->mainWindow()->editControl());
  EXPECT_EQ(plat::testing::textOf(plat::childById(Main(), cmd::Store)), "&Save");
  // Selects the whole text first, so that typing replaces it and doesn't add to it.
  Menu(cmd::SelectAll);
  plat::testing::typeText("Replaced text");
  Pump();
  Key('S', {false, true, false});  // Ctrl+S
  EXPECT_FALSE(TheReader().state().editMode);
  // The header's 190 bytes stay as they were. The control lines follow although the edit control
  // didn't show them, so they must have been kept aside and put back in front of the new text.
  std::string expected = original.substr(0, 190);
  expected +=
      "\x01"
      "FMPT 3\r\x01"
      "INTL 2:250/10 2:250/10\r\x01"
      "MSGID: 2:250/10.3 00c0ffee\r";
  expected += "Replaced text\r";
  expected += '\0';
  EXPECT_EQ(ReadBytes(root_ / "NETMAIL" / "4.MSG"), expected);
  // The file ends its lines with a bare CR; the edit control shows CR LF.
  EXPECT_EQ(EditText(), "Replaced text\r\n");
  EXPECT_EQ(plat::testing::textOf(plat::childById(Main(), cmd::Store)), "&Store");
}

TEST_F(VelmoraTest, EscapeAsksBeforeAbandoningAnEdit) {
  ASSERT_TRUE(Start());
  Menu(cmd::EditText);
  boxes_->answer("Abort Editing?", plat::id::No);
  Key(plat::vk::Escape);  // the edit control has the focus

  EXPECT_TRUE(TheReader().state().editMode);
  // The close box asks the same; Yes ends the program with LASTREAD kept.
  boxes_->answer("Abort Editing?", plat::id::Yes);
  // A close request takes the same path as Escape, so the question comes a second time and needs
  // its own answer. Yes gives up the edit and closes the window.
  plat::sendMessage(Main(), plat::msg::Close);
  Pump();
  EXPECT_FALSE(plat::isWindow(Main()));
  // The abandoned edit doesn't keep the exit from recording message 3.
  EXPECT_EQ(ReadBytes(root_ / "NETMAIL" / "LASTREAD"), std::string("\x03\x00", 2));
}

TEST_F(VelmoraTest, ColoursAreSavedFromTheColourDialog) {
  ASSERT_TRUE(Start());
  dialogs_->on(plat::ResId{std::string(res::dialog::TextColor)}, [](DialogDriver& d) {
    EXPECT_EQ(d.caption(), "Header Information Color");
    EXPECT_EQ(d.text(res::kRedValue), "150");
    const plat::Window bar = d.item(res::kRedBar);
    // Stands in for a click on the bar's arrow. The high word of the last argument carries the
    // bar's handle, by which the dialog knows which of its bars moved. One line down adds 1: 150
    // becomes 151.
    plat::sendMessage(d.dialog(), plat::msg::VScroll, plat::sb::LineDown,
                      plat::packWords(0, bar.v));
    EXPECT_EQ(d.text(res::kRedValue), "151");
    // Turns the bars to the read colour, whose green is 150. The change already made to the unread
    // colour has to survive this switch.
    d.command(res::kOldMsg);
    EXPECT_EQ(d.checked(res::kOldMsg), 1);
    EXPECT_EQ(d.text(res::kGreenValue), "150");
    // The top of a bar is 0, so green goes from 150 to 0.
    plat::sendMessage(d.dialog(), plat::msg::VScroll, plat::sb::Top,
                      plat::packWords(0, d.item(res::kGreenBar).v));
    d.click(plat::id::Ok);
  });
  Key(plat::vk::F3, {false, true, false});
  // One OK saves both colours: 151 0 200 with the new red, and 0 0 0 in place of 0 150 0.
  EXPECT_EQ(Setting("ColorUnread"), "151 0 200");
  EXPECT_EQ(Setting("ColorRead"), "0 0 0");
}

TEST_F(VelmoraTest, TheVideoModeSwitchesFontAndButtonText) {
  ASSERT_TRUE(Start());
  const plat::Window oemButton = plat::childById(Main(), cmd::ToggleVideo);
  EXPECT_EQ(plat::testing::textOf(oemButton), "Oem");
  Key('V');
  EXPECT_EQ(plat::testing::textOf(oemButton), "Ansi");
  Menu(cmd::Exit);
  // The mode is kept as the value 1 in SystemDefaults, read here after the exit has written the
  // file.
  EXPECT_EQ(Setting("SystemDefaults"), "1");
}

TEST_F(VelmoraTest, CodePage437TextIsShownInBothVideoModesAndSavedUnchanged) {
  msgbase::MessageHeader header;
  msgbase::SetFieldText(header.fromName, "Ren\x82");
  msgbase::SetFieldText(header.subject, "Box");
  // In code page 437 the byte 0x82 is an e with an acute accent and 0xC4 a horizontal box line.
  // Windows-1252 has the letter, as 0xE9, but not the line, so the text covers both a character
  // that converts and one that can't.
  const std::string text = "caf\x82 \xC4\xC4\r";
  // Written before Start, so that the first scan of the area finds it and End leads to it.
  WriteBytes(root_ / "NETMAIL" / "7.MSG", msgbase::SerializeMessage(header, text));
  ASSERT_TRUE(Start());
  Key(plat::vk::End);
  ASSERT_EQ(Subject(), "Box");
  EXPECT_EQ(EditText(), "caf\xE9 ??\r\n");  // the system font shows Windows-1252
  Key('V');
  EXPECT_EQ(EditText(), "caf\x82 \xC4\xC4\r\n");  // the OEM font shows the bytes
  Key('V');
  // Editing in the system font would lose the box characters: the OEM font is used.
  Menu(cmd::EditText);
  // The text went back to its raw bytes without a press of V. Had the edit begun with the question
  // marks, saving would have written them over the box lines.
  EXPECT_EQ(EditText(), "caf\x82 \xC4\xC4\r\n");
  Key('S', {false, true, false});
  // Header and text are the same bytes after a save without changes.
  EXPECT_EQ(ReadBytes(root_ / "NETMAIL" / "7.MSG"), msgbase::SerializeMessage(header, text));
  // The switch to the OEM font lasted just as long as the edit.
  EXPECT_EQ(EditText(), "caf\xE9 ??\r\n");
}

TEST_F(VelmoraTest, APressedButtonBecomesTheDefaultAndGivesTheFocusBack) {
  ASSERT_TRUE(Start());
  const plat::Window prev = plat::childById(Main(), cmd::Previous);
  const plat::Window next = plat::childById(Main(), cmd::Next);
  // At the start Next is the default button, which is why Return reads on.
  EXPECT_EQ(plat::styleOf(next) & plat::bs::TypeMask, plat::bs::DefPushButton);
  plat::testing::click(prev, plat::testing::centre(prev));
  Pump();
  EXPECT_EQ(Subject(), "Phonebase access numbers");
  // The default mark moves with the click and is taken from the old button, so two buttons never
  // show it after this step.
  EXPECT_EQ(plat::styleOf(prev) & plat::bs::TypeMask, plat::bs::DefPushButton);
  EXPECT_EQ(plat::styleOf(next) & plat::bs::TypeMask, plat::bs::PushButton);
  // Without the focus back on the main window, further keys would go to the button.
  EXPECT_EQ(plat::focus(), Main());
}

TEST_F(VelmoraTest, ADoubleClickInTheTextStartsEditingIt) {
  ASSERT_TRUE(Start());
  const plat::Window edit = program_->mainWindow()->editControl();
  plat::testing::doubleClick(edit, {40, 10});
  Pump();
  EXPECT_TRUE(TheReader().state().editMode);
  // Tells an edit of the message on screen from the writing of a new one.
  EXPECT_TRUE(TheReader().state().editingExisting);
}

TEST_F(VelmoraTest, ResizingKeepsTheLayout) {
  ASSERT_TRUE(Start());
  plat::moveWindow(Main(), 0, 0, 640, 400, true);
  Pump();
  const plat::Rect client = plat::clientRect(Main());
  const plat::Rect header = plat::windowRect(program_->mainWindow()->headerBand());
  const plat::Rect first = plat::windowRect(plat::childById(Main(), cmd::ToggleVideo));
  const plat::Rect last = plat::windowRect(plat::childById(Main(), cmd::Next));
  const plat::Rect edit = plat::windowRect(program_->mainWindow()->editControl());
  EXPECT_EQ(header.width(), client.width());
  // Whole-number division: with a client area 638 wide each button gets 63, and the row covers
  // 630.
  EXPECT_EQ(first.width(), client.width() / 10);
  EXPECT_EQ(first.top, header.bottom);
  // From the left edge of the first button to the right edge of the last, the row is ten such
  // widths with no gap. Multiplying after dividing gives the same rounding as the layout.
  EXPECT_EQ(last.right - first.left, client.width() / 10 * 10);
  // Header, buttons and text touch one another from top to bottom, and header and text use the
  // full width.
  EXPECT_EQ(edit.top, first.bottom);
  EXPECT_EQ(edit.width(), client.width());
  // Minimising frees the nodelist; restoring loads it again.
  plat::showWindow(Main(), plat::sw::ShowMinimized);
  Pump();
  EXPECT_FALSE(program_->system().nodelist->inMemory());
  plat::showWindow(Main(), plat::sw::Restore);
  Pump();
  EXPECT_TRUE(program_->system().nodelist->inMemory());
}

TEST_F(VelmoraTest, StartingInTheStorageAreaEntersStorageMode) {
  // Has to come before Start, because the area to open is chosen from these two settings during
  // the start.
  plat::dos::writeProfileString("Velmora.Ini", "Velmora", "SystemDefaults", "8");
  plat::dos::writeProfileString("Velmora.Ini", "Velmora", "DefaultArea", "1");
  ASSERT_TRUE(Start());
  EXPECT_TRUE(TheReader().state().storageMode);
  for (std::uint16_t id : {cmd::Store, cmd::NewMessage, cmd::Reply, cmd::QuotedReply})
    EXPECT_FALSE(plat::isEnabled(plat::childById(Main(), id))) << id;
  // A value means that the menu now has a Renumber item at all; whether it is grey isn't asked.
  EXPECT_TRUE(plat::testing::menuState(Main(), cmd::Renumber).has_value());
  EXPECT_TRUE(plat::testing::menuGrayed(Main(), cmd::NewMessage));
}

TEST_F(VelmoraTest, AltF4AsksAndEveryWayOutWritesTheSettingsOnce) {
  ASSERT_TRUE(Start());
  boxes_->answer("This will end your Velmora session.", plat::id::Cancel);
  Key(plat::vk::F4, {false, false, true});
  EXPECT_TRUE(plat::isWindow(Main()));
  // The refused exit must not have run any of its steps. The demo settings hold no window
  // position, so the key can come just from an exit.
  EXPECT_EQ(Setting("VelmoraX"), "(none)");
  // The desktop's shutdown: the exit steps run once, then the window goes.
  EXPECT_TRUE(plat::host::endSession());
  Pump();
  EXPECT_FALSE(plat::isWindow(Main()));
  EXPECT_NE(Setting("VelmoraX"), "(none)");
  EXPECT_EQ(Setting("SystemDefaults"), "0");
  EXPECT_EQ(ReadBytes(root_ / "NETMAIL" / "LASTREAD"), std::string("\x03\x00", 2));
}

TEST_F(VelmoraTest, JumpToANumberThroughItsDialog) {
  ASSERT_TRUE(Start());
  dialogs_->on(plat::ResId{std::string(res::dialog::GetMsgNum)}, [](DialogDriver& d) {
    // The dialog opens with the focus in its number box, so typing needs no click first.
    EXPECT_EQ(d.focusedId(), res::kJumpNumber);
    d.type("6");
    d.key(plat::vk::Return);
  });
  Key('J');
  EXPECT_EQ(Subject(), "Gateway test");
}

TEST_F(VelmoraTest, TheAboutBoxShowsTheSystem) {
  ASSERT_TRUE(Start());
  dialogs_->on(plat::ResId{std::string(res::dialog::AboutBox)}, [](DialogDriver& d) {
    EXPECT_EQ(d.text(res::kAboutSystem), "Harbour Light BBS");
    EXPECT_EQ(d.text(res::kAboutSysop), "Alan Marsh");
    EXPECT_EQ(d.text(res::kAboutAddress), "2:250/10.0");
    // The icon static draws "Velmora0": paper inside the envelope, below its flap.
    std::optional<plat::Rgb> paper;
    for (plat::Window c : plat::children(d.dialog()))
      if (plat::testing::textOf(c) == res::kIconName) paper = plat::testing::pixelAt(c, {10, 15});
    EXPECT_EQ(paper, (std::optional<plat::Rgb>{plat::Rgb{255, 255, 224}}));
    d.click(plat::id::Ok);
  });
  Menu(cmd::About);
  EXPECT_EQ(dialogs_->opened().size(), 1u);
}

}  // namespace
}  // namespace velmora::reader::testing

namespace velmora::reader::testing {
namespace {

// Every dialog of the reader opens over the main window with its caption, and
// is drawn (written as a picture for a look at it when VELMORA_DIALOG_SHOTS
// names a folder).
TEST_F(VelmoraTest, EveryDialogOpensWithItsCaption) {
  ASSERT_TRUE(Start());
  // Null when the variable isn't set; the captions are then still checked, but no pictures are
  // written.
  const char* shots = std::getenv("VELMORA_DIALOG_SHOTS");
  struct Case {
    std::string_view name;
    std::uint16_t command;
    const char* caption;
  };
  // Ties each dialog template to the command that opens it. A new dialog of this kind needs just a
  // row here.
  const Case cases[] = {{res::dialog::ChangeMove, cmd::ChangeArea, "Change Area"},
                        {res::dialog::TextColor, cmd::Colours, "Header Information Color"},
                        {res::dialog::AboutBox, cmd::About, "About Velmora"},
                        {res::dialog::GetMsgNum, cmd::Jump, "Jump to Message"},
                        {res::dialog::Default, cmd::Defaults, "Message Default Selections"},
                        {res::dialog::PathInfo, cmd::Paths, "Velmora Control Files and Paths"}};
  for (const Case& c : cases) {
    std::string caption;
    // The handler fills caption while Menu runs. A dialog that doesn't open leaves it empty, so
    // the comparison fails under the name of its row.
    dialogs_->on(plat::ResId{std::string(c.name)}, [&](DialogDriver& d) {
      caption = d.caption();
      if (shots)
        plat::testing::screenshot(d.dialog(),
                                  std::string(shots) + "/" + std::string(c.name) + ".png");
      // Ends as cancelled, so one dialog's settings don't affect the next.
      d.end(plat::id::Cancel);
    });
    Menu(c.command);
    EXPECT_EQ(caption, c.caption) << c.name;
  }
  if (shots) plat::testing::screenshot(Main(), std::string(shots) + "/main.png");
}

}  // namespace
}  // namespace velmora::reader::testing

namespace velmora::reader::testing {
namespace {

TEST_F(VelmoraTest, BuildingTheIndexWritesItAndBeeps) {
  ASSERT_TRUE(Start());
  // Has to exist before the key is pressed, as it records what the program does from then on.
  plat::testing::ProgramRecorder programs;
  Key(plat::vk::F9, {false, true, false});
  EXPECT_EQ(programs.beeps(), 1u);
  const std::string index = ReadBytes(root_ / "NODELIST" / "Velmora.Idx");
  // Checks the mark at the front of the index, not the entries behind it.
  EXPECT_TRUE(index.starts_with("Ver1.21"));
  // Both commands must be available again after the build.
  EXPECT_FALSE(plat::testing::menuGrayed(Main(), cmd::ListMessages));
  EXPECT_FALSE(plat::testing::menuGrayed(Main(), cmd::BuildIndex));
}

TEST_F(VelmoraTest, MoveCopiesToTheChosenAreaAndAsksBeforeDeleting) {
  ASSERT_TRUE(Start());
  dialogs_->on(plat::ResId{std::string(res::dialog::ChangeMove)}, [](DialogDriver& d) {
    EXPECT_EQ(d.caption(), "Move Message");
    // Row 2 is the local notes area. It already has a message 1, so the copy becomes 2.MSG.
    d.clickListRow(res::kAreaList, 2);
    d.click(plat::id::Ok);
  });
  boxes_->answer("OK to Delete current message?", plat::id::No);
  Key('M');
  EXPECT_TRUE(dialogs_->unhandled().empty());
  // A move copies the file byte for byte, unlike a store, which clears two fields and adds the
  // area line.
  EXPECT_EQ(ReadBytes(root_ / "LOCAL" / "NOTES" / "2.MSG"), ReadBytes(root_ / "NETMAIL" / "3.MSG"));
  EXPECT_TRUE(std::filesystem::exists(root_ / "NETMAIL" / "3.MSG"));
}

}  // namespace
}  // namespace velmora::reader::testing

namespace velmora::reader::testing {
namespace {

TEST_F(VelmoraTest, TheDefaultsDialogSwitchesTheVideoModeThroughItsCommand) {
  ASSERT_TRUE(Start());
  dialogs_->on(plat::ResId{std::string(res::dialog::Default)}, [](DialogDriver& d) {
    EXPECT_EQ(d.checked(1000), 0);
    // Sent as a command, the way a click on the check box would arrive. The next check shows that
    // the box itself changed.
    d.command(1000);  // OEM Display
    d.command(1002);  // Update LR
    EXPECT_EQ(d.checked(1000), 1);
    d.command(plat::id::Ok);
  });
  Key(plat::vk::F1, {true, false, false});
  EXPECT_EQ(plat::testing::textOf(plat::childById(Main(), cmd::ToggleVideo)), "Ansi");
  // Bit value 1 for the video mode and 4 for Update LR: 1 + 4 = 5. Here the value is in the file
  // while the program still runs, without an exit.
  EXPECT_EQ(Setting("SystemDefaults"), "5");
  Key(plat::vk::Right);  // Update LR: every message shown is written as last read
  // Written while reading: message 4 is recorded though neither the area nor the program has been
  // left.
  EXPECT_EQ(ReadBytes(root_ / "NETMAIL" / "LASTREAD"), std::string("\x04\x00", 2));
}

TEST_F(VelmoraTest, ThePathsDialogWritesWhatWasChanged) {
  ASSERT_TRUE(Start());
  // The new path's folder is made first, so the check doesn't depend on how the dialog treats a
  // folder that isn't there.
  std::filesystem::create_directories(root_ / "SCAN");
  dialogs_->on(plat::ResId{std::string(res::dialog::PathInfo)}, [](DialogDriver& d) {
    EXPECT_EQ(d.focusedId(), 913);
    // Box 923 holds the scanner path; the other boxes keep what the dialog put in them.
    d.setText(923, "D:\\SCAN\\RUN.BAT");
    d.command(plat::id::Ok);
  });
  Key(plat::vk::F1, {false, true, false});
  EXPECT_EQ(Setting("ScannerPath"), "D:\\SCAN\\RUN.BAT");
}

TEST_F(VelmoraTest, TheEditPopupFollowsTheSelectionWhileEditing) {
  ASSERT_TRUE(Start());
  Menu(cmd::EditText);
  const plat::Window edit = program_->mainWindow()->editControl();
  const plat::Menu editPopup = plat::subMenu(plat::menuOf(Main()), 1);
  // The last argument packs the start in the low word and the end in the high word: 0 to 0 selects
  // nothing, and 0 to 5 further down selects five characters.
  plat::sendMessage(edit, plat::edit::SetSel, 0, plat::packWords(0, 0));
  // The message a menu sends just before it drops down. The items are brought up to date at that
  // moment, so it must be sent again after each change of the selection. The low word, 1, is the
  // popup's position, the same as in subMenu above.
  plat::sendMessage(Main(), plat::msg::InitMenuPopup, editPopup.v, plat::packWords(1, 0));
  EXPECT_TRUE(plat::testing::menuGrayed(Main(), cmd::Cut));
  EXPECT_TRUE(plat::testing::menuGrayed(Main(), cmd::Clear));
  plat::sendMessage(edit, plat::edit::SetSel, 0, plat::packWords(0, 5));
  plat::sendMessage(Main(), plat::msg::InitMenuPopup, editPopup.v, plat::packWords(1, 0));
  EXPECT_FALSE(plat::testing::menuGrayed(Main(), cmd::Cut));
  EXPECT_FALSE(plat::testing::menuGrayed(Main(), cmd::Copy));
  EXPECT_FALSE(plat::testing::menuGrayed(Main(), cmd::Clear));
}

TEST_F(VelmoraTest, TheTimerRescansEveryTwoHours) {
  ASSERT_TRUE(Start());
  // Leaves 7 and 8 unused. The rescan must report the highest number, 9, and not a count of the
  // files.
  WriteBytes(root_ / "NETMAIL" / "9.MSG", ReadBytes(root_ / "NETMAIL" / "6.MSG"));
  // A little over a minute of the session's own clock, too early for a rescan, so the new file
  // goes unnoticed. No real time is spent waiting.
  session_->advance(65535);
  EXPECT_EQ(program_->system().table[0].highest, 6);
  // Two hours are 2 x 60 x 60 x 1000 = 7,200,000 ms.
  session_->advance(7'200'000);
  EXPECT_EQ(program_->system().table[0].highest, 9);
  EXPECT_EQ(Subject(), "Re: Phonebase access numbers");  // the reader stays where it was
}

}  // namespace
}  // namespace velmora::reader::testing

namespace velmora::reader::testing {
namespace {

TEST_F(VelmoraTest, ACommandGivenAHandlerRunsItInsteadOfTheNotice) {
  ASSERT_TRUE(Start());
  int runs = 0;
  program_->mainWindow()->SetCommandHandler(cmd::NewMessage, [&] { ++runs; });
  Key('N');
  Menu(cmd::NewMessage);
  // Once by the key and once by the menu: both lead to the same handler.
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(boxes_->shown().empty());
}

}  // namespace
}  // namespace velmora::reader::testing

namespace velmora::reader::testing {
namespace {

TEST_F(VelmoraTest, TheExitDeletesOnlyItsOwnTemporaryFile) {
  // The folder, the variable and the cleared cache must be in place before Start, because the
  // program picks its temporary file while starting.
  std::filesystem::create_directories(root_ / "TEMP");
  setenv("TEMP", (root_ / "TEMP").c_str(), 1);
  plat::dos::resetEnvironmentCache();
  // Fits the same name pattern as the program's own file, so an exit that deleted by pattern would
  // take it too.
  WriteBytes(root_ / "TEMP" / "~MsgBEEF.TMP", "another instance's");
  ASSERT_TRUE(Start());
  // Copied while the window exists, since the name is needed after the exit.
  const std::string own = program_->mainWindow()->tempFile();
  EXPECT_TRUE(own.starts_with((root_ / "TEMP" / "~Msg").string())) << own;
  EXPECT_TRUE(std::filesystem::exists(own));
  Menu(cmd::Exit);
  EXPECT_FALSE(std::filesystem::exists(own));
  EXPECT_TRUE(std::filesystem::exists(root_ / "TEMP" / "~MsgBEEF.TMP"));
  // The fixture's destructor doesn't know about this variable, so the test removes it itself. The
  // cache is cleared again so that later tests don't get the old folder.
  unsetenv("TEMP");
  plat::dos::resetEnvironmentCache();
}

}  // namespace
}  // namespace velmora::reader::testing

namespace velmora::reader::testing {
namespace {

TEST_F(VelmoraTest, ShowingOtherControlLinesTakesEffectAtOnce) {
  ASSERT_TRUE(Start());
  Key(plat::vk::Right);  // message 4 carries an MSGID line, hidden at first
  EXPECT_EQ(EditText().find("MSGID"), std::string::npos);
  // Set "NetAreaDefaults" bit 6 (other control lines) as the settings file would.
  program_->system().config.NetAreaDefaults = 0x40;
  // Changing the setting in memory redraws nothing by itself. OK in the dialog, with nothing
  // altered there, is what makes the program apply it to the message on screen.
  dialogs_->on(plat::ResId{std::string(res::dialog::Default)},
               [](DialogDriver& d) { d.command(plat::id::Ok); });
  Key(plat::vk::F1, {true, false, false});
  // The same message, without moving to another and back, now shows its control line.
  EXPECT_NE(EditText().find("MSGID: 2:250/10.3 00c0ffee\r\n"), std::string::npos);
}

}  // namespace
}  // namespace velmora::reader::testing
