// The LISTBOX control: rows of bytes with item data; single, multiple and extended
// selection; sorted insertion; tab stops in dialog units; prefix search; top index.
// Selections set by the program do not notify; the user's do (with lbs::Notify).
#include <algorithm>
#include <cctype>
#include <cstring>

#include "control_common.h"
#include "platform/dos/ascii.h"
#include "platform/dos/find.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace plat::detail {

namespace {

struct Row {
  std::string text;
  LParam data = 0;
  bool selected = false;
};

struct ListData : ControlData {
  std::vector<Row> rows;
  int caret = 0;     // focus row (multi) / selection (single: `current`)
  int current = -1;  // single selection
  int anchor = 0;
  int top = 0;
  std::vector<int> tabStops;   // dialog units
  bool fittingHeight = false;  // inside its own resize to whole rows
  int horizontalExtent = 0;
};

bool multi(Window w) { return (styleOf(w) & (lbs::MultipleSel | lbs::ExtendedSel)) != 0; }
bool extended(Window w) { return (styleOf(w) & lbs::ExtendedSel) != 0; }
bool notifies(Window w) { return (styleOf(w) & lbs::Notify) != 0; }

int rowHeight(Window w) {
  const Dc dc = getDc(w);
  gdi::selectObject(dc, defaultFontFor(w));
  const int h = gdi::textMetrics(dc).height;
  releaseDc(w, dc);
  return std::max(1, h);
}
int visibleRows(Window w) { return std::max(1, clientRect(w).height() / rowHeight(w)); }

int compareNoCase(std::string_view a, std::string_view b) {
  return plat::dos::asciiCompareNoCase(a, b);
}
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && compareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

void updateScroll(Window w, ListData& l) {
  if (!(styleOf(w) & ws::VScroll)) return;
  const int maxTop = std::max(0, static_cast<int>(l.rows.size()) - visibleRows(w));
  setScrollRange(w, sb::Bar::Vertical, 0, maxTop, false);
  setScrollPos(w, sb::Bar::Vertical, l.top, true);
}

// With redraw off (WM_SETREDRAW 0) the scroll bar and the picture wait until it is on again,
// so that filling a long list costs only the rows themselves.
void redraw(Window w, ListData& l) {
  l.top = std::clamp(l.top, 0, std::max(0, static_cast<int>(l.rows.size()) - 1));
  WindowData* d = win(w);
  if (!d || !d->redraw) return;
  updateScroll(w, l);
  invalidateRect(w, std::nullopt, true);
}

void ensureVisible(Window w, ListData& l, int row) {
  const int vis = visibleRows(w);
  if (row < l.top)
    l.top = row;
  else if (row >= l.top + vis)
    l.top = row - vis + 1;
  l.top = std::max(0, l.top);
}

int rowAt(Window w, ListData& l, int y) {
  const int row = l.top + y / rowHeight(w);
  return row >= 0 && row < static_cast<int>(l.rows.size()) ? row : -1;
}

int insertAt(Window w, ListData& l, int index, std::string text) {
  if (static_cast<int>(l.rows.size()) >= list::MaxItems) {
    notifyParent(w, list::ErrSpaceNote);
    return list::ErrSpace;
  }
  if (index < 0 || index > static_cast<int>(l.rows.size())) index = static_cast<int>(l.rows.size());
  l.rows.insert(l.rows.begin() + index, Row{std::move(text), 0, false});
  if (l.current >= index) ++l.current;
  redraw(w, l);
  return index;
}

// The user moved the selection: notify when asked to.
void userSelected(Window w) {
  if (notifies(w)) notifyParent(w, list::SelChange);
}

void selectSingle(Window w, ListData& l, int row, bool byUser) {
  if (row < 0 || row >= static_cast<int>(l.rows.size())) return;
  const bool changed = l.current != row;
  l.current = row;
  l.caret = row;
  ensureVisible(w, l, row);
  redraw(w, l);
  if (byUser && changed) userSelected(w);
}

// Expands tab stops given in dialog units into pixels (dialog base units of the font).
std::vector<int> tabPixels(Window w, const ListData& l) {
  std::vector<int> px;
  for (int du : l.tabStops) px.push_back(dialogUnitsToPixels(parentOf(w), Rect{du, 0, 0, 0}).left);
  return px;
}

void paintList(Window w, Dc dc, ListData& l) {
  const Rect r = clientRect(w);
  const Gdi bg = backgroundBrush(w, dc, ctlcolor::ListBox);
  gdi::fillRect(dc, r, bg);
  gdi::selectObject(dc, defaultFontFor(w));
  gdi::setBackMode(dc, gdi::BkMode::Transparent);
  const int h = rowHeight(w);
  const bool useTabs = (styleOf(w) & lbs::UseTabStops) != 0;
  const std::vector<int> stops = tabPixels(w, l);
  const int defaultTab = 2 * 4 * dialogBaseUnits().first;  // 8 dialog units x 4 characters
  const int scrollX = (styleOf(w) & ws::HScroll) ? scrollPos(w, sb::Bar::Horizontal) : 0;
  for (int row = l.top, y = 0; row < static_cast<int>(l.rows.size()) && y < r.bottom;
       ++row, y += h) {
    const Row& it = l.rows[static_cast<std::size_t>(row)];
    const bool sel = multi(w) ? it.selected : row == l.current;
    if (sel) gdi::fillRect(dc, Rect{0, y, r.right, y + h}, gdi::stockBrush(colour::Highlight));
    gdi::setTextColor(dc, !isEnabled(w) ? colour::GrayText
                          : sel         ? colour::HighlightText
                                        : colour::Black);
    // Draw tab-separated pieces at the stops.
    int x = 2 - scrollX;
    std::size_t start = 0;
    int stopIndex = 0;
    for (;;) {
      const std::size_t tab = useTabs ? it.text.find('\t', start) : std::string::npos;
      const std::string_view piece = std::string_view(it.text).substr(
          start, tab == std::string::npos ? std::string::npos : tab - start);
      gdi::textOut(dc, x, y, piece);
      if (tab == std::string::npos) break;
      const int end = x + gdi::textWidth(dc, piece);
      int next = -1;
      while (stopIndex < static_cast<int>(stops.size())) {
        const int s = 2 - scrollX + stops[static_cast<std::size_t>(stopIndex++)];
        if (s > end) {
          next = s;
          break;
        }
      }
      if (next < 0) next = 2 - scrollX + ((end - 2 + scrollX) / defaultTab + 1) * defaultTab;
      x = next;
      start = tab + 1;
    }
    if (focus() == w && row == l.caret) drawFocusRect(dc, Rect{0, y, r.right, y + h});
  }
}

// A list box shows whole rows only: unless it asks otherwise it shrinks so that its client
// height is a whole number of rows (never below one row).
void fitWholeRows(Window w, ListData& l) {
  const int h = rowHeight(w);
  const int client = clientRect(w).height();
  const int extra = client % h;
  if (client <= h || extra == 0) return;
  const Rect outer = windowRect(w);
  const Window parent = parentOf(w);
  const Point at =
      parent ? screenToClient(parent, Point{outer.left, outer.top}) : Point{outer.left, outer.top};
  l.fittingHeight = true;
  moveWindow(w, at.x, at.y, outer.width(), outer.height() - extra, true);
  l.fittingHeight = false;
}

Result listProc(Window w, MessageId m, WParam wp, LParam lp) {
  WindowData* d = win(w);
  if (!d) return 0;
  auto* l = controlData<ListData>(w);
  if (m == msg::Create) {
    d->control = std::make_unique<ListData>();
    return 0;
  }
  if (!l) return defWindowProc(w, m, wp, lp);
  const int count = static_cast<int>(l->rows.size());
  auto validIndex = [&](LParam i) { return i >= 0 && i < count; };
  switch (m) {
    case msg::Paint: {
      PaintScope ps = beginPaint(w);
      if (d->redraw) paintList(w, ps.dc, *l);
      endPaint(w, ps);
      return 0;
    }
    case msg::EraseBackground:
      return 1;
    case msg::SetRedraw:
      d->redraw = wp != 0;
      if (d->redraw) redraw(w, *l);
      return 0;
    case msg::Size:
      if (!(styleOf(w) & lbs::NoIntegralHeight) && !l->fittingHeight) fitWholeRows(w, *l);
      updateScroll(w, *l);
      return 0;
    case msg::SetFocus:
      invalidateRect(w, std::nullopt, false);
      notifyParent(w, list::SetFocus);
      return 0;
    case msg::KillFocus:
      invalidateRect(w, std::nullopt, false);
      notifyParent(w, list::KillFocus);
      return 0;
    case msg::GetDialogCode:
      return dlgc::WantArrows | dlgc::WantChars;
    case msg::LButtonDown: {
      setFocus(w);
      if (!isWindow(w)) return 0;
      const int row = rowAt(w, *l, hiSigned(lp));
      if (row < 0) return 0;
      if (!multi(w)) {
        selectSingle(w, *l, row, true);
      } else if (extended(w) && (wp & mk::Shift)) {
        for (int i = 0; i < count; ++i)
          l->rows[static_cast<std::size_t>(i)].selected =
              i >= std::min(l->anchor, row) && i <= std::max(l->anchor, row);
        l->caret = row;
        redraw(w, *l);
        userSelected(w);
      } else if (extended(w) && !(wp & mk::Control)) {
        for (Row& r : l->rows) r.selected = false;
        l->rows[static_cast<std::size_t>(row)].selected = true;
        l->caret = l->anchor = row;
        redraw(w, *l);
        userSelected(w);
      } else {
        l->rows[static_cast<std::size_t>(row)].selected =
            !l->rows[static_cast<std::size_t>(row)].selected;
        l->caret = l->anchor = row;
        redraw(w, *l);
        userSelected(w);
      }
      return 0;
    }
    case msg::LButtonDoubleClick:
      if (rowAt(w, *l, hiSigned(lp)) >= 0 && notifies(w)) notifyParent(w, list::DoubleClick);
      return 0;
    case msg::KeyDown: {
      const int vis = visibleRows(w);
      int target = l->caret;
      switch (wp) {
        case vk::Up:
          target = l->caret - 1;
          break;
        case vk::Down:
          target = l->caret + 1;
          break;
        case vk::PageUp:
          target = l->caret - (vis - 1);
          break;
        case vk::PageDown:
          target = l->caret + (vis - 1);
          break;
        case vk::Home:
          target = 0;
          break;
        case vk::End:
          target = count - 1;
          break;
        case vk::Space:
          if (multi(w) && validIndex(l->caret)) {
            Row& r = l->rows[static_cast<std::size_t>(l->caret)];
            r.selected = !r.selected;
            redraw(w, *l);
            userSelected(w);
          }
          return 0;
        default:
          return 0;
      }
      if (count == 0) return 0;
      target = std::clamp(target, 0, count - 1);
      if (!multi(w)) {
        if (l->current < 0 && wp != vk::Home && wp != vk::End)
          target = std::clamp(l->caret, 0, count - 1);
        selectSingle(w, *l, target, true);
      } else {
        l->caret = target;
        if (extended(w)) {
          const bool shift = isKeyDown(vk::Shift);
          if (!shift) l->anchor = target;
          for (int i = 0; i < count; ++i)
            l->rows[static_cast<std::size_t>(i)].selected =
                i >= std::min(l->anchor, target) && i <= std::max(l->anchor, target);
          userSelected(w);
        }
        ensureVisible(w, *l, target);
        redraw(w, *l);
      }
      return 0;
    }
    case msg::Char: {
      // A typed character selects the next row starting with it.
      if (wp < 32 || count == 0) return 0;
      const char c[2] = {static_cast<char>(wp), 0};
      const int from = multi(w) ? l->caret : l->current;
      for (int k = 1; k <= count; ++k) {
        const int i = (std::max(from, -1) + k) % count;
        if (startsWithNoCase(l->rows[static_cast<std::size_t>(i)].text, c)) {
          if (multi(w)) {
            l->caret = i;
            ensureVisible(w, *l, i);
            redraw(w, *l);
          } else {
            selectSingle(w, *l, i, true);
          }
          break;
        }
      }
      return 0;
    }
    case msg::VScroll: {
      const int vis = visibleRows(w);
      int top = l->top;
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
          top = count;
          break;
        case sb::ThumbPosition:
        case sb::ThumbTrack:
          top = loSigned(lp);
          break;
        default:
          return 0;
      }
      l->top = std::clamp(top, 0, std::max(0, count - vis));
      redraw(w, *l);
      return 0;
    }
    case msg::HScroll: {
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
          pos = loSigned(lp);
          break;
        default:
          return 0;
      }
      setScrollPos(w, sb::Bar::Horizontal, pos, true);
      invalidateRect(w, std::nullopt, true);
      return 0;
    }

    case list::AddString: {
      const char* s = reinterpret_cast<const char*>(lp);
      std::string text = s ? s : "";
      int index = count;
      if (styleOf(w) & lbs::Sort) {
        index = static_cast<int>(std::upper_bound(l->rows.begin(), l->rows.end(), text,
                                                  [](const std::string& t, const Row& r) {
                                                    return compareNoCase(t, r.text) < 0;
                                                  }) -
                                 l->rows.begin());
      }
      return insertAt(w, *l, index, std::move(text));
    }
    case list::InsertString: {
      const char* s = reinterpret_cast<const char*>(lp);
      const int index =
          (wp == 0xFFFF || wp == static_cast<WParam>(-1)) ? count : static_cast<int>(wp);
      if (index > count) return list::Err;
      return insertAt(w, *l, index, s ? s : "");
    }
    case list::DeleteString: {
      if (!validIndex(static_cast<LParam>(wp))) return list::Err;
      const int i = static_cast<int>(wp);
      l->rows.erase(l->rows.begin() + i);
      if (l->current == i)
        l->current = -1;
      else if (l->current > i)
        --l->current;
      if (l->caret >= static_cast<int>(l->rows.size()))
        l->caret = std::max(0, static_cast<int>(l->rows.size()) - 1);
      redraw(w, *l);
      return static_cast<Result>(l->rows.size());
    }
    case list::ResetContent:
      l->rows.clear();
      l->current = -1;
      l->caret = l->anchor = l->top = 0;
      redraw(w, *l);
      return 0;
    case list::SetSel: {
      if (!multi(w)) return list::Err;
      if (lp == -1 || lp == 0xFFFF) {
        for (Row& r : l->rows) r.selected = wp != 0;
      } else {
        if (!validIndex(lp)) return list::Err;
        l->rows[static_cast<std::size_t>(lp)].selected = wp != 0;
        l->caret = static_cast<int>(lp);
      }
      redraw(w, *l);
      return 0;
    }
    case list::SetCurSel: {
      if (multi(w)) return list::Err;
      const LParam i =
          (wp == 0xFFFF || wp == static_cast<WParam>(-1)) ? -1 : static_cast<LParam>(wp);
      if (i == -1) {
        l->current = -1;
        redraw(w, *l);
        return list::Err;
      }
      if (!validIndex(i)) return list::Err;
      selectSingle(w, *l, static_cast<int>(i), false);
      return i;
    }
    case list::GetSel:
      if (!validIndex(static_cast<LParam>(wp))) return list::Err;
      return multi(w) ? l->rows[wp].selected : static_cast<int>(wp) == l->current;
    case list::GetCurSel:
      if (multi(w)) return count ? Result{l->caret} : Result{list::Err};
      return l->current >= 0 ? Result{l->current} : Result{list::Err};
    case list::GetText: {
      if (!validIndex(static_cast<LParam>(wp)) || !lp) return list::Err;
      const std::string& t = l->rows[wp].text;
      std::memcpy(reinterpret_cast<char*>(lp), t.c_str(), t.size() + 1);
      return static_cast<Result>(t.size());
    }
    case list::GetTextLen:
      return validIndex(static_cast<LParam>(wp)) ? static_cast<Result>(l->rows[wp].text.size())
                                                 : list::Err;
    case list::GetCount:
      return count;
    case list::FindString:
    case list::SelectString: {
      const char* s = reinterpret_cast<const char*>(lp);
      const std::string_view prefix = s ? s : "";
      if (count == 0) return list::Err;
      const int after =
          (wp == 0xFFFF || wp == static_cast<WParam>(-1) || static_cast<int>(wp) >= count)
              ? -1
              : static_cast<int>(wp);
      for (int k = 1; k <= count; ++k) {
        const int i = (after + k) % count;
        if (startsWithNoCase(l->rows[static_cast<std::size_t>(i)].text, prefix)) {
          if (m == list::SelectString && !multi(w)) selectSingle(w, *l, i, false);
          return i;
        }
      }
      return list::Err;
    }
    case list::GetTopIndex:
      return l->top;
    case list::SetTopIndex:
      if (!validIndex(static_cast<LParam>(wp))) return list::Err;
      l->top = static_cast<int>(wp);
      redraw(w, *l);
      return 0;
    case list::GetItemRect: {
      auto* out = reinterpret_cast<Rect*>(lp);
      if (!out || !validIndex(static_cast<LParam>(wp))) return list::Err;
      const int h = rowHeight(w);
      const int y = (static_cast<int>(wp) - l->top) * h;
      *out = Rect{0, y, clientRect(w).right, y + h};
      return 0;
    }
    case list::GetSelCount:
      if (!multi(w)) return list::Err;
      return std::count_if(l->rows.begin(), l->rows.end(), [](const Row& r) { return r.selected; });
    case list::GetSelItems: {
      if (!multi(w)) return list::Err;
      int* out = reinterpret_cast<int*>(lp);
      int n = 0;
      for (int i = 0; i < count && n < static_cast<int>(wp); ++i)
        if (l->rows[static_cast<std::size_t>(i)].selected) {
          if (out) out[n] = i;
          ++n;
        }
      return n;
    }
    case list::SetTabStops: {
      const int* stops = reinterpret_cast<const int*>(lp);
      l->tabStops.clear();
      if (wp == 1 && stops) {
        for (int k = 1; k <= 64; ++k) l->tabStops.push_back(stops[0] * k);  // one stop repeats
      } else if (stops) {
        for (WParam k = 0; k < std::min<WParam>(wp, 64); ++k) l->tabStops.push_back(stops[k]);
      }
      invalidateRect(w, std::nullopt, true);
      return 1;
    }
    case list::GetHorizontalExtent:
      return l->horizontalExtent;
    case list::SetHorizontalExtent:
      l->horizontalExtent = static_cast<int>(wp);
      if (styleOf(w) & ws::HScroll)
        setScrollRange(w, sb::Bar::Horizontal, 0,
                       std::max(0, l->horizontalExtent - clientRect(w).width()), true);
      return 0;
    case list::GetItemData:
      return validIndex(static_cast<LParam>(wp)) ? l->rows[wp].data : list::Err;
    case list::SetItemData:
      if (!validIndex(static_cast<LParam>(wp))) return list::Err;
      l->rows[wp].data = lp;
      return 0;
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
  registerClass(WindowClass{.name = "LISTBOX", .style = cs::DoubleClicks, .proc = listProc});
}

}  // namespace plat::detail

namespace plat::controls {

std::string listItem(Window list, int index) {
  const Result len = sendMessage(list, plat::list::GetTextLen, static_cast<WParam>(index), 0);
  if (len < 0) return {};
  std::string buf(static_cast<std::size_t>(len) + 1, '\0');
  sendMessage(list, plat::list::GetText, static_cast<WParam>(index),
              reinterpret_cast<LParam>(buf.data()));
  buf.resize(static_cast<std::size_t>(len));
  return buf;
}
std::size_t listItemText(Window list, int index, std::span<char> buffer) {
  if (buffer.empty()) return 0;
  const std::string text = listItem(list, index);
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
std::vector<int> listSelection(Window list) {
  std::vector<int> out;
  if (styleOf(list) & (lbs::MultipleSel | lbs::ExtendedSel)) {
    const Result n = sendMessage(list, plat::list::GetSelCount, 0, 0);
    if (n <= 0) return out;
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
