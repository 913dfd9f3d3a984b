/*
 * Holds the brush, pen, font and bitmaps that bar windows share, and ties a memory block to a
 * window. createResources comes first, because createBarWindow takes its module from the shared
 * record; ensureMetrics then measures the fonts through a real window, and freeResources empties
 * the record. A window's block is found through a property that stores its handle, set by
 * attachBlock and removed by freeBlock.
 */
#include "bars/bar_resources.h"

#include <array>
#include <cstring>

#include "tolvex/tolvex.h"
#include "util/bytes.h"

namespace tolvex::bars {

BarResources& resources() {
  static BarResources shared;
  return shared;
}

bool createResources(plat::Module module) {
  BarResources& r = resources();
  r.module = module;
  r.barBrush = plat::gdi::createSolidBrush(kBarGrey);
  r.shadowPen = plat::gdi::createPen(1, {128, 128, 128});
  r.frameUp = plat::loadBitmap(module, plat::ResId{std::uint16_t{TOLVEX_BMP_BUTTON_UP}});
  r.framePressed = plat::loadBitmap(module, plat::ResId{std::uint16_t{TOLVEX_BMP_BUTTON_DOWN}});
  r.lightOff = plat::loadBitmap(module, plat::ResId{std::uint16_t{TOLVEX_BMP_LIGHT_OFF}});
  r.lightOn = plat::loadBitmap(module, plat::ResId{std::uint16_t{TOLVEX_BMP_LIGHT_ON}});
  // Just the raised frame and the unlit light are measured, and their sizes stand for the other
  // bitmap of each pair.
  std::tie(r.buttonWidth, r.buttonHeight) = plat::gdi::bitmapSize(r.frameUp);
  std::tie(r.lightWidth, r.lightHeight) = plat::gdi::bitmapSize(r.lightOff);

  plat::gdi::FontDesc helv;
  helv.face = "helv";
  helv.weight = 400;
  r.barFont = plat::gdi::createFont(helv);
  // On failure the handles already made stay in the record, where freeResources can release them.
  return r.barBrush && r.shadowPen && r.frameUp && r.framePressed && r.lightOn && r.lightOff &&
         r.barFont;
}

// Font metrics need a context of a real window, so they are taken when the
// first bar is created: the system font's, and "helv" at the system font's height.
void ensureMetrics(plat::Window w) {
  BarResources& r = resources();
  // A nonzero height marks the metrics as taken, which works because the height below includes 8
  // added pixels.
  if (r.barHeight != 0) return;
  const plat::Dc dc = plat::getDc(w);
  const plat::Gdi old =
      plat::gdi::selectObject(dc, plat::gdi::stockFont(plat::gdi::StockFont::System));
  const plat::gdi::TextMetrics system = plat::gdi::textMetrics(dc);
  r.sysFontHeight = system.height;
  r.sysCharWidth = system.averageWidth;
  plat::gdi::FontDesc helv;
  helv.face = "helv";
  helv.height = system.height;
  helv.weight = 400;
  if (r.barFont) plat::gdi::deleteObject(r.barFont);
  r.barFont = plat::gdi::createFont(helv);
  plat::gdi::selectObject(dc, r.barFont);
  const plat::gdi::TextMetrics bar = plat::gdi::textMetrics(dc);
  // Puts the earlier font back so that barFont is not left selected in a released context.
  plat::gdi::selectObject(dc, old);
  plat::releaseDc(w, dc);
  r.barFontHeight = bar.height;
  r.barMargin = bar.averageWidth;
  r.barHeight = r.barFontHeight + 8;
}

void freeResources() {
  BarResources& r = resources();
  for (plat::Gdi g :
       {r.barFont, r.shadowPen, r.barBrush, r.frameUp, r.framePressed, r.lightOn, r.lightOff})
    if (g) plat::gdi::deleteObject(g);
  // Also sets barHeight back to zero, so ensureMetrics measures again after a new createResources.
  r = BarResources{};
}

// Returns null if the window has no block. Each successful call takes a lock that is not released
// here.
std::uint8_t* blockOf(plat::Window w) {
  const plat::Block block{static_cast<std::uint16_t>(plat::getProp(w, plat::PropKey{kBlockAtom}))};
  return block ? static_cast<std::uint8_t*>(plat::blocks::lock(block)) : nullptr;
}

bool attachBlock(plat::Window w, std::size_t bytes) {
  const plat::Block block = plat::blocks::alloc(bytes, true);
  if (!block) return false;
  return plat::setProp(w, plat::PropKey{kBlockAtom}, block.v);
}

bool growBlock(plat::Window w, std::size_t bytes) {
  const plat::Block block{static_cast<std::uint16_t>(plat::getProp(w, plat::PropKey{kBlockAtom}))};
  if (!block) return false;
  const plat::Block grown = plat::blocks::reAlloc(block, bytes, true);
  if (!grown) return false;
  // Resizing may yield another handle, so the property is written again. If it fails, the old
  // handle stays in place.
  return plat::setProp(w, plat::PropKey{kBlockAtom}, grown.v);
}

void freeBlock(plat::Window w) {
  const plat::Block block{
      static_cast<std::uint16_t>(plat::removeProp(w, plat::PropKey{kBlockAtom}))};
  if (block) plat::blocks::free(block);
}

plat::Window createBarWindow(plat::Window parent, std::string_view cls, std::uint32_t style) {
  plat::CreateParams request;
  request.cls = cls;
  request.style = style;
  request.x = request.y = request.width = request.height = 0;
  request.parent = parent;
  request.module = resources().module;
  return plat::createWindow(request);
}

// Draws one corner with the selected pen: (0, 0, 10, 5) goes from (0, 5) up to (0, 0) and across
// to (10, 0).
void upperLeft(plat::Dc dc, int x1, int y1, int x2, int y2) {
  const std::array<plat::Point, 3> points{{{x1, y2}, {x1, y1}, {x2, y1}}};
  plat::gdi::polyline(dc, points);
}

void lowerRight(plat::Dc dc, int x1, int y1, int x2, int y2) {
  const std::array<plat::Point, 3> points{{{x2, y1}, {x2, y2}, {x1, y2}}};
  plat::gdi::polyline(dc, points);
}

}  // namespace tolvex::bars
