// The caret of the text window: made to the session's shape, shown only when
// the client wants it, placed on the window cursor.
#include "tolvex/tolvex.h"
#include "util/window_layer.h"

using namespace tolvex;

namespace {

int borderWidth() { return plat::gdi::systemMetric(plat::gdi::Metric::BorderWidth); }

}  // namespace

// Returns 0 when the operation is done or there is nothing to do, and -1 without a session or when
// the caret's state rules the operation out.
extern "C" int16_t CARETSUPPORT(int16_t op, TolvexSession* session, int16_t, int16_t, int16_t) {
  if (!session) return -1;
  TolvexSession& s = *session;
  switch (op) {
    case CARET_DESTROY:
      if (!s.caretCreated) return -1;
      plat::destroyCaret();
      s.caretCreated = s.caretVisible = 0;
      return 0;
    case CARET_CREATE: {
      if (s.caretCreated) return -1;
      const int border = borderWidth();
      int w = s.charWidth, ht = s.charHeight;
      if (s.caretShape == CARET_UNDERLINE)
        ht = border;
      else if (s.caretShape == CARET_BAR)
        w = border;
      plat::createCaret(win(s.textWindow), w, ht);
      s.caretCreated = 1;
      return 0;
    }
    case CARET_SHOW:
      if (!s.caretCreated || s.caretVisible || !s.caretWanted) return -1;
      plat::showCaret(win(s.textWindow));
      // Must be set before the call below, because CARET_PLACE refuses a caret that is not marked
      // visible.
      s.caretVisible = 1;
      return CARETSUPPORT(CARET_PLACE, &s, 0, 0, 0);
    case CARET_HIDE:
      if (s.caretCreated && s.caretVisible) {
        plat::hideCaret(win(s.textWindow));
        s.caretVisible = 0;
      }
      return 0;
    case CARET_PLACE: {
      if (!s.caretCreated || !s.caretVisible) return -1;
      plat::hideCaret(win(s.textWindow));
      const int k = s.winCol - s.hScrollPos;
      // k is the column within the view, counted from 1. A cursor scrolled off to the left leaves
      // the caret hidden and marked so, which lets a later CARET_SHOW try again.
      if (k < 1) {
        s.caretVisible = 0;
        return 0;
      }
      int y = (s.winRow - 1) * s.charHeight + s.textRect.top;
      if (s.caretShape == CARET_UNDERLINE) y += s.charHeight - borderWidth() / 2;
      // Text starts half a character in from the left, as in drawAtCursor: with 8-pixel
      // characters, column 1 is at x = 4.
      plat::setCaretPos({k * s.charWidth - s.charWidth / 2, y});
      plat::showCaret(win(s.textWindow));
      return 0;
    }
    default:
      return 0;
  }
}
