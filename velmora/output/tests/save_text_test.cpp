/*
 * Checks the path from a stored message to a text file: reading it as displayed, wrapping its
 * lines, putting the header block in front, and deciding what to do about an existing file. The
 * pure steps are tested on strings and enum values. The SaveFlow tests run the whole save against
 * a scratch folder, with a scripted user interface and a scripted answer to the overwrite
 * question. A SaveStep result tells the dialog whether the file was written, the name must be
 * entered again, or the dialog closes.
 */
#include "velmora/output/save_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/temp_directory.h"
#include "velmora/msgbase/message_file.h"
#include "velmora/msgbase/scripted_user_interface.h"

namespace velmora::output {
namespace {

using msgbase::BoxAnswer;

msgbase::MessageHeader Header(std::string_view from, std::string_view to, std::string_view subj) {
  msgbase::MessageHeader h;
  msgbase::SetFieldText(h.fromName, from);
  msgbase::SetFieldText(h.toName, to);
  msgbase::SetFieldText(h.subject, subj);
  return h;
}

std::string Repeat(std::string_view piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

// Both texts are std::string rather than char pointers so that a case can carry a NUL inside its
// input.
struct WrapCase {
  const char* name;
  std::string text;
  std::string saved;
};

TEST(WrapSavedText, LinesAsTheSavedFileHoldsThem) {
  const std::string x79(79, 'x');
  // A line holds at most 79 bytes before its CR LF, so 85 letters without a blank become 79 and 6.
  // When there is a blank or tab to break at, it stays at the end of the first line: 70 letters
  // and a tab make 71 bytes, and the 20 letters after it move down whole. The NUL case passes its
  // length of 5 because a plain literal would already end at the NUL and prove nothing.
  const WrapCase cases[] = {
      {"lines with CR LF stay", "Hello\r\nWorld\r\n", "Hello\r\nWorld\r\n"},
      {"a missing end gets CR LF", "abc", "abc\r\n"},
      {"a bare CR gets its LF", "a\rb", "a\r\nb\r\n"},
      {"empty lines travel with the line before", "a\r\n\r\n\r\nb", "a\r\n\r\n\r\nb\r\n"},
      {"bytes 1 to 12 at line starts are skipped", "\t\x01indented\r\n\x0c\x0bpage",
       "indented\r\npage\r\n"},
      {"bytes 1 to 12 inside a line stay", "a\tb\r\n", "a\tb\r\n"},
      // 15 x "abcd " (75 bytes, last blank at 74) then 25 letters: 100 bytes.
      {"a 100-byte line breaks after its last blank", Repeat("abcd ", 15) + "efghijklmnopqrstuvwxy",
       Repeat("abcd ", 15) + "\r\nefghijklmnopqrstuvwxy\r\n"},
      {"a line without blanks is cut at 79", std::string(85, 'x'),
       x79 + "\r\n" + std::string(6, 'x') + "\r\n"},
      {"79 bytes before the line end are no cut", x79 + "\r\nz", x79 + "\r\nz\r\n"},
      {"79 bytes at the end of the text are no cut", x79, x79 + "\r\n"},
      {"a tab counts as white space", std::string(70, 'y') + "\t" + std::string(20, 'z'),
       std::string(70, 'y') + "\t\r\n" + std::string(20, 'z') + "\r\n"},
      {"the text ends at a NUL", std::string("ab\0cd", 5), "ab\r\n"},
      {"nothing but skipped bytes gives nothing", "\x01\x02", ""},
      {"an empty text gives nothing", "", ""},
  };
  for (const WrapCase& c : cases) EXPECT_EQ(WrapSavedText(c.text), c.saved) << c.name;
}

TEST(FormatSavedMessage, TheHeaderBlockComesFirstOnlyWhenAskedFor) {
  const auto header = Header("Joe Sysop", "All", "Test");
  const std::string block =
      "From: Joe Sysop\r\nTo:   All\r\nSubj: Test\r\n"
      "--------------------------------------------------\r\n";
  // The text passes through unchanged after the block. The block has no date line, unlike the
  // printed one.
  EXPECT_EQ(FormatSavedMessage(SaveKind::WithHeader, header, "Hi\r\n"), block + "Hi\r\n");
  EXPECT_EQ(FormatSavedMessage(SaveKind::TextOnly, header, "Hi\r\n"), "Hi\r\n");
  EXPECT_EQ(SaveDialogCaption(SaveKind::WithHeader), "Save Message to File");
  EXPECT_EQ(SaveDialogCaption(SaveKind::TextOnly), "Save Message Text to File");
}

TEST(DecideOverwrite, TheAnswerDecidesOnlyForAnExistingFile) {
  // The answer is No, yet the step is Write, because the answer counts for nothing when there is
  // no file to replace.
  EXPECT_EQ(DecideOverwrite(false, BoxAnswer::No), SaveStep::Write);
  EXPECT_EQ(DecideOverwrite(true, BoxAnswer::Yes), SaveStep::Write);
  EXPECT_EQ(DecideOverwrite(true, BoxAnswer::No), SaveStep::ReturnToName);
  EXPECT_EQ(DecideOverwrite(true, BoxAnswer::Cancel), SaveStep::Close);
}

class SaveFlow : public ::testing::Test {
 protected:
  // Runs one save and answers the overwrite question, if it comes, with the given answer. The
  // callback counts its calls, so a test can tell a question that was never asked from one that
  // was answered. The remembered name and the boxes carry over between calls within one test.
  SaveStep Save(const std::string& name, BoxAnswer answer) {
    return SaveMessageText(SaveKind::WithHeader, message, name, remembered, ui, [&] {
      ++questions;
      return answer;
    });
  }
  plat::testing::TempDirectory tmp;
  SavedMessage message{Header("Ann", "Bob", "Hi"), "One\r\n"};
  std::string remembered{kDefaultSaveName};
  msgbase::ScriptedUserInterface ui;
  int questions = 0;
  const std::string expected =
      "From: Ann\r\nTo:   Bob\r\nSubj: Hi\r\n"
      "--------------------------------------------------\r\nOne\r\n";
};

TEST_F(SaveFlow, ANewFileIsWrittenWithoutAQuestion) {
  const std::string path = tmp.file("out.txt");
  // Cancel would close the dialog if the question were asked, so a Write result also shows that
  // the answer was not used.
  EXPECT_EQ(Save(path, BoxAnswer::Cancel), SaveStep::Write);
  EXPECT_EQ(questions, 0);
  EXPECT_EQ(tmp.read("out.txt"), expected);
  EXPECT_EQ(remembered, path);
}

TEST_F(SaveFlow, AnExistingFileIsReplacedOnlyOnYes) {
  // The old contents are longer than the new so that a write over the start of the file, without
  // dropping the rest, would leave a visible tail.
  tmp.write("out.txt", "old contents that are longer than the new ones ...........");
  const std::string path = tmp.file("out.txt");
  EXPECT_EQ(Save(path, BoxAnswer::No), SaveStep::ReturnToName);
  EXPECT_EQ(Save(path, BoxAnswer::Cancel), SaveStep::Close);
  // Read after both refusals, so neither No nor Cancel may have touched the file. No goes back to
  // the name, while Cancel ends the dialog.
  EXPECT_EQ(tmp.read("out.txt"), "old contents that are longer than the new ones ...........");
  EXPECT_EQ(Save(path, BoxAnswer::Yes), SaveStep::Write);
  EXPECT_EQ(questions, 3);
  EXPECT_EQ(tmp.read("out.txt"), expected);
  EXPECT_EQ(tmp.entryCount(), 1u);  // no temporary file left beside it
}

TEST_F(SaveFlow, ATargetThatCannotBeCreatedIsReportedAndTheDialogStays) {
  // The first path lies in a folder that was never made, and the second is the path of a folder
  // where a file is needed.
  for (const std::string& path : {tmp.file("missing/out.txt"), tmp.sub("folder")}) {
    // The user interface is shared by both rounds, so the boxes are cleared to let the size check
    // count just this path's report.
    ui.boxes.clear();
    EXPECT_EQ(Save(path, BoxAnswer::Yes), SaveStep::ReturnToName) << path;
    ASSERT_EQ(ui.boxes.size(), 1u) << path;
    EXPECT_EQ(ui.boxes[0].caption, "Velmora");
    EXPECT_EQ(ui.boxes[0].text, "Can't create " + path + "!");
  }
  // An empty name also keeps the dialog open, even with Yes as the scripted answer.
  EXPECT_EQ(Save("", BoxAnswer::Yes), SaveStep::ReturnToName);
}

TEST_F(SaveFlow, TheRememberedNameKeepsAtMost255Characters) {
  const std::string longName = tmp.dir() + std::string(300, 'n');
  // The result is ignored on purpose, since only the remembered name matters here. The cut applies
  // to the full path, folder included, not just to the 300 letters.
  Save(longName, BoxAnswer::Yes);
  EXPECT_EQ(remembered, longName.substr(0, 255));
}

TEST(ReadMessageForOutput, TheTextAsTheDisplayShowsIt) {
  plat::testing::TempDirectory tmp;
  msgbase::MessageArea area;
  area.path = tmp.dir();
  area.kind = msgbase::AreaKind::Netmail;
  // The text starts with a control line, marked by byte 1, which the display hides. The stored
  // lines end in a bare CR, and the result must have CR LF.
  tmp.write("3.MSG", msgbase::SerializeMessage(Header("Ann", "Bob", "Hi"),
                                               "\x01MSGID: 2:250/10 1234\rFirst\rSecond\r"));
  const auto message = ReadMessageForOutput(area, 3, {}, {2, 250, 10, 0});
  ASSERT_TRUE(message);
  EXPECT_EQ(msgbase::FieldText(message->header.fromName), "Ann");
  EXPECT_EQ(message->displayText, "First\r\nSecond\r\n");
  // There is no 4.MSG in the folder, so the result is empty rather than a message with blank
  // fields.
  EXPECT_FALSE(ReadMessageForOutput(area, 4, {}, {2, 250, 10, 0}));
}

}  // namespace
}  // namespace velmora::output
