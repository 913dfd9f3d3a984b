#pragma once
// Drawing context for a run of text output: borrows the session's paintDC
// when one is already held (a paint in progress), otherwise takes the text
// window's DC for the scope's lifetime. While the scope lives the DC is
// opaque and uses the session's font; both are put back when it ends.
#include "tolvex/tolvex.h"
#include "util/host.h"

namespace tolvex {

class PaintDcScope {
 public:
  explicit PaintDcScope(TolvexSession& s) : session_(s), tookDc_(s.paintDC == 0) {
    Host& h = host();
    if (tookDc_) session_.paintDC = h.getDC(session_.textWindow);
    if (session_.paintDC) {
      oldMode_ = h.setBkModeOpaque(session_.paintDC, true);
      oldFont_ = h.selectFont(session_.paintDC, session_.font);
    }
  }
  ~PaintDcScope() {
    Host& h = host();
    if (!session_.paintDC) return;
    h.selectFont(session_.paintDC, oldFont_);
    h.restoreBkMode(session_.paintDC, oldMode_);
    if (tookDc_) {
      h.releaseDC(session_.textWindow, session_.paintDC);
      session_.paintDC = 0;
    }
  }
  PaintDcScope(const PaintDcScope&) = delete;
  PaintDcScope& operator=(const PaintDcScope&) = delete;

 private:
  TolvexSession& session_;
  const bool tookDc_;
  int oldMode_ = 0;
  TXHFONT oldFont_ = 0;
};

}  // namespace tolvex
