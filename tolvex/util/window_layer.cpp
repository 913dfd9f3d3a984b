/*
 * Translates the library's plain handles, rectangles and colours into platform calls. Two tables
 * carry state between calls: the paint scopes still open, found again by their device context, and
 * the brushes made so far, one per colour. Each beginPaint must be matched by an endPaint with the
 * same context, and freeBrushes must run at shut-down, as stopLibrary does.
 */
#include "util/window_layer.h"

#include <map>

namespace tolvex {
namespace {

std::map<TXHDC, plat::PaintScope>& paints() {
  static std::map<TXHDC, plat::PaintScope> open;
  return open;
}

std::map<TXCOLORREF, plat::Gdi>& brushes() {
  static std::map<TXCOLORREF, plat::Gdi> made;
  return made;
}

plat::Gdi brushOf(TXCOLORREF c) {
  auto& made = brushes();
  if (auto it = made.find(c); it != made.end()) return it->second;
  // Emptying the cache at 65 colours bounds the number of brushes held. It also deletes brushes
  // returned earlier, so a result is good only for immediate use, as in fillRect.
  if (made.size() > 64) freeBrushes();
  const plat::Gdi b = plat::gdi::createSolidBrush(rgbOf(c));
  brushes()[c] = b;
  return b;
}

}  // namespace

bool isWindow(TXHWND w) { return w != 0 && plat::isWindow(win(w)); }

// Slot 0 of the frame window holds the session's address, so this may be asked only of frames
// whose slot was set that way or is still zero.
TolvexSession* sessionOfFrame(TXHWND frame) {
  return frame ? reinterpret_cast<TolvexSession*>(plat::windowSlot(win(frame), 0)) : nullptr;
}

TXHDC getDc(TXHWND w) { return isWindow(w) ? plat::getDc(win(w)).v : 0; }
void releaseDc(TXHWND w, TXHDC dc) { plat::releaseDc(win(w), dcOf(dc)); }

TXHDC beginPaint(TXHWND w) {
  const plat::PaintScope scope = plat::beginPaint(win(w));
  paints()[scope.dc.v] = scope;
  return scope.dc.v;
}

void endPaint(TXHWND w, TXHDC dc) {
  auto it = paints().find(dc);
  // A context that beginPaint did not hand out, or one already ended, is ignored.
  if (it == paints().end()) return;
  plat::endPaint(win(w), it->second);
  paints().erase(it);
}

void textOut(TXHDC dc, int x, int y, std::span<const std::uint8_t> bytes) {
  plat::gdi::textOut(dcOf(dc), x, y, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

void fillRect(TXHDC dc, const TolvexRect& r, TXCOLORREF c) {
  plat::gdi::fillRect(dcOf(dc), rectOf(r), brushOf(c));
}

void freeBrushes() {
  for (auto& [colour, b] : brushes()) plat::gdi::deleteObject(b);
  brushes().clear();
}

void validateRect(TXHWND w, const TolvexRect* area) {
  if (isWindow(w)) plat::validateRect(win(w), rectOrWhole(area));
}

void invalidateRect(TXHWND w, const TolvexRect* area, bool erase) {
  if (isWindow(w)) plat::invalidateRect(win(w), rectOrWhole(area), erase);
}

void postMessage(TXHWND w, std::uint16_t message, TXWPARAM wp, TXLPARAM lp) {
  if (w) plat::postMessage(win(w), message, static_cast<plat::WParam>(wp), lp);
}

}  // namespace tolvex
