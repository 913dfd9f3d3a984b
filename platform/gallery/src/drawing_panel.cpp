/*
 * Paints a sample panel and a status bar that exercise the GDI layer: fills, frames, pens, text
 * modes, stock fonts and created fonts. drawPanel works from top to bottom, with each block placed
 * relative to the one before, so moving one shifts what follows. Drawing state lives in the device
 * context and carries over between blocks, which is why selected pens and fonts are put back and
 * the background mode is reset. Bevels, lines and areas all go through fill, which needs no
 * selected object.
 */
#include "drawing_panel.h"

#include <array>
#include <string>

#include "platform/win/gdi.h"

namespace gallery {
namespace {

using namespace plat;

// The brush is created and deleted within the call, so callers have nothing to release.
void fill(Dc dc, Rect r, Rgb colour) {
  const Gdi brush = gdi::createSolidBrush(colour);
  gdi::fillRect(dc, r, brush);
  gdi::deleteObject(brush);
}

// Lines are fills one pixel thick. The end coordinate is not painted, the same as the right and
// bottom of a Rect.
void hline(Dc dc, int x0, int x1, int y, Rgb colour) { fill(dc, Rect{x0, y, x1, y + 1}, colour); }
void vline(Dc dc, int x, int y0, int y1, Rgb colour) { fill(dc, Rect{x, y0, x + 1, y1}, colour); }

void text(Dc dc, int x, int y, std::string_view bytes, Rgb colour) {
  gdi::setTextColor(dc, colour);
  gdi::textOut(dc, x, y, bytes);
}

// The sixteen colours of a VGA palette, as swatches.
constexpr std::array<Rgb, 16> kPalette{{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

}  // namespace

// Light comes from the top left, so swapping the two colours turns a raised edge into a sunken
// one. The bottom and right lines are drawn last and take the shared corners: in a 10 by 10
// square, pixel (9, 0) gets the bottom-right colour.
void drawEdge(Dc dc, Rect r, bool raised) {
  const Rgb topLeft = raised ? kLight : kShadow;
  const Rgb bottomRight = raised ? kShadow : kLight;
  hline(dc, r.left, r.right, r.top, topLeft);
  vline(dc, r.left, r.top, r.bottom, topLeft);
  hline(dc, r.left, r.right, r.bottom - 1, bottomRight);
  vline(dc, r.right - 1, r.top, r.bottom, bottomRight);
}

// The oemText flag only chooses the font for the box-drawing sample; everything else is drawn the
// same either way.
void drawPanel(Dc dc, Rect area, bool oemText) {
  // A sunken well with a white drawing surface inside.
  drawEdge(dc, area, false);
  const Rect inside{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
  fill(dc, inside, kLight);
  gdi::setBackMode(dc, gdi::BkMode::Transparent);

  const int left = inside.left + 10;
  int y = inside.top + 8;
  text(dc, left, y, "Drawing", kBlack);

  // Colour swatches with a black frame each.
  y += 22;
  // Swatches are 18 wide at steps of 22, leaving gaps of 4. The last one starts at left + 330 and
  // ends at left + 348.
  for (std::size_t i = 0; i < kPalette.size(); ++i) {
    const int x = left + static_cast<int>(i) * 22;
    fill(dc, Rect{x, y, x + 18, y + 18}, kPalette[i]);
    const Gdi frame = gdi::createSolidBrush(kBlack);
    gdi::frameRect(dc, Rect{x, y, x + 18, y + 18}, frame);
    gdi::deleteObject(frame);
  }

  // Pens and a polyline.
  const int shapesTop = y + 30;
  const Gdi redPen = gdi::createPen(1, Rgb{128, 0, 0});
  // Keeps the pen that was selected before. The later switch to the thick pen can drop its result,
  // since that is redPen. Both pens are deleted only after the old one is back, because GDI
  // objects must not be deleted while selected.
  const Gdi oldPen = gdi::selectObject(dc, redPen);
  const std::array<Point, 6> zigzag{{{left, shapesTop + 40},
                                     {left + 20, shapesTop},
                                     {left + 40, shapesTop + 40},
                                     {left + 60, shapesTop},
                                     {left + 80, shapesTop + 40},
                                     {left + 100, shapesTop}}};
  gdi::polyline(dc, zigzag);
  const Gdi thickPen = gdi::createPen(3, Rgb{0, 0, 128});
  gdi::selectObject(dc, thickPen);
  gdi::moveTo(dc, Point{left, shapesTop + 52});
  gdi::lineTo(dc, Point{left + 100, shapesTop + 52});
  gdi::selectObject(dc, oldPen);
  gdi::deleteObject(redPen);
  gdi::deleteObject(thickPen);

  // A raised button face and a sunken field, drawn by hand.
  const Rect raised{left + 120, shapesTop, left + 220, shapesTop + 26};
  fill(dc, raised, kFace);
  drawEdge(dc, raised, true);
  // A second edge one pixel further in makes the bevel two pixels thick.
  drawEdge(dc, Rect{raised.left + 1, raised.top + 1, raised.right - 1, raised.bottom - 1}, true);
  gdi::setBackMode(dc, gdi::BkMode::Transparent);
  gdi::setTextColor(dc, kBlack);
  constexpr std::uint32_t kCentred = gdi::DtCenter | gdi::DtVCenter | gdi::DtSingleLine;
  gdi::drawText(dc, "Raised", raised, kCentred);
  const Rect sunken{left + 120, shapesTop + 34, left + 220, shapesTop + 60};
  fill(dc, sunken, kFace);
  drawEdge(dc, sunken, false);
  drawEdge(dc, Rect{sunken.left + 1, sunken.top + 1, sunken.right - 1, sunken.bottom - 1}, false);
  gdi::drawText(dc, "Sunken", sunken, kCentred);

  // Text in the OEM and ANSI fonts: the same high bytes as box drawing and accents.
  const int textLeft = left + 240;
  // With the ANSI font the same bytes appear as accented letters and signs instead of lines. Stock
  // fonts belong to the system and are not deleted.
  const Gdi oem = gdi::stockFont(oemText ? gdi::StockFont::OemFixed : gdi::StockFont::AnsiFixed);
  const Gdi oldFont = gdi::selectObject(dc, oem);
  // Code page 437: a double-line box round umlauts and the three shade blocks.
  const std::string rule(13, '\xCD');
  text(dc, textLeft, shapesTop - 2, "\xC9" + rule + "\xBB", kBlack);
  text(dc, textLeft, shapesTop + 14, "\xBA", kBlack);
  // The top row has a corner in column 0 and 13 rule characters in columns 1 to 13, so the right
  // side belongs in column 14. Measuring a character keeps the box closed at any fixed width.
  text(dc, textLeft + 14 * gdi::textWidth(dc, "\xCD"), shapesTop + 14, "\xBA", kBlack);
  // Starts in column 2, after the left side and one space. The 11 characters end in column 12, one
  // short of the right side.
  text(dc, textLeft + gdi::textWidth(dc, "\xBA "), shapesTop + 14, "OEM \x84\x94\x81 \xB0\xB1\xB2",
       Rgb{0, 0, 128});
  text(dc, textLeft, shapesTop + 30, "\xC8" + rule + "\xBC", kBlack);
  gdi::selectObject(dc, gdi::stockFont(gdi::StockFont::System));
  // The literal is split because a hex escape takes every hex digit that follows; joined, the "5"
  // would become part of the A3 escape.
  text(dc, textLeft, shapesTop + 48,
       "ANSI: caf\xE9 \xA3"
       "5 \xA9 1991",
       Rgb{0, 128, 0});
  gdi::selectObject(dc, oldFont);

  // An opaque label and an inverted "selection" over it.
  const int selTop = shapesTop + 72;
  // Opaque mode paints the background colour behind the characters. It is switched off right after
  // the label, since the text below should leave the surface visible.
  gdi::setBackMode(dc, gdi::BkMode::Opaque);
  gdi::setBackColor(dc, Rgb{255, 255, 0});
  text(dc, left, selTop, " Opaque text on yellow ", kBlack);
  gdi::setBackMode(dc, gdi::BkMode::Transparent);
  const std::string selected = "Inverted selection";
  text(dc, left + 200, selTop, selected, kBlack);
  // Inverting comes after the text, so black on white turns into white on black. The bar reaches 2
  // pixels past the text on both sides and is measured in the font that drew it.
  gdi::invertRect(dc,
                  Rect{left + 198, selTop, left + 202 + gdi::textWidth(dc, selected), selTop + 16});

  // One line in each kind of font.
  int fontTop = selTop + 28;
  const struct {
    gdi::FontDesc request;
    const char* sample;
  } fonts[] = {
      {{"System", 0, 400, false, false, gdi::Charset::Ansi},
       "System: The quick brown fox jumps over the lazy dog"},
      {{"System Fixed", 0, 400, false, true, gdi::Charset::Ansi},
       "System Fixed: 0123456789 ABCDEF"},
      {{"helv", 18, 700, false, false, gdi::Charset::Ansi}, "Helv bold 18: Platform Gallery"},
      {{"Courier", 16, 400, true, true, gdi::Charset::Ansi}, "Courier italic: FidoNet 1:234/567"},
  };
  for (const auto& f : fonts) {
    const Gdi font = gdi::createFont(f.request);
    const Gdi previous = gdi::selectObject(dc, font);
    text(dc, left, fontTop, f.sample, kBlack);
    // The height must be read while the new font is selected, because it sets where the next line
    // goes. The previous font is then restored before this one is deleted.
    fontTop += gdi::textMetrics(dc).height + 2;
    gdi::selectObject(dc, previous);
    gdi::deleteObject(font);
  }
}

void drawStatusBar(Dc dc, Rect area, std::string_view message) {
  fill(dc, area, kFace);
  hline(dc, area.left, area.right, area.top, kLight);
  const Rect field{area.left + 4, area.top + 3, area.right - 4, area.bottom - 3};
  drawEdge(dc, field, false);
  gdi::setBackMode(dc, gdi::BkMode::Transparent);
  // Centres a text line taken to be 16 pixels high. In a bar 24 high the field is 18, so the text
  // starts 1 pixel below the field's top.
  text(dc, field.left + 6, field.top + (field.height() - 16) / 2, message, kBlack);
}

}  // namespace gallery
