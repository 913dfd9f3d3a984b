// The EDIT control: bytes with CR LF counted as two, limit, selection, notifications on
// program writes, undo, clipboard, keys, and queries on the wrapped layout.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/win/clipboard.h"
#include "test_support.h"

namespace plat::test {
namespace {

// Drives an EDIT control with messages, keys and the clipboard and compares its text, selection,
// caret and notifications with what is expected. Each test makes its own control inside a host
// whose notifications go to the shared log, and the log is cleared after creation so that counts
// start at zero. Messages that are sent have taken effect when the call returns, while typed keys
// and painting need a pump first. Offsets count bytes, and two of them travel packed in one
// message parameter.
class EditTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    host = makeNotifyHost();
  }
  Window make(std::uint32_t style, Rect r = {10, 10, 330, 210}) {
    const Window e = makeChild(host, "EDIT", 1, style | ws::Border, r);
    // Creating the control may already notify the host, and those entries must not be counted by
    // the test.
    log().clear();
    return e;
  }
  std::string text(Window e) { return windowText(e); }
  std::pair<int, int> sel(Window e) { return testing::editSelection(e); }
  // Counts log entries equal to "note:" plus the code. A code that was never sent gives 0.
  int notes(std::uint16_t code) {
    return static_cast<int>(std::count(log().begin(), log().end(), "note:" + std::to_string(code)));
  }
  Window host;
};

TEST_P(EditTest, SelectingAllPutsTheCaretAtTheEndAndItIsDrawnThere) {
  const Window e = make(es::AutoHScroll, {10, 10, 330, 40});
  setWindowText(e, "Fred Bloggs");
  setFocus(e);
  // Equal ends make an empty selection, which places the caret: "Fred Bloggs" has 11 bytes, so 11
  // is behind the last letter.
  sendMessage(e, edit::SetSel, 0, packWords(11, 11));
  testing::pump();
  const Point end = caret().pos;
  sendMessage(e, edit::SetSel, 0, packWords(0, 0));
  testing::pump();
  const Point start = caret().pos;
  // If both positions were the same, the comparison after selecting all would prove nothing, so
  // the test stops here.
  ASSERT_LT(start.x, end.x);
  // An end of 0xFFFF stands for the end of the text, whatever its length.
  sendMessage(e, edit::SetSel, 0, packWords(0, 0xFFFF));
  testing::pump();
  EXPECT_EQ(caret().pos, end);
  EXPECT_TRUE(caret().shown);
  // Its pixels are where it is: inverted over the white after the text.
  EXPECT_EQ(testing::pixelAt(e, {end.x, end.y + caret().height / 2}),
            (std::optional<Rgb>{Rgb{0, 0, 0}}));
}

TEST_P(EditTest, LengthAndOffsetsCountCarriageReturnLineFeedAsTwo) {
  const Window e = make(es::MultiLine);
  setWindowText(e, "ab\r\ncd");
  EXPECT_EQ(windowTextLength(e), 6);
  // In "ab\r\ncd" the line end takes offsets 2 and 3, so 4 is the start of the second line and the
  // X goes in front of the c.
  sendMessage(e, edit::SetSel, 0, packWords(4, 4));
  std::string ins = "X";
  sendMessage(e, edit::ReplaceSel, 0, reinterpret_cast<LParam>(ins.c_str()));
  EXPECT_EQ(text(e), "ab\r\nXcd");
  EXPECT_EQ(sendMessage(e, edit::GetLineCount), 2);
  EXPECT_EQ(sendMessage(e, edit::LineIndex, 1), 4);
  EXPECT_EQ(sendMessage(e, edit::LineFromChar, 5), 1);
}

TEST_P(EditTest, ProgramWritesNotifyButSelectingDoesNot) {
  const Window e = make(0);
  setWindowText(e, "hello");
  EXPECT_EQ(notes(edit::Change), 1);
  EXPECT_EQ(notes(edit::Update), 1);
  // Cleared so that the notes of setWindowText are not taken for notes of the selection.
  log().clear();
  sendMessage(e, edit::SetSel, 0, packWords(0, 0xFFFF));
  EXPECT_TRUE(log().empty());
  EXPECT_EQ(sel(e), (std::pair<int, int>{0, 5}));
}

TEST_P(EditTest, TypingBeyondTheLimitIsRefusedWithMaxText) {
  const Window e = make(0);
  sendMessage(e, edit::LimitText, 3);
  setFocus(e);
  // Three letters fill the limit of 3. The fourth is refused, which gives the single MaxText.
  testing::typeText("abcd");
  testing::pump();
  EXPECT_EQ(text(e), "abc");
  EXPECT_EQ(notes(edit::MaxText), 1);
}

TEST_P(EditTest, ReplaceSelectionNeverSplitsALineEndAtTheLimit) {
  const Window e = make(es::MultiLine);
  // With "ab" in place, a limit of 4 leaves room for two of the four bytes to be inserted.
  sendMessage(e, edit::LimitText, 4);
  setWindowText(e, "ab");
  sendMessage(e, edit::SetSel, 0, packWords(2, 2));
  std::string ins = "c\r\nd";
  sendMessage(e, edit::ReplaceSel, 0, reinterpret_cast<LParam>(ins.c_str()));
  EXPECT_EQ(text(e), "abc");  // "c\r" would fit, but half a line end is never kept
}

TEST_P(EditTest, ReturnInAMultiLineEditInsertsALineEnd) {
  const Window e = make(es::MultiLine);
  setFocus(e);
  testing::typeText("a\nb");
  testing::pump();
  EXPECT_EQ(text(e), "a\r\nb");
  // The first backspace takes the b, the second the line end, both bytes at once.
  testing::pressKey(vk::Back);
  testing::pressKey(vk::Back);
  testing::pump();
  EXPECT_EQ(text(e), "a");  // the pair goes with one backspace
}

TEST_P(EditTest, SingleLevelUndoAndCanUndo) {
  const Window e = make(0);
  setWindowText(e, "one");
  // Text set by the program is not an edit that can be undone.
  EXPECT_EQ(sendMessage(e, edit::CanUndo), 0);
  sendMessage(e, edit::SetSel, 0, packWords(0, 0xFFFF));
  std::string two = "two";
  sendMessage(e, edit::ReplaceSel, 0, reinterpret_cast<LParam>(two.c_str()));
  EXPECT_EQ(sendMessage(e, edit::CanUndo), 1);
  sendMessage(e, msg::Undo);
  EXPECT_EQ(text(e), "one");
  // There is one level of undo, and undoing again brings the change back.
  sendMessage(e, msg::Undo);
  EXPECT_EQ(text(e), "two");
}

TEST_P(EditTest, UndoTakesBackTheLastRunOfTypingOrTheLastPaste) {
  const Window e = make(es::MultiLine);
  setWindowText(e, "Dear ");
  setFocus(e);
  sendMessage(e, edit::SetSel, 0, packWords(5, 5));
  testing::typeText("Frex");
  // A correction by backspace does not end the run, so "Frex", the backspace and "d," are undone
  // together.
  testing::pressKey(vk::Back);
  testing::typeText("d,");
  testing::pump();
  ASSERT_EQ(text(e), "Dear Fred,");
  sendMessage(e, msg::Undo);
  EXPECT_EQ(text(e), "Dear ");  // the whole run, not only the last letter
  sendMessage(e, msg::Undo);
  EXPECT_EQ(text(e), "Dear Fred,");
  ASSERT_TRUE(clipboard::open(e));
  clipboard::empty();
  clipboard::setText("\r\nThanks.");
  clipboard::close();
  // Both ends at 0xFFFF put the caret at the end of the text with nothing selected, so the paste
  // appends.
  sendMessage(e, edit::SetSel, 0, packWords(0xFFFF, 0xFFFF));
  sendMessage(e, msg::Paste);
  testing::typeText("!");
  testing::pump();
  ASSERT_EQ(text(e), "Dear Fred,\r\nThanks.!");
  sendMessage(e, msg::Undo);
  EXPECT_EQ(text(e), "Dear Fred,\r\nThanks.");  // typing after the paste is its own run
  // "Dear Fred," has 10 bytes, so the selection runs from the line end to the end of the text.
  sendMessage(e, edit::SetSel, 0, packWords(10, 0xFFFF));
  sendMessage(e, msg::Cut);
  EXPECT_EQ(text(e), "Dear Fred,");
  sendMessage(e, msg::Undo);
  EXPECT_EQ(text(e), "Dear Fred,\r\nThanks.");
}

// The window's picture as PNG bytes (the same pixels give the same bytes).
std::string pictureOf(Window w) {
  // The process id in the name keeps test processes running at the same time from using one file.
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("edit_picture_" + std::to_string(::getpid()) + ".png");
  // An empty string reports failure. Callers have to check for it, since two failed pictures would
  // compare as equal.
  if (!testing::screenshot(topLevelOf(w), file.string())) return {};
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  return bytes;
}

// A change repaints only the rows it touched; what it shows must be what a full repaint
// shows, step after step: typing that rewraps, a new line, joining lines, a selection, a
// paste, an undo.
TEST_P(EditTest, WhatAChangeRepaintsEqualsAFullRepaint) {
  const Window e = make(es::MultiLine | ws::VScroll, {10, 10, 250, 150});
  setWindowText(e,
                "Dear Fred, thanks for the nodelist of this week.\r\n\r\nIt came in fine "
                "and the index is built.\r\nBye");
  setFocus(e);
  sendMessage(e, edit::SetSel, 0, packWords(5, 5));
  testing::pump();
  // Each step works on the text, selection and caret the one before it left, so their order
  // matters.
  const std::vector<std::function<void()>> steps = {
      [] { testing::typeText("old friend "); },
      [] { testing::pressKey(vk::Return); },
      [] { testing::pressKey(vk::Back); },
      [] {
        // The first flag is Shift: this step and the next extend the selection that the paste
        // after them replaces.
        testing::pressKey(vk::Down, {true, false, false});
      },
      [] {
        testing::pressKey(vk::Right, {true, false, false});
      },
      [e] {
        ASSERT_TRUE(clipboard::open(e));
        clipboard::empty();
        clipboard::setText("a pasted line\r\nand another");
        clipboard::close();
        sendMessage(e, msg::Paste);
      },
      [e] { sendMessage(e, msg::Undo); },
      [e] {  // the same width moved right and down: nothing rewraps, everything moves
        Rect r;
        sendMessage(e, edit::GetRect, 0, reinterpret_cast<LParam>(&r));
        const Rect moved = offset(r, 5, 3);
        sendMessage(e, edit::SetRect, 0, reinterpret_cast<LParam>(&moved));
      },
      [] {
        testing::pressKey(vk::End, {false, true, false});
      },
      [] { testing::typeText(" and so on"); },
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    steps[i]();
    // Paints what the change itself invalidated. The picture has to be taken before the whole
    // window is invalidated below, or both would show a full repaint.
    testing::pump();
    const std::string changed = pictureOf(e);
    ASSERT_FALSE(changed.empty());
    invalidateRect(e, std::nullopt, true);
    testing::pump();
    // Compared as a plain condition, which keeps the PNG bytes out of the message when it fails.
    ASSERT_TRUE(changed == pictureOf(e));
  }
}

TEST_P(EditTest, CutCopyPasteAndClearGoThroughTheClipboard) {
  const Window e = make(es::MultiLine);
  setWindowText(e, "line1\r\nline2");
  // Offsets 3 to 9 cover "e1", the two bytes of the line end and "li"; the end offset is not
  // included. Cutting them joins "lin" and "ne2".
  sendMessage(e, edit::SetSel, 0, packWords(3, 9));
  sendMessage(e, msg::Copy);
  EXPECT_EQ(clipboard::text(), std::optional<std::string>("e1\r\nli"));
  sendMessage(e, msg::Cut);
  EXPECT_EQ(text(e), "linne2");
  sendMessage(e, edit::SetSel, 0, packWords(0, 0));
  sendMessage(e, msg::Paste);
  EXPECT_EQ(text(e), "e1\r\nlilinne2");
  sendMessage(e, edit::SetSel, 0, packWords(0, 4));
  sendMessage(e, msg::Clear);
  EXPECT_EQ(text(e), "lilinne2");
}

TEST_P(EditTest, ShiftArrowsExtendTheSelection) {
  const Window e = make(0);
  setWindowText(e, "abcdef");
  setFocus(e);
  testing::pressKey(vk::End);
  // The first flag is Shift. From the end at 6, two steps left stretch the selection back to 4.
  testing::pressKey(vk::Left, {true, false, false});
  testing::pressKey(vk::Left, {true, false, false});
  testing::pump();
  EXPECT_EQ(sel(e), (std::pair<int, int>{4, 6}));
  testing::pressKey(vk::Delete);
  testing::pump();
  EXPECT_EQ(text(e), "abcd");
}

TEST_P(EditTest, FocusNotificationsAreSentAndCaretFollowsFocus) {
  const Window e = make(0);
  setFocus(e);
  EXPECT_EQ(notes(edit::SetFocus), 1);
  EXPECT_EQ(caret().owner, e);
  setFocus(host);
  EXPECT_EQ(notes(edit::KillFocus), 1);
  // A caret belongs to the control with the focus, so it has no owner once the host takes over.
  EXPECT_FALSE(caret().owner);
}

TEST_P(EditTest, GetLineReadsTheWrappedLayout) {
  // The text rectangle is 80 pixels wide: words move whole to the next line.
  const Window e = make(es::MultiLine);
  const gdi::TextMetrics tm = [&] {
    Dc dc = getDc(e);
    auto m = gdi::textMetrics(dc);
    releaseDc(e, dc);
    return m;
  }();
  // Ten average characters fit: "aaaa bbbb " fills the first line exactly, and "cccc" moves to the
  // second.
  const Rect r{0, 0, tm.averageWidth * 10, 200};
  sendMessage(e, edit::SetRect, 0, reinterpret_cast<LParam>(&r));
  setWindowText(e, "aaaa bbbb cccc");
  if (session.usesQt())
    GTEST_SKIP() << "proportional widths: layout checked on the fixed-metrics backend";
  ASSERT_EQ(sendMessage(e, edit::GetLineCount), 2);
  char buf[32] = {};
  // The start of the buffer tells the control how much room there is, so it must be set before the
  // call.
  buf[0] = 31;
  const Result n = sendMessage(e, edit::GetLine, 1, reinterpret_cast<LParam>(buf));
  // The string is built from the returned length, because the copied line is not ended with a NUL.
  EXPECT_EQ(std::string(buf, static_cast<std::size_t>(n)), "cccc");
  // Soft line breaks off: the text reads back without inserted breaks.
  EXPECT_EQ(text(e), "aaaa bbbb cccc");
  sendMessage(e, edit::FormatLines, 1);
  // A soft break reads as CR CR LF, which tells it apart from the CR LF of a real line end.
  EXPECT_EQ(text(e), "aaaa bbbb \r\r\ncccc");
}

TEST_P(EditTest, PasswordFieldKeepsTheTextAndRefusesCopy) {
  const Window e = make(es::Password);
  setWindowText(e, "secret");
  sendMessage(e, edit::SetSel, 0, packWords(0, 0xFFFF));
  // Emptied first, so that text left there earlier cannot look like a copy from the password
  // field.
  if (clipboard::open(e)) {
    clipboard::empty();
    clipboard::close();
  }
  sendMessage(e, msg::Copy);
  EXPECT_FALSE(clipboard::hasText());
  EXPECT_EQ(text(e), "secret");
}

DIALDESK_ON_EVERY_BACKEND(EditTest);

}  // namespace
}  // namespace plat::test
