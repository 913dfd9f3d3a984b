// The STATIC control: labels, frames, filled rectangles and icons. Statics are
// transparent to the mouse, so clicks reach the window below.
#include "control_common.h"
#include "platform/win/messages.h"
#include "platform/win/resources.h"
#include "platform/win/window.h"

namespace plat::detail {

namespace {

// Draws one window class whose look is picked by the type bits of its style, and answers its
// messages. staticProc receives each message; on Paint it brackets paintStatic between beginPaint
// and endPaint, and it reports the background as erased so that any filling is left to
// paintStatic. Changes of text or enabled state only invalidate the window. registerStatic has to
// run before such a window can be created, because creation looks the class up by name.
void paintStatic(Window w, Dc dc) {
  WindowData* d = win(w);
  const Rect r = clientRect(w);
  const std::uint32_t kind = d->style & ss::TypeMask;
  switch (kind) {
    case ss::BlackRect:
      gdi::fillRect(dc, r, gdi::stockBrush(colour::Black));
      return;
    case ss::GrayRect:
      gdi::fillRect(dc, r, gdi::stockBrush(colour::Shadow));
      return;
    case ss::WhiteRect:
      gdi::fillRect(dc, r, gdi::stockBrush(colour::Window));
      return;
    case ss::BlackFrame:
      gdi::frameRect(dc, r, gdi::stockBrush(colour::Black));
      return;
    case ss::GrayFrame:
      gdi::frameRect(dc, r, gdi::stockBrush(colour::Shadow));
      return;
    case ss::WhiteFrame:
      gdi::frameRect(dc, r, gdi::stockBrush(colour::Window));
      return;
    default:
      break;
  }
  if (kind == 0x0F || kind == ss::UserItem) return;  // drawn by the parent
  // The parent's colour handler may change the text colour; it runs after the defaults.
  gdi::selectObject(dc, defaultFontFor(w));
  gdi::setBackMode(dc, gdi::BkMode::Transparent);
  gdi::setTextColor(dc, isEnabled(w) ? colour::Black : colour::GrayText);
  const Gdi bg = backgroundBrush(w, dc, ctlcolor::Static);
  // The brush covers the whole client area, so text drawn later in transparent mode does not sit
  // on old pixels.
  gdi::fillRect(dc, r, bg);
  if (kind == ss::Icon) {
    // For an icon the control's text is the resource name, looked up in the window's own module;
    // if nothing loads, only the background shows.
    const Gdi bm = loadBitmap(d->module, ResId{d->text});
    if (bm) {
      const Dc mem = gdi::createCompatibleDc(dc);
      gdi::selectObject(mem, bm);
      const auto [bw, bh] = gdi::bitmapSize(bm);
      gdi::bitBlt(dc, Rect{0, 0, bw, bh}, mem, Point{0, 0});
      // The bitmap is still selected in the memory context, so the context goes first.
      gdi::deleteDc(mem);
      gdi::deleteObject(bm);
    }
    return;
  }
  unsigned flags = (d->style & ss::NoPrefix) ? gdi::DtNoPrefix : 0u;
  if (kind == ss::Center)
    flags |= gdi::DtCenter | gdi::DtWordBreak;
  else if (kind == ss::Right)
    flags |= gdi::DtRight | gdi::DtWordBreak;
  else if (kind == ss::Simple || kind == ss::LeftNoWordWrap)
    flags |= gdi::DtSingleLine;
  else
    flags |= gdi::DtWordBreak;
  gdi::drawText(dc, d->text, r, flags);
}

Result staticProc(Window w, MessageId m, WParam wp, LParam lp) {
  switch (m) {
    case msg::Paint: {
      PaintScope ps = beginPaint(w);
      paintStatic(w, ps.dc);
      endPaint(w, ps);
      return 0;
    }
    case msg::EraseBackground:
      return 1;
    case msg::SetText:
      // paintStatic reads the text from the window data, so the default handling comes before the
      // repaint request.
      defWindowProc(w, m, wp, lp);
      invalidateRect(w, std::nullopt, true);
      return 1;
    case msg::Enable:
      invalidateRect(w, std::nullopt, true);
      return 0;
    // windowFromPoint passes over a child that gives this answer and tries the siblings below it,
    // ending at the parent if none takes the point.
    case msg::HitTest:
      return hit::Transparent;
    case msg::GetDialogCode:
      return dlgc::Static;
    default:
      return defWindowProc(w, m, wp, lp);
  }
}

}  // namespace

void registerStatic() { registerClass(WindowClass{.name = "STATIC", .proc = staticProc}); }

}  // namespace plat::detail
