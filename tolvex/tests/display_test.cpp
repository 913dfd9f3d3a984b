// Display processing: push these bytes, expect these rows, cursor and history.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drawn_window.h"
#include "screen_fixture.h"

namespace tolvex::testing {
namespace {

// One input with the state expected after it. Only the rows listed are compared, so a case names
// no more rows than the buffer has, while the history must match in full.
struct StreamCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> rows;  // leading rows of the buffer, trailing blanks cut
  int bufRow, bufCol;
  std::vector<std::string> history;  // oldest first
};

class StreamTest : public ScreenTest, public ::testing::WithParamInterface<StreamCase> {
 protected:
  // A buffer of 5 rows and 10 columns with 20 lines of history and a window of 5 rows. The small
  // size lets short strings reach the right edge and the bottom.
  void SetUp() override { open({5, 10, 20, 5, false}); }
};

TEST_P(StreamTest, StoresCellsMovesCursorAndKeepsHistory) {
  const StreamCase& c = GetParam();
  // Runs the bytes as one block and then one at a time, with a fresh screen for each pass. Both
  // must end in the same state, so a sequence cut at any byte has to be carried over to the next
  // call.
  for (bool oneBlock : {true, false}) {
    open({5, 10, 20, 5, false});
    oneBlock ? push(c.bytes) : pushEach(c.bytes);
    const std::vector<std::string> rows = screenRows();
    for (std::size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(rows[i], c.rows[i]) << "row " << i + 1;
    EXPECT_EQ(s.bufRow, c.bufRow);
    EXPECT_EQ(s.bufCol, c.bufCol);
    EXPECT_EQ(history(), c.history);
  }
}

// Kept apart from the text after it because a hex escape takes in all hex digits that follow:
// "\x1b7" in one literal would not be an escape and a 7.
const std::string kEsc = "\x1b";

// Built on the first call and shared by the state tests and the drawing tests below. Two cases
// show the edges. Ten characters fill row 1 and put the cursor at row 2, column 1 at once, so a CR
// LF after them leaves row 2 blank and x lands in row 3. Position 999;999 scrolls five rows at
// most, sending "a" and four empty lines to the history, and the column is cut to 10.
const std::vector<StreamCase>& streamCases() {
  // The sequence cases rest on one rule: a letter ends the sequence. After ESC [ the characters
  // 2@~5 are taken in until A, and "ok" is printed; after a plain ESC, "7Hello" loses everything
  // up to H and leaves "ello". A line feed keeps the column, except in the last row, where the
  // buffer column goes back to 1 and "cd" starts at the left.
  static const std::vector<StreamCase> cases = {

      StreamCase{"PlainText", "hello", {"hello", ""}, 1, 6, {}},
      StreamCase{"CrLf", "ab\r\ncd", {"ab", "cd"}, 2, 3, {}},
      StreamCase{"LastColumnWrapsAtOnce", "0123456789", {"0123456789", ""}, 2, 1, {}},
      StreamCase{
          "FullRowThenCrLfLeavesBlankRow", "0123456789\r\nx", {"0123456789", "", "x"}, 3, 2, {}},
      StreamCase{"BareLineFeedKeepsColumn", "ab\ncd", {"ab", "  cd"}, 2, 5, {}},
      StreamCase{"BackspaceErases", "abc\bX", {"abX"}, 1, 4, {}},
      StreamCase{"BackspaceAtColumnOneDoesNothing", "\bX", {"X"}, 1, 2, {}},
      StreamCase{"CursorPosition", kEsc + "[2;3HX", {"", "  X"}, 2, 4, {}},
      StreamCase{
          "CursorHomeAndDefaultRow", "ab" + kEsc + "[HX" + kEsc + "[;7HY", {"Xb    Y"}, 1, 8, {}},
      StreamCase{"UpByZeroMovesNowhere", "\r\n\r\nx" + kEsc + "[0Ay", {"", "", "xy"}, 3, 3, {}},
      StreamCase{"DownStopsAtLastRowWithoutScrolling",
                 kEsc + "[4;1H" + kEsc + "[9Bx",
                 {"", "", "", "", "x"},
                 5,
                 2,
                 {}},
      StreamCase{"DownByZeroMovesNowhere", kEsc + "[2;1H" + kEsc + "[0Bx", {"", "x"}, 2, 2, {}},
      StreamCase{"ForwardIsCutAtLastColumn", kEsc + "[99Cx", {"         x", ""}, 2, 1, {}},
      StreamCase{"Back", "abcd" + kEsc + "[2DX", {"abXd"}, 1, 4, {}},
      StreamCase{
          "EraseToEndOfRowSetsLength", "abcdef" + kEsc + "[1;3H" + kEsc + "[K", {"ab"}, 1, 3, {}},
      StreamCase{"EraseLineIgnoresItsParameter",
                 "abcdef" + kEsc + "[1;3H" + kEsc + "[2K",
                 {"ab"},
                 1,
                 3,
                 {}},
      StreamCase{"BareLineFeedAtTheBottomResetsOnlyTheBufferColumn",
                 "\r\n\r\n\r\n\r\nab\ncd",
                 {"", "", "", "ab", "cd"},
                 5,
                 3,
                 {""}},
      StreamCase{"ClearScreenMovesUsedRowsToHistory",
                 "ab\r\ncd" + kEsc + "[2Jx",
                 {"x", ""},
                 1,
                 2,
                 {"ab", "cd"}},
      StreamCase{"EraseDisplayIgnoresItsParameter", "ab" + kEsc + "[1Jx", {"x"}, 1, 2, {"ab"}},
      StreamCase{"FormFeedAddsOneEmptyLine", "ab\r\ncd\fx", {"x"}, 1, 2, {"ab", "cd", ""}},
      StreamCase{"NonCsiEscapeSwallowsUpToALetter", kEsc + "7Hello", {"ello"}, 1, 5, {}},
      StreamCase{"CharsetEscapeIsConsumed", kEsc + "(Bok", {"ok"}, 1, 3, {}},
      StreamCase{
          "SaveAndRestoreCursor", "ab" + kEsc + "[s\r\ncd" + kEsc + "[uX", {"abX", "cd"}, 1, 4, {}},
      StreamCase{"ControlGlyphsTakeACell",
                 std::string("a\tb\x07") + std::string(1, '\0') + "c",
                 {std::string("a\tb\x07") + std::string(1, '\0') + "c"},
                 1,
                 7,
                 {}},
      StreamCase{"ScrollMovesTopRowToHistory",
                 "1\r\n2\r\n3\r\n4\r\n5\r\n6",
                 {"2", "3", "4", "5", "6"},
                 5,
                 2,
                 {"1"}},
      StreamCase{"RowBeyondBottomScrollsAtMostOneScreen",
                 "a" + kEsc + "[999;999H",
                 {"", "", "", "", ""},
                 5,
                 10,
                 {"a", "", "", "", ""}},
      StreamCase{
          "HugeUpParameterSaturates", "\r\n\r\nx" + kEsc + "[40000Ay", {" y", "", "x"}, 1, 3, {}},
      StreamCase{"OverlongSequenceIsDropped",
                 kEsc + "[" + std::string(1000, '1') + "mok",
                 {"ok"},
                 1,
                 3,
                 {}},
      StreamCase{"HugeParameterIsHarmless", "ab" + kEsc + "[100000Dc", {"cb"}, 1, 2, {}},
      StreamCase{"NonLetterFinalsDoNotEndTheSequence", kEsc + "[2@~5Aok", {"ok"}, 1, 3, {}}};
  return cases;
}

// GoogleTest builds the test names from this, so the case names must be unique and hold only
// letters, digits and underscores.
std::string streamName(const ::testing::TestParamInfo<StreamCase>& info) {
  return std::string(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Streams, StreamTest, ::testing::ValuesIn(streamCases()), streamName);

// The same streams drawn in windows shorter than, as tall as and taller than
// the buffer, and in tolvex-term's 26 rows over 25: after every call the
// window as drawn equals a full repaint and the window cursor is the buffer's.
class StreamDrawingTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamDrawingTest, DrawsWhereARepaintDraws) {
  const StreamCase& c = GetParam();
  // Each entry gives the rows and columns of the buffer, those of the window, and the history
  // size. The first three differ just in the window's 5, 3 and 7 rows over a buffer of 5.
  const Geometry geometries[] = {
      {5, 10, 5, 10, 20}, {5, 10, 3, 10, 20}, {5, 10, 7, 10, 20}, {25, 80, 26, 80, 100}};
  for (const Geometry& g : geometries) {
    for (bool oneBlock : {true, false}) {
      DrawnWindow w(g);
      // As one block the picture is compared once at the end, since a block may put off its
      // drawing until then. Byte by byte it is compared after each call.
      if (oneBlock) {
        w.display(c.bytes);
        EXPECT_EQ(w.mismatch(), "") << describe(g) << ", one block";
        continue;
      }
      for (std::size_t i = 0; i < c.bytes.size(); ++i) {
        w.display(c.bytes.substr(i, 1));
        // Stops at the first byte that goes wrong, because later comparisons would mostly repeat
        // the same difference.
        ASSERT_EQ(w.mismatch(), "") << describe(g) << ", after byte " << i + 1;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, StreamDrawingTest, ::testing::ValuesIn(streamCases()),
                         streamName);

// The half-read sequence is kept between calls: after "ESC [ 2" the next block goes on with ";3H"
// and X lands in row 2, column 3.
TEST_F(ScreenTest, EscapeSplitAcrossBlocksActsAsOne) {
  push("\x1b[2");
  push(";3HX");
  EXPECT_EQ(row(2), "  X");
}

// All four bytes, the escape included, take a cell each, and no colour code is carried out.
TEST_F(ScreenTest, PlainModeStoresEscapeAsAGlyph) {
  s.displayMode = DISPLAY_PLAIN;
  push("\x1b[1m");
  EXPECT_EQ(row(1), "\x1b[1m");
}

// Bytes pushed while the display is off are dropped silently, with no error box. The next test
// calls PROCESSDATA directly in the same state, and there the error is reported.
TEST_F(ScreenTest, DisplayOffProcessesNothing) {
  s.displayMode = DISPLAY_OFF;
  push("abc");
  EXPECT_EQ(row(1), "");
  EXPECT_TRUE(desk.boxes().empty());
}

TEST_F(ScreenTest, ProcessDataWhileDisplayIsOffReports729) {
  s.displayMode = DISPLAY_OFF;
  PROCESSDATA(&s, reinterpret_cast<const uint8_t*>("x"), 1);
  ASSERT_EQ(desk.boxes().size(), 1u);
  EXPECT_EQ(desk.boxes()[0], "Error 729 Detected\nTerminate?");
}

// Column 99 is beyond the 80 of the default screen. Without automatic wrapping X goes into column
// 80 with a beep, and filling that column moves the cursor on to row 2. With wrapping the position
// itself moves to the next row, so X is the first character there and nothing beeps.
TEST_F(ScreenTest, CursorColumnBeyondEdgeWrapsOnlyWithAutoWrap) {
  push("\x1b[1;99HX");
  EXPECT_EQ(s.bufRow, 2);  // clamped to column 80, where X wraps at once
  EXPECT_EQ(row(1).size(), 80u);
  EXPECT_EQ(desk.beeps(), 1);
  open({});
  desk.resetBeeps();
  s.autoWrap = 1;
  push("\x1b[1;99HX");
  EXPECT_EQ(row(2), "X");
  EXPECT_EQ(desk.beeps(), 0);
}

// The colours are indices into TOLVEX_PALETTE. The intensity is 0 or 8 and is added to a
// foreground number when that colour is set.
struct SgrCase {
  const char* name;
  std::string bytes;
  int fg, bg, intensity;
};

class SgrTest : public ScreenTest, public ::testing::WithParamInterface<SgrCase> {};

// The X gives the attributes a cell to be stored in. As it must land in row 1, column 1, the check
// also shows that the sequence itself took no cell.
TEST_P(SgrTest, SetsPaletteNumbersColoursAndIntensity) {
  const SgrCase& c = GetParam();
  push(c.bytes + "X");
  EXPECT_EQ(s.fgIndex, c.fg);
  EXPECT_EQ(s.bgIndex, c.bg);
  EXPECT_EQ(s.intensity, c.intensity);
  // The colours used for drawing are kept beside the indices and must change together with them.
  EXPECT_EQ(s.textColor, TOLVEX_PALETTE[c.fg]);
  EXPECT_EQ(s.backColor, TOLVEX_PALETTE[c.bg]);
  const TolvexCell stored = cell(1, 1);
  EXPECT_EQ(stored.fg, c.fg);
  EXPECT_EQ(stored.bg, c.bg);
}

// Codes act from left to right. "2;31" sets intensity 8 and then colour 1 + 8 = 9, while "31;2"
// leaves colour 1 because the intensity comes too late. An empty parameter clears the intensity
// and keeps the colours; 0 does the opposite and returns to 7 on 0. In "38;2;0;0;0" the 2 is
// therefore read as intensity and the zeros as resets. For "#1" the low four bits of # are 3,
// which makes 31. Seventeen semicolons put 2 and 31 at places 18 and 19, and both still act.
INSTANTIATE_TEST_SUITE_P(
    Codes, SgrTest,
    ::testing::Values(SgrCase{"StartsWhiteOnBlack", "", 7, 0, 0},
                      SgrCase{"DarkRed", "\x1b[31m", 1, 0, 0},
                      SgrCase{"YellowIsBrightWithoutIntensity", "\x1b[33m", 3, 0, 0},
                      SgrCase{"TwoMeansBright", "\x1b[2;31m", 9, 0, 8},
                      SgrCase{"IntensityAppliesOnlyToLaterColours", "\x1b[31;2m", 1, 0, 8},
                      SgrCase{"EmptyIsOneNormalAndKeepsColours", "\x1b[2;32m\x1b[m", 10, 0, 0},
                      SgrCase{"ZeroKeepsIntensity", "\x1b[2;31m\x1b[0m", 7, 0, 8},
                      SgrCase{"InverseIsFixedBlackOnWhite", "\x1b[31;44m\x1b[7m", 0, 7, 0},
                      SgrCase{"ConcealIsBlackOnBlack", "\x1b[8m", 0, 0, 0},
                      SgrCase{"BackgroundTakesNoIntensity", "\x1b[2;44m", 7, 4, 8},
                      SgrCase{"ExtendedColourPartsAreCodes", "\x1b[38;2;0;0;0m", 7, 0, 8},
                      SgrCase{"LowNibbleOfAnyCharacter", "\x1b[#1m", 1, 0, 0},
                      SgrCase{"UnknownCodesChangeNothing", "\x1b[4;5;22;39;49m", 7, 0, 0},
                      SgrCase{"ParametersAfterTheSixteenthCount",
                              "\x1b[" + std::string(17, ';') + "2;31m", 9, 0, 8}),
    [](const ::testing::TestParamInfo<SgrCase>& info) { return std::string(info.param.name); });

// With colours off the sequence is still parsed, so none of its bytes shows up as text, but the
// foreground stays at 7.
TEST_F(ScreenTest, ColourSequencesAreConsumedWithoutAnsiColours) {
  s.ansiColors = 0;
  push("\x1b[31mX");
  EXPECT_EQ(s.fgIndex, 7);
  EXPECT_EQ(row(1), "X");
}

// The cells here are 8 by 16. Column k is drawn at k * 8 - 4 and row k at (k - 1) * 16, so column
// 3 of row 2 is at 20, 16. The cursor move and the new colour split the output into two runs.
TEST_F(ScreenTest, DrawsRunsAtTheirCellCoordinates) {
  open({25, 80, 100, 25, true});
  push("ab\x1b[2;3H\x1b[31mc");
  ASSERT_EQ(desk.draws().size(), 2u);
  EXPECT_EQ(desk.draws()[0].text, "ab");
  EXPECT_EQ(desk.draws()[0].x, 4);  // column 1 is drawn half a cell in
  EXPECT_EQ(desk.draws()[0].y, 0);
  EXPECT_EQ(desk.draws()[0].fg, TOLVEX_RGB(255, 255, 255));
  EXPECT_EQ(desk.draws()[1].text, "c");
  EXPECT_EQ(desk.draws()[1].x, 3 * 8 - 4);
  EXPECT_EQ(desk.draws()[1].y, 16);
  EXPECT_EQ(desk.draws()[1].fg, TOLVEX_RGB(128, 0, 0));
}

// Thirteen characters are stored and the cursor goes back to column 10. Erasing blanks columns 10
// to 80, which is 80 - 10 + 1 = 71 cells, and sets the row length to 10, so row(1) ends in one
// blank. The blanks carry the background set just before, both in the buffer and on screen.
TEST_F(ScreenTest, EraseToEndOfRowDrawsBlanksInCurrentColours) {
  open({25, 80, 100, 25, true});
  push("0123456789abc\x1b[1;10H\x1b[44m\x1b[K");
  EXPECT_EQ(rowLength(1), 10);
  EXPECT_EQ(row(1), "012345678 ");
  EXPECT_EQ(cell(1, 80).bg, 4);
  const TextDraw blank = desk.draws().back();
  EXPECT_EQ(blank.x, 10 * 8 - 4);
  EXPECT_EQ(blank.text, std::string(71, ' '));
  EXPECT_EQ(blank.bg, TOLVEX_PALETTE[4]);
}

TEST_F(ScreenTest, LargeBlockDefersScrollsAndRepaintsTheBand) {
  open({25, 80, 100, 25, true});
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\r\n";
  push(text);
  // Nothing may stay put off once the call returns: no scroll is owed and the batch state is off.
  EXPECT_EQ(s.pendingScrolls, 0);
  EXPECT_EQ(s.batchMode, 0);
  EXPECT_EQ(history().front(), "line 1");
  EXPECT_EQ(row(24), "line 30");
  // The repaint after the block shows the bottom rows at their new places.
  EXPECT_EQ(rowDrawnLast(desk.draws(), 23 * 16).substr(0, 7), "line 30");
}

TEST_F(ScreenTest, LargeBlockRepaintsAllWhenTextWentAboveTheBand) {
  open({25, 80, 100, 25, true});
  // Twenty-four line feeds go down to row 25 without scrolling, so the two line ends that follow
  // do scroll. The block then jumps to the top row, away from the rows the scrolls brought in.
  std::string text(24, '\n');
  text += "\r\nfirst\r\nsecond\x1b[1;1HTOP";
  // Fills the block up to 200 bytes. The 152 z's run from row 1 into row 2 and cause no further
  // scroll.
  text += std::string(200 - text.size(), 'z');
  push(text);
  EXPECT_EQ(row(1).substr(0, 3), "TOP");
  // TOP was written after a deferred scroll, at the top row: it must be on screen.
  EXPECT_EQ(rowDrawnLast(desk.draws(), 0).substr(0, 3), "TOP");
}

TEST_F(ScreenTest, OutputWhileScrolledBackReturnsToLive) {
  open({5, 10, 20, 5, true});
  // Seven line ends in five rows scroll three times: 1, 2 and 3 go to the history and the live
  // view starts with 4.
  push("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
  VKKEY(&s, 38);  // one line back
  ASSERT_NE(s.backScroll, s.rowOffset);
  // Drops the earlier drawing, so the 4 found below must come from the return to the live view.
  desk.clearDrawing();
  push("x");
  EXPECT_EQ(s.backScroll, s.rowOffset);
  EXPECT_EQ(rowDrawnLast(desk.draws(), 0).substr(0, 1), "4");
}

// Takes the history away first and the buffer second. The row is read in between, while there is
// still a buffer to read, and the last push must pass without an error box.
TEST_F(ScreenTest, NoBufferOrNoHistoryProcessesNothing) {
  BUFMGR(HIST_FREE, &s, 0, nullptr);
  push("abc");
  EXPECT_EQ(row(1), "");
  BLKSCRMGR(SCR_FREE, &s, 0, nullptr);
  push("abc");
  EXPECT_TRUE(desk.boxes().empty());
}

}  // namespace
}  // namespace tolvex::testing

namespace tolvex::testing {
namespace {

// While a block is processed the caret stays hidden: repaints and scrolls in
// the middle of it must not show it (a caret shown while text is drawn around
// it leaves bars behind when it is hidden again). It is shown at the end.
TEST_F(ScreenTest, CaretStaysHiddenUntilTheBlockIsDone) {
  // The caret must be wanted, created and shown before the loop, or there would be no inversions
  // to check.
  open({25, 80, 100, 25, true});
  s.caretWanted = 1;
  CARETSUPPORT(CARET_CREATE, &s, 0, 0, 0);
  CARETSUPPORT(CARET_SHOW, &s, 0, 0, 0);
  // Each block holds one line end, so the first 24 go down the screen and those from i = 24 on
  // scroll. The loop thus covers both, and i = 27 falls among the scrolling ones.
  for (int i = 0; i < 30; ++i) {
    if (i == 27) s.repaintPending = 1;  // after a resize the first scroll repaints all
    desk.clearDrawing();
    push("line " + std::to_string(i) + "\r\nnext");
    // The caret is drawn and taken away by inverting its cell: at most once (hiding
    // it) before the first text, never between texts, and last (showing it) after them.
    const auto& ops = desk.drawing->ops();
    // Positions in the drawing log stand for time here: comparing the indices tells which
    // operation came first.
    std::vector<std::size_t> texts, inverts;
    for (std::size_t k = 0; k < ops.size(); ++k) {
      if (ops[k].kind == plat::testing::DrawnOp::Kind::Text) texts.push_back(k);
      if (ops[k].kind == plat::testing::DrawnOp::Kind::Invert) inverts.push_back(k);
    }
    // These two must stop the test, because front() and back() below are undefined on empty lists.
    ASSERT_FALSE(texts.empty()) << "line " << i;
    ASSERT_FALSE(inverts.empty()) << "line " << i;
    EXPECT_GT(inverts.back(), texts.back()) << "the caret was not shown at the end of line " << i;
    const auto between = std::count_if(inverts.begin(), inverts.end(), [&](std::size_t k) {
      return k > texts.front() && k < texts.back();
    });
    // One inversion before the first text is the caret being hidden. A second one would mean that
    // it was shown again before the drawing began.
    const auto before = std::count_if(inverts.begin(), inverts.end(),
                                      [&](std::size_t k) { return k < texts.front(); });
    EXPECT_EQ(between, 0) << "the caret was shown before the last draw of line " << i;
    EXPECT_LE(before, 1) << "the caret was shown before the first draw of line " << i;
  }
}

}  // namespace
}  // namespace tolvex::testing

namespace tolvex::testing {
namespace {

// In a window taller than the buffer with an empty history the view is live:
// a small block draws its text and nothing else (no repaint of every row).
TEST_F(ScreenTest, TallerWindowWithEmptyHistoryDrawsOnlyWhatArrives) {
  open({25, 80, 100, 26, true});
  // Twenty-four line ends bring the cursor to row 25 without a scroll, so the history stays empty.
  // The window has 26 rows, one more than the buffer, which gives the row offset of 1.
  for (int i = 1; i <= 24; ++i) push("line " + std::to_string(i) + "\r\n");
  ASSERT_EQ(s.lineCount, 0);
  ASSERT_EQ(s.rowOffset, 1);
  desk.clearDrawing();
  push("x");
  ASSERT_EQ(desk.draws().size(), 1u);
  EXPECT_EQ(desk.draws()[0].text, "x");
  EXPECT_EQ(desk.draws()[0].y, 25 * 16);  // buffer row 25 on window row 26
  EXPECT_EQ(s.backScroll, s.rowOffset);
}

}  // namespace
}  // namespace tolvex::testing
