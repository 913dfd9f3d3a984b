#pragma once
// The layer's drawing calls on QImages. Every call opens a QPainter on the target image,
// sets the clip, draws and closes it again, so images are never left mid-paint.
#include <QGlyphRun>
#include <QImage>
#include <functional>

#include "font_table.h"
#include "platform/win/backend.h"

namespace plat::qt {

// Finds the image a target names (nullptr when there is none).
using ImageLookup = std::function<QImage*(const backend::Target&)>;
// Called after a surface image changed, with the changed rectangle.
using SurfaceTouched = std::function<void(backend::SurfaceId, const QRect&)>;

class ImagePainter final : public backend::Painter {
 public:
  ImagePainter(ImageLookup lookup, FontTable& fonts, SurfaceTouched touched = {})
      : lookup_(std::move(lookup)), fonts_(fonts), touched_(std::move(touched)) {}

  void fillRect(const backend::Target&, std::span<const Rect> clip, Rect, Rgb) override;
  void fillRects(const backend::Target&, std::span<const Rect> clip, std::span<const Rect> rects,
                 Rgb) override;
  void text(const backend::Target&, std::span<const Rect> clip, Point topLeft,
            std::string_view bytes, const gdi::FontDesc&, Rgb fore,
            std::optional<Rgb> back) override;
  void line(const backend::Target&, std::span<const Rect> clip, Point from, Point to, int width,
            Rgb) override;
  void invertRect(const backend::Target&, std::span<const Rect> clip, Rect) override;
  void blit(const backend::Target& dst, std::span<const Rect> clip, Rect dstArea,
            const backend::Target& src, Point srcOrigin, gdi::Rop) override;
  void scroll(const backend::Target&, Rect area, int dx, int dy,
              std::span<const Rect> clip) override;
  void setPixel(const backend::Target&, Point, Rgb) override;
  std::optional<Rgb> pixel(const backend::Target&, Point) override;

 private:
  void touched(const backend::Target&, const QRect&);

  ImageLookup lookup_;
  FontTable& fonts_;
  SurfaceTouched touched_;
};

// The glyphs of bytes in a resolved font, placed from the first cell's left edge.
struct PlacedGlyphs {
  QGlyphRun run;
  int advance = 0;      // the width of all the cells
  bool hasInk = false;  // false when every byte is blank
};
PlacedGlyphs placeGlyphs(const ResolvedFont& font, std::string_view bytes);

// Draws bytes in a resolved font with the first cell's top-left at (x, y), the ink kept
// inside the cells; returns the width.
int drawBytes(class QPainter& painter, const ResolvedFont& font, int x, int y,
              std::string_view bytes);

}  // namespace plat::qt
