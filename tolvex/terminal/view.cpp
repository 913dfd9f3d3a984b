// The view: history lines above screen-buffer rows. A line position p > 0
// names history slot p - 1; p <= 0 names buffer row 1 - p. backScroll is
// rowOffset while live, plus one for each line scrolled back.
#include <algorithm>
#include <array>
#include <optional>

#include "terminal/internal.h"
#include "terminal/paint_dc.h"
#include "util/window_layer.h"

namespace tolvex {
namespace {

const std::array<std::uint8_t, TOLVEX_MAX_COLUMNS>& spaces() {
  static const auto blanks = [] {
    std::array<std::uint8_t, TOLVEX_MAX_COLUMNS> a{};
    a.fill(' ');
    return a;
  }();
  return blanks;
}

void setColours(TolvexSession& s, std::uint8_t fg, std::uint8_t bg) {
  s.fgIndex = fg & 0x0F;
  s.bgIndex = bg & 0x0F;
  s.textColor = TOLVEX_PALETTE[s.fgIndex];
  s.backColor = TOLVEX_PALETTE[s.bgIndex];
}

// Runs split where the colours change; the colours are left as the last cell's.
void drawCells(TolvexSession& s, const std::uint8_t* cells, int n) {
  std::array<std::uint8_t, TOLVEX_MAX_LINE_BYTES / 3 + 1> run;
  n = std::min(
      n, static_cast<int>(run.size()));  // a history slot is bounded by its block, not by this
  int runLength = 0;
  for (int i = 0; i < n; ++i) {
    const std::uint8_t fg = cells[3 * i] & 0x0F, bg = cells[3 * i + 1] & 0x0F;
    if (fg != s.fgIndex || bg != s.bgIndex) {
      if (runLength > 0) {
        drawAtCursor(s, run.data(), runLength);
        s.winCol = static_cast<int16_t>(clampInt16(s.winCol + runLength));
        runLength = 0;
      }
      setColours(s, fg, bg);
    }
    run[runLength++] = cells[3 * i + 2];
  }
  if (runLength > 0) {
    drawAtCursor(s, run.data(), runLength);
    s.winCol = static_cast<int16_t>(clampInt16(s.winCol + runLength));
  }
}

// The blank tail after a row's text is drawn in `tailBackground`: the colour
// stored in the row's first blank cell, or the stream's background for history
// lines, never the colour of the previous row's last cell.
void paintRow(TolvexSession& s, const std::uint8_t* cells, int n, std::uint8_t tailBackground) {
  const PaintDcScope dc(s);
  if (s.displayMode <= DISPLAY_PLAIN) {
    if (n > 0) drawCells(s, cells, n);
    const int tail = s.bufCols + 1 - s.winCol;
    if (tail > 0) {
      const int count = std::min(tail, TOLVEX_MAX_COLUMNS);
      if (s.ansiColors) {
        const std::uint8_t fg = s.fgIndex, bg = s.bgIndex;
        const TXCOLORREF text = s.textColor, back = s.backColor;
        s.fgIndex = s.bgIndex = tailBackground & 0x0F;
        s.textColor = s.backColor = TOLVEX_PALETTE[s.bgIndex];
        drawAtCursor(s, spaces().data(), count);
        s.fgIndex = fg;
        s.bgIndex = bg;
        s.textColor = text;
        s.backColor = back;
        if (s.paintDC) plat::gdi::setTextColor(dcOf(s.paintDC), rgbOf(s.textColor));
      } else {
        drawAtCursor(s, spaces().data(), count);
      }
    }
  }
}

// Lines without colours of their own beyond their text (history lines, rows
// above the oldest line or below the buffer) end in the stream's default
// background, so that their look never depends on the colours in use when
// they happen to be painted.
constexpr std::uint8_t kPlainBackground = 0;

// The position that names the line on window row `row` of the view, or
// nullopt for a row above the oldest history line.
std::optional<int> positionOfRow(TolvexSession& s, int row) {
  const int above = s.backScroll - row + 1;  // lines above buffer row 1
  if (above <= 0) return above;
  if (!hasHistory(s) || above > s.lineCount) return std::nullopt;
  SETDBFREQ(DBF_SET_VIEW, &s, DBF_KIND_NEWEST, static_cast<int16_t>(-above));
  return s.viewLine + 1;
}

}  // namespace

int blankRowsAboveHistory(const TolvexSession& s) {
  const int lines = hasHistory(s) ? s.lineCount : 0;
  return std::max(0, s.backScroll - lines);
}

bool fillBlankRow(TolvexSession& s, int row) {
  const std::uint8_t* record = rowAt(s, row - s.backScroll);
  if (!record || s.displayMode > DISPLAY_PLAIN) return false;
  const std::uint8_t* cells = record + kRowHeader;
  const std::uint8_t bg = cells[1];
  for (int c = 0; c < s.bufCols; ++c)
    if (cells[3 * c + 2] != ' ' || cells[3 * c + 1] != bg) return false;
  fillWindowRows(s, row, 1, s.ansiColors ? TOLVEX_PALETTE[bg & 0x0F] : s.defaultBackColor);
  return true;
}

void showCaretOnView(TolvexSession& s) {
  if (s.winRow >= 0 && s.winRow <= s.visibleRows) CARETSUPPORT(CARET_SHOW, &s, 0, 0, 0);
}

void paintViewRows(TolvexSession& s, int row, int count) {
  if (s.displayMode > DISPLAY_PLAIN || !hasScreen(s)) return;
  const bool caretWasShown = s.caretVisible != 0;
  CARETSUPPORT(CARET_HIDE, &s, 0, 0, 0);
  const int last = count > 0 ? std::min<int>(s.visibleRows, row + count - 1) : s.visibleRows;
  row = std::max(row, 1);
  const int blank = std::min(last, blankRowsAboveHistory(s));
  for (; row <= blank; ++row) {
    s.winRow = static_cast<int16_t>(row);
    s.winCol = 1;
    paintRow(s, nullptr, 0, kPlainBackground);
  }
  if (row > last) {
    s.winCol = s.bufCol;
    s.winRow = static_cast<int16_t>(clampInt16(static_cast<long>(s.bufRow) + s.backScroll));
  } else {
    const int first = positionOfRow(s, row).value_or(1);
    SCREENPAINT(&s, static_cast<int16_t>(first), static_cast<int16_t>(row),
                static_cast<int16_t>(last - row + 1));
  }
  if (caretWasShown) showCaretOnView(s);
}

void repaintWholeView(TolvexSession& s) {
  CALCBSOFF(&s, BSOFF_CURRENT, 0);
  paintViewRows(s, 1, 0);
  // The window now shows the view as it stands: no scroll is owed.
  s.rowsShown = s.rowsUsed;
}

void updateScrollRange(TolvexSession& s) {
  if (s.displayMode > DISPLAY_PLAIN) return;
  // With the history switched off the bar has nothing to scroll to.
  const int maximum = s.historyEnabled ? std::max(1, s.lineCount - s.rowOffset) : 1;
  if (maximum == s.vScrollMax) return;
  s.vScrollMax = static_cast<int16_t>(maximum);
  if (isWindow(s.textWindow))
    plat::setScrollRange(win(s.textWindow), plat::sb::Bar::Vertical, 0, s.vScrollMax, false);
}

void repaintView(TolvexSession& s) {
  if (s.nextLine < 0 || s.nextLine >= s.historyLines) MSGNOTIFY(&s, TXERR_NEXTLINE);
  if (s.historyLines <= 0) MSGNOTIFY(&s, TXERR_NO_SLOTS);
  s.winCol = 1;
  if (hasHistory(s)) SETDBFREQ(DBF_SET_VIEW, &s, DBF_KIND_RELATIVE, 0);
  s.winRow = 1;
  if (s.displayMode <= DISPLAY_PLAIN) repaintWholeView(s);
  SCROLLSUPPORT(SCROLL_UPDATE, &s, 0, 0);
}

int lineLengthOnRow(TolvexSession& s, int row) {
  std::array<std::uint8_t, TOLVEX_MAX_LINE_BYTES> scratch;
  const int n = EXTRACTLINE(&s, EXTRACT_CELLS, static_cast<int16_t>(row), scratch.data());
  return std::max(0, n);
}

}  // namespace tolvex

using namespace tolvex;

extern "C" int16_t CALCBSOFF(TolvexSession* session, int16_t type, int16_t offset) {
  if (!session) return 0;
  TolvexSession& s = *session;
  if (type == BSOFF_SET)
    s.backScroll = static_cast<int16_t>(
        clampInt16(std::max<long>(s.rowOffset, static_cast<long>(s.rowOffset) + offset)));
  else if (type != BSOFF_CURRENT)
    return 0;
  const int b = s.backScroll;
  if (b > 0) {
    // A view further back than the history reaches stops at its oldest line,
    // but never below the live view: a window taller than the buffer keeps
    // the buffer at its bottom and shows blank rows above the oldest line.
    if (!hasHistory(s)) {
      s.backScroll = static_cast<int16_t>(std::max<int>(0, s.rowOffset));
      return 1;
    }
    SETDBFREQ(DBF_SET_VIEW, &s, DBF_KIND_NEWEST, static_cast<int16_t>(-b));
    const int result = s.viewLine + 1;
    const int lines = SETDBFREQ(DBF_TO_NEXT, &s, s.viewLine, 0);
    s.backScroll = static_cast<int16_t>(std::max<int>(lines, s.rowOffset));
    return static_cast<int16_t>(result);
  }
  if (b <= s.rowOffset) {
    s.backScroll = s.rowOffset;
    if (hasHistory(s)) SETDBFREQ(DBF_SET_VIEW, &s, DBF_KIND_NEWEST, -1);
    return s.rowOffset;
  }
  return static_cast<int16_t>(b);
}

extern "C" int16_t SCREENPAINT(TolvexSession* session, int16_t first, int16_t row,
                               int16_t maxRows) {
  if (!session) return 0;
  TolvexSession& s = *session;
  // The caret comes back only if it was shown: a paint inside display
  // processing must not show it while text is still being drawn around it.
  const bool caretWasShown = s.caretVisible != 0;
  CARETSUPPORT(CARET_HIDE, &s, 0, 0, 0);
  int n = std::max(0, s.visibleRows - row + 1);
  if (maxRows != 0) n = std::min<int>(n, maxRows);
  if (s.displayMode > DISPLAY_PLAIN || !hasScreen(s)) return 0;
  // With nothing to draw on, the walk below would change nothing that lasts.
  const bool canDraw = s.paintDC != 0 || isWindow(s.textWindow);
  // The SGR state belongs to the stream, not to what was repainted.
  const std::uint8_t fg = s.fgIndex, bg = s.bgIndex;
  const TXCOLORREF text = s.textColor, back = s.backColor;
  const bool history = hasHistory(s);
  int h = history ? s.nextLine : 0;
  int d = 1;
  if (first > 0 && history && first - 1 < s.historyLines)
    h = first - 1;
  else if (first <= 0)
    d = 1 - first;
  std::array<std::uint8_t, TOLVEX_MAX_COLUMNS * 3> rowCellsCopy;
  s.winRow = row;
  for (int i = 0; canDraw && i < n; ++i) {
    if (history && h != s.nextLine) {
      const auto line = historyLine(s, h);
      s.winCol = 1;
      paintRow(s, line.data(), static_cast<int>(line.size() / 3), kPlainBackground);
      h = h + 1 >= s.historyLines ? 0 : h + 1;
    } else {
      const int length =
          BLKSCRMGR(SCR_COPY_ROW, &s, static_cast<int16_t>(clampInt16(d)), rowCellsCopy.data());
      std::uint8_t tail = kPlainBackground;
      if (const std::uint8_t* record = rowAt(s, d); record && length >= 0 && length < s.bufCols)
        tail = record[kRowHeader + 3 * length + 1];
      s.winCol = 1;
      paintRow(s, rowCellsCopy.data(), length, tail);
      ++d;
    }
    ++s.winRow;
  }
  s.fgIndex = fg;
  s.bgIndex = bg;
  s.textColor = text;
  s.backColor = back;
  s.winCol = s.bufCol;
  s.winRow = static_cast<int16_t>(clampInt16(static_cast<long>(s.bufRow) + s.backScroll));
  if (caretWasShown) showCaretOnView(s);
  return 0;
}

extern "C" int16_t SCROLLSUPPORT(int16_t type, TolvexSession* session, int16_t, int16_t) {
  if (!session || type != SCROLL_UPDATE) return 0;
  TolvexSession& s = *session;
  if (s.displayMode > DISPLAY_PLAIN) return 0;
  if (!isWindow(s.textWindow)) return 0;
  // Live is the range's bottom; a view with blank rows above the oldest line
  // (a window taller than buffer and history together) can only be live.
  const int position = s.rowOffset > s.lineCount ? 1 : s.lineCount - s.backScroll;
  if (plat::scrollPos(win(s.textWindow), plat::sb::Bar::Vertical) != position)
    plat::setScrollPos(win(s.textWindow), plat::sb::Bar::Vertical, position, true);
  return 0;
}

extern "C" int16_t EXTRACTLINE(TolvexSession* session, int16_t type, int16_t row, void* buffer) {
  if (!session) return -1;
  TolvexSession& s = *session;
  if (type != EXTRACT_CELLS) {
    plat::messageBeep(0);
    return -1;
  }
  if (row < 0 || row > s.visibleRows - 1 || s.displayMode > DISPLAY_PLAIN || !buffer) return -1;
  const int p = CALCBSOFF(&s, BSOFF_CURRENT, 0);
  auto fromBuffer = [&](int d) -> int16_t {
    if (d < 0 || d > s.rowsShown) return -1;
    return BLKSCRMGR(SCR_COPY_ROW, &s, static_cast<int16_t>(d), buffer);
  };
  auto fromHistory = [&](int index) -> int16_t {
    return static_cast<int16_t>(BUFMGR(HIST_GET, &s, static_cast<int16_t>(index), buffer) / 3);
  };
  if (p <= 0) return fromBuffer(row - p + 1);
  // Rows above the oldest line hold nothing; the lines start below them.
  const int blank = blankRowsAboveHistory(s);
  if (row < blank) return -1;
  row = static_cast<int16_t>(row - blank);
  // Without a history there is nothing above the buffer: the view, like the
  // paint, starts at buffer row 1.
  if (!hasHistory(s)) return fromBuffer(row + 1);
  const int e = s.nextLine - s.viewLine;
  if (e >= 0) return row < e ? fromHistory(s.viewLine + row) : fromBuffer(row - e + 1);
  int f = s.viewLine + row;
  if (f >= s.historyLines) {
    f -= s.historyLines;
    return f >= s.nextLine ? fromBuffer(f - s.nextLine + 1) : fromHistory(f);
  }
  return fromHistory(f);
}
