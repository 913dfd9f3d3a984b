// Scroll bars held with the mouse: a window's own bars (a list box's) and the SCROLLBAR
// control. The thumb drags (ThumbTrack while it moves, ThumbPosition on release), a held
// arrow repeats on the layer's clock, and a bar with nothing to scroll shows no thumb.
#include "test_support.h"

namespace plat::test {
namespace {

std::vector<WParam>& codes() {
  static std::vector<WParam> seen;
  return seen;
}
// The position each ThumbTrack and ThumbPosition carried.
std::vector<int>& thumbPositions() {
  static std::vector<int> seen;
  return seen;
}
void note(WParam code, LParam lp) {
  codes().push_back(code);
  if (code == sb::ThumbTrack || code == sb::ThumbPosition) thumbPositions().push_back(loSigned(lp));
}

class ScrollBarTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    codes().clear();
    thumbPositions().clear();
    if (!classExists("BarHost"))
      registerClass(WindowClass{.name = "BarHost",
                                .proc = [](Window w, MessageId m, WParam wp, LParam lp) -> Result {
                                  if (m == msg::VScroll) note(wp, lp);
                                  return defWindowProc(w, m, wp, lp);
                                },
                                .background = gdi::stockBrush(Rgb{255, 255, 255})});
    host = makeRecorder();
    parent = makeChild(host, "BarHost", 1, 0, {0, 0, 390, 290});
  }
  // A list of 200 rows whose own bar reports every code it gets.
  Window makeList() {
    const Window l = makeChild(parent, "LISTBOX", 7, ws::Border | ws::VScroll, {10, 10, 210, 250});
    sendMessage(l, msg::SetRedraw, 0);
    for (int i = 0; i < 200; ++i) {
      const std::string row = "Row " + std::to_string(i);
      sendMessage(l, list::AddString, 0, reinterpret_cast<LParam>(row.c_str()));
    }
    sendMessage(l, msg::SetRedraw, 1);
    static WindowProc previous = nullptr;
    previous = subclassWindow(l, [](Window w, MessageId m, WParam wp, LParam lp) -> Result {
      if (m == msg::VScroll) note(wp, lp);
      return callWindowProc(previous, w, m, wp, lp);
    });
    testing::pump();
    return l;
  }
  // Width of a window's vertical bar: what its outer rectangle has beyond the client and
  // the one-pixel border.
  static int barSize(Window w) { return windowRect(w).width() - clientRect(w).width() - 2; }

  std::size_t count(WParam code) const {
    return static_cast<std::size_t>(std::count(codes().begin(), codes().end(), code));
  }
  Window host, parent;
};

TEST_P(ScrollBarTest, TheThumbOfAListsBarDragsTheRows) {
  const Window l = makeList();
  const Rect c = clientRect(l);
  const int size = barSize(l), x = c.right + size / 2;
  const auto [low, high] = scrollRange(l, sb::Bar::Vertical);
  ASSERT_EQ(low, 0);
  ASSERT_GT(high, 0);
  // The thumb sits just below the up arrow; grab it at its centre and drag it halfway.
  const int grabbed = size + size / 2, dropped = c.bottom / 2;
  testing::mouseDown(l, {x, grabbed});
  testing::mouseMove(l, {x, grabbed + 10});
  testing::pump();  // moves waiting together collapse into the last
  testing::mouseMove(l, {x, dropped});
  testing::mouseUp(l, {x, dropped});
  testing::pump();
  const int track = c.bottom - 3 * size;
  const int expected = (dropped - size - size / 2) * high / track;
  ASSERT_GE(codes().size(), 4u);
  EXPECT_EQ(codes().front(), sb::ThumbTrack);
  EXPECT_EQ(codes()[codes().size() - 2], sb::ThumbPosition);
  EXPECT_EQ(codes().back(), sb::EndScroll);
  EXPECT_EQ(count(sb::LineDown) + count(sb::PageDown), 0u);
  EXPECT_EQ(sendMessage(l, list::GetTopIndex), expected);
  EXPECT_EQ(scrollPos(l, sb::Bar::Vertical), expected);
  EXPECT_EQ(thumbPositions().back(), expected);
}

TEST_P(ScrollBarTest, AHeldArrowOfAListsBarRepeatsUntilReleased) {
  const Window l = makeList();
  const Rect c = clientRect(l);
  const int size = barSize(l);
  const Point downArrow{c.right + size / 2, c.bottom - size / 2};
  testing::mouseDown(l, downArrow);
  testing::pump();
  EXPECT_EQ(count(sb::LineDown), 1u);
  session.advance(sb::RepeatDelayMs - 1);
  EXPECT_EQ(count(sb::LineDown), 1u);  // not yet
  session.advance(1);
  for (int i = 0; i < 3; ++i) session.advance(sb::RepeatIntervalMs);
  EXPECT_EQ(count(sb::LineDown), 5u);
  // Off the arrow the repeat pauses; back on it, it goes on.
  testing::mouseMove(l, {downArrow.x, c.bottom / 2});
  session.advance(sb::RepeatIntervalMs);
  EXPECT_EQ(count(sb::LineDown), 5u);
  testing::mouseMove(l, downArrow);
  session.advance(sb::RepeatIntervalMs);
  EXPECT_EQ(count(sb::LineDown), 6u);
  testing::mouseUp(l, downArrow);
  session.advance(10 * sb::RepeatIntervalMs);
  EXPECT_EQ(count(sb::LineDown), 6u);
  EXPECT_EQ(codes().back(), sb::EndScroll);
  EXPECT_EQ(sendMessage(l, list::GetTopIndex), 6);
}

TEST_P(ScrollBarTest, TheControlRepeatsAHeldArrowAndDragsItsThumb) {
  const Window bar = makeChild(parent, "SCROLLBAR", 10, sbs::Vertical, {300, 10, 316, 210});
  setScrollRange(bar, sb::Bar::Control, 0, 100, true);
  testing::pump();
  testing::mouseDown(bar, {8, 195});  // the down arrow
  testing::pump();
  session.advance(sb::RepeatDelayMs);
  session.advance(sb::RepeatIntervalMs);
  testing::mouseUp(bar, {8, 195});
  session.advance(5 * sb::RepeatIntervalMs);
  EXPECT_EQ(codes(),
            (std::vector<WParam>{sb::LineDown, sb::LineDown, sb::LineDown, sb::EndScroll}));
  EXPECT_EQ(scrollPos(bar, sb::Bar::Control), 0);  // it moves only when its owner sets it
  codes().clear();
  // The thumb (16 high) at position 0 lies just below the up arrow, its centre at 24; it is
  // grabbed 3 pixels below that and moved down 84 of the 200 - 3 * 16 pixels of track.
  testing::mouseDown(bar, {8, 24 + 3});
  testing::mouseMove(bar, {8, 24 + 3 + 84});
  testing::mouseUp(bar, {8, 24 + 3 + 84});
  testing::pump();
  EXPECT_EQ(codes(), (std::vector<WParam>{sb::ThumbTrack, sb::ThumbPosition, sb::EndScroll}));
  EXPECT_EQ(thumbPositions(), (std::vector<int>{84 * 100 / 152, 84 * 100 / 152}));
  EXPECT_EQ(scrollPos(bar, sb::Bar::Control), 0);
}

TEST_P(ScrollBarTest, AThumbPressedAndLetGoWithoutMovingKeepsItsPosition) {
  // Range 0-255 on 152 pixels of track: position 150 puts the thumb's top at
  // 16 + 150 * 152 / 255 = 105, its centre at 113. Pressed 5 pixels below the centre and let
  // go there, it reports 150, although that pixel alone would give (113 - 24) * 255 / 152.
  const Window bar = makeChild(parent, "SCROLLBAR", 10, sbs::Vertical, {300, 10, 316, 210});
  setScrollRange(bar, sb::Bar::Control, 0, 255, false);
  setScrollPos(bar, sb::Bar::Control, 150, true);
  testing::pump();
  testing::mouseDown(bar, {8, 118});
  testing::mouseMove(bar, {8, 118});
  testing::mouseUp(bar, {8, 118});
  testing::pump();
  EXPECT_EQ(codes(), (std::vector<WParam>{sb::ThumbPosition, sb::EndScroll}));
  EXPECT_EQ(thumbPositions(), (std::vector<int>{150}));
}

TEST_P(ScrollBarTest, AnEditWhoseLinesAllFitHasNothingToScroll) {
  const Window e =
      makeChild(parent, "EDIT", 2, ws::Border | ws::VScroll | es::MultiLine, {10, 10, 300, 250});
  setWindowText(e, "one\r\ntwo\r\nthree");
  EXPECT_EQ(scrollRange(e, sb::Bar::Vertical), (std::pair<int, int>{0, 0}));
  std::string many;
  for (int i = 0; i < 100; ++i) many += "line\r\n";
  setWindowText(e, many);
  EXPECT_EQ(scrollRange(e, sb::Bar::Vertical), (std::pair<int, int>{0, 100}));
}

DIALDESK_ON_EVERY_BACKEND(ScrollBarTest);

}  // namespace
}  // namespace plat::test
