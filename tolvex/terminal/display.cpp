// Display processing: received bytes -> control characters, ANSI escape
// sequences and ordinary characters, stored in the screen buffer and drawn as
// they arrive. Runs of ordinary bytes are handled together (one draw and one
// store per run); the results are those of handling them one at a time.
#include <algorithm>
#include <array>

#include "terminal/internal.h"
#include "terminal/paint_dc.h"
#include "terminal/screen_buffer.h"
#include "util/window_layer.h"

namespace tolvex {
namespace {

constexpr std::uint8_t kBS = 0x08, kLF = 0x0A, kFF = 0x0C, kCR = 0x0D, kESC = 0x1B;

// Bytes that stop a run: BS, LF, FF, CR (and ESC in ANSI mode).
struct ControlTable {
  std::array<bool, 256> ansi{}, plain{};
  constexpr ControlTable() {
    for (std::uint8_t c : {kBS, kLF, kFF, kCR}) ansi[c] = plain[c] = true;
    ansi[kESC] = true;
  }
};
constexpr ControlTable kControls;

bool isLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

constexpr int kKeptEscape = static_cast<int>(sizeof(TolvexSession::escBuffer));
constexpr int kMaxParams = 16;

// What an escape byte does to the parameter scan. Any other byte adds its low
// nibble as a decimal digit.
enum EscapeByte : std::uint8_t { kDigit, kSeparator, kFinal, kStop };
struct EscapeByteTable {
  std::array<EscapeByte, 256> kind{};
  constexpr EscapeByteTable() {
    for (int c = 'A'; c <= 'Z'; ++c) kind[c] = kind[c + 'a' - 'A'] = kFinal;
    kind[';'] = kSeparator;
    for (std::uint8_t c : {kBS, kLF, kFF, kCR, kESC}) kind[c] = kStop;
  }
};
constexpr EscapeByteTable kEscapeBytes;

// Parameters of "ESC [ p1 ; p2 ... final": the first 16, each saturating at
// 32767, an empty one counting as 1. There is always at least one.
struct EscapeParams {
  std::array<int, kMaxParams> values;
  int count = 0;
};

// Builds EscapeParams one byte at a time; both parsers share it. Every
// parameter, kept or not, is also recorded as a colour code, for ESC[...m.
struct ParamScanner {
  EscapeParams params;
  int value = 0;
  bool empty = true;
  std::array<std::int16_t, kKeptEscape> codes;  // a kept sequence has fewer parameters
  int codeCount = 0;

  void digit(unsigned d) {
    value = std::min(value * 10 + static_cast<int>(d), 32767);
    empty = false;
  }
  void endParam() {
    const int v = empty ? 1 : value;
    if (params.count < kMaxParams) params.values[params.count++] = v;
    if (codeCount < kKeptEscape) codes[codeCount++] = static_cast<std::int16_t>(v);
    value = 0;
    empty = true;
  }
  void applyColours(TolvexSession& s) const {
    if (!s.ansiColors) return;
    for (int i = 0; i < codeCount; ++i) PROCESSCOLORFUNC(&s, codes[i]);
  }
};

// The window row that shows buffer row r while the view is live. Whatever
// the window still owes (a scroll after the buffer moved) is settled by
// followCursor, which puts the window cursor here again.
void windowRowFromBuffer(TolvexSession& s, int r) {
  s.winRow = static_cast<int16_t>(clampInt16(static_cast<long>(s.rowOffset) + r));
}

// After a clear the window is blank in the current colours; rows below a
// buffer shorter than the window are painted as a repaint shows them.
void paintRowsBelowBuffer(TolvexSession& s) {
  const int below = s.bufRows + s.rowOffset + 1;
  if (below <= s.visibleRows) paintViewRows(s, below, 0);
  s.winRow = s.winCol = 1;
}

void clearAndHome(TolvexSession& s) {
  s.bufRow = s.rowsUsed;  // the rows in use (the window shows them all) go to the history
  CLEARSCR(&s);
  screen::moveRow(s, s.bufRows);
  BLKSCRMGR(SCR_RESET, &s, 0, nullptr);
  paintRowsBelowBuffer(s);
}

void eraseLine(TolvexSession& s) {
  static const std::array<std::uint8_t, TOLVEX_MAX_COLUMNS> spaces = [] {
    std::array<std::uint8_t, TOLVEX_MAX_COLUMNS> a{};
    a.fill(' ');
    return a;
  }();
  const int count = s.bufCols - s.winCol + 1;
  if (count > 0) drawAtCursor(s, spaces.data(), std::min(count, TOLVEX_MAX_COLUMNS));
  screen::eraseToEnd(s);
}

void applyEscape(TolvexSession& s, std::uint8_t final, const ParamScanner& scan) {
  const EscapeParams& p = scan.params;
  const int n = p.values[0];
  switch (final) {
    case 'A':
      screen::moveRow(s, -n);
      windowRowFromBuffer(s, s.bufRow);
      break;
    case 'B':  // from the buffer's cursor: the window row includes rowOffset
      screen::setRow(s, std::min(s.bufRow + n, static_cast<int>(s.bufRows)));
      windowRowFromBuffer(s, s.bufRow);
      break;
    case 'C': {
      const int m = std::max(0, std::min(n, s.bufCols - s.winCol));
      s.winCol = static_cast<int16_t>(s.winCol + m);
      screen::moveColumn(s, m);
      break;
    }
    case 'D':
      s.winCol = static_cast<int16_t>(std::max(1, s.winCol - n));
      screen::moveColumn(s, -n);
      break;
    case 'H':
    case 'f':
      screen::setRow(s, n);
      screen::setColumn(s, p.count >= 2 ? p.values[1] : 1);
      windowRowFromBuffer(s, s.bufRow);
      s.winCol = s.bufCol;
      break;
    case 'J':
      clearAndHome(s);
      break;
    case 'K':
      eraseLine(s);
      break;
    case 'm':  // every parameter counts, not only the ones kept for the cursor
      scan.applyColours(s);
      break;
    case 's':
      s.savedWinRow = s.winRow;
      s.savedBufRow = s.bufRow;
      s.savedCol = s.winCol;
      break;
    case 'u':
      // Without an earlier ESC[s the saved column is 0 and the buffer takes
      // column 1; the window cursor follows the buffer's, not the raw value.
      screen::setRow(s, s.savedBufRow);
      screen::setColumn(s, s.savedCol);
      windowRowFromBuffer(s, s.bufRow);
      s.winCol = s.bufCol;
      break;
    default:
      break;
  }
}

// Scans the parameter bytes text[0..length) (everything between "ESC [" and
// the final byte) in one pass.
ParamScanner parseParams(const std::uint8_t* text, int length) {
  ParamScanner scan;
  for (int i = 0; i < length; ++i) {
    if (text[i] == ';')
      scan.endParam();
    else
      scan.digit(text[i] & 0x0Fu);
  }
  scan.endParam();
  return scan;
}

// A sequence gathered in escBuffer, its final byte at finalIndex.
void applyCollectedEscape(TolvexSession& s, int finalIndex) {
  const std::uint8_t* seq = s.escBuffer;
  if (finalIndex < 2 || seq[1] != '[') return;
  applyEscape(s, seq[finalIndex], parseParams(seq + 2, finalIndex - 2));
}

// Consumes escape bytes from `data`; returns how many. Ends at the first letter.
// Only the first 24 bytes are kept; a longer sequence is dropped whole.
int collectEscape(TolvexSession& s, const std::uint8_t* data, int n,
                  const std::array<bool, 256>* stopAt = nullptr) {
  int length = s.escLength;  // kept in a local: the loop runs once per escape byte
  for (int i = 0; i < n; ++i) {
    const std::uint8_t c = data[i];
    if (stopAt && (*stopAt)[c]) {
      s.escLength = static_cast<int16_t>(length);
      return i;
    }
    if (length < kKeptEscape) s.escBuffer[length] = c;
    if (length < 32767) ++length;
    if (isLetter(c)) {
      s.inEscape = 0;
      s.escLength = 0;
      if (length <= kKeptEscape) applyCollectedEscape(s, length - 1);
      return i + 1;
    }
  }
  s.escLength = static_cast<int16_t>(length);
  return n;
}

// The rows at the top that show history lines (a window taller than the
// buffer): rows that were drawn as buffer rows are repainted as history lines.
void repaintHistoryRows(TolvexSession& s) {
  if (s.rowOffset > 0) paintViewRows(s, 1, std::min<int>(s.rowOffset, s.visibleRows));
}

// The live view moved up by n window rows (down when n < 0) since the window
// was last brought up to date: rows scrolled out of the buffer, plus the
// change of rowOffset. Scrolls the window, or repaints it when that is less
// work or the only way; in batch mode the scrolls are deferred.
void shiftWindow(TolvexSession& s, int n) {
  s.savedWinRow = static_cast<int16_t>(clampInt16(static_cast<long>(s.savedWinRow) - n));
  if (s.batchMode) {
    // A shift down cannot be deferred as scrolls: it leaves a full repaint owed.
    const long owed = n > 0 ? static_cast<long>(s.pendingScrolls) + n
                            : std::max<long>(s.pendingScrolls, std::max(1, +s.visibleRows));
    s.pendingScrolls = static_cast<int16_t>(std::min<long>(owed, 32767));
    return;
  }
  if (hasHistory(s) && n > 0) SETDBFREQ(DBF_SET_VIEW, &s, DBF_KIND_RELATIVE, 1);
  if (s.repaintPending || n < 0 || n >= s.visibleRows) {
    if (s.repaintPending) CLEARSCR(&s);
    s.repaintPending = 0;
    repaintWholeView(s);
  } else {
    const TolvexRect area = s.textRect;
    plat::scrollWindow(win(s.textWindow), 0, -n * s.charHeight, rectOf(area), rectOf(area));
    if (s.paintDC != 0) {  // without a window there is nothing to draw
      for (int row = s.visibleRows - n + 1; row <= s.visibleRows; ++row)
        if (!fillBlankRow(s, row)) paintViewRows(s, row, 1);
      repaintHistoryRows(s);
    }
  }
  validateRect(s.textWindow, nullptr);
}

void followCursorSlow(TolvexSession& s) {
  const int n = s.rowsUsed - s.rowsShown;
  if (n != 0) shiftWindow(s, n);
  s.rowsShown = s.rowsUsed;
  s.winRow = static_cast<int16_t>(clampInt16(static_cast<long>(s.bufRow) + s.rowOffset));
  s.winCol = s.bufCol;
}

// Keeps the window in step with the buffer: the window cursor shows the
// buffer's cursor, and the window scrolls as the live view moved. Most calls
// find nothing to do; they return at once.
inline void followCursor(TolvexSession& s) {
  if (s.displayMode > DISPLAY_PLAIN) return;
  if (s.winCol == s.bufCol && s.rowsUsed == s.rowsShown && s.winRow == s.bufRow + s.rowOffset)
    return;
  followCursorSlow(s);
}

// Ordinary bytes: as many as stay on the cursor's row.
int outputOrdinary(TolvexSession& s, const std::uint8_t* data, int n) {
  // A window shift still owed is settled after one byte.
  const int room = s.rowsUsed != s.rowsShown
                       ? 1
                       : std::max(1, std::min(s.bufCols - s.bufCol + 1, s.bufCols - s.winCol + 1));
  const int d = std::min(n, room);
  drawAtCursor(s, data, d);
  screen::write(s, data, d);
  s.winCol = static_cast<int16_t>(s.winCol + d);
  followCursor(s);
  return d;
}

// One control byte as ProcessChar and OutputRun treat it.
void processControl(TolvexSession& s, std::uint8_t c) {
  static const std::uint8_t space = ' ';
  switch (c) {
    case kCR:
      s.winCol = 1;
      if (s.inEscape)
        collectEscape(s, &c, 1);
      else
        screen::setColumn(s, 1);
      followCursor(s);
      return;
    case kLF:
      ++s.winRow;
      if (s.inEscape)
        collectEscape(s, &c, 1);
      else
        screen::moveRow(s, 1);
      followCursor(s);
      return;
    case kBS:
      if (s.winCol <= 1) return;
      --s.winCol;
      screen::moveColumn(s, -1);
      if (s.inEscape) {
        collectEscape(s, &space, 1);
      } else {
        drawAtCursor(s, &space, 1);
        screen::write(s, &space, 1);
        ++s.winCol;
      }
      screen::moveColumn(s, -1);
      --s.winCol;
      return;
    case kFF:
      clearAndHome(s);
      if (s.inEscape) {
        collectEscape(s, &c, 1);
      } else {
        screen::moveRow(s, s.bufRows);
        BLKSCRMGR(SCR_RESET, &s, 0, nullptr);
        paintRowsBelowBuffer(s);
      }
      followCursor(s);
      return;
    default:  // ESC in ANSI mode
      if (!s.inEscape) {
        s.inEscape = 1;
        s.escLength = 0;
      }
      collectEscape(s, &c, 1);
      followCursor(s);
      return;
  }
}

// An escape sequence that lies whole in `data` (data[0] is ESC), with no
// control byte before its final letter and short enough to be kept, is
// copied, parsed and applied in one pass; the result is that of collecting it
// byte by byte. Returns the bytes used, or 0 to leave it to the collector.
int wholeEscape(TolvexSession& s, const std::uint8_t* data, int n) {
  const int limit = std::min(n, kKeptEscape);
  if (limit < 2) return 0;
  const std::uint8_t second = data[1];
  const EscapeByte secondKind = kEscapeBytes.kind[second];
  if (secondKind == kStop) return 0;
  s.escBuffer[0] = kESC;
  s.escBuffer[1] = second;
  int end = 1;
  ParamScanner scan;
  if (secondKind != kFinal) {
    for (end = 2;; ++end) {
      if (end == limit) return 0;
      const std::uint8_t c = data[end];
      const unsigned digit = c - 0x30u;  // the usual case first
      if (digit < 10) {
        s.escBuffer[end] = c;
        scan.digit(digit);
        continue;
      }
      const EscapeByte kind = kEscapeBytes.kind[c];
      if (kind == kStop) return 0;  // stored (or not) by the collector, as it decides
      s.escBuffer[end] = c;
      if (kind == kDigit) {
        scan.digit(c & 0x0Fu);
      } else if (kind == kSeparator) {
        scan.endParam();
      } else if (kind == kFinal) {
        scan.endParam();
        break;
      }
    }
  }
  // The collector follows the cursor after the ESC and after the sequence.
  followCursor(s);
  s.inEscape = 0;
  s.escLength = 0;
  if (end >= 2 && second == '[') applyEscape(s, data[end], scan);
  followCursor(s);
  return end + 1;
}

void processBytes(TolvexSession& s, const std::uint8_t* data, int length) {
  const auto& controls = s.displayMode == DISPLAY_ANSI ? kControls.ansi : kControls.plain;
  int i = 0;
  while (i < length) {
    const std::uint8_t c = data[i];
    if (controls[c]) {
      if (c == kESC && !s.inEscape) {
        if (const int used = wholeEscape(s, data + i, length - i)) {
          i += used;
          continue;
        }
      }
      processControl(s, c);
      ++i;
      continue;
    }
    if (s.inEscape) {
      i += collectEscape(s, data + i, length - i, &controls);
      followCursor(s);
      continue;
    }
    int end = i + 1;
    while (end < length && !controls[data[end]]) ++end;
    i += outputOrdinary(s, data + i, end - i);
  }
}

}  // namespace

TXCOLORREF backgroundColour(const TolvexSession& s) {
  return s.ansiColors ? s.backColor : s.defaultBackColor;
}
TXCOLORREF foregroundColour(const TolvexSession& s) {
  return s.ansiColors ? s.textColor : s.defaultTextColor;
}

void drawAtCursor(TolvexSession& s, const std::uint8_t* text, int count) {
  if (s.batchMode && s.pendingScrolls != 0) {
    // The closing partial repaint covers window rows visibleRows - p to the
    // bottom after p deferred scrolls; text that lands above them (its row
    // plus the scrolls deferred so far is below visibleRows) needs the whole
    // window repainted, which p >= visibleRows asks for.
    if (s.winRow + s.pendingScrolls < s.visibleRows)
      s.pendingScrolls = std::max(s.pendingScrolls, s.visibleRows);
    return;
  }
  if (s.paintDC == 0 || count <= 0) return;
  int k = s.winCol - s.hScrollPos;
  if (k < 1) {
    const int skip = 1 - k;
    if (skip >= count) return;
    text += skip;
    count -= skip;
    k = 1;
  }
  const int fits = s.visibleCols - k + 1;
  if (fits <= 0) return;
  count = std::min(count, fits);
  plat::gdi::setTextColor(dcOf(s.paintDC), rgbOf(foregroundColour(s)));
  plat::gdi::setBackColor(dcOf(s.paintDC), rgbOf(backgroundColour(s)));
  textOut(s.paintDC, k * s.charWidth - s.charWidth / 2,
          (s.winRow - 1) * s.charHeight + s.textRect.top, {text, static_cast<std::size_t>(count)});
}

void clearWindowRows(TolvexSession& s, int firstRow, int count) {
  fillWindowRows(s, firstRow, count, backgroundColour(s));
}

void fillWindowRows(TolvexSession& s, int firstRow, int count, TXCOLORREF colour) {
  const bool own = s.paintDC == 0;
  const TXHDC dc = own ? getDc(s.textWindow) : s.paintDC;
  if (dc == 0) return;
  const int top = (firstRow - 1) * s.charHeight + s.textRect.top;
  const TolvexRect r{
      0, static_cast<int16_t>(clampInt16(top)),
      static_cast<int16_t>(clampInt16(static_cast<long>(s.terminalColumns + 1) * s.charWidth)),
      static_cast<int16_t>(clampInt16(top + static_cast<long>(count) * s.charHeight))};
  fillRect(dc, r, colour);
  if (own) releaseDc(s.textWindow, dc);
}

}  // namespace tolvex

using namespace tolvex;

extern "C" int16_t PROCESSCOLORFUNC(TolvexSession* session, int16_t code) {
  if (!session) return 0;
  TolvexSession& s = *session;
  auto setFg = [&](int i) {
    s.fgIndex = static_cast<std::uint8_t>(i & 0x0F);
    s.textColor = TOLVEX_PALETTE[s.fgIndex];
  };
  auto setBg = [&](int i) {
    s.bgIndex = static_cast<std::uint8_t>(i & 0x0F);
    s.backColor = TOLVEX_PALETTE[s.bgIndex];
  };
  if (code == 0) {
    setFg(7);
    setBg(0);
  } else if (code == 1)
    s.intensity = 0;
  else if (code == 2)
    s.intensity = 8;
  else if (code == 7) {
    setFg(0);
    setBg(7);
  } else if (code == 8) {
    setFg(0);
    setBg(0);
  } else if (code >= 30 && code <= 37)
    setFg(code - 30 + (s.intensity == 8 ? 8 : 0));
  else if (code >= 40 && code <= 47)
    setBg(code - 40);
  return 0;
}

extern "C" int16_t CLEARSCR(TolvexSession* session) {
  if (!session) return 0;
  TolvexSession& s = *session;
  const bool own = s.paintDC == 0;
  const TXHDC dc = own ? getDc(s.textWindow) : s.paintDC;
  if (dc != 0) {
    fillRect(dc, s.clientRect, backgroundColour(s));
    if (own) releaseDc(s.textWindow, dc);
  }
  if (!s.repaintPending) validateRect(s.textWindow, nullptr);
  s.winCol = s.winRow = s.rowsShown = 1;
  return 0;
}

extern "C" int16_t PROCESSDATA(TolvexSession* session, const uint8_t* data, int16_t length) {
  if (!session || !data || length <= 0) return 0;
  TolvexSession& s = *session;
  if (s.displayMode > DISPLAY_PLAIN) {
    MSGNOTIFY(&s, TXERR_OUTPUT_OFF);
    return 0;
  }
  if (!hasScreen(s)) return 0;
  const PaintDcScope dc(s);
  CARETSUPPORT(CARET_HIDE, &s, 0, 0, 0);
  // A highlight would be scrolled and drawn over; remove it first.
  if (s.selActive) CLEANUPRECTQ(&s);
  // Output while scrolled back snaps the view to the live screen.
  if (hasHistory(s) && s.backScroll != s.rowOffset) {
    const bool batch = s.batchMode;
    s.batchMode = 0;
    CALCBSOFF(&s, BSOFF_SET, 0);
    repaintWholeView(s);
    SCROLLSUPPORT(SCROLL_UPDATE, &s, 0, 0);
    s.batchMode = batch;
  }
  {
    RowCacheScope rows(s);
    processBytes(s, data, length);
  }
  CARETSUPPORT(CARET_SHOW, &s, 0, 0, 0);
  return 0;
}

extern "C" int16_t PROCESSDISPLAY(TolvexSession* session, const uint8_t* data, int16_t length) {
  if (!session) return 0;
  TolvexSession& s = *session;
  if (s.displayMode != DISPLAY_ANSI && s.displayMode != DISPLAY_PLAIN) return 0;
  if (!hasScreen(s) || !hasHistory(s)) return 0;
  if (length > TOLVEX_BATCH_THRESHOLD) s.batchMode = 1;
  PROCESSDATA(&s, data, length);
  if (s.batchMode && s.pendingScrolls != 0) {
    s.batchMode = 0;
    const int p = s.pendingScrolls;
    if (p <= s.visibleRows - 1 && s.rowsUsed >= s.bufRows) {
      const TolvexRect from{s.textRect.left,
                            static_cast<int16_t>(clampInt16(static_cast<long>(p) * s.charHeight)),
                            s.textRect.right, s.textRect.bottom};
      plat::scrollWindow(win(s.textWindow), 0, -p * s.charHeight, rectOf(from), rectOf(s.textRect));
      paintViewRows(s, s.visibleRows - p, 0);
      repaintHistoryRows(s);
    } else {
      CALCBSOFF(&s, BSOFF_SET, 0);
      repaintWholeView(s);
    }
    validateRect(s.textWindow, nullptr);
    s.pendingScrolls = 0;
  } else {
    s.batchMode = 0;
  }
  SCROLLSUPPORT(SCROLL_UPDATE, &s, 0, 0);
  return 0;
}
