// The scroll-back history: a ring of historyLines 10-byte slots over a chain
// of 4096-byte blocks.
//
// Block:      0 "BHD\0" | 4 u16 next block | 6 u16 lines in use | 8 u16 size (4096)
//             | 10 u16 bytes used | 12 data[4084] (a line goes in while 4082 - used >= length)
// Line slot:  0 u16 reserved | 2 u16 block (0 = empty) | 4 u16 offset in data | 6 u16 length
//             | 8 u16 reserved
#include <algorithm>
#include <cstring>

#include "terminal/history_ring.h"
#include "terminal/internal.h"
#include "util/bytes.h"
#include "util/memory.h"

namespace tolvex {
namespace {

constexpr int kBlockHeader = 12;
constexpr int kBlockBudget = TOLVEX_MAX_LINE_BYTES;
constexpr int kSlotSize = 10;
static_assert(kBlockHeader + kBlockBudget <= TOLVEX_BLOCK_SIZE,
              "a longest line fits an empty block");

// A decoded copy of a table slot; changing it does not change the table.
struct Slot {
  TXHANDLE block;
  int offset;
  int length;
};

// Gives null for an index outside the ring. The second test measures the table itself, so a
// historyLines larger than the table was made for cannot lead past its end.
std::uint8_t* slotAt(const TolvexSession& s, int index) {
  std::uint8_t* table = memory::lock(s.lineTable);
  if (!table || index < 0 || index >= s.historyLines) return nullptr;
  if (static_cast<std::size_t>(index + 1) * kSlotSize > memory::sizeOf(s.lineTable)) return nullptr;
  return table + static_cast<std::size_t>(index) * kSlotSize;
}

Slot readSlot(const std::uint8_t* slot) {
  return {get16(slot + 2), get16(slot + 4), get16(slot + 6)};
}

// Writes only the tag and the size. addLine reads the next link, line count and bytes used
// straight away, so those must come zeroed from memory::allocate.
TXHANDLE makeBlock() {
  const TXHANDLE handle = memory::allocate(TOLVEX_BLOCK_SIZE);
  if (std::uint8_t* b = memory::lock(handle)) {
    std::memcpy(b, "BHD", 4);
    put16(b + 8, TOLVEX_BLOCK_SIZE);
  }
  return handle;
}

// Corrects by one turn only, so i must lie from -historyLines to 2 * historyLines - 1. With 100
// lines, 100 becomes 0 and -1 becomes 99.
int wrapIndex(const TolvexSession& s, int i) {
  if (i >= s.historyLines) return i - s.historyLines;
  if (i < 0) return i + s.historyLines;
  return i;
}

void freeHistory(TolvexSession& s) {
  TXHANDLE block = s.firstBlock;
  // Links are 16-bit handles, so no chain has more than 0x10000 distinct blocks; the guard ends
  // the walk if the links form a loop.
  for (int guard = 0; block != 0 && guard < 0x10000; ++guard) {
    const std::uint8_t* b = memory::lock(block);
    // The link lives inside the block, so it is read before the block is released.
    const TXHANDLE next = b ? get16(b + 4) : 0;
    memory::release(block);
    block = next;
  }
  memory::release(s.lineTable);
  memory::release(s.lineBufHandle);
  s.firstBlock = s.lastBlock = s.lineTable = s.lineBufHandle = 0;
  s.viewLine = s.oldestLine = s.nextLine = s.lineCount = 0;
  s.linesSaved = s.saveCol = s.saveLen = 0;
}

// Returns -1 only for an unusable size; failed allocations are reported through MSGNOTIFY and
// still return 0. The ring needs two slots because one stays outside the counted lines, and the
// table must fit 65535 bytes, which allows 6553 lines.
int createHistory(TolvexSession& s) {
  if (s.historyLines < 2 || static_cast<long>(s.historyLines) * kSlotSize > 0xFFFF) return -1;
  if (s.lineTable != 0) {
    MSGNOTIFY(&s, TXERR_TABLE_EXISTS);
    freeHistory(s);  // the old one would leak otherwise
  }
  s.lineBufSize = TOLVEX_LINE_BUFFER;
  if (s.lineBufHandle == 0) s.lineBufHandle = memory::allocate(TOLVEX_LINE_BUFFER);
  s.lineTable = memory::allocate(static_cast<std::size_t>(s.historyLines) * kSlotSize);
  if (s.lineTable == 0) {
    MSGNOTIFY(&s, TXERR_TABLE_ALLOC);
    return 0;
  }
  s.oldestLine = s.nextLine = s.viewLine = s.lineCount = 0;
  s.vScrollMax = 0;
  s.saveCol = 0;
  // A failure here is not final: addLine tries again whenever lastBlock is 0.
  s.firstBlock = s.lastBlock = makeBlock();
  if (s.firstBlock == 0) MSGNOTIFY(&s, TXERR_BLOCK_ALLOC);
  return 0;
}

// Lines are dropped in the order they were added, so the line in this slot must belong to the
// first block. That block is released together with its last line.
void dropSlot(TolvexSession& s, std::uint8_t* slot) {
  const Slot old = readSlot(slot);
  if (old.block == 0) return;
  if (s.firstBlock == 0) {
    MSGNOTIFY(&s, TXERR_DROP_NO_BLOCK);
  } else if (old.block != s.firstBlock) {
    MSGNOTIFY(&s, TXERR_DROP_NOT_FIRST);
  } else if (std::uint8_t* b = memory::lock(s.firstBlock)) {
    const unsigned inUse = get16(b + 6);
    put16(b + 6, inUse > 0 ? inUse - 1 : 0);
    if (inUse <= 1) {
      const TXHANDLE next = get16(b + 4);
      memory::release(s.firstBlock);
      s.firstBlock = next;
      // The first block was also the last, so the chain is now empty and addLine has to start a
      // new one.
      if (next == 0) s.lastBlock = 0;
    }
  }
  std::memset(slot, 0, 8);
}

// True when a line was stored.
bool addLine(TolvexSession& s, const std::uint8_t* data, int length) {
  // Length 0 is valid: an empty line takes a slot and counts in its block like any other.
  if (length < 0 || s.lineTable == 0) return false;
  if (length > kBlockBudget) {
    MSGNOTIFY(&s, TXERR_LINE_TOO_LONG);
    return false;
  }
  std::uint8_t* slot = slotAt(s, s.nextLine);
  if (!slot) {
    MSGNOTIFY(&s, TXERR_LINE_INDEX);
    return false;
  }
  // Comes before the block is chosen, since dropping the old line may release the very block
  // lastBlock names.
  dropSlot(s, slot);
  if (s.lastBlock == 0) s.firstBlock = s.lastBlock = makeBlock();
  std::uint8_t* block = memory::lock(s.lastBlock);
  if (!block) {
    MSGNOTIFY(&s, TXERR_BLOCK_ALLOC2);
    return false;
  }
  // A line is never split between blocks, so historyLine can return it as one span. With 4000
  // bytes used, 82 remain: a line of 82 goes in, one of 83 starts a fresh block.
  if (kBlockBudget - get16(block + 10) < length) {
    const TXHANDLE fresh = makeBlock();
    if (fresh == 0) {
      MSGNOTIFY(&s, TXERR_BLOCK_ALLOC2);
      return false;
    }
    put16(block + 4, fresh);
    s.lastBlock = fresh;
    block = memory::lock(fresh);
  }
  const unsigned used = get16(block + 10);
  if (length > 0) std::memcpy(block + kBlockHeader + used, data, static_cast<std::size_t>(length));
  put16(block + 6, get16(block + 6) + 1u);
  put16(block + 10, used + static_cast<unsigned>(length));
  put16(slot + 2, s.lastBlock);
  put16(slot + 4, used);
  put16(slot + 6, static_cast<unsigned>(length));

  ++s.nextLine;
  // The count stops one short of the ring size, because nextLine equal to oldestLine has to mean
  // empty. With 5 slots, the fifth line goes into slot 4, nextLine wraps to 0 and oldestLine moves
  // on to 1; the line in slot 0 stays stored until the next add.
  if (s.lineCount < s.historyLines - 1) ++s.lineCount;
  if (s.nextLine >= s.historyLines) s.nextLine = 0;
  if (s.nextLine == s.oldestLine)
    s.oldestLine = static_cast<int16_t>(wrapIndex(s, s.oldestLine + 1));
  return true;
}

// Returns the line's length; a null data pointer asks for the length alone. No buffer size is
// passed, so the caller's buffer must hold the whole line.
int copyLine(TolvexSession& s, int index, void* data) {
  if (index < 0 || index >= s.historyLines || !slotAt(s, index)) {
    MSGNOTIFY(&s, TXERR_LINE_INDEX);
    return 0;
  }
  const auto line = historyLine(s, index);
  if (data && !line.empty()) std::memcpy(data, line.data(), line.size());
  return static_cast<int>(line.size());
}

// Moves viewLine by y lines from the newest line, the oldest line or the present view, according
// to kind.
void setView(TolvexSession& s, int kind, int y) {
  const int H = s.historyLines;
  const int next = s.nextLine, oldest = s.oldestLine, view = s.viewLine;
  const int newest = next == 0 ? H - 1 : next - 1;
  switch (kind) {
    case DBF_KIND_NEWEST:
      if (oldest == next)
        s.viewLine = 0;
      else if (y >= 0)
        s.viewLine = static_cast<int16_t>(newest);
      else if (oldest == 0 && next < -y)
        s.viewLine = 0;
      else {
        // A negative y counts back from nextLine, so -1 is the newest line. With 100 slots,
        // nextLine 5 and a full ring, -10 gives slot 95. The clamp keeps the step within the
        // single turn wrapIndex can correct.
        const int held =
            std::clamp(y, -static_cast<int>(s.lineCount), static_cast<int>(s.lineCount));
        s.viewLine = static_cast<int16_t>(wrapIndex(s, next + held));
      }
      break;
    case DBF_KIND_OLDEST:
      s.viewLine = static_cast<int16_t>(oldest);
      if (y > 0) {
        if (oldest == 0 && next <= y)
          s.viewLine = static_cast<int16_t>(next);
        else
          s.viewLine = static_cast<int16_t>(wrapIndex(s, oldest + std::min(y, H - 1)));
      }
      break;
    case DBF_KIND_RELATIVE: {
      const long e = static_cast<long>(view) + y;
      if (e >= H) {
        if (view < next)
          s.viewLine = static_cast<int16_t>(next - 1);
        else if (view > next) {
          // The step passed the end of the table into its newer part. With 100 slots, nextLine 20
          // and view 95, y = 10 gives slot 5, while y = 30 gives 25 and is held at the newest
          // line, 19.
          long v = e - H;
          if (v >= next) v = newest;
          s.viewLine = static_cast<int16_t>(std::clamp<long>(v, 0, H - 1));
        }
      } else if (e < 0) {
        // A view at or above oldestLine has only newer slots behind the table's start, so it stops
        // at the oldest. Otherwise it wraps: view 3 and y = -10 in 100 slots give 93.
        if (view >= oldest)
          s.viewLine = static_cast<int16_t>(oldest);
        else
          s.viewLine = static_cast<int16_t>(std::max<long>(e + H, oldest));
      } else {
        long v = e;
        // The step stays inside the table but may cross the gap between newest and oldest. With
        // nextLine 20 and oldestLine 21, view 15 plus 10 is held at 19, and view 25 minus 10 at
        // 21.
        if (y > 0 && view <= next && v > next - 1) v = next - 1;
        if (y <= 0 && view >= oldest && v < oldest) v = oldest;
        if (v < 0 || v >= H) v = 0;
        s.viewLine = static_cast<int16_t>(v);
      }
      break;
    }
    default:
      break;
  }
  if (s.viewLine < 0 || s.viewLine >= H) MSGNOTIFY(&s, TXERR_VIEW_RANGE);
}

void storeSavedLine(TolvexSession& s, std::uint8_t* buffer, int length) {
  addLine(s, buffer, std::max(0, length));
  ++s.linesSaved;
}

}  // namespace

bool hasHistory(const TolvexSession& s) { return s.lineTable != 0 && s.historyLines >= 2; }

// The span points into the block itself, so it must not be used after the line is dropped or the
// history freed. A bad index, an empty slot and a stored empty line all give an empty span.
std::span<const std::uint8_t> historyLine(const TolvexSession& s, int index) {
  const std::uint8_t* slot = slotAt(s, index);
  if (!slot) return {};
  const Slot line = readSlot(slot);
  const std::uint8_t* block = memory::lock(line.block);
  if (!block || line.length == 0 || kBlockHeader + line.offset + line.length > TOLVEX_BLOCK_SIZE)
    return {};
  return {block + kBlockHeader + line.offset, static_cast<std::size_t>(line.length)};
}

}  // namespace tolvex

using namespace tolvex;

// The flag in the result is true for create and reset whatever code they return, and for an add
// only when a line was stored.
RingResult tolvex::ring::manage(TolvexSession& s, int op, int a, void* data) {
  switch (op) {
    case HIST_FREE:
      freeHistory(s);
      return {0, false};
    case HIST_CREATE:
      return {createHistory(s), true};
    case HIST_RESET:
      freeHistory(s);
      return {createHistory(s), true};
    case HIST_ADD:
      // Null data is accepted only with length 0, which adds an empty line.
      return {0, (data || a == 0) && addLine(s, static_cast<const std::uint8_t*>(data), a)};
    default:
      return {ring::read(s, op, a, data), false};
  }
}

// HIST_FIRST and HIST_NEXT walk the ring by moving viewLine, so a walk also moves the view; the
// other reads leave it alone.
int tolvex::ring::read(TolvexSession& s, int op, int a, void* data) {
  switch (op) {
    case HIST_FIRST:
      if (!hasHistory(s)) return 0;
      s.viewLine = s.oldestLine;
      return static_cast<int16_t>(copyLine(s, s.viewLine, data));
    case HIST_NEXT: {
      if (!hasHistory(s)) return -1;
      const int next = wrapIndex(s, s.viewLine + 1);
      // nextLine is one past the newest line, so reaching it ends the walk. The end is -1 because
      // 0 is the length of an empty line.
      if (next == s.nextLine) return -1;
      s.viewLine = static_cast<int16_t>(next);
      return static_cast<int16_t>(copyLine(s, next, data));
    }
    case HIST_GET:
      return hasHistory(s) ? static_cast<int16_t>(copyLine(s, a, data)) : 0;
    case HIST_GET_WRITE:
      return hasHistory(s) ? static_cast<int16_t>(copyLine(s, s.nextLine, data)) : 0;
    default:
      return 0;
  }
}

// x is a slot index, except for DBF_SET_VIEW, where it is the kind and y the step. Distances run
// forward round the ring: with 100 slots and nextLine 5, slot 95 is 5 - 95 + 100 = 10 lines away.
extern "C" int16_t SETDBFREQ(int16_t type, TolvexSession* session, int16_t x, int16_t y) {
  if (!session) return 0;
  TolvexSession& s = *session;
  const int H = s.historyLines;
  if (H <= 0) return 0;
  switch (type) {
    case DBF_TO_NEXT: {
      const int d = s.nextLine - x;
      return static_cast<int16_t>(d < 0 ? d + H : d);
    }
    case DBF_FROM_OLDEST: {
      const int d = x - s.oldestLine;
      return static_cast<int16_t>(d < 0 ? d + H : d);
    }
    case DBF_SET_VIEW:
      if (hasHistory(s)) setView(s, x, y);
      return 0;
    case DBF_DISTANCE: {
      int ref;
      if (y == DBF_KIND_NEWEST)
        ref = s.nextLine;
      else if (y == DBF_KIND_OLDEST)
        ref = s.oldestLine;
      else if (y == DBF_KIND_RELATIVE)
        ref = s.viewLine;
      else
        return 0;
      if (x == ref) return 0;
      return static_cast<int16_t>(ref > x ? ref - x : H + ref - x);
    }
    default:
      return 0;
  }
}

// The line buffer, saveCol and saveLen carry over between calls, so a line may arrive in pieces;
// it is stored only at a line feed, a form feed or a wrap. The flag tells whether this call
// finished a line.
RingResult tolvex::ring::saveData(TolvexSession& s, const uint8_t* text, int length) {
  s.linesSaved = 0;
  std::uint8_t* buffer = memory::lock(s.lineBufHandle);
  if (!buffer) {
    MSGNOTIFY(&s, TXERR_NO_LINEBUF);
    return {0, false};
  }
  if (length <= 0 || !text) {
    MSGNOTIFY(&s, TXERR_SAVE_LENGTH);
    return {0, false};
  }
  // The line buffer holds 1024 bytes; longer lines are stored in pieces.
  const int capacity =
      static_cast<int>(std::min<std::size_t>(memory::sizeOf(s.lineBufHandle), TOLVEX_LINE_BUFFER));
  int wrapAt = capacity;
  if (s.displayMode != DISPLAY_PLAIN && s.terminalColumns > 0)
    wrapAt = std::min<int>(s.terminalColumns, capacity);
  s.saveCol = static_cast<int16_t>(std::clamp<int>(s.saveCol, 0, capacity - 1));
  s.saveLen = static_cast<int16_t>(std::clamp<int>(s.saveLen, 0, capacity));
  for (int i = 0; i < length; ++i) {
    const std::uint8_t c = text[i];
    switch (c) {
      case 0x0C:
        storeSavedLine(s, buffer, s.saveLen);
        s.saveCol = s.saveLen = 0;
        break;
      case 0x0A:
        storeSavedLine(s, buffer, s.saveLen);
        // A line feed keeps the column, so the new line starts with that many spaces: "AB", LF,
        // "C" gives "AB" and then "  C".
        std::memset(buffer, ' ', static_cast<std::size_t>(s.saveCol));
        s.saveLen = s.saveCol;
        break;
      case 0x0D:
        // saveLen stays, so the text is still there for the line feed, and later bytes overwrite
        // it in place: "ABCD", CR, "xy" leaves "xyCD".
        s.saveCol = 0;
        break;
      case 0x08:
        if (s.saveCol > 0) {
          --s.saveCol;
          if (s.saveLen > 0) --s.saveLen;
        }
        break;
      default:
        // The wrap waits for the next ordinary byte. At width 80, the 81st stores the full line
        // and opens the new one, while a CR and LF after the 80th add no extra empty line.
        if (s.saveCol >= wrapAt) {
          storeSavedLine(s, buffer, s.saveCol);
          buffer[0] = c;
          s.saveCol = s.saveLen = 1;
        } else {
          buffer[s.saveCol] = c;
          if (s.saveCol >= s.saveLen) s.saveLen = static_cast<int16_t>(s.saveCol + 1);
          ++s.saveCol;
        }
        break;
    }
  }
  return {0, s.linesSaved > 0};
}
