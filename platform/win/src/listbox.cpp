// The LISTBOX control: the rows and selection of ListModel shown and driven by the mouse,
// the keys and the list messages; tab stops in dialog units; the top index. Selections set
// by the program do not notify; the user's do (with lbs::Notify).
#include <algorithm>
#include <cstring>

#include "control_common.h"
#include "list_model.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace plat::detail {

namespace {

// Per-window state of the control, created on msg::Create and owned by the window's data. The
// handlers borrow it by reference, so it must not be used once the window is gone.
struct ListData : ControlData {
  ListModel model{list::MaxItems};
  // Index of the first row drawn; redraw() pulls it back into range after rows were removed.
  int top = 0;
  std::vector<int> tabStops;   // dialog units
  bool fittingHeight = false;  // inside its own resize to whole rows
  int horizontalExtent = 0;
};

// Extended selection counts as multiple here, so code that treats the two differently asks
// extended() as well.
bool multi(Window w) { return (styleOf(w) & (lbs::MultipleSel | lbs::ExtendedSel)) != 0; }
bool extended(Window w) { return (styleOf(w) & lbs::ExtendedSel) != 0; }
bool notifies(Window w) { return (styleOf(w) & lbs::Notify) != 0; }
// Index arguments of 0xFFFF (as a 16-bit program passes -1) mean "none" or "the end".
bool isNoIndex(WParam wp) { return wp == 0xFFFF || wp == static_cast<WParam>(-1); }

// Measured anew on each call with the font that paintList uses, so hit testing and drawing agree.
// The result is at least 1 because callers divide by it.
int rowHeight(Window w) {
  const Dc dc = getDc(w);
  gdi::selectObject(dc, defaultFontFor(w));
  const int h = gdi::textMetrics(dc).height;
  releaseDc(w, dc);
  return std::max(1, h);
}
// Counts whole rows only: a client height of 100 with rows of 16 gives 6. A window lower than one
// row still counts as one.
int visibleRows(Window w) { return std::max(1, clientRect(w).height() / rowHeight(w)); }

void updateScroll(Window w, ListData& l) {
  if (!(styleOf(w) & ws::VScroll)) return;
  // The range ends where the last page is full: 20 rows with 6 visible give 0 to 14. A list that
  // fits gives an empty range.
  const int maxTop = std::max(0, l.model.count() - visibleRows(w));
  updateWindowBar(w, sb::Bar::Vertical, 0, maxTop, l.top);
}

// With redraw off (WM_SETREDRAW 0) the scroll bar and the picture wait until it is on again,
// so that filling a long list costs only the rows themselves.
void redraw(Window w, ListData& l) {
  // The clamp comes before the redraw test, so the top index stays in range even while drawing is
  // off. It permits any row as top, not just those that leave a full page.
  l.top = std::clamp(l.top, 0, std::max(0, l.model.count() - 1));
  WindowData* d = win(w);
  if (!d || !d->redraw) return;
  updateScroll(w, l);
  invalidateRect(w, std::nullopt, true);
}

// Scrolls by the least amount that shows the row: with top 0 and 6 visible rows, row 8 gives top
// 3. It only changes the index; the caller has to call redraw() afterwards.
void ensureVisible(Window w, ListData& l, int row) {
  const int vis = visibleRows(w);
  if (row < l.top)
    l.top = row;
  else if (row >= l.top + vis)
    l.top = row - vis + 1;
  l.top = std::max(0, l.top);
}

int rowAt(Window w, const ListData& l, int y) {
  // Clicks in the empty space below the last row give an index past the end and so -1.
  const int row = l.top + y / rowHeight(w);
  return l.model.valid(row) ? row : -1;
}

int insertAt(Window w, ListData& l, int index, std::string text) {
  const int at = l.model.insert(index, std::move(text));
  if (at < 0) {
    // A full list is reported twice: as a notification to the parent, whether or not lbs::Notify
    // is set, and as the result of the message.
    notifyParent(w, list::ErrSpaceNote);
    return list::ErrSpace;
  }
  redraw(w, l);
  return at;
}

// The user moved the selection: notify when asked to.
void userSelected(Window w) {
  if (notifies(w)) notifyParent(w, list::SelChange);
}

// Changes the single selection for both the user and the program; byUser decides whether the
// parent may hear of it. Choosing the current row again still scrolls it into view but sends
// nothing.
void selectSingle(Window w, ListData& l, int row, bool byUser) {
  if (!l.model.valid(row)) return;
  // Must be read before setCurrent() overwrites the old row.
  const bool changed = l.model.current() != row;
  l.model.setCurrent(row);
  ensureVisible(w, l, row);
  redraw(w, l);
  if (byUser && changed) userSelected(w);
}

// Expands tab stops given in dialog units into pixels (dialog base units of the font).
std::vector<int> tabPixels(Window w, const ListData& l) {
  std::vector<int> px;
  // Only the left edge of the rectangle carries the stop. The conversion is done at each paint, so
  // the stored stops remain in dialog units.
  for (int du : l.tabStops) px.push_back(dialogUnitsToPixels(parentOf(w), Rect{du, 0, 0, 0}).left);
  return px;
}

// Draws one row's text: with tab stops, each tab-separated piece starts at the next stop
// beyond the text before it (every 8 dialog units x 4 characters past the last stop).
void drawRowText(Dc dc, std::string_view text, int x0, int y, bool useTabs,
                 const std::vector<int>& stops) {
  // With a base width of 8 pixels this is 64 pixels.
  const int defaultTab = 2 * 4 * dialogBaseUnits().first;
  int x = x0;
  std::size_t start = 0;
  std::size_t stopIndex = 0;
  for (;;) {
    // Without lbs::UseTabStops no tab is looked for and the whole text is drawn as a single piece.
    const std::size_t tab = useTabs ? text.find('\t', start) : std::string_view::npos;
    const std::string_view piece =
        text.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
    gdi::textOut(dc, x, y, piece);
    if (tab == std::string_view::npos) return;
    const int end = x + gdi::textWidth(dc, piece);
    int next = -1;
    // The index is kept between pieces, so a stop that was passed is not looked at again. With
    // stops at 40 and 80 and a piece ending at 50, 40 is skipped and 80 taken.
    while (stopIndex < stops.size()) {
      const int s = x0 + stops[stopIndex++];
      if (s > end) {
        next = s;
        break;
      }
    }
    // Past the last stop the text goes to the next multiple of the default width, measured from
    // x0. With a width of 64, an end at 70 gives 128; an end at exactly 64 also gives 128, so the
    // pieces never touch.
    if (next < 0) next = x0 + ((end - x0) / defaultTab + 1) * defaultTab;
    x = next;
    start = tab + 1;
  }
}

// Fills the whole client area first and then draws the rows from the top index down, each with its
// highlight bar, text and focus frame.
void paintList(Window w, Dc dc, ListData& l) {
  const Rect r = clientRect(w);
  gdi::fillRect(dc, r, backgroundBrush(w, dc, ctlcolor::ListBox));
  gdi::selectObject(dc, defaultFontFor(w));
  gdi::setBackMode(dc, gdi::BkMode::Transparent);
  const int h = rowHeight(w);
  const bool useTabs = (styleOf(w) & lbs::UseTabStops) != 0;
  const std::vector<int> stops = tabPixels(w, l);
  // The offset moves only the text; highlight bars and focus frames keep the full client width.
  const int scrollX = (styleOf(w) & ws::HScroll) ? scrollPos(w, sb::Bar::Horizontal) : 0;
  const ListModel& m = l.model;
  // The test is on the row's upper edge, so a last row that fits only in part is drawn too.
  for (int row = l.top, y = 0; row < m.count() && y < r.bottom; ++row, y += h) {
    // Single selection goes by the current row and ignores the per-row marks, which serve multiple
    // selection only.
    const bool sel = multi(w) ? m.selected(row) : row == m.current();
    if (sel) gdi::fillRect(dc, Rect{0, y, r.right, y + h}, gdi::stockBrush(colour::Highlight));
    gdi::setTextColor(dc, !isEnabled(w) ? colour::GrayText
                          : sel         ? colour::HighlightText
                                        : colour::Black);
    drawRowText(dc, m.row(row).text, 2 - scrollX, y, useTabs, stops);
    // In a single-selection list setCurrent() takes the caret along, so the frame sits on the
    // selected row.
    if (focus() == w && row == m.caret()) drawFocusRect(dc, Rect{0, y, r.right, y + h});
  }
}

// A list box shows whole rows only: unless it asks otherwise it shrinks so that its client
// height is a whole number of rows (never below one row).
void fitWholeRows(Window w, ListData& l) {
  const int h = rowHeight(w);
  const int client = clientRect(w).height();
  const int extra = client % h;
  // A client height of 100 with rows of 16 leaves 4 over, and the window becomes 4 lower. A client
  // no higher than one row is left as it is.
  if (client <= h || extra == 0) return;
  const Rect outer = windowRect(w);
  const Window parent = parentOf(w);
  // windowRect() is in screen coordinates, while a child is placed relative to its parent.
  const Point at =
      parent ? screenToClient(parent, Point{outer.left, outer.top}) : Point{outer.left, outer.top};
  // A Size message that arrives during the move sees this flag and does not start another fit.
  l.fittingHeight = true;
  moveWindow(w, at.x, at.y, outer.width(), outer.height() - extra, true);
  l.fittingHeight = false;
}

// ---------- the user

Result onButtonDown(Window w, ListData& l, WParam wp, LParam lp) {
  setFocus(w);
  // Handlers run by the focus change may destroy this window and the list data with it, so nothing
  // of l is touched before this test.
  if (!isWindow(w)) return 0;
  const int row = rowAt(w, l, hiSigned(lp));
  if (row < 0) return 0;
  ListModel& m = l.model;
  if (!multi(w)) {
    selectSingle(w, l, row, true);
    return 0;
  }
  // Extended lists: Shift marks the range from the anchor, so anchor 2 and a click on 5 mark 2 to
  // 5; a plain click leaves one row marked. Control, or any click in a simple multiple list, flips
  // just the clicked row. All but Shift move the anchor to the clicked row.
  if (extended(w) && (wp & mk::Shift)) {
    m.selectRange(row);  // from the anchor, which stays
  } else if (extended(w) && !(wp & mk::Control)) {
    m.selectAll(false);
    m.setSelected(row, true);
    m.setAnchor(row);
  } else {
    m.toggle(row);
    m.setAnchor(row);
  }
  m.setCaret(row);
  redraw(w, l);
  // Multiple selection notifies on each click on a row, without comparing the old and new marks.
  userSelected(w);
  return 0;
}

Result onDoubleClick(Window w, const ListData& l, LParam lp) {
  if (rowAt(w, l, hiSigned(lp)) >= 0 && notifies(w)) notifyParent(w, list::DoubleClick);
  return 0;
}

// The row a navigation key goes to from the caret, or -1 for a key that does not navigate.
int targetOfKey(Window w, const ListData& l, WParam key) {
  // Results may lie outside the list and are clamped by onKeyDown. A page step is one row less
  // than the page, so one row stays in sight: caret 0 with 6 visible rows goes to 5.
  const int caret = l.model.caret(), vis = visibleRows(w);
  switch (key) {
    case vk::Up:
      return caret - 1;
    case vk::Down:
      return caret + 1;
    case vk::PageUp:
      return caret - (vis - 1);
    case vk::PageDown:
      return caret + (vis - 1);
    case vk::Home:
      return 0;
    case vk::End:
      return l.model.count() - 1;
    default:
      return -1;
  }
}

Result onKeyDown(Window w, ListData& l, WParam wp) {
  ListModel& m = l.model;
  // Space flips the caret's row in a multiple list and leaves the anchor alone; in a single list
  // it does nothing.
  if (wp == vk::Space) {
    if (multi(w) && m.valid(m.caret())) {
      m.toggle(m.caret());
      redraw(w, l);
      userSelected(w);
    }
    return 0;
  }
  // The keys are tested here because -1 from targetOfKey() is ambiguous: Up from row 0 gives it as
  // well.
  const bool navigates = wp == vk::Up || wp == vk::Down || wp == vk::PageUp || wp == vk::PageDown ||
                         wp == vk::Home || wp == vk::End;
  if (!navigates || m.count() == 0) return 0;
  int target = std::clamp(targetOfKey(w, l, wp), 0, m.count() - 1);
  // The caret starts at 0, so the first Down in a new list selects row 0 and not row 1.
  if (!multi(w)) {
    // With nothing selected yet, a step selects the caret's row itself.
    if (m.current() < 0 && wp != vk::Home && wp != vk::End)
      target = std::clamp(m.caret(), 0, m.count() - 1);
    selectSingle(w, l, target, true);
    return 0;
  }
  m.setCaret(target);
  // Without Shift the anchor follows, so the range shrinks to the target row alone. A simple
  // multiple list only moves its caret and keeps its marks.
  if (extended(w)) {
    if (!isKeyDown(vk::Shift)) m.setAnchor(target);
    m.selectRange(target);
    userSelected(w);
  }
  ensureVisible(w, l, target);
  redraw(w, l);
  return 0;
}

// A typed character selects the next row starting with it.
Result onChar(Window w, ListData& l, WParam wp) {
  ListModel& m = l.model;
  // Codes below 32 are control characters such as Tab or Enter, not text to search for.
  if (wp < 32 || m.count() == 0) return 0;
  const char c = static_cast<char>(wp);
  // The search begins after this row, so typing the same letter again steps through the matching
  // rows and wraps. With no current row it begins at the top.
  const int from = multi(w) ? m.caret() : m.current();
  const int i = m.findPrefix(std::string_view(&c, 1), from);
  if (i < 0) return 0;
  if (!multi(w)) {
    selectSingle(w, l, i, true);
    return 0;
  }
  // In a multiple list typing moves only the caret; no mark changes and the parent is not
  // notified.
  m.setCaret(i);
  ensureVisible(w, l, i);
  redraw(w, l);
  return 0;
}

Result onVScroll(Window w, ListData& l, WParam wp, LParam lp) {
  const int vis = visibleRows(w), count = l.model.count();
  int top = l.top;
  switch (loWord(static_cast<LParam>(wp))) {
    case sb::LineUp:
      --top;
      break;
    case sb::LineDown:
      ++top;
      break;
    case sb::PageUp:
      top -= vis;
      break;
    case sb::PageDown:
      top += vis;
      break;
    case sb::Top:
      top = 0;
      break;
    case sb::Bottom:
      // One page too far on purpose of the clamp below: 20 rows with 6 visible end at 14.
      top = count;
      break;
    case sb::ThumbPosition:
    case sb::ThumbTrack:
      // The thumb position comes in the low word of lp, the scroll code in that of wp.
      top = loSigned(lp);
      break;
    default:
      return 0;
  }
  l.top = std::clamp(top, 0, std::max(0, count - vis));
  redraw(w, l);
  return 0;
}

Result onHScroll(Window w, WParam wp, LParam lp) {
  // The scroll bar's own position is the only record of the horizontal offset. It is in pixels,
  // and paintList() subtracts it from the text's x.
  int pos = scrollPos(w, sb::Bar::Horizontal);
  switch (wp) {
    case sb::LineLeft:
      pos -= 8;
      break;
    case sb::LineRight:
      pos += 8;
      break;
    case sb::PageLeft:
      pos -= clientRect(w).width();
      break;
    case sb::PageRight:
      pos += clientRect(w).width();
      break;
    case sb::ThumbPosition:
    case sb::ThumbTrack:
      pos = loSigned(lp);
      break;
    default:
      return 0;
  }
  setScrollPos(w, sb::Bar::Horizontal, pos, true);
  invalidateRect(w, std::nullopt, true);
  return 0;
}

// ---------- the program

std::string textArgument(LParam lp) {
  const char* s = reinterpret_cast<const char*>(lp);
  // A null pointer counts as empty text.
  return s ? std::string(s) : std::string();
}

Result onAddString(Window w, ListData& l, LParam lp) {
  std::string text = textArgument(lp);
  // The order is kept only by choosing the place here; onInsertString() does not look at
  // lbs::Sort. The position is computed before the text is moved away.
  const int index = (styleOf(w) & lbs::Sort) ? l.model.sortedPosition(text) : l.model.count();
  return insertAt(w, l, index, std::move(text));
}

Result onInsertString(Window w, ListData& l, WParam wp, LParam lp) {
  const int index = isNoIndex(wp) ? l.model.count() : static_cast<int>(wp);
  // An index equal to the count is accepted and appends; one beyond it is refused.
  if (index > l.model.count()) return list::Err;
  return insertAt(w, l, index, textArgument(lp));
}

Result onDeleteString(Window w, ListData& l, WParam wp) {
  if (!l.model.valid(static_cast<LParam>(wp))) return list::Err;
  l.model.erase(static_cast<int>(wp));
  redraw(w, l);
  // The answer is the number of rows left, not the erased index.
  return l.model.count();
}

Result onSetSel(Window w, ListData& l, WParam wp, LParam lp) {
  if (!multi(w)) return list::Err;
  // An index of -1, in 16-bit or full width, addresses all rows and leaves the caret where it was.
  if (lp == -1 || lp == 0xFFFF) {
    l.model.selectAll(wp != 0);
  } else {
    if (!l.model.valid(lp)) return list::Err;
    l.model.setSelected(static_cast<int>(lp), wp != 0);
    l.model.setCaret(static_cast<int>(lp));
  }
  redraw(w, l);
  return 0;
}

Result onSetCurSel(Window w, ListData& l, WParam wp) {
  if (multi(w)) return list::Err;
  // Removing the selection succeeds but answers list::Err too, so a caller can't tell it from a
  // bad index by the result.
  if (isNoIndex(wp)) {
    l.model.setCurrent(-1);
    redraw(w, l);
    return list::Err;
  }
  if (!l.model.valid(static_cast<LParam>(wp))) return list::Err;
  selectSingle(w, l, static_cast<int>(wp), false);
  return static_cast<Result>(wp);
}

Result onFind(Window w, ListData& l, MessageId m, WParam wp, LParam lp) {
  const std::string prefix = textArgument(lp);
  // The cap keeps a large value from turning negative in the cast; findPrefix() then takes an
  // index past the end as a search from the top.
  const int after = isNoIndex(wp) ? -1 : static_cast<int>(std::min<WParam>(wp, 0x7FFFFFFF));
  const int i = l.model.findPrefix(prefix, after);
  if (i < 0) return list::Err;
  // In a multiple list SelectString only finds: it returns the row without marking it.
  if (m == list::SelectString && !multi(w)) selectSingle(w, l, i, false);
  return i;
}

Result onGetText(const ListData& l, WParam wp, LParam lp) {
  if (!l.model.valid(static_cast<LParam>(wp)) || !lp) return list::Err;
  const std::string& t = l.model.row(static_cast<int>(wp)).text;
  // Copies the terminator as well, so the buffer must hold one byte more than the length returned
  // here and by GetTextLen.
  std::memcpy(reinterpret_cast<char*>(lp), t.c_str(), t.size() + 1);
  return static_cast<Result>(t.size());
}

Result onGetItemRect(Window w, const ListData& l, WParam wp, LParam lp) {
  auto* out = reinterpret_cast<Rect*>(lp);
  if (!out || !l.model.valid(static_cast<LParam>(wp))) return list::Err;
  const int h = rowHeight(w);
  // Rows scrolled out of view get a rectangle outside the client area: with top 3 and rows of 16,
  // row 1 starts at -32.
  const int y = (static_cast<int>(wp) - l.top) * h;
  *out = Rect{0, y, clientRect(w).right, y + h};
  return 0;
}

Result onGetSelItems(Window w, const ListData& l, WParam wp, LParam lp) {
  if (!multi(w)) return list::Err;
  int* out = reinterpret_cast<int*>(lp);
  int n = 0;
  for (const int i : l.model.selectedRows()) {
    // wp is the room in the caller's array. Indices are written in ascending order, and the result
    // is how many fit; a null array only counts.
    if (n >= static_cast<int>(wp)) break;
    if (out) out[n] = i;
    ++n;
  }
  return n;
}

Result onSetTabStops(Window w, ListData& l, WParam wp, LParam lp) {
  const int* stops = reinterpret_cast<const int*>(lp);
  l.tabStops.clear();
  if (wp == 1 && stops) {
    // A single stop of 20 becomes 20, 40, 60 and so on up to 1280.
    for (int k = 1; k <= 64; ++k) l.tabStops.push_back(stops[0] * k);  // one stop repeats
  } else if (stops) {
    // A count of 0 leaves no stops, and drawRowText() then uses its default width throughout.
    for (WParam k = 0; k < std::min<WParam>(wp, 64); ++k) l.tabStops.push_back(stops[k]);
  }
  invalidateRect(w, std::nullopt, true);
  return 1;
}

Result onSetHorizontalExtent(Window w, ListData& l, WParam wp) {
  l.horizontalExtent = static_cast<int>(wp);
  // The range is the part that does not fit: an extent of 500 in a client 200 wide gives 0 to 300.
  // Without the scroll bar style the extent is only stored.
  if (styleOf(w) & ws::HScroll)
    setScrollRange(w, sb::Bar::Horizontal, 0,
                   std::max(0, l.horizontalExtent - clientRect(w).width()), true);
  return 0;
}

Result onPaint(Window w, ListData& l) {
  PaintScope ps = beginPaint(w);
  // With redraw off the paint is still begun and ended, but nothing is drawn; switching redraw on
  // invalidates the window again.
  if (win(w)->redraw) paintList(w, ps.dc, l);
  endPaint(w, ps);
  return 0;
}

Result onFocus(Window w, bool gained) {
  // The focus frame is drawn only while the window has the focus, so it must be repainted on both
  // changes. The parent is told even without lbs::Notify.
  invalidateRect(w, std::nullopt, false);
  notifyParent(w, gained ? list::SetFocus : list::KillFocus);
  return 0;
}

// Selection and content queries that change nothing.
Result onQuery(Window w, const ListData& l, MessageId m, WParam wp) {
  const ListModel& model = l.model;
  // Meaningful only for the queries whose wp is a row index; the others ignore it.
  const bool valid = model.valid(static_cast<LParam>(wp));
  switch (m) {
    case list::GetSel:
      if (!valid) return list::Err;
      return multi(w) ? model.selected(static_cast<int>(wp))
                      : static_cast<int>(wp) == model.current();
    case list::GetCurSel:
      // A multiple list has no current row and answers with its caret, or list::Err when empty.
      if (multi(w)) return model.count() ? Result{model.caret()} : Result{list::Err};
      return model.current() >= 0 ? Result{model.current()} : Result{list::Err};
    case list::GetTextLen:
      return valid ? static_cast<Result>(model.row(static_cast<int>(wp)).text.size()) : list::Err;
    case list::GetCount:
      return model.count();
    case list::GetTopIndex:
      return l.top;
    case list::GetSelCount:
      return multi(w) ? Result{model.selectedCount()} : Result{list::Err};
    case list::GetItemData:
      return valid ? model.row(static_cast<int>(wp)).data : list::Err;
    case list::GetHorizontalExtent:
      return l.horizontalExtent;
    default:
      return 0;
  }
}

// Create attaches the state, and later messages are handed to the handler for their kind. Any
// message that finds no state goes to the default procedure.
Result listProc(Window w, MessageId m, WParam wp, LParam lp) {
  WindowData* d = win(w);
  if (!d) return 0;
  if (m == msg::Create) {
    d->control = std::make_unique<ListData>();
    return 0;
  }
  auto* l = controlData<ListData>(w);
  if (!l) return defWindowProc(w, m, wp, lp);
  switch (m) {
    case msg::Paint:
      return onPaint(w, *l);
    case msg::EraseBackground:
      // paintList() fills the background itself, so erasing is reported as done and the area is
      // not painted twice.
      return 1;
    case msg::SetRedraw:
      d->redraw = wp != 0;
      // One redraw catches up on all the changes made while it was off.
      if (d->redraw) redraw(w, *l);
      return 0;
    case msg::Size:
      if (!(styleOf(w) & lbs::NoIntegralHeight) && !l->fittingHeight) fitWholeRows(w, *l);
      // Comes after the fit, because the new height decides how many rows are visible and thus the
      // scroll range.
      updateScroll(w, *l);
      return 0;
    case msg::SetFocus:
    case msg::KillFocus:
      return onFocus(w, m == msg::SetFocus);
    case msg::GetDialogCode:
      return dlgc::WantArrows | dlgc::WantChars;
    case msg::LButtonDown:
      return onButtonDown(w, *l, wp, lp);
    case msg::LButtonDoubleClick:
      return onDoubleClick(w, *l, lp);
    case msg::KeyDown:
      return onKeyDown(w, *l, wp);
    case msg::Char:
      return onChar(w, *l, wp);
    case msg::VScroll:
      return onVScroll(w, *l, wp, lp);
    case msg::HScroll:
      return onHScroll(w, wp, lp);
    case list::AddString:
      return onAddString(w, *l, lp);
    case list::InsertString:
      return onInsertString(w, *l, wp, lp);
    case list::DeleteString:
      return onDeleteString(w, *l, wp);
    case list::ResetContent:
      l->model.clear();
      l->top = 0;
      redraw(w, *l);
      return 0;
    case list::SetSel:
      return onSetSel(w, *l, wp, lp);
    case list::SetCurSel:
      return onSetCurSel(w, *l, wp);
    case list::GetText:
      return onGetText(*l, wp, lp);
    case list::FindString:
    case list::SelectString:
      return onFind(w, *l, m, wp, lp);
    case list::SetTopIndex:
      // Any existing row may become the top, even one so near the end that empty space follows it.
      if (!l->model.valid(static_cast<LParam>(wp))) return list::Err;
      l->top = static_cast<int>(wp);
      redraw(w, *l);
      return 0;
    case list::GetItemRect:
      return onGetItemRect(w, *l, wp, lp);
    case list::GetSelItems:
      return onGetSelItems(w, *l, wp, lp);
    case list::SetTabStops:
      return onSetTabStops(w, *l, wp, lp);
    case list::SetHorizontalExtent:
      return onSetHorizontalExtent(w, *l, wp);
    case list::SetItemData:
      if (!l->model.valid(static_cast<LParam>(wp))) return list::Err;
      l->model.setData(static_cast<int>(wp), lp);
      return 0;
    case list::GetSel:
    case list::GetCurSel:
    case list::GetTextLen:
    case list::GetCount:
    case list::GetTopIndex:
    case list::GetSelCount:
    case list::GetItemData:
    case list::GetHorizontalExtent:
      return onQuery(w, *l, m, wp);
    case list::Dir: {
      const char* s = reinterpret_cast<const char*>(lp);
      return fillFromDirectory(w, s ? s : "*.*", static_cast<std::uint16_t>(wp));
    }
    default:
      return defWindowProc(w, m, wp, lp);
  }
}

}  // namespace

void registerListBox() {
  // cs::DoubleClicks is needed for LButtonDoubleClick to arrive at all; without it the second
  // press is an ordinary button down.
  registerClass(WindowClass{.name = "LISTBOX", .style = cs::DoubleClicks, .proc = listProc});
}

}  // namespace plat::detail
namespace plat::controls {

std::string listItem(Window list, int index) {
  // Asks for the length first, since GetText does not check the size of the buffer. A negative
  // answer, as for a bad index, gives an empty string.
  const Result len = sendMessage(list, plat::list::GetTextLen, static_cast<WParam>(index), 0);
  if (len < 0) return {};
  std::string buf(static_cast<std::size_t>(len) + 1, '\0');
  sendMessage(list, plat::list::GetText, static_cast<WParam>(index),
              reinterpret_cast<LParam>(buf.data()));
  // Drops the extra byte that held the terminator.
  buf.resize(static_cast<std::size_t>(len));
  return buf;
}
std::size_t listItemText(Window list, int index, std::span<char> buffer) {
  if (buffer.empty()) return 0;
  const std::string text = listItem(list, index);
  // Cuts the text to leave room for the terminator: "hello" in a buffer of 4 becomes "hel" and
  // returns 3. An empty buffer is not written to.
  const std::size_t n = std::min(text.size(), buffer.size() - 1);
  std::memcpy(buffer.data(), text.data(), n);
  buffer[n] = '\0';
  return n;
}
std::vector<std::string> listItems(Window list) {
  std::vector<std::string> out;
  const Result n = sendMessage(list, plat::list::GetCount, 0, 0);
  for (int i = 0; i < n; ++i) out.push_back(listItem(list, i));
  return out;
}
// Gives the selected rows in ascending order for either kind of list, and an empty vector when
// nothing is selected.
std::vector<int> listSelection(Window list) {
  std::vector<int> out;
  if (styleOf(list) & (lbs::MultipleSel | lbs::ExtendedSel)) {
    const Result n = sendMessage(list, plat::list::GetSelCount, 0, 0);
    if (n <= 0) return out;
    // Sized before the second message, which writes straight into the vector and gets the same
    // count as its limit.
    out.resize(static_cast<std::size_t>(n));
    sendMessage(list, plat::list::GetSelItems, static_cast<WParam>(n),
                reinterpret_cast<LParam>(out.data()));
  } else {
    const Result cur = sendMessage(list, plat::list::GetCurSel, 0, 0);
    if (cur >= 0) out.push_back(static_cast<int>(cur));
  }
  return out;
}

}  // namespace plat::controls
