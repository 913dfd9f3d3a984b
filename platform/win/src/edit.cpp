// The EDIT control: single- and multi-line editing of bytes with CR LF line ends, text
// limit, selection, one level of undo, clipboard commands, and the line-wrap engine that
// printing shares (controls::wrapLines).
#include <algorithm>
#include <array>
#include <cstring>

#include "control_common.h"
#include "edit_model.h"
#include "platform/dos/ascii.h"
#include "platform/win/clipboard.h"
#include "platform/win/controls.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace plat::detail {

namespace {

struct EditData : ControlData {
  EditModel model;
  Rect format;
  bool formatSet = false;
  bool softBreaks = false;
  int firstLine = 0;
  int xOffset = 0;
  char passwordChar = '*';
  bool tracking = false;
};

bool multiLine(Window w) { return (styleOf(w) & es::MultiLine) != 0; }
bool readOnly(Window w) { return (styleOf(w) & es::ReadOnly) != 0; }
bool password(Window w) { return (styleOf(w) & es::Password) != 0 && !multiLine(w); }

gdi::FontDesc fontOf(Window w) {
  return gdi::fontDesc(defaultFontFor(w)).value_or(gdi::FontDesc{});
}
int lineHeight(Window w) { return std::max(1, state().backend->metrics(fontOf(w)).height); }

// The layout of the text: display lines and the width of every byte in the font (looked
// up once per layout rather than once per byte).
struct Layout {
  std::vector<controls::WrappedLine> lines;
  gdi::FontDesc font;
  int height = 16;
  std::array<int, 256> widths{};
  int width(unsigned char c) const { return widths[c]; }
};

void fillWidths(Layout& l, bool masked, char mask) {
  const int maskWidth = state().backend->charWidth(l.font, static_cast<std::uint8_t>(mask));
  const int tabWidth = 4 * state().backend->charWidth(l.font, ' ');
  for (int c = 0; c < 256; ++c)
    l.widths[static_cast<std::size_t>(c)] =
        masked      ? maskWidth
        : c == '\t' ? tabWidth
                    : state().backend->charWidth(l.font, static_cast<std::uint8_t>(c));
}

Layout layoutOf(Window w, const EditData& e) {
  Layout l;
  l.font = fontOf(w);
  l.height = lineHeight(w);
  fillWidths(l, password(w), e.passwordChar);
  const bool wrap = multiLine(w) && !(styleOf(w) & es::AutoHScroll);
  if (!multiLine(w)) {
    l.lines.push_back({0, e.model.text().size()});
    return l;
  }
  l.lines = controls::wrapLines(e.model.text(), wrap ? e.format.width() : 0,
                                [&](unsigned char c) { return l.width(c); });
  return l;
}

int widthOf(const Layout& l, std::string_view bytes) {
  int x = 0;
  for (unsigned char c : bytes) x += l.width(c);
  return x;
}

int lineOf(const Layout& l, std::size_t offset) {
  for (std::size_t i = 0; i < l.lines.size(); ++i) {
    const auto& ln = l.lines[i];
    const bool last = i + 1 == l.lines.size();
    if (offset < ln.start) return static_cast<int>(i == 0 ? 0 : i - 1);
    if (offset <= ln.start + ln.length && (last || offset < l.lines[i + 1].start))
      return static_cast<int>(i);
  }
  return l.lines.empty() ? 0 : static_cast<int>(l.lines.size() - 1);
}

Point positionOf(Window, const EditData& e, const Layout& l, std::size_t offset) {
  const int line = lineOf(l, offset);
  const auto& ln = l.lines[static_cast<std::size_t>(line)];
  const std::string_view t =
      std::string_view(e.model.text())
          .substr(ln.start, std::min(offset, ln.start + ln.length) - ln.start);
  return Point{e.format.left + widthOf(l, t) - e.xOffset,
               e.format.top + (line - e.firstLine) * l.height};
}

std::size_t offsetAt(Window, const EditData& e, const Layout& l, Point p) {
  int line = e.firstLine + (p.y - e.format.top) / std::max(1, l.height);
  if (p.y < e.format.top) line = e.firstLine - 1;
  line = std::clamp(line, 0, static_cast<int>(l.lines.size()) - 1);
  const auto& ln = l.lines[static_cast<std::size_t>(line)];
  int x = e.format.left - e.xOffset;
  for (std::size_t i = 0; i < ln.length; ++i) {
    const int cw = l.width(static_cast<unsigned char>(e.model.text()[ln.start + i]));
    if (p.x < x + cw / 2) return ln.start + i;
    x += cw;
  }
  return ln.start + ln.length;
}

int visibleLines(const EditData& e, const Layout& l) {
  return std::max(1, e.format.height() / std::max(1, l.height));
}

void updateScrollBar(Window w, EditData& e, const Layout& l) {
  if (styleOf(w) & ws::VScroll) {
    setScrollRange(w, sb::Bar::Vertical, 0, std::max(0, static_cast<int>(l.lines.size()) - 1),
                   false);
    setScrollPos(w, sb::Bar::Vertical, e.firstLine, true);
  }
}

void placeCaret(Window w, EditData& e, const Layout& l) {
  if (caret().owner != w) return;
  const Point p = positionOf(w, e, l, e.model.caret());
  setCaretPos(p);
}

// Keeps the caret in view by moving the first line or the horizontal offset.
void scrollToCaret(Window w, EditData& e, const Layout& l) {
  const int line = lineOf(l, e.model.caret());
  const int vis = visibleLines(e, l);
  if (line < e.firstLine)
    e.firstLine = line;
  else if (line >= e.firstLine + vis)
    e.firstLine = line - vis + 1;
  e.firstLine = std::max(0, e.firstLine);
  if (!multiLine(w) || (styleOf(w) & es::AutoHScroll)) {
    const Point p = positionOf(w, e, l, e.model.caret());
    const int x = p.x + e.xOffset - e.format.left;
    if (x < e.xOffset)
      e.xOffset = std::max(0, x - e.format.width() / 4);
    else if (x >= e.xOffset + e.format.width())
      e.xOffset = x - e.format.width() + e.format.width() / 4;
  }
}

void refresh(Window w, EditData& e) {
  const Layout l = layoutOf(w, e);
  scrollToCaret(w, e, l);
  updateScrollBar(w, e, l);
  invalidateRect(w, std::nullopt, true);
  placeCaret(w, e, l);
}

void changed(Window w, EditData& e) {
  refresh(w, e);
  notifyParent(w, edit::Update);
  if (isWindow(w)) notifyParent(w, edit::Change);
}

bool insertTyped(Window w, EditData& e, std::string_view bytes) {
  if (readOnly(w)) return false;
  const bool complete = e.model.replaceSelection(bytes);
  if (!complete) {
    refresh(w, e);
    notifyParent(w, edit::MaxText);
    if (!complete && e.model.text().size() >= e.model.limit()) return false;
  }
  changed(w, e);
  return true;
}

void resetFormat(Window w, EditData& e) {
  if (e.formatSet) return;
  const Rect c = clientRect(w);
  e.format = multiLine(w) ? Rect{1, 0, std::max(1, c.right - 1), c.bottom}
                          : Rect{2, 1, std::max(2, c.right - 2), c.bottom};
}

std::size_t wordLeft(const std::string& t, std::size_t at) {
  while (at > 0 && (t[at - 1] == ' ' || t[at - 1] == '\n' || t[at - 1] == '\r')) --at;
  while (at > 0 && t[at - 1] != ' ' && t[at - 1] != '\n') --at;
  return at;
}
std::size_t wordRight(const std::string& t, std::size_t at) {
  while (at < t.size() && t[at] != ' ' && t[at] != '\r') ++at;
  while (at < t.size() && (t[at] == ' ' || t[at] == '\r' || t[at] == '\n')) ++at;
  return at;
}

void moveCaret(Window w, EditData& e, std::size_t to, bool extend) {
  e.model.select(extend ? e.model.anchor() : to, to);
  refresh(w, e);
}

void copySelection(EditData& e, Window w) {
  if (!e.model.hasSelection() || password(w)) return;
  if (clipboard::open(w)) {
    clipboard::empty();
    clipboard::setText(std::string_view(e.model.text())
                           .substr(e.model.selStart(), e.model.selEnd() - e.model.selStart()));
    clipboard::close();
  }
}

void paintEdit(Window w, Dc dc, EditData& e) {
  const Rect r = clientRect(w);
  const Gdi bg = backgroundBrush(w, dc, ctlcolor::Edit);
  gdi::fillRect(dc, r, bg);
  gdi::selectObject(dc, defaultFontFor(w));
  gdi::setBackMode(dc, gdi::BkMode::Transparent);
  const Layout l = layoutOf(w, e);
  const bool showSel = (focus() == w || (styleOf(w) & es::NoHideSel)) && e.model.hasSelection();
  const bool masked = password(w);
  const Rgb normal = isEnabled(w) ? colour::Black : colour::GrayText;
  const std::string& t = e.model.text();
  for (int i = e.firstLine; i < static_cast<int>(l.lines.size()); ++i) {
    const int y = e.format.top + (i - e.firstLine) * l.height;
    if (y >= e.format.bottom) break;
    const auto& ln = l.lines[static_cast<std::size_t>(i)];
    std::string shown = t.substr(ln.start, ln.length);
    if (masked) shown.assign(shown.size(), e.passwordChar);
    for (char& c : shown)
      if (c == '\t') c = ' ';
    const std::size_t a =
        showSel ? std::clamp(e.model.selStart(), ln.start, ln.start + ln.length) - ln.start : 0;
    const std::size_t b =
        showSel ? std::clamp(e.model.selEnd(), ln.start, ln.start + ln.length) - ln.start : 0;
    int x = e.format.left - e.xOffset;
    auto run = [&](std::size_t from, std::size_t to, bool selected) {
      if (to <= from) return;
      const std::string_view piece = std::string_view(shown).substr(from, to - from);
      const int pw = widthOf(l, piece);
      if (selected)
        gdi::fillRect(dc, Rect{x, y, x + pw, y + l.height}, gdi::stockBrush(colour::Highlight));
      gdi::setTextColor(dc, selected ? colour::HighlightText : normal);
      gdi::textOut(dc, x, y, piece);
      x += pw;
    };
    run(0, a, false);
    run(a, b, true);
    run(b, shown.size(), false);
  }
}

Result editProc(Window w, MessageId m, WParam wp, LParam lp) {
  WindowData* d = win(w);
  if (!d) return 0;
  auto* e = controlData<EditData>(w);
  if (m == msg::Create) {
    auto data = std::make_unique<EditData>();
    const auto* rec = reinterpret_cast<const CreateRecord*>(lp);
    data->model.setText(rec ? rec->title : std::string_view{});
    d->control = std::move(data);
    return 0;
  }
  if (!e) return defWindowProc(w, m, wp, lp);
  switch (m) {
    case msg::Size:
      resetFormat(w, *e);
      refresh(w, *e);
      return 0;
    case msg::Paint: {
      PaintScope ps = beginPaint(w);
      paintEdit(w, ps.dc, *e);
      endPaint(w, ps);
      return 0;
    }
    case msg::EraseBackground:
      return 1;
    case msg::SetText: {
      const char* s = reinterpret_cast<const char*>(lp);
      std::string_view text = s ? std::string_view(s) : std::string_view{};
      if (!multiLine(w)) text = text.substr(0, text.find_first_of("\r\n"));
      e->model.setText(text);
      e->firstLine = 0;
      e->xOffset = 0;
      changed(w, *e);
      return 1;
    }
    case msg::GetText:
    case msg::GetTextLength: {
      std::string out;
      if (e->softBreaks && multiLine(w)) {
        const Layout l = layoutOf(w, *e);
        const std::string& t = e->model.text();
        for (std::size_t i = 0; i < l.lines.size(); ++i) {
          const auto& ln = l.lines[i];
          out.append(t, ln.start, ln.length);
          if (i + 1 < l.lines.size()) {
            const std::size_t end = ln.start + ln.length;
            if (t.compare(end, 2, "\r\n") == 0 && l.lines[i + 1].start == end + 2)
              out += "\r\n";
            else {
              out.append(t, end, l.lines[i + 1].start - end);
              out += "\r\r\n";
            }
          }
        }
      } else {
        out = e->model.text();
      }
      if (m == msg::GetTextLength) return static_cast<Result>(out.size());
      char* buf = reinterpret_cast<char*>(lp);
      if (!buf || wp == 0) return 0;
      const std::size_t n = std::min<std::size_t>(out.size(), wp - 1);
      std::memcpy(buf, out.data(), n);
      buf[n] = '\0';
      return static_cast<Result>(n);
    }
    case msg::SetFont:
      d->font = Gdi{static_cast<std::uint16_t>(wp)};
      if (caret().owner == w) {
        createCaret(w, 1, lineHeight(w));
        showCaret(w);
      }
      refresh(w, *e);
      return 0;
    case msg::SetFocus:
      createCaret(w, 1, lineHeight(w));
      placeCaret(w, *e, layoutOf(w, *e));
      showCaret(w);
      invalidateRect(w, std::nullopt, false);
      notifyParent(w, edit::SetFocus);
      return 0;
    case msg::KillFocus:
      if (caret().owner == w) destroyCaret();
      invalidateRect(w, std::nullopt, false);
      notifyParent(w, edit::KillFocus);
      return 0;
    case msg::Enable:
      invalidateRect(w, std::nullopt, true);
      return 0;
    case msg::GetDialogCode:
      return dlgc::WantChars | dlgc::HasSetSel | dlgc::WantArrows;
    case msg::LButtonDown: {
      setFocus(w);
      if (!isWindow(w)) return 0;
      const Layout l = layoutOf(w, *e);
      moveCaret(w, *e, offsetAt(w, *e, l, Point{loSigned(lp), hiSigned(lp)}),
                (wp & mk::Shift) != 0);
      e->tracking = true;
      setCapture(w);
      return 0;
    }
    case msg::MouseMove:
      if (e->tracking) {
        const Layout l = layoutOf(w, *e);
        const std::size_t at = offsetAt(w, *e, l, Point{loSigned(lp), hiSigned(lp)});
        if (at != e->model.caret()) moveCaret(w, *e, at, true);
      }
      return 0;
    case msg::LButtonUp:
      if (e->tracking) {
        e->tracking = false;
        releaseCapture();
      }
      return 0;
    case msg::LButtonDoubleClick: {
      const Layout l = layoutOf(w, *e);
      const std::size_t at = offsetAt(w, *e, l, Point{loSigned(lp), hiSigned(lp)});
      const std::string& t = e->model.text();
      std::size_t a = at, b = at;
      while (a > 0 && t[a - 1] != ' ' && t[a - 1] != '\n' && t[a - 1] != '\r') --a;
      while (b < t.size() && t[b] != ' ' && t[b] != '\r') ++b;
      e->model.select(a, b);
      refresh(w, *e);
      return 0;
    }
    case msg::KeyDown: {
      const bool shift = isKeyDown(vk::Shift), ctrl = isKeyDown(vk::Control);
      const Layout l = layoutOf(w, *e);
      const std::string& t = e->model.text();
      const std::size_t c = e->model.caret();
      switch (wp) {
        case vk::Left:
          if (!shift && e->model.hasSelection())
            moveCaret(w, *e, e->model.selStart(), false);
          else
            moveCaret(w, *e,
                      ctrl                                               ? wordLeft(t, c)
                      : (c >= 2 && t[c - 2] == '\r' && t[c - 1] == '\n') ? c - 2
                                                                         : (c ? c - 1 : 0),
                      shift);
          return 0;
        case vk::Right:
          if (!shift && e->model.hasSelection())
            moveCaret(w, *e, e->model.selEnd(), false);
          else
            moveCaret(w, *e,
                      ctrl ? wordRight(t, c)
                      : (c + 1 < t.size() && t[c] == '\r' && t[c + 1] == '\n')
                          ? c + 2
                          : std::min(t.size(), c + 1),
                      shift);
          return 0;
        case vk::Up:
        case vk::Down:
        case vk::PageUp:
        case vk::PageDown: {
          if (!multiLine(w)) {
            if (wp == vk::Up) moveCaret(w, *e, c ? c - 1 : 0, shift);
            if (wp == vk::Down) moveCaret(w, *e, std::min(t.size(), c + 1), shift);
            return 0;
          }
          const int step =
              (wp == vk::Up || wp == vk::Down) ? 1 : std::max(1, visibleLines(*e, l) - 1);
          const int dir = (wp == vk::Up || wp == vk::PageUp) ? -1 : 1;
          const Point p = positionOf(w, *e, l, c);
          const int line =
              std::clamp(lineOf(l, c) + dir * step, 0, static_cast<int>(l.lines.size()) - 1);
          if (wp == vk::PageUp || wp == vk::PageDown)
            e->firstLine = std::max(0, e->firstLine + dir * step);
          const std::size_t to =
              offsetAt(w, *e, l, Point{p.x, e->format.top + (line - e->firstLine) * l.height});
          moveCaret(w, *e, to, shift);
          return 0;
        }
        case vk::Home: {
          const auto& ln = l.lines[static_cast<std::size_t>(lineOf(l, c))];
          moveCaret(w, *e, ctrl ? 0 : ln.start, shift);
          return 0;
        }
        case vk::End: {
          const auto& ln = l.lines[static_cast<std::size_t>(lineOf(l, c))];
          moveCaret(w, *e, ctrl ? t.size() : ln.start + ln.length, shift);
          return 0;
        }
        case vk::Delete:
          if (readOnly(w)) return 0;
          if (shift) {
            sendMessage(w, msg::Cut, 0, 0);
          } else if (e->model.hasSelection() || c < t.size()) {
            e->model.deleteForward();
            changed(w, *e);
          }
          return 0;
        case vk::Insert:
          if (shift)
            sendMessage(w, msg::Paste, 0, 0);
          else if (ctrl)
            sendMessage(w, msg::Copy, 0, 0);
          return 0;
        default:
          return 0;
      }
    }
    case msg::Char: {
      const auto byte = static_cast<unsigned char>(wp & 0xFF);
      if (readOnly(w)) return 0;
      if (byte == 8) {
        if (e->model.hasSelection() || e->model.caret() > 0) {
          e->model.backspace();
          changed(w, *e);
        }
        return 0;
      }
      if (byte == '\r') {
        if (multiLine(w)) insertTyped(w, *e, "\r\n");
        return 0;
      }
      if (byte == '\t') {
        if (multiLine(w)) insertTyped(w, *e, "\t");
        return 0;
      }
      if (byte < 32 || byte == 127) return 0;
      char c = static_cast<char>(byte);
      if (styleOf(w) & es::Uppercase) c = plat::dos::asciiUpper(c);
      if (styleOf(w) & es::Lowercase) c = plat::dos::asciiLower(c);
      insertTyped(w, *e, std::string_view(&c, 1));
      return 0;
    }
    case msg::VScroll:
    case edit::Scroll: {
      if (m == msg::VScroll) notifyParent(w, edit::VScroll);
      if (!isWindow(w)) return 0;
      const Layout l = layoutOf(w, *e);
      const int vis = visibleLines(*e, l);
      const int before = e->firstLine;
      int first = e->firstLine;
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
          first = static_cast<int>(l.lines.size());
          break;
        case sb::ThumbPosition:
        case sb::ThumbTrack:
          first = m == msg::VScroll ? loSigned(lp) : first;
          break;
        default:
          return 0;
      }
      e->firstLine = std::clamp(first, 0, std::max(0, static_cast<int>(l.lines.size()) - 1));
      updateScrollBar(w, *e, l);
      invalidateRect(w, std::nullopt, true);
      placeCaret(w, *e, l);
      return packWords(static_cast<std::uint16_t>(e->firstLine - before), 1);
    }
    case msg::HScroll: {
      notifyParent(w, edit::HScroll);
      const int step = state().backend->metrics(fontOf(w)).averageWidth;
      switch (wp) {
        case sb::LineLeft:
          e->xOffset -= step;
          break;
        case sb::LineRight:
          e->xOffset += step;
          break;
        case sb::PageLeft:
          e->xOffset -= e->format.width();
          break;
        case sb::PageRight:
          e->xOffset += e->format.width();
          break;
        default:
          return 0;
      }
      e->xOffset = std::max(0, e->xOffset);
      invalidateRect(w, std::nullopt, true);
      return 0;
    }
    case edit::LineScroll: {
      const Layout l = layoutOf(w, *e);
      e->firstLine = std::clamp(e->firstLine + loSigned(lp), 0,
                                std::max(0, static_cast<int>(l.lines.size()) - 1));
      e->xOffset = std::max(0, e->xOffset + hiSigned(lp) * l.font.height);
      updateScrollBar(w, *e, l);
      invalidateRect(w, std::nullopt, true);
      return 1;
    }
    case edit::GetFirstVisibleLine:
      return e->firstLine;
    case edit::GetSel:
      return packWords(
          static_cast<std::uint16_t>(std::min<std::size_t>(e->model.selStart(), 0xFFFF)),
          static_cast<std::uint16_t>(std::min<std::size_t>(e->model.selEnd(), 0xFFFF)));
    case edit::SetSel: {
      // start 0xFFFF removes the selection; end 0xFFFF (or beyond the text) means the end.
      const std::uint16_t s = loWord(lp), en = hiWord(lp);
      if (s == 0xFFFF)
        e->model.select(e->model.caret(), e->model.caret());
      else
        e->model.select(s, en == 0xFFFF ? e->model.text().size() : en);
      refresh(w, *e);
      return 1;
    }
    case edit::ReplaceSel: {
      const char* s = reinterpret_cast<const char*>(lp);
      std::string_view text = s ? std::string_view(s) : std::string_view{};
      if (!multiLine(w)) text = text.substr(0, text.find_first_of("\r\n"));
      if (!e->model.replaceSelection(text)) notifyParent(w, edit::MaxText);
      if (isWindow(w)) changed(w, *e);
      return 0;
    }
    case edit::LimitText:
      e->model.setLimit(wp == 0 ? (multiLine(w) ? 0xFFFFu : 0x7FFEu) : wp);
      return 0;
    case edit::CanUndo:
      return e->model.canUndo() ? 1 : 0;
    case edit::UndoEdit:
    case msg::Undo:
      if (!e->model.undo()) return 0;
      changed(w, *e);
      return 1;
    case edit::EmptyUndoBuffer:
      e->model.emptyUndo();
      return 0;
    case edit::GetModify:
      return e->model.modified() ? 1 : 0;
    case edit::SetModify:
      e->model.setModified(wp != 0);
      return 0;
    case edit::GetLineCount:
      return static_cast<Result>(layoutOf(w, *e).lines.size());
    case edit::LineIndex: {
      const Layout l = layoutOf(w, *e);
      const int line = (wp == 0xFFFF || wp == static_cast<WParam>(-1)) ? lineOf(l, e->model.caret())
                                                                       : static_cast<int>(wp);
      if (line < 0 || line >= static_cast<int>(l.lines.size())) return -1;
      return static_cast<Result>(l.lines[static_cast<std::size_t>(line)].start);
    }
    case edit::LineFromChar: {
      const Layout l = layoutOf(w, *e);
      const std::size_t at =
          (wp == 0xFFFF || wp == static_cast<WParam>(-1)) ? e->model.caret() : wp;
      return lineOf(l, at);
    }
    case edit::LineLength: {
      const Layout l = layoutOf(w, *e);
      const std::size_t at =
          (wp == 0xFFFF || wp == static_cast<WParam>(-1)) ? e->model.caret() : wp;
      return static_cast<Result>(l.lines[static_cast<std::size_t>(lineOf(l, at))].length);
    }
    case edit::GetLine: {
      const Layout l = layoutOf(w, *e);
      char* buf = reinterpret_cast<char*>(lp);
      if (!buf || wp >= l.lines.size()) return 0;
      std::uint16_t room = 0;
      std::memcpy(&room, buf, sizeof room);
      const auto& ln = l.lines[wp];
      const std::size_t n = std::min<std::size_t>(ln.length, room);
      std::memcpy(buf, e->model.text().data() + ln.start, n);
      return static_cast<Result>(n);
    }
    case edit::FormatLines:
      e->softBreaks = wp != 0;
      return wp != 0;
    case edit::GetRect:
      if (auto* r = reinterpret_cast<Rect*>(lp)) *r = e->format;
      return 0;
    case edit::SetRect:
    case edit::SetRectNoPaint:
      if (const auto* r = reinterpret_cast<const Rect*>(lp)) {
        e->format = *r;
        e->formatSet = true;
      } else {
        e->formatSet = false;
        resetFormat(w, *e);
      }
      if (m == edit::SetRect) refresh(w, *e);
      return 0;
    case edit::SetPasswordChar:
      e->passwordChar = static_cast<char>(wp ? wp : '*');
      invalidateRect(w, std::nullopt, true);
      return 0;
    case msg::Copy:
      copySelection(*e, w);
      return 0;
    case msg::Cut:
      if (readOnly(w) || !e->model.hasSelection()) return 0;
      copySelection(*e, w);
      e->model.replaceSelection({});
      changed(w, *e);
      return 0;
    case msg::Clear:
      if (readOnly(w) || !e->model.hasSelection()) return 0;
      e->model.replaceSelection({});
      changed(w, *e);
      return 0;
    case msg::Paste: {
      if (readOnly(w)) return 0;
      std::optional<std::string> t = clipboard::text();
      if (!t) return 0;
      std::string_view text = *t;
      if (!multiLine(w)) text = text.substr(0, text.find_first_of("\r\n"));
      if (!e->model.replaceSelection(text)) notifyParent(w, edit::MaxText);
      if (isWindow(w)) changed(w, *e);
      return 0;
    }
    default:
      return defWindowProc(w, m, wp, lp);
  }
}

}  // namespace

void registerEdit() {
  registerClass(WindowClass{"EDIT", cs::DoubleClicks, editProc, 0, {}, Cursor::IBeam, {}, {}, {}});
}

}  // namespace plat::detail
