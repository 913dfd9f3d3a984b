// The EDIT control: single- and multi-line editing of bytes with CR LF line ends, text
// limit, selection, one level of undo, clipboard commands. The text and its undo live in
// EditModel, the wrapped lines in WrappedLayout (kept up to date change by change); this
// file turns messages into calls on them and paints.
#include <algorithm>
#include <cstring>

#include "control_common.h"
#include "edit_layout.h"
#include "edit_model.h"
#include "platform/dos/ascii.h"
#include "platform/win/clipboard.h"
#include "platform/win/controls.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace plat::detail {

namespace {

// What the layout was made for; when any of it changes the text is laid out again.
struct LayoutKey {
  gdi::FontDesc font;
  int wrapWidth = 0;  // 0 = no wrapping
  bool multiLine = false;
  bool masked = false;
  char mask = '*';
};
// The font is compared by its description, not by its handle, so a different handle for the same
// font keeps the cached layout.
bool sameKey(const LayoutKey& a, const LayoutKey& b) {
  return a.font.face == b.font.face && a.font.height == b.font.height &&
         a.font.weight == b.font.weight && a.font.italic == b.font.italic &&
         a.font.fixedPitch == b.font.fixedPitch && a.font.charset == b.font.charset &&
         a.wrapWidth == b.wrapWidth && a.multiLine == b.multiLine && a.masked == b.masked &&
         a.mask == b.mask;
}

// The state of one control, owned by its window. A handler changes the model or the view and then
// calls refresh(), which brings the layout, scroll position, bar, dirty rows and caret up to date
// in that order. Painting happens later, from the same fields.
struct EditData : ControlData {
  EditModel model;
  // The rectangle the text is laid out in, in client coordinates; its width is the wrap width.
  Rect format;
  // Set while the program's own rectangle is in force; resetFormat() then leaves `format` alone.
  bool formatSet = false;
  // Affects only the text handed out by GetText and GetTextLength, not the layout or the model.
  bool softBreaks = false;
  // The display line drawn at the top of `format`, counted from 0; wrapped lines count separately.
  int firstLine = 0;
  // Pixels by which the text is shifted to the left; kept at 0 or more.
  int xOffset = 0;
  char passwordChar = '*';
  // True from button down to button up, while mouse moves extend the selection.
  bool tracking = false;
  // The layout cache: valid for `key` at model revision `revision`.
  WrappedLayout layout;
  LayoutKey key;
  std::uint64_t revision = 0;
  bool laidOut = false;
  int lineHeight = 16;
  // What the window shows now, so that a change repaints only the lines it touched: the
  // text bytes changed since (in today's offsets; `allChanged` when unknown) and the view.
  std::size_t changedFrom = 0, changedTo = 0;
  // `allChanged` starts true so that the first comparison invalidates the whole client area.
  bool anyChanged = false, allChanged = true;
  // This snapshot of the view is written at the end of invalidateChanges() and compared at its
  // next call.
  int shownFirstLine = 0, shownXOffset = 0;
  Rect shownFormat;
  std::size_t shownSelStart = 0, shownSelEnd = 0, shownLines = 0;
};

// Notes a change of the text for the next repaint (the union of all changes since).
void noteChange(EditData& e, const TextChange& c) {
  // The end is an offset in the text after the change; for a plain deletion it equals the start.
  const std::size_t end = c.start + c.inserted;
  if (!e.anyChanged) {
    e.changedFrom = c.start;
    e.changedTo = end;
  } else {
    // Offsets behind the change moved by what it inserted less what it removed.
    std::size_t to = e.changedTo;
    // With a noted end of 20, replacing 3 bytes at 5 by 1 gives 20 - 3 + 1 = 18. An old end inside
    // the removed bytes has no counterpart any more, so it becomes the end of the new bytes.
    if (to > c.start) to = to >= c.start + c.removed ? to - c.removed + c.inserted : end;
    e.changedFrom = std::min(e.changedFrom, c.start);
    e.changedTo = std::max(to, end);
  }
  e.anyChanged = true;
}

bool multiLine(Window w) { return (styleOf(w) & es::MultiLine) != 0; }
bool readOnly(Window w) { return (styleOf(w) & es::ReadOnly) != 0; }
// The password style has no effect on a multi-line control.
bool password(Window w) { return (styleOf(w) & es::Password) != 0 && !multiLine(w); }
// Programs may pass -1 as a 16-bit word or at the full width of WParam; both mean the caret.
bool isCaretQuery(WParam wp) { return wp == 0xFFFF || wp == static_cast<WParam>(-1); }

gdi::FontDesc fontOf(Window w) {
  return gdi::fontDesc(defaultFontFor(w)).value_or(gdi::FontDesc{});
}
// At least 1, because the line height is a divisor in offsetAt() and visibleLines().
int lineHeightOf(Window w) { return std::max(1, state().backend->metrics(fontOf(w)).height); }

// Builds the width table that both wrapping and hit testing use. With a mask each byte gets the
// width of the mask character, so positions match what is drawn rather than the hidden text.
WrappedLayout::Widths widthsFor(const LayoutKey& key) {
  WrappedLayout::Widths widths{};
  const int maskWidth = state().backend->charWidth(key.font, static_cast<std::uint8_t>(key.mask));
  // In the layout a tab is a fixed advance of four spaces, whatever column it starts in; there are
  // no tab stops.
  const int tabWidth = 4 * state().backend->charWidth(key.font, ' ');
  for (int c = 0; c < 256; ++c)
    widths[static_cast<std::size_t>(c)] =
        key.masked  ? maskWidth
        : c == '\t' ? tabWidth
                    : state().backend->charWidth(key.font, static_cast<std::uint8_t>(c));
  return widths;
}

// The layout of the text now: the cached one, followed through the last change or laid
// out again when the font, the width or several changes came in between.
const WrappedLayout& layoutOf(Window w, EditData& e) {
  LayoutKey key{fontOf(w), 0, multiLine(w), password(w), e.passwordChar};
  // Wrapping needs a multi-line control without AutoHScroll; otherwise the width stays 0 and lines
  // end at hard breaks alone.
  if (key.multiLine && !(styleOf(w) & es::AutoHScroll)) key.wrapWidth = e.format.width();
  const std::string& text = e.model.text();
  if (!e.laidOut || !sameKey(key, e.key)) {
    e.layout.rebuild(text, key.wrapWidth, widthsFor(key), key.multiLine);
    e.lineHeight = lineHeightOf(w);
    // The model describes just its latest change, so update() works for exactly one step: from
    // revision 7 to 8 the layout follows the change, from 7 to 9 it is rebuilt.
    e.allChanged = true;
  } else if (e.revision + 1 == e.model.revision()) {
    e.layout.update(text, e.model.lastChange());
    noteChange(e, e.model.lastChange());
  } else if (e.revision != e.model.revision()) {
    // The key is the same here, so the width table still holds and need not be measured again.
    e.layout.rebuild(text, key.wrapWidth, e.layout.widths(), key.multiLine);
    e.allChanged = true;
  }
  e.key = std::move(key);
  e.revision = e.model.revision();
  e.laidOut = true;
  return e.layout;
}

int widthOf(const WrappedLayout& l, std::string_view bytes) {
  int x = 0;
  for (unsigned char c : bytes) x += l.widthOf(c);
  return x;
}

const controls::WrappedLine& lineAt(const WrappedLayout& l, int index) {
  return l.line(static_cast<std::size_t>(index));
}

// Gives the top left corner of the byte at `offset` in client coordinates. The point can lie
// outside `format` when that byte is scrolled out of view.
Point positionOf(const EditData& e, const WrappedLayout& l, std::size_t offset) {
  const int line = l.lineOf(offset);
  const auto& ln = lineAt(l, line);
  // Cutting at the end of the line's own bytes puts an offset inside the line break at the end of
  // the visible text.
  const std::string_view t =
      std::string_view(e.model.text())
          .substr(ln.start, std::min(offset, ln.start + ln.length) - ln.start);
  return Point{e.format.left + widthOf(l, t) - e.xOffset,
               e.format.top + (line - e.firstLine) * e.lineHeight};
}

// The reverse of positionOf(): finds the row first, then the gap between two bytes nearest to the
// point. Points beside or below the text give the nearest line or line end, never an offset
// outside the text.
std::size_t offsetAt(const EditData& e, const WrappedLayout& l, Point p) {
  int line = e.firstLine + (p.y - e.format.top) / e.lineHeight;
  // Division rounds toward zero, so 5 pixels above the top with 16-pixel rows would give -5 / 16 =
  // 0, the first visible line. Choosing the line above it lets a drag over the top edge scroll up.
  if (p.y < e.format.top) line = e.firstLine - 1;
  line = std::clamp(line, 0, static_cast<int>(l.lineCount()) - 1);
  const auto& ln = lineAt(l, line);
  int x = e.format.left - e.xOffset;
  for (std::size_t i = 0; i < ln.length; ++i) {
    const int cw = l.widthOf(static_cast<unsigned char>(e.model.text()[ln.start + i]));
    // The middle of the character decides: for one 8 pixels wide starting at 10, a point at 13
    // falls before it and one at 14 after it.
    if (p.x < x + cw / 2) return ln.start + i;
    x += cw;
  }
  return ln.start + ln.length;
}

// At least 1 even when the rectangle is lower than one row, so paging and scrolling to the caret
// still move.
int visibleLines(const EditData& e) { return std::max(1, e.format.height() / e.lineHeight); }
int lastLine(const WrappedLayout& l) { return std::max(0, static_cast<int>(l.lineCount()) - 1); }

// The bar scrolls the first line over every line; when all lines fit and none is hidden
// above, there is nothing to scroll and the bar shows no thumb.
void updateScrollBar(Window w, EditData& e, const WrappedLayout& l) {
  if (!(styleOf(w) & ws::VScroll)) return;
  const int lines = static_cast<int>(l.lineCount());
  const bool fits = lines <= visibleLines(e) && e.firstLine == 0;
  updateWindowBar(w, sb::Bar::Vertical, 0, fits ? 0 : lastLine(l), e.firstLine);
}

void placeCaret(Window w, const EditData& e, const WrappedLayout& l) {
  // One caret serves all windows, so it is moved only while this control owns it.
  if (caret().owner == w) setCaretPos(positionOf(e, l, e.model.caret()));
}

// Keeps the caret in view by moving the first line or the horizontal offset.
void scrollToCaret(Window w, EditData& e, const WrappedLayout& l) {
  const int line = l.lineOf(e.model.caret());
  const int vis = visibleLines(e);
  if (line < e.firstLine)
    e.firstLine = line;
  else if (line >= e.firstLine + vis)
    e.firstLine = line - vis + 1;
  e.firstLine = std::max(0, e.firstLine);
  if (!multiLine(w) || (styleOf(w) & es::AutoHScroll)) {
    const Point p = positionOf(e, l, e.model.caret());
    // positionOf() has taken the scroll offset and margin into account; undoing both gives the
    // caret's distance from the start of the line.
    const int x = p.x + e.xOffset - e.format.left;
    if (x < e.xOffset)
      e.xOffset = std::max(0, x - e.format.width() / 4);
    else if (x >= e.xOffset + e.format.width())
      e.xOffset = x - e.format.width() + e.format.width() / 4;
  }
}

// Invalidates what differs from what is shown: everything when the view moved, else the
// rows from the first changed line to the end of its hard line (to the bottom when the
// number of lines changed), and the rows of the old and new selection when it changed.
void invalidateChanges(Window w, EditData& e, const WrappedLayout& l) {
  const bool viewMoved =
      e.shownFirstLine != e.firstLine || e.shownXOffset != e.xOffset || e.shownFormat != e.format;
  const Rect client = clientRect(w);
  // Rows of lines first..last (last -1: down to the bottom), within the client area.
  const auto rowsOf = [&](int first, int last) {
    const int top = e.format.top + (first - e.firstLine) * e.lineHeight;
    const int bottom =
        last < 0 ? client.bottom : e.format.top + (last + 1 - e.firstLine) * e.lineHeight;
    // Rows span the whole client width, not just `format`, so the side margins are repainted with
    // the text.
    return intersect(Rect{0, std::max(0, top), client.right, bottom}, client);
  };
  const std::string& t = e.model.text();
  std::optional<Rect> dirty;
  auto add = [&](Rect r) {
    if (!r.empty()) dirty = dirty ? unite(*dirty, r) : r;
  };
  if (e.allChanged || viewMoved) {
    add(client);
  } else {
    if (e.anyChanged) {
      const int first = l.lineOf(std::min(e.changedFrom, t.size()));
      // Wrapping starts afresh after each CR LF, so a change cannot alter the look of later hard
      // lines unless the line count moves them.
      const std::size_t hardEnd = t.find("\r\n", std::min(e.changedTo, t.size()));
      int last = l.lineOf(hardEnd == std::string::npos ? t.size() : hardEnd);
      // More or fewer lines shift everything below, hence the repaint down to the bottom.
      if (l.lineCount() != e.shownLines) last = -1;
      add(rowsOf(first, last));
    }
    const std::size_t a = e.model.selStart(), b = e.model.selEnd();
    // A caret that merely moves, with no selection before or after, dirties nothing. Otherwise one
    // band covers both selections: old 5..10 and new 8..20 give the lines of 5 to 20.
    if ((a != e.shownSelStart || b != e.shownSelEnd) &&
        (a != b || e.shownSelStart != e.shownSelEnd))
      add(rowsOf(l.lineOf(std::min(a, e.shownSelStart)), l.lineOf(std::max(b, e.shownSelEnd))));
  }
  if (dirty) invalidateRect(w, *dirty, true);
  // From here on the stored state counts as shown, although painting comes later; the invalidated
  // area carries what is still to be drawn.
  e.anyChanged = e.allChanged = false;
  e.shownFirstLine = e.firstLine;
  e.shownXOffset = e.xOffset;
  e.shownFormat = e.format;
  e.shownSelStart = e.model.selStart();
  e.shownSelEnd = e.model.selEnd();
  e.shownLines = l.lineCount();
}

// Whole repaints (scrolling, focus, font) go through here so the next change compares
// with what they show.
void invalidateAll(Window w, EditData& e) {
  e.allChanged = true;
  invalidateChanges(w, e, layoutOf(w, e));
}

// The order matters: scrolling needs the current layout, the bar and the dirty rows need the final
// first line, and the caret is placed by the final offsets.
void refresh(Window w, EditData& e) {
  const WrappedLayout& l = layoutOf(w, e);
  scrollToCaret(w, e, l);
  updateScrollBar(w, e, l);
  invalidateChanges(w, e, l);
  placeCaret(w, e, l);
}

void changed(Window w, EditData& e) {
  refresh(w, e);
  notifyParent(w, edit::Update);
  // The parent may destroy the control while it handles Update, so the window is checked before
  // the second notification.
  if (isWindow(w)) notifyParent(w, edit::Change);
}

// Text put in by the user or the program: what does not fit the limit is left out and
// reported (MaxText) before the change notifications.
void insertText(Window w, EditData& e, std::string_view bytes, EditAction action) {
  const std::uint64_t before = e.model.revision();
  // The revision tells whether anything went in, and the result tells whether everything did; a
  // paste cut short by the limit changes the text and still returns false.
  const bool complete = e.model.replaceSelection(bytes, action);
  if (!complete) notifyParent(w, edit::MaxText);
  // The MaxText handler may have destroyed the window and `e` with it.
  if (!isWindow(w)) return;
  // The program's replacements and pastes notify even when nothing fitted.
  if (e.model.revision() != before || action != EditAction::Typing)
    changed(w, e);
  else
    refresh(w, e);
}

std::string_view firstLineOnly(Window w, std::string_view text) {
  // Without a line end the search gives npos, and the whole text is kept.
  return multiLine(w) ? text : text.substr(0, text.find_first_of("\r\n"));
}

// Sets the default rectangle with a small margin at the sides. The max() calls keep the right edge
// from falling left of the left edge in a very narrow window.
void resetFormat(Window w, EditData& e) {
  if (e.formatSet) return;
  const Rect c = clientRect(w);
  e.format = multiLine(w) ? Rect{1, 0, std::max(1, c.right - 1), c.bottom}
                          : Rect{2, 1, std::max(2, c.right - 2), c.bottom};
}

// Skips blanks and line ends before the caret, then the word itself. In "one two" it goes from 7
// to 4 and from 4 to 0.
std::size_t wordLeft(const std::string& t, std::size_t at) {
  while (at > 0 && (t[at - 1] == ' ' || t[at - 1] == '\n' || t[at - 1] == '\r')) --at;
  while (at > 0 && t[at - 1] != ' ' && t[at - 1] != '\n') --at;
  return at;
}
// Leaves the current word and then the blanks and line ends after it, so it stops at the start of
// the next word: in "one two" from 0 to 4.
std::size_t wordRight(const std::string& t, std::size_t at) {
  while (at < t.size() && t[at] != ' ' && t[at] != '\r') ++at;
  while (at < t.size() && (t[at] == ' ' || t[at] == '\r' || t[at] == '\n')) ++at;
  return at;
}
// CR LF counts as one step, so the caret does not stop between the two: in "a", CR LF, "b" it goes
// from 3 to 1.
std::size_t byteLeft(const std::string& t, std::size_t c) {
  if (c >= 2 && t[c - 2] == '\r' && t[c - 1] == '\n') return c - 2;
  return c ? c - 1 : 0;
}
// The same pair is crossed forward in one step, from 1 to 3 in that text; at the end of the text
// the offset stays.
std::size_t byteRight(const std::string& t, std::size_t c) {
  if (c + 1 < t.size() && t[c] == '\r' && t[c + 1] == '\n') return c + 2;
  return std::min(t.size(), c + 1);
}

// Extending keeps the anchor and moves just the caret end; otherwise both ends meet at `to` and
// the selection is gone.
void moveCaret(Window w, EditData& e, std::size_t to, bool extend) {
  e.model.select(extend ? e.model.anchor() : to, to);
  refresh(w, e);
}

void copySelection(Window w, const EditData& e) {
  // Hidden text is not given to the clipboard, and without a selection the clipboard keeps what it
  // holds.
  if (!e.model.hasSelection() || password(w)) return;
  if (clipboard::open(w)) {
    clipboard::empty();
    clipboard::setText(std::string_view(e.model.text())
                           .substr(e.model.selStart(), e.model.selEnd() - e.model.selStart()));
    clipboard::close();
  }
}

// Paints the rows that meet `area` (the update region's bounds).
void paintEdit(Window w, Dc dc, EditData& e, const Rect& area) {
  const Rect r = intersect(clientRect(w), area);
  const Gdi bg = backgroundBrush(w, dc, ctlcolor::Edit);
  // The background has to be filled here, since the control answers EraseBackground without
  // drawing anything.
  gdi::fillRect(dc, r, bg);
  gdi::selectObject(dc, defaultFontFor(w));
  gdi::setBackMode(dc, gdi::BkMode::Transparent);
  const WrappedLayout& l = layoutOf(w, e);
  // The highlight depends on the focus unless NoHideSel is set, which is why onFocus() repaints
  // the control.
  const bool showSel = (focus() == w || (styleOf(w) & es::NoHideSel)) && e.model.hasSelection();
  const bool masked = password(w);
  const Rgb normal = isEnabled(w) ? colour::Black : colour::GrayText;
  const std::string& t = e.model.text();
  for (int i = e.firstLine; i < static_cast<int>(l.lineCount()); ++i) {
    const int y = e.format.top + (i - e.firstLine) * e.lineHeight;
    if (y >= e.format.bottom || y >= r.bottom) break;
    if (y + e.lineHeight <= r.top) continue;
    const auto& ln = lineAt(l, i);
    std::string shown = t.substr(ln.start, ln.length);
    // The mask replaces byte for byte, so the length and the selection offsets below still fit.
    if (masked) shown.assign(shown.size(), e.passwordChar);
    std::replace(shown.begin(), shown.end(), '\t', ' ');
    // Clamping the selection to the line covers all cases: for a line of bytes 10..20 a selection
    // of 5..30 gives 0..10, the whole line. A line outside the selection gets an empty middle part
    // and is drawn in the normal colour.
    const std::size_t a =
        showSel ? std::clamp(e.model.selStart(), ln.start, ln.start + ln.length) - ln.start : 0;
    const std::size_t b =
        showSel ? std::clamp(e.model.selEnd(), ln.start, ln.start + ln.length) - ln.start : 0;
    int x = e.format.left - e.xOffset;
    // Draws one stretch and advances `x`, so the three calls below must stay in order from left to
    // right.
    auto run = [&](std::size_t from, std::size_t to, bool selected) {
      if (to <= from) return;
      const std::string_view piece = std::string_view(shown).substr(from, to - from);
      const int pw = widthOf(l, piece);
      if (selected)
        gdi::fillRect(dc, Rect{x, y, x + pw, y + e.lineHeight}, gdi::stockBrush(colour::Highlight));
      gdi::setTextColor(dc, selected ? colour::HighlightText : normal);
      gdi::textOut(dc, x, y, piece);
      x += pw;
    };
    run(0, a, false);
    run(a, b, true);
    run(b, shown.size(), false);
  }
}

// ---------- message handlers

Result onCreate(Window w, LParam lp) {
  auto data = std::make_unique<EditData>();
  const auto* rec = reinterpret_cast<const CreateRecord*>(lp);
  data->model.setText(rec ? rec->title : std::string_view{});
  win(w)->control = std::move(data);
  return 0;
}

Result onPaint(Window w, EditData& e) {
  PaintScope ps = beginPaint(w);
  paintEdit(w, ps.dc, e, ps.area);
  endPaint(w, ps);
  return 0;
}

// A null pointer sets an empty text. The view returns to the start, as the old scroll position
// means nothing for the new text.
Result onSetText(Window w, EditData& e, LParam lp) {
  const char* s = reinterpret_cast<const char*>(lp);
  e.model.setText(firstLineOnly(w, s ? std::string_view(s) : std::string_view{}));
  e.firstLine = 0;
  e.xOffset = 0;
  changed(w, e);
  return 1;
}

// The text as the program reads it; with soft breaks on, each wrap shows as CR CR LF.
std::string textWithBreaks(Window w, EditData& e) {
  if (!e.softBreaks || !multiLine(w)) return e.model.text();
  const WrappedLayout& l = layoutOf(w, e);
  const std::string& t = e.model.text();
  std::string out;
  for (std::size_t i = 0; i < l.lineCount(); ++i) {
    const auto& ln = l.line(i);
    out.append(t, ln.start, ln.length);
    if (i + 1 == l.lineCount()) break;
    const std::size_t end = ln.start + ln.length;
    // A hard break is a CR LF right after the line's bytes with the next line starting behind it;
    // any other line end is a wrap.
    if (t.compare(end, 2, "\r\n") == 0 && l.line(i + 1).start == end + 2) {
      out += "\r\n";
    } else {
      // Bytes between the end of one line and the start of the next belong to neither, so they are
      // copied here to keep the text complete.
      out.append(t, end, l.line(i + 1).start - end);
      out += "\r\r\n";
    }
  }
  return out;
}

Result onGetText(Window w, EditData& e, MessageId m, WParam wp, LParam lp) {
  // The length counts soft breaks just as GetText writes them, so a buffer of this size plus one
  // holds the full text.
  if (m == msg::GetTextLength)
    return static_cast<Result>(e.softBreaks && multiLine(w) ? textWithBreaks(w, e).size()
                                                            : e.model.text().size());
  char* buf = reinterpret_cast<char*>(lp);
  // A size of 0 must stop here: below, wp - 1 would wrap around to a huge count.
  if (!buf || wp == 0) return 0;
  const std::string out = textWithBreaks(w, e);
  // The size includes the closing zero, so 10 allows 9 bytes of text.
  const std::size_t n = std::min<std::size_t>(out.size(), wp - 1);
  std::memcpy(buf, out.data(), n);
  buf[n] = '\0';
  return static_cast<Result>(n);
}

Result onSetFont(Window w, EditData& e, WParam wp) {
  win(w)->font = Gdi{static_cast<std::uint16_t>(wp)};
  // The caret is as high as a line, so a new font needs a new caret. refresh() then lays the text
  // out again, because the font is part of the layout key, and places the caret.
  if (caret().owner == w) {
    createCaret(w, 1, lineHeightOf(w));
    showCaret(w);
  }
  refresh(w, e);
  return 0;
}

Result onFocus(Window w, EditData& e, bool gained) {
  if (gained) {
    // The caret must exist before it is placed, since placeCaret() does nothing for a window that
    // does not own it.
    createCaret(w, 1, lineHeightOf(w));
    placeCaret(w, e, layoutOf(w, e));
    showCaret(w);
  } else if (caret().owner == w) {
    destroyCaret();
  }
  invalidateRect(w, std::nullopt, false);
  // The notification comes last because the parent may destroy the control in it; `e` is not used
  // afterwards.
  notifyParent(w, gained ? edit::SetFocus : edit::KillFocus);
  return 0;
}

Point pointOf(LParam lp) { return Point{loSigned(lp), hiSigned(lp)}; }

Result onButtonDown(Window w, EditData& e, WParam wp, LParam lp) {
  setFocus(w);
  // Taking the focus notifies the parent, which may destroy the window, so this is checked before
  // `e` is used again.
  if (!isWindow(w)) return 0;
  moveCaret(w, e, offsetAt(e, layoutOf(w, e), pointOf(lp)), (wp & mk::Shift) != 0);
  e.tracking = true;
  // With the mouse captured, moves and the release arrive even outside the window, so a drag can
  // go past the edges and ends properly.
  setCapture(w);
  return 0;
}

Result onMouseMove(Window w, EditData& e, LParam lp) {
  if (!e.tracking) return 0;
  const std::size_t at = offsetAt(e, layoutOf(w, e), pointOf(lp));
  // Small moves within the same gap are ignored, which spares a refresh for each of them.
  if (at != e.model.caret()) moveCaret(w, e, at, true);
  return 0;
}

Result onButtonUp(EditData& e) {
  if (e.tracking) {
    e.tracking = false;
    releaseCapture();
  }
  return 0;
}

// A double click selects the word under the pointer.
Result onDoubleClick(Window w, EditData& e, LParam lp) {
  const std::size_t at = offsetAt(e, layoutOf(w, e), pointOf(lp));
  const std::string& t = e.model.text();
  std::size_t a = at, b = at;
  while (a > 0 && t[a - 1] != ' ' && t[a - 1] != '\n' && t[a - 1] != '\r') --a;
  while (b < t.size() && t[b] != ' ' && t[b] != '\r') ++b;
  // The anchor is the word's start and the caret its end, so a later Shift move extends from the
  // start.
  e.model.select(a, b);
  refresh(w, e);
  return 0;
}

void moveAcross(Window w, EditData& e, bool right, bool shift, bool ctrl) {
  const std::string& t = e.model.text();
  const std::size_t c = e.model.caret();
  // Without Shift a selection collapses to the edge in the key's direction, and the caret goes no
  // further.
  if (!shift && e.model.hasSelection()) {
    moveCaret(w, e, right ? e.model.selEnd() : e.model.selStart(), false);
    return;
  }
  const std::size_t to =
      right ? (ctrl ? wordRight(t, c) : byteRight(t, c)) : (ctrl ? wordLeft(t, c) : byteLeft(t, c));
  moveCaret(w, e, to, shift);
}

// Up, Down, Page Up and Page Down keep the caret's column as near as the line allows.
void moveAlong(Window w, EditData& e, WParam key, bool shift) {
  const std::string& t = e.model.text();
  const std::size_t c = e.model.caret();
  // With a single line there is no line to move to, so Up and Down step one byte back or forward
  // and the page keys do nothing.
  if (!multiLine(w)) {
    if (key == vk::Up) moveCaret(w, e, c ? c - 1 : 0, shift);
    if (key == vk::Down) moveCaret(w, e, std::min(t.size(), c + 1), shift);
    return;
  }
  const WrappedLayout& l = layoutOf(w, e);
  const bool byLine = key == vk::Up || key == vk::Down;
  // A page is one line less than the visible lines, so one line stays in sight: 10 visible lines
  // move 9.
  const int step = byLine ? 1 : std::max(1, visibleLines(e) - 1);
  const int dir = (key == vk::Up || key == vk::PageUp) ? -1 : 1;
  const Point p = positionOf(e, l, c);
  const int line = std::clamp(l.lineOf(c) + dir * step, 0, lastLine(l));
  // Page keys move the view as well as the caret. This must come before the point below is built,
  // as both it and offsetAt() count rows from the first line.
  if (!byLine) e.firstLine = std::max(0, e.firstLine + dir * step);
  const std::size_t to =
      offsetAt(e, l, Point{p.x, e.format.top + (line - e.firstLine) * e.lineHeight});
  moveCaret(w, e, to, shift);
}

// Home and End go to the edges of the display line, which may be a wrapped part of a longer line;
// with Ctrl they go to the edges of the text.
void moveToEdge(Window w, EditData& e, bool end, bool shift, bool ctrl) {
  const WrappedLayout& l = layoutOf(w, e);
  const auto& ln = lineAt(l, l.lineOf(e.model.caret()));
  const std::size_t to =
      end ? (ctrl ? e.model.text().size() : ln.start + ln.length) : (ctrl ? 0 : ln.start);
  moveCaret(w, e, to, shift);
}

void deleteKey(Window w, EditData& e, bool shift) {
  if (readOnly(w)) return;
  if (shift) {
    // Sent as a message, so the key takes the same path as a Cut from the program.
    sendMessage(w, msg::Cut, 0, 0);
  } else if (e.model.hasSelection() || e.model.caret() < e.model.text().size()) {
    e.model.deleteForward();
    changed(w, e);
  }
}

Result onKeyDown(Window w, EditData& e, WParam wp) {
  const bool shift = isKeyDown(vk::Shift), ctrl = isKeyDown(vk::Control);
  switch (wp) {
    case vk::Left:
    case vk::Right:
      moveAcross(w, e, wp == vk::Right, shift, ctrl);
      break;
    case vk::Up:
    case vk::Down:
    case vk::PageUp:
    case vk::PageDown:
      moveAlong(w, e, wp, shift);
      break;
    case vk::Home:
    case vk::End:
      moveToEdge(w, e, wp == vk::End, shift, ctrl);
      break;
    case vk::Delete:
      deleteKey(w, e, shift);
      break;
    case vk::Insert:
      if (shift)
        sendMessage(w, msg::Paste, 0, 0);
      else if (ctrl)
        sendMessage(w, msg::Copy, 0, 0);
      break;
    default:
      break;
  }
  return 0;
}

Result onChar(Window w, EditData& e, WParam wp) {
  // The unsigned type keeps bytes from 128 up out of the control character test below.
  const auto byte = static_cast<unsigned char>(wp & 0xFF);
  if (readOnly(w)) return 0;
  if (byte == 8) {
    if (e.model.hasSelection() || e.model.caret() > 0) {
      e.model.backspace();
      changed(w, e);
    }
    return 0;
  }
  if (byte == '\r' || byte == '\t') {
    // Enter and Tab are text only in a multi-line control; Enter goes in as the CR LF pair the
    // rest of the code expects.
    if (multiLine(w)) insertText(w, e, byte == '\r' ? "\r\n" : "\t", EditAction::Typing);
    return 0;
  }
  // Remaining control characters and 127 are dropped; letters and bytes from 128 up pass.
  if (byte < 32 || byte == 127) return 0;
  char c = static_cast<char>(byte);
  if (styleOf(w) & es::Uppercase) c = plat::dos::asciiUpper(c);
  if (styleOf(w) & es::Lowercase) c = plat::dos::asciiLower(c);
  insertText(w, e, std::string_view(&c, 1), EditAction::Typing);
  return 0;
}

// msg::VScroll (the bar; notifies first) and edit::Scroll (the program). Returns the lines
// scrolled in the low word and 1 in the high word.
Result onVScroll(Window w, EditData& e, MessageId m, WParam wp, LParam lp) {
  if (m == msg::VScroll) notifyParent(w, edit::VScroll);
  if (!isWindow(w)) return 0;
  const WrappedLayout& l = layoutOf(w, e);
  const int vis = visibleLines(e);
  const int before = e.firstLine;
  int first = e.firstLine;
  switch (loWord(static_cast<LParam>(wp))) {
    case sb::LineUp:
      --first;
      break;
    case sb::LineDown:
      ++first;
      break;
    case sb::PageUp:
      first -= vis;
      break;
    case sb::PageDown:
      first += vis;
      break;
    case sb::Top:
      first = 0;
      break;
    case sb::Bottom:
      // One past the last line on purpose; the clamp below brings it back to the last line.
      first = static_cast<int>(l.lineCount());
      break;
    case sb::ThumbPosition:
    case sb::ThumbTrack:
      // The position in `lp` is used only for the bar's own message; with edit::Scroll a thumb
      // code leaves the first line where it is.
      if (m == msg::VScroll) first = loSigned(lp);
      break;
    default:
      return 0;
  }
  e.firstLine = std::clamp(first, 0, lastLine(l));
  updateScrollBar(w, e, l);
  invalidateAll(w, e);
  // The caret moves along with its text and may leave the view; scrolling does not bring it back
  // as refresh() would.
  placeCaret(w, e, l);
  return packWords(static_cast<std::uint16_t>(e.firstLine - before), 1);
}

Result onHScroll(Window w, EditData& e, WParam wp) {
  notifyParent(w, edit::HScroll);
  const int step = state().backend->metrics(fontOf(w)).averageWidth;
  switch (wp) {
    case sb::LineLeft:
      e.xOffset -= step;
      break;
    case sb::LineRight:
      e.xOffset += step;
      break;
    case sb::PageLeft:
      e.xOffset -= e.format.width();
      break;
    case sb::PageRight:
      e.xOffset += e.format.width();
      break;
    default:
      return 0;
  }
  e.xOffset = std::max(0, e.xOffset);
  invalidateAll(w, e);
  return 0;
}

// Both halves of `lp` are signed steps from the present view, not positions: a low word of 0xFFFE
// goes two lines up. The selection stays as it is.
Result onLineScroll(Window w, EditData& e, LParam lp) {
  const WrappedLayout& l = layoutOf(w, e);
  e.firstLine = std::clamp(e.firstLine + loSigned(lp), 0, lastLine(l));
  e.xOffset = std::max(0, e.xOffset + hiSigned(lp) * e.key.font.height);
  updateScrollBar(w, e, l);
  invalidateAll(w, e);
  return 1;
}

Result onSetSel(Window w, EditData& e, LParam lp) {
  // start 0xFFFF removes the selection; end 0xFFFF (or beyond the text) means the end.
  const std::uint16_t s = loWord(lp), en = hiWord(lp);
  if (s == 0xFFFF)
    e.model.select(e.model.caret(), e.model.caret());
  else
    e.model.select(s, en == 0xFFFF ? e.model.text().size() : en);
  refresh(w, e);
  return 1;
}

Result onGetSel(const EditData& e) {
  // Offsets are capped to fit a word: 70000 is reported as 0xFFFF, where a plain cast would give
  // 4464.
  return packWords(static_cast<std::uint16_t>(std::min<std::size_t>(e.model.selStart(), 0xFFFF)),
                   static_cast<std::uint16_t>(std::min<std::size_t>(e.model.selEnd(), 0xFFFF)));
}

Result onReplaceSel(Window w, EditData& e, LParam lp) {
  const char* s = reinterpret_cast<const char*>(lp);
  // A null pointer inserts nothing and so deletes the selection. The Replace action makes
  // insertText() notify the parent even when the text stays the same.
  insertText(w, e, firstLineOnly(w, s ? std::string_view(s) : std::string_view{}),
             EditAction::Replace);
  return 0;
}

Result onUndo(Window w, EditData& e) {
  // With nothing to undo the result is 0 and the parent is not notified.
  if (!e.model.undo()) return 0;
  changed(w, e);
  return 1;
}

// Queries on the display lines: count, start, line of an offset, length, and the bytes.
Result onLineQuery(Window w, EditData& e, MessageId m, WParam wp, LParam lp) {
  const WrappedLayout& l = layoutOf(w, e);
  // For LineFromChar and LineLength `wp` is a byte offset, not a line number; LineIndex and
  // GetLine take a line number.
  const std::size_t at = isCaretQuery(wp) ? e.model.caret() : wp;
  switch (m) {
    case edit::GetLineCount:
      return static_cast<Result>(l.lineCount());
    case edit::LineIndex: {
      const int line = isCaretQuery(wp) ? l.lineOf(e.model.caret()) : static_cast<int>(wp);
      // -1 marks a line that does not exist, since 0 is the valid start of the first line.
      if (line < 0 || line >= static_cast<int>(l.lineCount())) return -1;
      return static_cast<Result>(lineAt(l, line).start);
    }
    case edit::LineFromChar:
      return l.lineOf(at);
    case edit::LineLength:
      return static_cast<Result>(lineAt(l, l.lineOf(at)).length);
    case edit::GetLine: {
      char* buf = reinterpret_cast<char*>(lp);
      if (!buf || wp >= l.lineCount()) return 0;
      // On entry the first two bytes of the buffer hold its size, which must be read before the
      // text overwrites them. memcpy makes no demand on the buffer's alignment.
      std::uint16_t room = 0;
      std::memcpy(&room, buf, sizeof room);
      const auto& ln = l.line(wp);
      const std::size_t n = std::min<std::size_t>(ln.length, room);
      // No closing zero is written; the caller relies on the returned count. With room for 80 a
      // line of 100 bytes gives 80.
      std::memcpy(buf, e.model.text().data() + ln.start, n);
      return static_cast<Result>(n);
    }
    default:
      return 0;
  }
}

Result onSetRect(Window w, EditData& e, MessageId m, LParam lp) {
  if (const auto* r = reinterpret_cast<const Rect*>(lp)) {
    e.format = *r;
    e.formatSet = true;
  } else {
    // A null pointer returns to the default rectangle, which follows the window size again.
    e.formatSet = false;
    resetFormat(w, e);
  }
  // SetRectNoPaint leaves it at the new rectangle; the next layoutOf() sees the changed width and
  // wraps the text again.
  if (m == edit::SetRect) refresh(w, e);
  return 0;
}

Result onClipboard(Window w, EditData& e, MessageId m) {
  if (m == msg::Copy) {
    copySelection(w, e);
    return 0;
  }
  // Copy is handled above because it also works in a read-only control; what follows changes the
  // text.
  if (readOnly(w)) return 0;
  if (m == msg::Paste) {
    const std::optional<std::string> t = clipboard::text();
    if (t) insertText(w, e, firstLineOnly(w, *t), EditAction::Paste);
    return 0;
  }
  if (!e.model.hasSelection()) return 0;
  // The copy must be made first, while the selected text still exists.
  if (m == msg::Cut) copySelection(w, e);
  e.model.replaceSelection({}, m == msg::Cut ? EditAction::Cut : EditAction::Clear);
  changed(w, e);
  return 0;
}

// Sends each message to its handler. Create comes before the lookup of the control data because it
// makes that data; messages without it go to the default procedure.
Result editProc(Window w, MessageId m, WParam wp, LParam lp) {
  WindowData* d = win(w);
  if (!d) return 0;
  if (m == msg::Create) return onCreate(w, lp);
  auto* e = controlData<EditData>(w);
  if (!e) return defWindowProc(w, m, wp, lp);
  switch (m) {
    case msg::Size:
      // A new size can change the wrap width, so the rectangle is set before the layout is
      // refreshed.
      resetFormat(w, *e);
      refresh(w, *e);
      return 0;
    case msg::Paint:
      return onPaint(w, *e);
    case msg::EraseBackground:
      // Reports the background as erased; paintEdit() fills it together with the text.
      return 1;
    case msg::SetText:
      return onSetText(w, *e, lp);
    case msg::GetText:
    case msg::GetTextLength:
      return onGetText(w, *e, m, wp, lp);
    case msg::SetFont:
      return onSetFont(w, *e, wp);
    case msg::SetFocus:
    case msg::KillFocus:
      return onFocus(w, *e, m == msg::SetFocus);
    case msg::Enable:
      // The text colour depends on the enabled state, so everything is redrawn.
      invalidateRect(w, std::nullopt, true);
      return 0;
    case msg::GetDialogCode:
      // Tells the dialog code to leave characters and arrow keys to this control instead of using
      // them to move between controls.
      return dlgc::WantChars | dlgc::HasSetSel | dlgc::WantArrows;
    case msg::LButtonDown:
      return onButtonDown(w, *e, wp, lp);
    case msg::MouseMove:
      return onMouseMove(w, *e, lp);
    case msg::LButtonUp:
      return onButtonUp(*e);
    case msg::LButtonDoubleClick:
      return onDoubleClick(w, *e, lp);
    case msg::KeyDown:
      return onKeyDown(w, *e, wp);
    case msg::Char:
      return onChar(w, *e, wp);
    case msg::VScroll:
    case edit::Scroll:
      return onVScroll(w, *e, m, wp, lp);
    case msg::HScroll:
      return onHScroll(w, *e, wp);
    case edit::LineScroll:
      return onLineScroll(w, *e, lp);
    case edit::GetFirstVisibleLine:
      return e->firstLine;
    case edit::GetSel:
      return onGetSel(*e);
    case edit::SetSel:
      return onSetSel(w, *e, lp);
    case edit::ReplaceSel:
      return onReplaceSel(w, *e, lp);
    case edit::LimitText:
      // 0 asks for the default limit: 65535 bytes for a multi-line control, 32766 for a single
      // line.
      e->model.setLimit(wp == 0 ? (multiLine(w) ? 0xFFFFu : 0x7FFEu) : wp);
      return 0;
    case edit::CanUndo:
      return e->model.canUndo() ? 1 : 0;
    case edit::UndoEdit:
    case msg::Undo:
      return onUndo(w, *e);
    case edit::EmptyUndoBuffer:
      e->model.emptyUndo();
      return 0;
    case edit::GetModify:
      return e->model.modified() ? 1 : 0;
    case edit::SetModify:
      e->model.setModified(wp != 0);
      return 0;
    case edit::GetLineCount:
    case edit::LineIndex:
    case edit::LineFromChar:
    case edit::LineLength:
    case edit::GetLine:
      return onLineQuery(w, *e, m, wp, lp);
    case edit::FormatLines:
      e->softBreaks = wp != 0;
      return wp != 0;
    case edit::GetRect:
      if (auto* r = reinterpret_cast<Rect*>(lp)) *r = e->format;
      return 0;
    case edit::SetRect:
    case edit::SetRectNoPaint:
      return onSetRect(w, *e, m, lp);
    case edit::SetPasswordChar:
      // 0 brings back '*'. The layout needs no call here: the character is part of the layout key,
      // so the next paint measures again.
      e->passwordChar = static_cast<char>(wp ? wp : '*');
      invalidateRect(w, std::nullopt, true);
      return 0;
    case msg::Copy:
    case msg::Cut:
    case msg::Clear:
    case msg::Paste:
      return onClipboard(w, *e, m);
    default:
      return defWindowProc(w, m, wp, lp);
  }
}

}  // namespace

void registerEdit() {
  // Without the DoubleClicks style the window would get a second button down instead of
  // LButtonDoubleClick, and selecting a word would not work.
  registerClass(WindowClass{
      .name = "EDIT", .style = cs::DoubleClicks, .proc = editProc, .cursor = Cursor::IBeam});
}

}  // namespace plat::detail
