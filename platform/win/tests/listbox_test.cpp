// The LISTBOX control: program selections do not notify, the user's do; sorted rows,
// prefix search, multiple selection, tab stops, double clicks and capacity.
#include "test_support.h"

namespace plat::test {
namespace {

// Gives each test a fresh host that logs the notifications of its list boxes as "note:" and the
// code. Tests build lists with make, fill them with add, act as program or user, and read the
// outcome through notes.
class ListBoxTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    host = makeNotifyHost();
  }
  Window make(std::uint32_t style) {
    const Window l =
        makeChild(host, "LISTBOX", 7, style | ws::Border | ws::VScroll, {10, 10, 300, 170});
    // Whatever creating the control logged is dropped. The log belongs to the host and not to one
    // list, so a second make in the same test also wipes the first list's entries.
    log().clear();
    return l;
  }
  Result add(Window l, const std::string& s) {
    return sendMessage(l, list::AddString, 0, reinterpret_cast<LParam>(s.c_str()));
  }
  // Gives the client y of the middle of a row, taking the text height as the row height: at 16
  // pixels, row 2 is at 40. It ignores the top index, so it is right only while the list isn't
  // scrolled.
  int rowY(Window l, int row) {
    Dc dc = getDc(l);
    const int h = gdi::textMetrics(dc).height;
    releaseDc(l, dc);
    return row * h + h / 2;
  }
  std::vector<std::string> notes() {
    std::vector<std::string> out;
    // A click also moves the focus to the list. Those two codes are filtered out so that tests can
    // compare selection and double-click notes exactly.
    for (const auto& e : log())
      if (e != "note:" + std::to_string(list::SetFocus) &&
          e != "note:" + std::to_string(list::KillFocus))
        out.push_back(e);
    return out;
  }
  Window host;
};

TEST_P(ListBoxTest, ProgramSelectionDoesNotNotifyUserSelectionDoes) {
  const Window l = make(lbs::Notify);
  for (const char* s : {"alpha", "beta", "gamma"}) add(l, s);
  EXPECT_EQ(sendMessage(l, list::SetCurSel, 1), 1);
  EXPECT_TRUE(notes().empty());
  testing::click(l, {5, rowY(l, 2)});
  testing::pump();
  EXPECT_EQ(notes(), (std::vector<std::string>{"note:" + std::to_string(list::SelChange)}));
  EXPECT_EQ(sendMessage(l, list::GetCurSel), 2);
  log().clear();
  // The key goes to the list because the click gave it the focus. Moving from row 2 to row 1 by
  // key counts as the user's doing and notifies as a click does.
  testing::pressKey(vk::Up);
  testing::pump();
  EXPECT_EQ(sendMessage(l, list::GetCurSel), 1);
  EXPECT_EQ(notes(), (std::vector<std::string>{"note:" + std::to_string(list::SelChange)}));
}

TEST_P(ListBoxTest, DoubleClickNotifiesOnlyWithNotifyStyle) {
  const Window quiet = make(0);
  add(quiet, "x");
  // Without the notify style even the selection change made by the first press stays silent.
  testing::doubleClick(quiet, {5, rowY(quiet, 0)});
  testing::pump();
  EXPECT_TRUE(notes().empty());
  const Window loud = make(lbs::Notify);
  add(loud, "x");
  testing::doubleClick(loud, {5, rowY(loud, 0)});
  testing::pump();
  // The first press changes the selection and the second reports the double click, so there is one
  // note of each, in that order.
  EXPECT_EQ(notes(), (std::vector<std::string>{"note:" + std::to_string(list::SelChange),
                                               "note:" + std::to_string(list::DoubleClick)}));
}

TEST_P(ListBoxTest, SortedRowsIgnoreCaseAndPrefixSearchWraps) {
  const Window l = make(lbs::Sort);
  for (const char* s : {"pear", "Apple", "banana", "apricot"}) add(l, s);
  EXPECT_EQ(testing::listRows(l), (std::vector<std::string>{"Apple", "apricot", "banana", "pear"}));
  const std::string prefix = "AP";
  // 0xFFFF means no starting row, so row 0 is tried first. Passing 0 would skip "Apple" and find
  // "apricot", as the next call shows.
  EXPECT_EQ(sendMessage(l, list::FindString, 0xFFFF, reinterpret_cast<LParam>(prefix.c_str())), 0);
  EXPECT_EQ(sendMessage(l, list::FindString, 0, reinterpret_cast<LParam>(prefix.c_str())), 1);
  EXPECT_EQ(sendMessage(l, list::FindString, 1, reinterpret_cast<LParam>(prefix.c_str())),
            0);  // wraps to the top
  const std::string none = "zz";
  EXPECT_EQ(sendMessage(l, list::FindString, 0xFFFF, reinterpret_cast<LParam>(none.c_str())),
            list::Err);
}

TEST_P(ListBoxTest, RowTextIntoASizedBuffer) {
  const Window l = make(0);
  add(l, "Fred Bloentz");
  std::string buffer(9, '#');
  // Five bytes of room hold four characters and the terminator. The result counts the characters
  // only, and the "#" bytes past the span must stay untouched.
  EXPECT_EQ(controls::listItemText(l, 0, std::span(buffer).first(5)), 4u);
  // The explicit length of 9 is needed, since a string built from the bare literal would end at
  // the embedded NUL.
  EXPECT_EQ(buffer, std::string("Fred\0####", 9));
  // A missing row still writes an empty string, so the buffer never keeps old text.
  EXPECT_EQ(controls::listItemText(l, 3, buffer), 0u);  // no such row
  EXPECT_EQ(buffer[0], '\0');
}

TEST_P(ListBoxTest, MultipleSelectionQueries) {
  const Window l = make(lbs::MultipleSel | lbs::Notify);
  for (int i = 0; i < 5; ++i) add(l, "row" + std::to_string(i));
  // The first parameter switches the row on or off and the second names it. Although the list has
  // the notify style, these program changes must not be logged.
  sendMessage(l, list::SetSel, 1, 3);
  sendMessage(l, list::SetSel, 1, 1);
  EXPECT_TRUE(notes().empty());
  EXPECT_EQ(sendMessage(l, list::GetSelCount), 2);
  EXPECT_EQ(testing::listSelection(l), (std::vector<int>{1, 3}));
  testing::click(l, {5, rowY(l, 3)});  // a click toggles a row
  testing::pump();
  EXPECT_EQ(testing::listSelection(l), (std::vector<int>{1}));
  // Row -1 applies the change to every row.
  sendMessage(l, list::SetSel, 1, -1);
  EXPECT_EQ(sendMessage(l, list::GetSelCount), 5);
}

TEST_P(ListBoxTest, ExtendedSelectionWithShift) {
  const Window l = make(lbs::ExtendedSel | lbs::Notify);
  for (int i = 0; i < 6; ++i) add(l, "row" + std::to_string(i));
  testing::click(l, {5, rowY(l, 1)});
  // The first flag is Shift. The plain click on row 1 set the anchor, and this one selects from
  // there through row 4.
  testing::click(l, {5, rowY(l, 4)}, 0, {true, false, false});
  testing::pump();
  EXPECT_EQ(testing::listSelection(l), (std::vector<int>{1, 2, 3, 4}));
}

TEST_P(ListBoxTest, InsertDeleteItemDataAndTopIndex) {
  const Window l = make(0);
  for (int i = 0; i < 40; ++i) add(l, "r" + std::to_string(i));
  const std::string first = "first";
  EXPECT_EQ(sendMessage(l, list::InsertString, 0, reinterpret_cast<LParam>(first.c_str())), 0);
  sendMessage(l, list::SetItemData, 0, 1234);
  EXPECT_EQ(sendMessage(l, list::GetItemData, 0), 1234);
  // DeleteString returns the number of rows left: 40 and the inserted one make 41, less one is 40.
  // Row 1 was "r0", so "r1" moves up into its place.
  EXPECT_EQ(sendMessage(l, list::DeleteString, 1), 40);
  EXPECT_EQ(testing::listRows(l)[1], "r1");
  EXPECT_EQ(sendMessage(l, list::SetTopIndex, 20), 0);
  EXPECT_EQ(sendMessage(l, list::GetTopIndex), 20);
  EXPECT_EQ(sendMessage(l, list::GetText, 99, 0), list::Err);
}

TEST_P(ListBoxTest, ItemRectsFollowTheTopIndexAndMatchWhereAClickLands) {
  const Window l = make(lbs::Notify);
  for (int i = 0; i < 30; ++i) add(l, "r" + std::to_string(i));
  // The half-row offsets cancel out, which leaves the height of one row.
  const int h = rowY(l, 1) - rowY(l, 0);
  const int width = clientRect(l).right;
  Rect r;
  EXPECT_EQ(sendMessage(l, list::GetItemRect, 3, reinterpret_cast<LParam>(&r)), 0);
  EXPECT_EQ(r, (Rect{0, 3 * h, width, 4 * h}));
  sendMessage(l, list::SetTopIndex, 5);
  EXPECT_EQ(sendMessage(l, list::GetItemRect, 4, reinterpret_cast<LParam>(&r)), 0);
  // Rows scrolled out of view still have a rectangle: with row 5 on top, row 4 lies from -h to 0.
  EXPECT_EQ(r, (Rect{0, -h, width, 0}));  // above the top
  EXPECT_EQ(sendMessage(l, list::GetItemRect, 7, reinterpret_cast<LParam>(&r)), 0);
  // Row 7 is now the third visible row. Clicking the middle of its reported rectangle ties the
  // rectangles to the hit test, which must both allow for the top index.
  testing::click(l, {r.left + 5, (r.top + r.bottom) / 2});
  testing::pump();
  EXPECT_EQ(sendMessage(l, list::GetCurSel), 7);
  // Rows run from 0 to 29, so 30 is the first invalid one. A null rectangle pointer is refused
  // too, even for a valid row.
  EXPECT_EQ(sendMessage(l, list::GetItemRect, 30, reinterpret_cast<LParam>(&r)), list::Err);
  EXPECT_EQ(sendMessage(l, list::GetItemRect, 0, 0), list::Err);
}

TEST_P(ListBoxTest, ShowsWholeRowsUnlessItAsksNotTo) {
  const int h = rowY(make(0), 1) - rowY(make(0), 0);
  for (const int height : {5 * h + h / 2 + 12, 3 * h + 12}) {
    const Window free = makeChild(host, "LISTBOX", 9, ws::Border | lbs::NoIntegralHeight,
                                  {10, 10, 210, 10 + height});
    // The list that keeps its exact height shows how much client area the border leaves, so the
    // test needs no border width of its own.
    const int room = clientRect(free).height();  // what the border leaves
    const Window fitted = makeChild(host, "LISTBOX", 8, ws::Border, {10, 10, 210, 10 + height});
    // Integer division drops the partial row. If rows are 16 high and the room is 98, the client
    // height becomes 96 and the window loses the 2 left over.
    EXPECT_EQ(clientRect(fitted).height(), room / h * h) << height;
    EXPECT_EQ(windowRect(fitted).height(), height - room % h) << height;
    // A resize fits again.
    moveWindow(fitted, 10, 10, 200, height + h / 2, true);
    EXPECT_EQ(clientRect(fitted).height() % h, 0) << height;
    destroyWindow(fitted);
    destroyWindow(free);
  }
}

TEST_P(ListBoxTest, HoldsTheEightThousandNamesOfAUserListThenRefusesMoreRows) {
  const Window l = make(ws::VScroll);
  // Drawing is off while the rows go in, so the scroll range is checked only after it is switched
  // on again.
  sendMessage(l, msg::SetRedraw, 0);
  // ASSERT stops at the first refused row instead of reporting thousands of failures.
  for (int i = 0; i < 8000; ++i) ASSERT_GE(add(l, "x"), 0) << i;
  EXPECT_EQ(add(l, "one too many"), list::ErrSpace);
  EXPECT_EQ(sendMessage(l, list::GetCount), 8000);
  // The scroll bar catches up when drawing is switched on again.
  sendMessage(l, msg::SetRedraw, 1);
  // The number of whole rows in view. The max keeps the division valid should the row height come
  // back as 0.
  const int shown = clientRect(l).height() / std::max(1, [&] {
                      Rect row;
                      sendMessage(l, list::GetItemRect, 0, reinterpret_cast<LParam>(&row));
                      return row.height();
                    }());
  // The range ends at the highest useful top row: with 10 rows in view, that is 7990.
  EXPECT_EQ(scrollRange(l, sb::Bar::Vertical), (std::pair<int, int>{0, 8000 - shown}));
}

TEST_P(ListBoxTest, TabStopsInDialogUnitsAlignColumns) {
  if (session.usesQt()) GTEST_SKIP() << "pixel columns checked on the fixed-metrics backend";
  const Window l = make(lbs::UseTabStops);
  const int stops[] = {20};
  sendMessage(l, list::SetTabStops, 1, reinterpret_cast<LParam>(stops));
  add(l, "a\tb");
  testing::pump();
  // 20 dialog units at 8-pixel average width = 40 pixels; the memory backend draws a
  // glyph as a block at x + 2 .. x + 6 of its cell, text starting 2 pixels in.
  const auto px = testing::pixelAt(l, {2 + 40 + 3, 8});
  ASSERT_TRUE(px.has_value());
  EXPECT_EQ(*px, (Rgb{0, 0, 0}));
  // Column 29 would be black if the tab had moved "b" only 24 pixels along, so white here rules
  // out that narrower stop.
  EXPECT_EQ(testing::pixelAt(l, {2 + 24 + 3, 8}), (std::optional<Rgb>{Rgb{255, 255, 255}}));
}

DIALDESK_ON_EVERY_BACKEND(ListBoxTest);

}  // namespace
}  // namespace plat::test
