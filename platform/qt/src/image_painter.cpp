#include "image_painter.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pixel_scroll.h"

namespace plat::qt {
namespace {

QRect toQRect(const Rect& r) {
  return QRect(r.left, r.top, std::max(0, r.width()), std::max(0, r.height()));
}
QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

QRegion clipRegion(std::span<const Rect> clip, const QImage& image) {
  QRegion region;
  for (const Rect& r : clip) {
    if (!r.empty()) region += toQRect(r);
  }
  return region.intersected(image.rect());
}

// The parts of `area` inside the clip and the image. They may overlap where the clip's
// rectangles do, so only operations that may touch a pixel twice use them as they are.
std::vector<QRect> clippedParts(std::span<const Rect> clip, const QImage& image, QRect area) {
  std::vector<QRect> parts;
  area = area.intersected(image.rect());
  for (const Rect& r : clip)
    if (const QRect part = area.intersected(toQRect(r)); !part.isEmpty()) parts.push_back(part);
  return parts;
}

// Solid fills straight into the rows of a 32-bit image (surfaces and bitmaps are RGB32):
// drawing text cell by cell is mostly fills, and a painter costs more than the pixels.
void fillParts(QImage& image, std::span<const QRect> parts, Rgb colour) {
  const QRgb value = qRgb(colour.r, colour.g, colour.b);
  if (image.depth() != 32) {
    QPainter painter(&image);
    for (const QRect& part : parts) painter.fillRect(part, QColor::fromRgb(value));
    return;
  }
  uchar* const bits = image.bits();  // detaches once, not once a row
  const qsizetype stride = image.bytesPerLine();
  for (const QRect& part : parts) {
    // The first row pixel by pixel, the others copied from it (a block copy is faster).
    QRgb* const first = reinterpret_cast<QRgb*>(bits + part.top() * stride) + part.left();
    std::fill_n(first, part.width(), value);
    const std::size_t rowBytes = static_cast<std::size_t>(part.width()) * sizeof(QRgb);
    for (int y = part.top() + 1; y <= part.bottom(); ++y)
      std::memcpy(bits + y * stride + part.left() * sizeof(QRgb), first, rowBytes);
  }
}

// A painter on the image limited to the clip; inactive when nothing can be drawn.
struct ClippedPainter {
  ClippedPainter(QImage& image, const QRegion& region) {
    if (region.isEmpty()) return;
    painter.begin(&image);
    // One rectangle (the usual case) takes the raster engine's fast path.
    if (region.rectCount() == 1)
      painter.setClipRect(region.boundingRect());
    else
      painter.setClipRegion(region);
  }
  bool active() const { return painter.isActive(); }
  QPainter painter;
};

QPainter::CompositionMode modeFor(gdi::Rop rop) {
  switch (rop) {
    case gdi::Rop::SourceInvert:
      return QPainter::RasterOp_SourceXorDestination;
    case gdi::Rop::SourceAnd:
      return QPainter::RasterOp_SourceAndDestination;
    case gdi::Rop::SourcePaint:
      return QPainter::RasterOp_SourceOrDestination;
    default:
      return QPainter::CompositionMode_Source;
  }
}

}  // namespace

PlacedGlyphs placeGlyphs(const ResolvedFont& font, std::string_view bytes) {
  PlacedGlyphs placed;
  QList<quint32> glyphs;
  QList<QPointF> positions;
  glyphs.reserve(static_cast<qsizetype>(bytes.size()));
  positions.reserve(static_cast<qsizetype>(bytes.size()));
  for (unsigned char byte : bytes) {
    if (const quint32 glyph = font.glyphs[byte]) {
      glyphs.push_back(glyph);
      positions.push_back(QPointF(placed.advance, -font.lift[byte]));
    }
    placed.advance += font.widths[byte];
  }
  if (glyphs.isEmpty() || !font.raw.isValid()) return placed;
  placed.run.setRawFont(font.raw);
  placed.run.setGlyphIndexes(glyphs);
  placed.run.setPositions(positions);
  placed.hasInk = true;
  return placed;
}

int drawBytes(QPainter& painter, const ResolvedFont& font, int x, int y, std::string_view bytes) {
  const PlacedGlyphs placed = placeGlyphs(font, bytes);
  if (placed.hasInk) {
    // Ink never leaves the cells: a glyph taller than the cell would otherwise paint
    // over the row below, where the next line or a highlight edge is.
    painter.save();
    painter.setClipRect(QRect(x, y, placed.advance, font.metrics.height), Qt::IntersectClip);
    painter.drawGlyphRun(QPointF(x, y + font.metrics.ascent), placed.run);
    painter.restore();
  }
  return placed.advance;
}

void ImagePainter::touched(const backend::Target& target, const QRect& rect) {
  if (target.surface && touched_ && !rect.isEmpty()) touched_(target.surface, rect);
}

void ImagePainter::fillRect(const backend::Target& target, std::span<const Rect> clip, Rect rect,
                            Rgb colour) {
  QImage* image = lookup_(target);
  if (!image || rect.empty()) return;
  const std::vector<QRect> parts = clippedParts(clip, *image, toQRect(rect));
  if (parts.empty()) return;
  fillParts(*image, parts, colour);
  touched(target, toQRect(rect));
}

void ImagePainter::fillRects(const backend::Target& target, std::span<const Rect> clip,
                             std::span<const Rect> rects, Rgb colour) {
  QImage* image = lookup_(target);
  if (!image) return;
  if (image->depth() != 32) {
    for (const Rect& r : rects) fillRect(target, clip, r, colour);
    return;
  }
  // Straight into the rows, without a list of parts per rectangle.
  const QRgb value = qRgb(colour.r, colour.g, colour.b);
  uchar* const bits = image->bits();  // detaches once, not once a row
  const qsizetype stride = image->bytesPerLine();
  const Rect whole{0, 0, image->width(), image->height()};
  Rect drawn;
  for (const Rect& r : rects) {
    for (const Rect& c : clip) {
      const Rect part{std::max({r.left, c.left, whole.left}), std::max({r.top, c.top, whole.top}),
                      std::min({r.right, c.right, whole.right}),
                      std::min({r.bottom, c.bottom, whole.bottom})};
      if (part.left >= part.right || part.top >= part.bottom) continue;
      for (int y = part.top; y < part.bottom; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(bits + y * stride) + part.left, part.right - part.left,
                    value);
      drawn = unite(drawn, part);
    }
  }
  touched(target, toQRect(drawn));
}

void ImagePainter::text(const backend::Target& target, std::span<const Rect> clip, Point topLeft,
                        std::string_view bytes, const gdi::FontDesc& request, Rgb fore,
                        std::optional<Rgb> back) {
  QImage* image = lookup_(target);
  if (!image || bytes.empty()) return;
  const ResolvedFont& font = fonts_.get(request);
  const PlacedGlyphs placed = placeGlyphs(font, bytes);
  // Ink never leaves the cells: a glyph taller than the cell would otherwise paint over
  // the row below, where the next line or a highlight edge is.
  const QRect cells(topLeft.x, topLeft.y, placed.advance, font.metrics.height);
  const std::vector<QRect> parts = clippedParts(clip, *image, cells);
  if (parts.empty()) return;
  if (back) fillParts(*image, parts, *back);
  if (placed.hasInk) {
    QRegion region;
    for (const QRect& part : parts) region += part;
    ClippedPainter p(*image, region);
    p.painter.setPen(toQColor(fore));
    p.painter.drawGlyphRun(QPointF(topLeft.x, topLeft.y + font.metrics.ascent), placed.run);
  }
  touched(target, cells);
}

void ImagePainter::line(const backend::Target& target, std::span<const Rect> clip, Point from,
                        Point to, int width, Rgb colour) {
  QImage* image = lookup_(target);
  if (!image || from == to) return;
  const int pad = std::max(1, width);
  const QRect reach = QRect(QPoint(std::min(from.x, to.x), std::min(from.y, to.y)),
                            QPoint(std::max(from.x, to.x), std::max(from.y, to.y)))
                          .adjusted(-pad, -pad, pad, pad);
  if (width <= 1 && (from.x == to.x || from.y == to.y)) {
    // Straight one-pixel lines: the span without its end point, filled without a painter
    // (bevels and frames are made of them).
    const QRect span = from.x == to.x
                           ? QRect(from.x, std::min(from.y, to.y + 1), 1, std::abs(to.y - from.y))
                           : QRect(std::min(from.x, to.x + 1), from.y, std::abs(to.x - from.x), 1);
    const std::vector<QRect> parts = clippedParts(clip, *image, span);
    if (parts.empty()) return;
    fillParts(*image, parts, colour);
    touched(target, reach);
    return;
  }
  ClippedPainter p(*image, clipRegion(clip, *image));
  if (!p.active()) return;
  if (width <= 1) {
    // One-pixel lines leave out their end point, so polylines do not draw corners twice.
    // Walk the line ourselves (Bresenham): Qt's own cap rules differ between platforms.
    int x = from.x, y = from.y;
    const int dx = std::abs(to.x - x), sx = x < to.x ? 1 : -1;
    const int dy = -std::abs(to.y - y), sy = y < to.y ? 1 : -1;
    int err = dx + dy;
    p.painter.setPen(Qt::NoPen);
    const QColor c = toQColor(colour);
    while (!(x == to.x && y == to.y)) {
      p.painter.fillRect(QRect(x, y, 1, 1), c);
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
  } else {
    QPen pen(toQColor(colour));
    pen.setWidth(width);
    pen.setCapStyle(Qt::RoundCap);
    p.painter.setPen(pen);
    p.painter.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
  }
  touched(target, reach);
}

void ImagePainter::invertRect(const backend::Target& target, std::span<const Rect> clip,
                              Rect rect) {
  QImage* image = lookup_(target);
  if (!image || rect.empty()) return;
  // The region's rectangles do not overlap: each pixel is inverted once.
  const QRegion region = clipRegion(clip, *image).intersected(toQRect(rect));
  if (region.isEmpty()) return;
  if (image->depth() == 32) {
    for (const QRect& part : region)
      for (int y = part.top(); y <= part.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image->scanLine(y)) + part.left();
        for (int x = 0; x < part.width(); ++x) row[x] ^= 0x00FFFFFFu;
      }
  } else {
    ClippedPainter p(*image, region);
    p.painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.painter.fillRect(toQRect(rect), Qt::black);
  }
  touched(target, toQRect(rect));
}

void ImagePainter::blit(const backend::Target& dst, std::span<const Rect> clip, Rect dstArea,
                        const backend::Target& src, Point srcOrigin, gdi::Rop rop) {
  QImage* image = lookup_(dst);
  if (!image || dstArea.empty()) return;
  ClippedPainter p(*image, clipRegion(clip, *image));
  if (!p.active()) return;
  const QRect area = toQRect(dstArea);
  switch (rop) {
    case gdi::Rop::Black:
      p.painter.fillRect(area, Qt::black);
      break;
    case gdi::Rop::White:
      p.painter.fillRect(area, Qt::white);
      break;
    case gdi::Rop::Invert:
      p.painter.setCompositionMode(QPainter::RasterOp_NotDestination);
      p.painter.fillRect(area, Qt::black);
      break;
    default: {
      QImage* source = lookup_(src);
      if (!source) return;
      // Copy first: the source may be the destination image itself.
      const QImage pixels =
          source->copy(QRect(srcOrigin.x, srcOrigin.y, area.width(), area.height()));
      p.painter.setCompositionMode(modeFor(rop));
      p.painter.drawImage(area.topLeft(), pixels);
      break;
    }
  }
  touched(dst, area);
}

void ImagePainter::scroll(const backend::Target& target, Rect area, int dx, int dy,
                          std::span<const Rect> clip) {
  QImage* image = lookup_(target);
  if (!image || area.empty() || (dx == 0 && dy == 0)) return;
  touched(target, scrollPixels(*image, toQRect(area), QPoint(dx, dy), clip));
}

void ImagePainter::setPixel(const backend::Target& target, Point at, Rgb colour) {
  QImage* image = lookup_(target);
  if (!image || !image->rect().contains(at.x, at.y)) return;
  image->setPixel(at.x, at.y, qRgb(colour.r, colour.g, colour.b));
  touched(target, QRect(at.x, at.y, 1, 1));
}

std::optional<Rgb> ImagePainter::pixel(const backend::Target& target, Point at) {
  QImage* image = lookup_(target);
  if (!image || !image->rect().contains(at.x, at.y)) return std::nullopt;
  const QRgb value = image->pixel(at.x, at.y);
  return Rgb{static_cast<std::uint8_t>(qRed(value)), static_cast<std::uint8_t>(qGreen(value)),
             static_cast<std::uint8_t>(qBlue(value))};
}

}  // namespace plat::qt
