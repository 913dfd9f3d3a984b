// Mouse selection: a stream selection from the anchor to the mouse, drawn by
// inverting one rectangle per text row. Two lists swap roles after each
// update so only the rectangles that changed are inverted again.
// List layout: u16 count c, then c + 1 rectangles {s16 left, top, right, bottom}.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "terminal/internal.h"
#include "util/bytes.h"
#include "util/memory.h"
#include "util/window_layer.h"

namespace tolvex {
namespace {

constexpr int kRectBytes = 8;

int listCapacity(const TolvexSession& s) {
  return std::max<int>({s.historyLines, s.visibleRows + 1, 1});
}

// Rectangles the list made at button down has room for: the window may grow
// (or the history be resized) while a selection is on, and the list may not.
int roomOf(TXHANDLE list) {
  const std::size_t bytes = memory::sizeOf(list);
  return bytes < 2 + kRectBytes ? 0 : static_cast<int>((bytes - 2) / kRectBytes);
}

std::uint16_t countOf(const std::uint8_t* list) { return get16(list); }
TolvexRect rectOf(const std::uint8_t* list, int i) {
  TolvexRect r;
  std::memcpy(&r, list + 2 + i * kRectBytes, kRectBytes);
  return r;
}
void putRect(std::uint8_t* list, int i, const TolvexRect& r) {
  std::memcpy(list + 2 + i * kRectBytes, &r, kRectBytes);
}

struct Point {
  int x, y;
};

// The frame hears when the selection starts or stops having text.
void setSelectionShown(TolvexSession& s, bool shown) {
  if ((s.selectionShown != 0) == shown) return;
  s.selectionShown = shown ? 1 : 0;
  postMessage(s.frameWindow, TXM_SELCHANGED, 0, 0);
}

void releaseLists(TolvexSession& s) {
  memory::release(s.selRectsHandle);
  memory::release(s.selPrevRectsHandle);
  s.selRectsHandle = s.selPrevRectsHandle = 0;
  s.selRects = s.selPrevRects = nullptr;
}

void computeSelection(TolvexSession& s, TolvexPoint pa, TolvexPoint pb, std::uint8_t* list,
                      int capacity) {
  const int w = s.charWidth, h = s.charHeight;
  if (capacity < 1) return;
  std::memset(list, 0, 2 + static_cast<std::size_t>(capacity) * kRectBytes);
  s.selectedChars = 0;
  if (w <= 0 || h <= 0) return;
  // Rows outside the window have no text; keep the rows crossed within it.
  const int lowestY = std::max<int>(0, s.visibleRows) * h - 1;
  auto clampPoint = [&](TolvexPoint p) {
    return Point{std::max<int>(0, p.x), std::clamp<int>(p.y, 0, std::max(0, lowestY))};
  };
  const Point a = clampPoint(pa), b = clampPoint(pb);
  const int ra = a.y / h, rb = b.y / h;
  const int count = std::min(std::abs(ra - rb), capacity - 1);
  Point start = a, end = b;
  if (rb < ra) {
    start = b;
    end = a;
  } else if (rb == ra) {
    start.x = std::min(a.x, b.x);
    end.x = std::max(a.x, b.x);
  }
  auto snapX = [&](int x) { return w / 2 + (x > w ? (x / w) * w : 0); };
  const int x1 = snapX(start.x), x2 = snapX(end.x);
  const int sy = start.y > h ? (start.y / h) * h : 0;

  int left = x1, top = sy, y = sy + h;
  long chars = 0;
  for (int i = 0; i <= count; ++i) {
    const int n = lineLengthOnRow(s, y / h - 1);
    int right = w / 2 + n * w;
    if (i == count) right = std::min(right, x2);
    right = std::max(left, right);
    putRect(list, i,
            {static_cast<int16_t>(clampInt16(left)), static_cast<int16_t>(clampInt16(top)),
             static_cast<int16_t>(clampInt16(right)), static_cast<int16_t>(clampInt16(y))});
    chars += (right - left) / w;
    left = w / 2;
    top = y;
    y += h;
  }
  put16(list, static_cast<unsigned>(count));
  s.selectedChars = static_cast<int16_t>(std::min<long>(chars, 32767));

  setSelectionShown(s, s.selectedChars > 0);
}

void invertRects(TolvexSession& s, const std::uint8_t* list, TXHANDLE listHandle,
                 const std::uint8_t* other) {
  if (!list || roomOf(listHandle) < 1) return;
  const TXHDC dc = getDc(s.textWindow);
  const int count = std::min<int>(countOf(list), roomOf(listHandle) - 1);
  int k = other ? std::min<int>(countOf(other), count) + 1 : 0;
  for (int i = 0; i <= count; ++i) {
    if (k > 0) {
      --k;
      if (LMEMCMP(list + 2 + i * kRectBytes, other + 2 + i * kRectBytes, kRectBytes)) continue;
    }
    if (dc) plat::gdi::invertRect(dcOf(dc), tolvex::rectOf(rectOf(list, i)));
  }
  if (dc) releaseDc(s.textWindow, dc);
}

void swapLists(TolvexSession& s) {
  std::swap(s.selRects, s.selPrevRects);
  std::swap(s.selRectsHandle, s.selPrevRectsHandle);
}

}  // namespace

void selectionButtonDown(TolvexSession& s, TolvexPoint p) {
  if (s.selTracking || s.selActive) {
    CLEANUPRECTQ(&s);
    return;
  }
  const std::size_t bytes = static_cast<std::size_t>(listCapacity(s)) * kRectBytes + 2;
  s.selRectsHandle = memory::allocate(bytes);
  s.selPrevRectsHandle = memory::allocate(bytes);
  s.selRects = memory::lock(s.selRectsHandle);
  s.selPrevRects = memory::lock(s.selPrevRectsHandle);
  if (!s.selRects || !s.selPrevRects) {
    releaseLists(s);
    return;
  }
  s.selTracking = s.selActive = 1;
  s.selAnchor = s.selPoint = p;
  computeSelection(s, s.selAnchor, s.selAnchor, s.selRects, roomOf(s.selRectsHandle));
  invertRects(s, s.selRects, s.selRectsHandle, nullptr);
  swapLists(s);
  plat::setCapture(win(s.textWindow));
}

void selectionTrack(TolvexSession& s, TolvexPoint p) {
  if (!s.selRects || !s.selPrevRects) return;
  s.selPoint = p;
  computeSelection(s, s.selAnchor, s.selPoint, s.selRects, roomOf(s.selRectsHandle));
  invertRects(s, s.selPrevRects, s.selPrevRectsHandle, s.selRects);
  invertRects(s, s.selRects, s.selRectsHandle, s.selPrevRects);
  swapLists(s);
}

void selectionButtonUp(TolvexSession& s, TolvexPoint p) {
  if (!s.selTracking) return;
  if (s.selActive) selectionTrack(s, p);
  s.selTracking = 0;
  if (plat::capture().v == s.textWindow) plat::releaseCapture();
}

}  // namespace tolvex

using namespace tolvex;

extern "C" int16_t CLEANUPRECTQ(TolvexSession* session) {
  if (!session) return 0;
  TolvexSession& s = *session;
  if (s.selRectsHandle == 0) return 0;
  s.selActive = s.selTracking = 0;
  invertRects(s, s.selPrevRects, s.selPrevRectsHandle, nullptr);
  setSelectionShown(s, false);
  releaseLists(s);
  // Only the drag's own capture: another window (a button being pressed) keeps its.
  if (plat::capture().v == s.textWindow) plat::releaseCapture();
  return 0;
}
