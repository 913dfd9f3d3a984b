// The screen buffer manager: one block of row records linked into a chain
// that starts at topLine. Scrolling re-links the chain; rows never move.
#include <algorithm>
#include <cstring>

#include "terminal/internal.h"
#include "terminal/screen_buffer.h"
#include "util/bytes.h"
#include "util/memory.h"

namespace tolvex {
namespace {

thread_local RowCacheScope* activeRowCache = nullptr;

RowCacheScope* rowCacheFor(const TolvexSession& s) {
  for (RowCacheScope* c = activeRowCache; c; c = c->outer)
    if (c->session == &s) return c;
  return nullptr;
}

void forgetRow(const TolvexSession& s) {
  if (RowCacheScope* c = rowCacheFor(s)) c->row = 0;
}

std::uint32_t linkOf(const std::uint8_t* row) { return get32(row); }
void setLink(std::uint8_t* row, std::uint32_t link) { put32(row, link); }
void setLength(std::uint8_t* row, int length) { put16(row + 4, static_cast<unsigned>(length)); }
std::uint32_t indexOf(const TolvexSession& s, const std::uint8_t* row) {
  return static_cast<std::uint32_t>((row - s.bufferBase) / s.lineSize) + 1;
}
std::uint8_t* recordAt(const TolvexSession& s, std::uint32_t index) {
  if (index == 0 || index > static_cast<std::uint32_t>(s.bufRows)) return nullptr;
  return s.bufferBase + static_cast<std::size_t>(index - 1) * s.lineSize;
}

// Op 38: length = fromCol, cells fromCol..bufCols become spaces in the current colours.
void blankRow(TolvexSession& s, std::uint8_t* row, int fromCol) {
  setLength(row, std::clamp(fromCol, 0, static_cast<int>(s.bufCols)));
  std::uint8_t* cell = rowCells(row) + 3 * (std::max(fromCol, 1) - 1);
  for (int c = std::max(fromCol, 1); c <= s.bufCols; ++c, cell += 3) {
    cell[0] = s.fgIndex;
    cell[1] = s.bgIndex;
    cell[2] = ' ';
  }
}

void resetBuffer(TolvexSession& s) {
  forgetRow(s);
  for (int i = 1; i <= s.bufRows; ++i) {
    std::uint8_t* row = recordAt(s, static_cast<std::uint32_t>(i));
    blankRow(s, row, 1);
    setLength(row, 0);
    setLink(row, i < s.bufRows ? static_cast<std::uint32_t>(i + 1) : 0);
  }
  s.bufRow = s.bufCol = 1;
  s.topLine = s.bufferBase;
  updateRowOffset(s, true);
}

void moveRow(TolvexSession& s, int count, bool absolute);

// Op 34. More than bufRows scrolls would only add blank lines to the history
// and evict real ones, so the count is capped at bufRows.
void scrollOut(TolvexSession& s, int count) {
  count = std::min(count, static_cast<int>(s.bufRows));
  forgetRow(s);
  for (int i = 0; i < count; ++i) {
    std::uint8_t* top = s.topLine;
    if (!top) return;
    if (hasHistory(s))
      BUFMGR(HIST_ADD, &s, static_cast<int16_t>(rowLength(top) * 3), rowCells(top));
    std::uint8_t* last = top;
    const RowCacheScope* cache = rowCacheFor(s);
    if (cache && cache->rotation) {
      const auto rows = static_cast<std::uint32_t>(s.bufRows);
      last = recordAt(s, (indexOf(s, top) - 1 + rows - 1) % rows + 1);
    } else {
      for (int guard = 0; linkOf(last) != 0 && guard < s.bufRows; ++guard) {
        std::uint8_t* next = recordAt(s, linkOf(last));
        if (!next) break;
        last = next;
      }
    }
    if (last != top) {
      s.topLine = recordAt(s, linkOf(top));
      setLink(last, indexOf(s, top));
      setLink(top, 0);
    }
    blankRow(s, top, 1);
    s.bufCol = 1;
    --s.rowsShown;
    ++s.linesScrolledOut;
  }
}

void moveRow(TolvexSession& s, int count, bool absolute) {
  long target = absolute ? count : static_cast<long>(s.bufRow) + count;
  if (target < 1) target = 1;
  if (target > s.bufRows) {
    scrollOut(s, static_cast<int>(std::min<long>(target - s.bufRows, 32767)));
    target = s.bufRows;
  }
  s.bufRow = static_cast<int16_t>(target);
  updateRowOffset(s, false);
}

void moveColumn(TolvexSession& s, int count) {
  long col = static_cast<long>(s.bufCol) + count;
  if (col < 1) col = 1;
  while (col > s.bufCols) {
    col -= s.bufCols;
    moveRow(s, 1, false);
  }
  s.bufCol = static_cast<int16_t>(col);
}

void setColumn(TolvexSession& s, int count) {
  if (count < 1) count = 1;
  if (count > s.bufCols) {
    if (s.autoWrap) {
      moveRow(s, 1, false);
      s.bufCol = 1;
    } else {
      s.bufCol = s.bufCols;
      GENERATESOUND(&s, SOUND_WARNING);
    }
    return;
  }
  s.bufCol = static_cast<int16_t>(count);
}

// Op 4: store at the cursor, wrapping (and scrolling) as the columns run out.
int writeCells(TolvexSession& s, const std::uint8_t* data, int count) {
  while (count > 0) {
    std::uint8_t* row = rowAt(s, s.bufRow);
    if (!row) {
      MSGNOTIFY(&s, TXERR_ROW_WRITE);
      return 0;
    }
    const int room = s.bufCols - s.bufCol + 1;
    const int n = std::min(count, room);
    std::uint8_t* cell = rowCells(row) + 3 * (s.bufCol - 1);
    for (int i = 0; i < n; ++i, cell += 3) {
      cell[0] = s.fgIndex;
      cell[1] = s.bgIndex;
      cell[2] = data[i];
    }
    const int lastCol = s.bufCol + n - 1;
    setLength(row, std::max(rowLength(row), lastCol));
    data += n;
    count -= n;
    if (count == 0) {
      moveColumn(s, n);  // wraps at once when the last column was written
    } else {
      s.bufCol = 1;
      moveRow(s, 1, false);
    }
  }
  return 0;
}

void eraseToEnd(TolvexSession& s) {
  std::uint8_t* row = rowAt(s, s.bufRow);
  if (!row) {
    MSGNOTIFY(&s, TXERR_ROW_ERASE);
    return;
  }
  blankRow(s, row, s.bufCol);
}

bool sizeIsSound(int rows, int cols) {
  return cols >= 1 && cols <= TOLVEX_MAX_COLUMNS && rows >= 1 &&
         static_cast<long>(rows) * (cols * 3 + kRowHeader) <= 0xFFFF;
}

int createBuffer(TolvexSession& s, const void* data) {
  const auto size = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data));
  const int rows = TOLVEX_HIWORD(size);
  const int cols = TOLVEX_LOWORD(size);
  if (!sizeIsSound(rows, cols)) return -1;
  const int lineSize = cols * 3 + kRowHeader;
  const TXHANDLE handle = memory::allocate(static_cast<std::size_t>(rows) * lineSize);
  if (handle == 0) return -1;
  s.screenHandle = handle;
  s.bufRows = static_cast<int16_t>(rows);
  s.bufCols = static_cast<int16_t>(cols);
  s.lineSize = static_cast<int16_t>(lineSize);
  s.bufferBase = memory::lock(handle);
  s.topLine = s.bufferBase;
  // A fresh record would otherwise draw black on black until the first SGR.
  PROCESSCOLORFUNC(&s, 0);
  s.intensity = 0;
  resetBuffer(s);
  // The window cursor starts home as well, or the first row would be drawn a column off.
  s.winRow = s.winCol = s.rowsShown = 1;
  return 0;
}

}  // namespace

bool hasScreen(const TolvexSession& s) {
  return s.screenHandle != 0 && s.bufferBase != nullptr && s.topLine != nullptr;
}

int rowLength(const std::uint8_t* row) { return get16(row + 4); }

RowCacheScope::RowCacheScope(const TolvexSession& s) : session(&s), outer(activeRowCache) {
  activeRowCache = this;
  if (!hasScreen(s)) return;
  const std::uint32_t rows = static_cast<std::uint32_t>(s.bufRows);
  const std::uint32_t first = indexOf(s, s.topLine);
  if (first < 1 || first > rows) return;
  // Each record's place is known from the rotation, so the links are checked in
  // memory order without following them: every record links to the next one,
  // the last record in memory to the first, and the one before topLine ends the chain.
  const std::uint32_t last = first == 1 ? rows : first - 1;
  const std::size_t size = static_cast<std::size_t>(s.lineSize);
  const auto at = [&](std::uint32_t index) { return s.bufferBase + (index - 1) * size; };
  std::uint32_t mismatch = linkOf(at(last));  // must be 0
  for (std::uint32_t index = 1; index < last; ++index) mismatch |= linkOf(at(index)) ^ (index + 1);
  for (std::uint32_t index = last + 1; index < rows; ++index)
    mismatch |= linkOf(at(index)) ^ (index + 1);
  if (last != rows) mismatch |= linkOf(at(rows)) ^ 1;
  if (mismatch != 0) return;
  rotation = true;
  rotationTop = s.topLine;
  rotationFirst = first;
}
RowCacheScope::~RowCacheScope() { activeRowCache = outer; }

std::uint8_t* rowAt(const TolvexSession& s, int row) {
  if (!hasScreen(s) || row < 1 || row > s.bufRows) return nullptr;
  RowCacheScope* cache = rowCacheFor(s);
  if (cache && cache->rotation) {
    if (cache->rotationTop != s.topLine) {
      cache->rotationTop = s.topLine;
      cache->rotationFirst = indexOf(s, s.topLine);
    }
    std::uint32_t index = cache->rotationFirst + static_cast<std::uint32_t>(row - 1);
    if (index > static_cast<std::uint32_t>(s.bufRows))
      index -= static_cast<std::uint32_t>(s.bufRows);
    return recordAt(s, index);
  }
  std::uint8_t* record = s.topLine;
  int at = 1;
  if (cache && cache->row >= 1 && cache->row <= row && cache->top == s.topLine) {
    record = cache->record;
    at = cache->row;
  }
  for (; at < row && record; ++at) record = recordAt(s, linkOf(record));
  if (cache && record) {
    cache->top = s.topLine;
    cache->row = row;
    cache->record = record;
  }
  return record;
}

void updateRowOffset(TolvexSession& s, bool reset) {
  if (reset) {
    s.rowsUsed = s.rowsShown = 1;
    s.rowOffset = 0;
  } else {
    const int oldUsed = s.rowsUsed, oldOffset = s.rowOffset;
    s.rowsUsed = std::max(s.rowsUsed, s.bufRow);
    if (s.rowsUsed >= s.bufRows)
      s.rowOffset = static_cast<int16_t>(s.visibleRows - s.bufRows);
    else if (s.rowsUsed > s.visibleRows)
      s.rowOffset = static_cast<int16_t>(s.visibleRows - s.rowsUsed);
    else
      s.rowOffset = 0;
    // rowsUsed - rowsShown is what the window owes: the rows scrolled out of
    // the buffer plus how far the live view moved up. Rows gained without the
    // view moving (the buffer's rows still fit the window) owe nothing.
    // A view that moved down (a window taller than the buffer, once the
    // buffer is full) cannot be scrolled into place: the rows that showed
    // nothing below the buffer do not move with it. That owes a repaint.
    if (s.rowOffset > oldOffset)
      s.rowsShown = kRepaintOwed;
    else
      s.rowsShown = static_cast<int16_t>(clampInt16(
          static_cast<long>(s.rowsShown) + (s.rowsUsed - oldUsed) - (oldOffset - s.rowOffset)));
    updateScrollRange(s);
  }
  // Back to live. With no history rows above the buffer (rowOffset <= 0) that
  // is what CALCBSOFF type 15 with offset 0 does, done here without the calls.
  if (s.rowOffset <= 0 && hasHistory(s)) {
    s.backScroll = s.rowOffset;
    s.viewLine = static_cast<int16_t>(s.oldestLine == s.nextLine ? 0
                                      : s.nextLine == 0          ? s.historyLines - 1
                                                                 : s.nextLine - 1);
    return;
  }
  CALCBSOFF(&s, BSOFF_SET, 0);
}

namespace screen {

void moveRow(TolvexSession& s, int count) {
  if (hasScreen(s)) tolvex::moveRow(s, count, false);
}
void setRow(TolvexSession& s, int row) {
  if (hasScreen(s)) tolvex::moveRow(s, row, true);
}
void moveColumn(TolvexSession& s, int count) {
  if (hasScreen(s)) tolvex::moveColumn(s, count);
}
void setColumn(TolvexSession& s, int column) {
  if (hasScreen(s)) tolvex::setColumn(s, column);
}
void write(TolvexSession& s, const std::uint8_t* data, int count) {
  if (hasScreen(s) && count > 0 && data) writeCells(s, data, count);
}
void eraseToEnd(TolvexSession& s) {
  if (hasScreen(s)) tolvex::eraseToEnd(s);
}

}  // namespace screen
}  // namespace tolvex

using namespace tolvex;

extern "C" int16_t BLKSCRMGR(int16_t op, TolvexSession* session, int16_t count, void* data) {
  if (!session) return -1;
  TolvexSession& s = *session;
  switch (op) {
    case SCR_CREATE:
      return static_cast<int16_t>(hasScreen(s) || s.screenHandle ? -1 : createBuffer(s, data));
    case SCR_FREE:
    case SCR_RESET:
    case SCR_WRITE:
    case SCR_ERASE_EOL:
    case SCR_MOVE_COL:
    case SCR_MOVE_ROW:
    case SCR_SET_ROW:
    case SCR_SET_COL:
    case SCR_SCROLL_OUT:
    case SCR_COPY_ROW:
    case SCR_GET_COL:
    case SCR_GET_ROW:
    case SCR_BLANK_ROW:
      if (!hasScreen(s)) return -1;
      break;
    default:
      return 0;
  }
  switch (op) {
    case SCR_FREE:
      memory::release(s.screenHandle);
      s.screenHandle = 0;
      s.bufferBase = s.topLine = nullptr;
      return 0;
    case SCR_RESET:
      resetBuffer(s);
      return 0;
    case SCR_WRITE:
      if (count <= 0 || !data) return 0;
      return static_cast<int16_t>(writeCells(s, static_cast<const std::uint8_t*>(data), count));
    case SCR_ERASE_EOL:
      eraseToEnd(s);
      return 0;
    case SCR_MOVE_COL:
      moveColumn(s, count);
      return 0;
    case SCR_MOVE_ROW:
      moveRow(s, count, false);
      return 0;
    case SCR_SET_ROW:
      moveRow(s, count, true);
      return 0;
    case SCR_SET_COL:
      setColumn(s, count);
      return 0;
    case SCR_SCROLL_OUT:
      if (count > 0) scrollOut(s, count);
      return 0;
    case SCR_COPY_ROW: {
      std::uint8_t* row = rowAt(s, count);
      if (!row || !data) return -1;
      const int length = std::min(rowLength(row), static_cast<int>(s.bufCols));
      std::memcpy(data, rowCells(row), static_cast<std::size_t>(length) * 3);
      return static_cast<int16_t>(length);
    }
    case SCR_GET_COL:
      return s.bufCol;
    case SCR_GET_ROW:
      return s.bufRow;
    case SCR_BLANK_ROW: {
      // Only row records of this buffer may be blanked.
      auto* row = static_cast<std::uint8_t*>(data);
      if (!row || row < s.bufferBase || (row - s.bufferBase) % s.lineSize != 0 ||
          row >= s.bufferBase + static_cast<std::ptrdiff_t>(s.bufRows) * s.lineSize)
        return -1;
      blankRow(s, row, count);
      return 0;
    }
  }
  return 0;
}
