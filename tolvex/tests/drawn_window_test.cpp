// What is drawn in the text window as data arrives must equal what a full
// repaint of the view draws, and the window cursor must stay on the buffer's
// cursor: for named streams in the geometries where they went wrong, and for
// random and grammar-built streams in random geometries and block sizes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "drawn_window.h"
#include "stream_maker.h"

namespace tolvex::testing {
namespace {

std::string lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

struct WindowCase {
  const char* name;
  Geometry geometry;
  std::string before;  // sent first, in one call
  std::string stream;  // then sent in blocks of `block` bytes (0: one call)
  int block;
  int windowRow;  // where `expected` must be drawn (0: no check)
  std::string expected;
  int scrolledRows = -1;  // rows the window scrolled while `stream` was sent (-1: no check)
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

class DrawnEqualsRepaint : public ::testing::TestWithParam<WindowCase> {};

TEST_P(DrawnEqualsRepaint, AfterEveryCall) {
  const WindowCase& c = GetParam();
  DrawnWindow w(c.geometry);
  w.display(c.before);
  ASSERT_EQ(w.mismatch(), "") << "after the lead-in";
  w.resetScrolledRows();
  const std::size_t block = c.block > 0 ? static_cast<std::size_t>(c.block) : c.stream.size();
  for (std::size_t at = 0; at < c.stream.size(); at += block) {
    w.display(std::string_view(c.stream).substr(at, block));
    ASSERT_EQ(w.mismatch(), "") << "after byte " << at + block;
  }
  if (c.windowRow > 0) {
    EXPECT_EQ(w.drawnRow(c.windowRow).substr(0, c.expected.size()), c.expected);
  }
  if (c.scrolledRows >= 0) {
    EXPECT_EQ(w.scrolledRows(), c.scrolledRows);
  }
}

const Geometry kEqual{25, 80, 25, 80, 100};
const Geometry kTaller{25, 80, 26, 80, 100};   // tolvex-term's own window
const Geometry kShorter{25, 80, 20, 80, 100};  // the window shows the buffer's bottom
const Geometry kTallerNoHistoryRoom{5, 20, 12, 20, 3};
Geometry wrapping(Geometry g) {
  g.autoWrap = true;
  return g;
}

INSTANTIATE_TEST_SUITE_P(
    Streams, DrawnEqualsRepaint,
    ::testing::Values(
        // A row below the last one scrolls the window with the buffer.
        // (X lands in the last column, so the cursor wraps and scrolls once more.)
        WindowCase{"FarCursorScrollsAnEqualWindow", kEqual, "top\r\nsecond", "\x1b[999;999HX", 0,
                   24, std::string(79, ' ') + "X"},
        WindowCase{"FarCursorScrollsATallerWindow", kTaller, lines(30), "\x1b[999;999HX", 0, 25,
                   std::string(79, ' ') + "X"},
        WindowCase{"WrappedColumnScrollsAnEqualWindow", wrapping(kEqual), "abc", "\x1b[25;99HX", 0,
                   25, "X"},
        // A window taller than the buffer keeps the buffer at its bottom.
        WindowCase{"TallerWindowDrawsWhereItRepaints", kTaller, "r25\r\n" + lines(24),
                   "\x1b[10;1HX", 0, 11, "Xine 10"},
        WindowCase{"TallerWindowWithEmptyHistory", kTaller, "", lines(25), 1, 26, ""},
        WindowCase{"TallerWindowFillingUp", kTallerNoHistoryRoom, "", lines(12), 3, 12, ""},
        // A window shorter than the buffer scrolls only as far as the cursor went.
        WindowCase{"ShorterWindowScrollsTwo", kShorter, lines(10), "\x1b[22;1HX", 0, 20, "X", 2},
        WindowCase{"ShorterWindowFollowsOutput", kShorter, "", lines(40), 7, 19, "line 40"},
        // ESC[u without ESC[s: the next character shows where it is stored.
        WindowCase{"RestoreWithoutSave", kEqual, "abc", "\x1b[uXY", 0, 1, "XYc"},
        WindowCase{"UpBeyondTheTop", kEqual, "ab\r\ncd", "\x1b[9AX", 0, 1, "abX"},
        WindowCase{"BareLineFeedAtTheBottom", kEqual, lines(24) + "ab", "\ncd", 0, 25, "cd"},
        WindowCase{"LargeBlockInATallerWindow", kTaller, "", lines(60), 0, 26, ""},
        WindowCase{"LargeBlockInAShorterWindow", kShorter, "", lines(60) + "\x1b[1;1HTOP", 0, 0,
                   ""},
        WindowCase{"ColoursChangeBeforeTheWindowScrolls", kShorter, lines(10),
                   "\x1b[44m\x1b[22;1H\x1b[41mX", 0, 20, "X"},
        WindowCase{"ClearInATallerWindow", kTaller, lines(30), "\x1b[44m\x1b[2Jx\r\n", 0, 1, "x"},
        WindowCase{"FormFeedInATallerWindow", kTallerNoHistoryRoom, lines(7), "\x1b[42m\fx", 0, 1,
                   "x"}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// The window scrolls as far as the live view moved: a window shorter than the
// buffer by five rows scrolls once per row the cursor passes beyond it.
TEST(DrawnWindowScroll, ShorterWindowScrollsPerRowBeyondIt) {
  DrawnWindow w(kShorter);
  for (const char c : lines(20)) w.display(std::string(1, c));
  EXPECT_EQ(w.scrolledRows(), 1);  // row 21 holds the cursor
  w.display("\x1b[25;1H");
  EXPECT_EQ(w.scrolledRows(), 5);
  EXPECT_EQ(w.mismatch(), "");
}

struct PropertyCase {
  const char* name;
  unsigned seed;
  bool fixedGeometry;  // tolvex-term's 26 rows over a 25-row buffer
};

void PrintTo(const PropertyCase& c, std::ostream* out) { *out << c.name; }

class DrawnEqualsRepaintProperty : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(DrawnEqualsRepaintProperty, ForRandomAndGrammarStreams) {
  const PropertyCase& c = GetParam();
  for (unsigned round = 0; round < 40; ++round) {
    StreamMaker make(c.seed * 1000 + round);
    const Geometry g = c.fixedGeometry ? kTaller : make.geometry();
    const std::string stream =
        round % 2 ? make.grammar(make.between(20, 400)) : make.randomBytes(make.between(50, 3000));
    DrawnWindow w(g);
    std::size_t at = 0;
    while (at < stream.size()) {
      const std::size_t block = std::min(make.blockSize(), stream.size() - at);
      const std::string_view part = std::string_view(stream).substr(at, block);
      make.chance(15) ? w.data(part) : w.display(part);
      at += block;
      const std::string diff = w.mismatch();
      ASSERT_EQ(diff, "") << describe(g) << ", round " << round << ", after byte " << at;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, DrawnEqualsRepaintProperty,
                         ::testing::Values(PropertyCase{"RandomGeometryA", 1, false},
                                           PropertyCase{"RandomGeometryB", 2, false},
                                           PropertyCase{"RandomGeometryC", 3, false},
                                           PropertyCase{"RandomGeometryD", 4, false},
                                           PropertyCase{"TerminalGeometryA", 5, true},
                                           PropertyCase{"TerminalGeometryB", 6, true}),
                         [](const ::testing::TestParamInfo<PropertyCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tolvex::testing
