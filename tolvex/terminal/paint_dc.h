#pragma once
// Drawing context for a run of text output: borrows the session's paintDC
// when one is already held (a paint in progress), otherwise takes the text
// window's DC for the scope's lifetime. While the scope lives the DC is
// opaque and uses the session's font; both are put back when it ends.
#include "tolvex/tolvex.h"
#include "util/window_layer.h"

namespace tolvex {

class PaintDcScope {
 public:
  explicit PaintDcScope(TolvexSession& s) : session_(s), tookDc_(s.paintDC == 0) {
    if (tookDc_) session_.paintDC = getDc(session_.textWindow);
    if (session_.paintDC) {
      const plat::Dc dc = dcOf(session_.paintDC);
      oldMode_ = plat::gdi::setBackMode(dc, plat::gdi::BkMode::Opaque);
      if (session_.font != 0) oldFont_ = plat::gdi::selectObject(dc, plat::Gdi{session_.font});
    }
  }
  ~PaintDcScope() {
    if (!session_.paintDC) return;
    const plat::Dc dc = dcOf(session_.paintDC);
    if (oldFont_) plat::gdi::selectObject(dc, oldFont_);
    plat::gdi::setBackMode(dc, oldMode_);
    if (tookDc_) {
      releaseDc(session_.textWindow, session_.paintDC);
      session_.paintDC = 0;
    }
  }
  PaintDcScope(const PaintDcScope&) = delete;
  PaintDcScope& operator=(const PaintDcScope&) = delete;

 private:
  TolvexSession& session_;
  const bool tookDc_;
  plat::gdi::BkMode oldMode_ = plat::gdi::BkMode::Opaque;
  plat::Gdi oldFont_{};
};

}  // namespace tolvex
