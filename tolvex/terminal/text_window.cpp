// The "TxtWindow" class: geometry from the client size, the caret, the
// navigation keys the client passes in and the scroll-bar commands. The
// window keeps nothing of its own; its parent's window word 0 holds the session.
#include <algorithm>

#include "terminal/internal.h"
#include "util/library_state.h"
#include "util/window_layer.h"
#include "util/window_messages.h"

namespace tolvex {
namespace {

bool live(const TolvexSession& s) { return s.backScroll == s.rowOffset; }
bool historyEmpty(const TolvexSession& s) { return s.oldestLine == s.nextLine; }
// The view's top row shows the oldest line there is: nothing further up.
bool atTop(const TolvexSession& s) {
  return s.backScroll >= (hasHistory(s) ? static_cast<int>(s.lineCount) : 0);
}
bool terminalMode(const TolvexSession& s) { return s.displayMode <= DISPLAY_PLAIN; }
void beep(TolvexSession& s) { GENERATESOUND(&s, SOUND_WARNING); }

// Repaints the view after CALCBSOFF moved it.
void repaintMovedView(TolvexSession& s) {
  paintViewRows(s, 1, 0);
  SCROLLSUPPORT(SCROLL_UPDATE, &s, 0, 0);
}

// A position p > 0 on the view becomes a history position: the view is set p
// lines back from the newest and the position names that line.
int historyPosition(TolvexSession& s, int p) {
  if (p > 0 && hasHistory(s)) {
    SETDBFREQ(DBF_SET_VIEW, &s, DBF_KIND_NEWEST, static_cast<int16_t>(-p));
    p = s.viewLine + 1;
  }
  return p;
}

void horizontalTo(TolvexSession& s, int position) {
  s.hScrollPos = static_cast<int16_t>(position);
  if (isWindow(s.textWindow))
    plat::setScrollPos(win(s.textWindow), plat::sb::Bar::Horizontal, s.hScrollPos, true);
  invalidateRect(s.textWindow, &s.textRect, false);
}

void keyClear(TolvexSession& s) {
  CARETSUPPORT(CARET_HIDE, &s, 0, 0, 0);
  CLEARSCR(&s);
  SETDBFREQ(DBF_SET_VIEW, &s, DBF_KIND_OLDEST, 0);
  CARETSUPPORT(CARET_SHOW, &s, 0, 0, 0);
  BUFMGR(HIST_RESET, &s, 0, nullptr);
  if (terminalMode(s)) BLKSCRMGR(SCR_RESET, &s, 0, nullptr);
  s.saveCol = s.saveLen = 0;
  s.hScrollPos = 0;
  if (s.historyEnabled) {
    s.historyEnabled = 0;
    postMessage(s.frameWindow, TXM_HISTORYCLEARED, 0, 0);
  }
  if (isWindow(s.textWindow))
    plat::setScrollPos(win(s.textWindow), plat::sb::Bar::Horizontal, 0, true);
  SCROLLSUPPORT(SCROLL_UPDATE, &s, 0, 0);
}

void keyPageUp(TolvexSession& s) {
  if (atTop(s)) {
    beep(s);
  } else if (historyEmpty(s)) {
    CALCBSOFF(&s, BSOFF_SET, static_cast<int16_t>(s.backScroll - s.rowOffset + 1));
    repaintMovedView(s);
  } else {
    CALCBSOFF(&s, BSOFF_SET, static_cast<int16_t>(s.visibleRows - s.rowOffset + s.backScroll));
    repaintMovedView(s);
  }
}

void keyHome(TolvexSession& s) {
  if (historyEmpty(s)) {
    if (!atTop(s)) {
      CALCBSOFF(&s, BSOFF_SET, static_cast<int16_t>(-s.rowOffset));
      repaintMovedView(s);
    }
  } else if (atTop(s)) {
    beep(s);
  } else {
    SETDBFREQ(DBF_SET_VIEW, &s, DBF_KIND_OLDEST, 0);
    s.backScroll =
        static_cast<int16_t>(std::max<int>(SETDBFREQ(DBF_TO_NEXT, &s, s.viewLine, 0), s.rowOffset));
    repaintMovedView(s);
  }
}

}  // namespace

void scrollViewLines(TolvexSession& s, bool up, int n) {
  if (!terminalMode(s) || n <= 0) return;
  const int ch = s.charHeight;
  const bool caretWasShown = s.caretVisible != 0;
  CARETSUPPORT(CARET_HIDE, &s, 0, 0, 0);
  if (up) {
    const TolvexRect area{s.textRect.left, s.textRect.top, s.textRect.right,
                          static_cast<int16_t>(s.textRect.bottom - ch)};
    plat::scrollWindow(win(s.textWindow), 0, n * ch, rectOf(area), std::nullopt);
    clearWindowRows(s, 1, n);
    if (!s.repaintPending) validateRect(s.textWindow, nullptr);
    const int col = s.winCol;
    const int first =
        CALCBSOFF(&s, BSOFF_SET, static_cast<int16_t>(s.backScroll - s.rowOffset + 1));
    SCREENPAINT(&s, static_cast<int16_t>(first), 1, static_cast<int16_t>(n));
    s.winCol = static_cast<int16_t>(col);
  } else {
    const TolvexRect area{
        s.textRect.left, s.textRect.top, s.textRect.right,
        static_cast<int16_t>(clampInt16(s.textRect.top + static_cast<long>(s.visibleRows) * ch))};
    plat::scrollWindow(win(s.textWindow), 0, -n * ch, rectOf(area), std::nullopt);
    const int r = s.visibleRows - n + 1;
    clearWindowRows(s, r, n);
    if (!s.repaintPending) validateRect(s.textWindow, nullptr);
    CALCBSOFF(&s, BSOFF_SET, static_cast<int16_t>(s.backScroll - s.rowOffset - 1));
    const int p = historyPosition(s, s.backScroll - r + 1);
    if (p >= s.rowOffset || s.lineCount >= p)
      SCREENPAINT(&s, static_cast<int16_t>(p), static_cast<int16_t>(r), 0);
  }
  if (caretWasShown) showCaretOnView(s);
  SCROLLSUPPORT(SCROLL_UPDATE, &s, 0, 0);
}

void verticalScrollCommand(TolvexSession& s, int code, int position) {
  switch (code) {
    case wm::ScrollLineBack:
      VKKEY(&s, vk::Up);
      break;
    case wm::ScrollLineForward:
      VKKEY(&s, vk::Down);
      break;
    case wm::ScrollPageBack:
      VKKEY(&s, vk::PageUp);
      break;
    case wm::ScrollPageForward:
      VKKEY(&s, vk::PageDown);
      break;
    case wm::ScrollThumbPosition:
      if (!terminalMode(s)) break;
      // Never below the live view, never above the oldest line.
      s.backScroll = static_cast<int16_t>(std::clamp<int>(s.lineCount - position, s.rowOffset,
                                                          std::max<int>(s.rowOffset, s.lineCount)));
      repaintMovedView(s);
      break;
    default:
      break;
  }
}

void horizontalScrollCommand(TolvexSession& s, int code, int position) {
  switch (code) {
    case wm::ScrollLineBack:
    case wm::ScrollPageBack:
      VKKEY(&s, vk::Left);
      break;
    case wm::ScrollLineForward:
    case wm::ScrollPageForward:
      VKKEY(&s, vk::Right);
      break;
    case wm::ScrollThumbPosition:
      horizontalTo(s, std::clamp(position, 0, std::max<int>(0, s.hScrollMax)));
      break;
    default:
      break;
  }
}

}  // namespace tolvex

using namespace tolvex;

namespace {

TXLRESULT defaultProc(TXHWND w, uint16_t m, TXWPARAM wp, TXLPARAM lp) {
  return plat::defWindowProc(win(w), m, static_cast<plat::WParam>(wp), lp);
}

}  // namespace

extern "C" TXHWND CREATETXTWINDOW(TXHWND parent) {
  plat::CreateParams request;
  request.cls = TOLVEX_CLASS_TEXT;
  request.style = wm::Child | wm::Visible | wm::Border | wm::VScrollBar | wm::HScrollBar;
  request.x = request.y = request.width = request.height = 0;
  request.parent = win(parent);
  request.module = plat::Module{libraryState().instance};
  return plat::createWindow(request).v;
}

extern "C" int16_t SETSESSIONGEOMETRY(TolvexSession* session, int32_t size) {
  if (!session) return 0;
  TolvexSession& s = *session;
  const int w = TOLVEX_LOWORD(size), h = TOLVEX_HIWORD(size);
  s.clientRect = {0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h)};
  s.textRect.left = s.textRect.top = 0;
  s.textRect.right = static_cast<int16_t>(w);
  // Before the client has set the cell size there are no whole rows or columns.
  if (s.charWidth <= 0 || s.charHeight <= 0) {
    s.visibleRows = s.visibleCols = 0;
    s.textRect.bottom = 0;
    return 0;
  }
  s.visibleRows = static_cast<int16_t>(h / s.charHeight);
  s.textRect.bottom = static_cast<int16_t>(s.visibleRows * s.charHeight);
  if (hasScreen(s)) updateRowOffset(s, false);
  updateScrollRange(s);
  s.visibleCols = static_cast<int16_t>(std::max(0, (w - s.charWidth / 2) / s.charWidth));
  s.hScrollMax = static_cast<int16_t>(std::max(1, s.terminalColumns - s.visibleCols));
  if (isWindow(s.textWindow))
    plat::setScrollRange(win(s.textWindow), plat::sb::Bar::Horizontal, 0, s.hScrollMax, false);
  return 0;
}

extern "C" int16_t VKKEY(TolvexSession* session, int16_t key) {
  if (!session) return 0;
  TolvexSession& s = *session;
  if (key >= vk::FirstFunction && key <= vk::LastFunction) return key;
  const bool terminal = terminalMode(s);
  switch (key) {
    case vk::Clear:
      keyClear(s);
      break;
    case vk::PageUp:
      if (terminal) keyPageUp(s);
      break;
    case vk::PageDown:
      if (!terminal) break;
      if (live(s)) {
        beep(s);
      } else {
        CALCBSOFF(&s, BSOFF_SET, static_cast<int16_t>(s.backScroll - s.visibleRows - s.rowOffset));
        repaintMovedView(s);
      }
      break;
    case vk::End:
      if (!terminal) break;
      if (live(s)) {
        beep(s);
      } else {
        CALCBSOFF(&s, BSOFF_SET, 0);
        repaintMovedView(s);
      }
      break;
    case vk::Home:
      if (terminal) keyHome(s);
      break;
    case vk::Left:
      if (s.hScrollPos > 0)
        horizontalTo(s, s.hScrollPos - 1);
      else
        beep(s);
      break;
    case vk::Up:
      if (!terminal) break;
      if (atTop(s))
        beep(s);
      else
        scrollViewLines(s, true, 1);
      break;
    case vk::Right:
      if (s.hScrollPos < s.hScrollMax)
        horizontalTo(s, s.hScrollPos + 1);
      else
        beep(s);
      break;
    case vk::Down:
      if (!terminal) break;
      if (live(s))
        beep(s);
      else
        scrollViewLines(s, false, 1);
      break;
    default:
      break;
  }
  return 0;
}

extern "C" TXLRESULT TXTWINDOWWNDPROC(TXHWND window, uint16_t message, TXWPARAM wParam,
                                      TXLPARAM lParam) {
  TolvexSession* session = sessionOfFrame(plat::parentOf(win(window)).v);
  if (!session) return defaultProc(window, message, wParam, lParam);
  TolvexSession& s = *session;
  switch (message) {
    case wm::Size:
      if ((wParam == wm::SizeRestored || wParam == wm::SizeMaximized) && isWindow(s.textWindow)) {
        SETSESSIONGEOMETRY(&s, static_cast<int32_t>(lParam & 0xFFFFFFFF));
        if (hasHistory(s))
          SETDBFREQ(DBF_SET_VIEW, &s, DBF_KIND_NEWEST, static_cast<int16_t>(1 - s.visibleRows));
        s.repaintPending = 1;
      }
      return 0;
    case wm::Paint: {
      // A paint inside a modal loop must not take away a context held outside it.
      const TXHDC outer = s.paintDC;
      s.paintDC = beginPaint(window);
      CLEANUPRECTQ(&s);
      if (s.lineTable != 0) repaintView(s);
      endPaint(window, s.paintDC);
      s.paintDC = outer;
      s.repaintPending = 0;
      return 0;
    }
    case wm::EraseBkgnd:
      fillRect(static_cast<TXHDC>(wParam), s.clientRect,
               s.ansiColors ? s.backColor : s.defaultBackColor);
      return 0;
    case wm::HScroll:
      if (hasHistory(s)) {
        CLEANUPRECTQ(&s);
        horizontalScrollCommand(s, static_cast<int>(wParam & 0xFFFF), wm::lowSigned(lParam));
      }
      return 0;
    case wm::VScroll:
      if (hasHistory(s)) {
        CLEANUPRECTQ(&s);
        verticalScrollCommand(s, static_cast<int>(wParam & 0xFFFF), wm::lowSigned(lParam));
      }
      return 0;
    case wm::LButtonDown:
      selectionButtonDown(s, {wm::lowSigned(lParam), wm::highSigned(lParam)});
      return 0;
    case wm::MouseMove:
      if (s.selTracking && s.selActive)
        selectionTrack(s, {wm::lowSigned(lParam), wm::highSigned(lParam)});
      return 0;
    case wm::LButtonUp:
      selectionButtonUp(s, {wm::lowSigned(lParam), wm::highSigned(lParam)});
      return 0;
    default:
      return defaultProc(window, message, wParam, lParam);
  }
}
