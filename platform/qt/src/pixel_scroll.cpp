#include "pixel_scroll.h"

#include <cstring>
#include <vector>

namespace plat::qt {
namespace {

QRect toQRect(const Rect& r) {
  return QRect(r.left, r.top, std::max(0, r.width()), std::max(0, r.height()));
}

// Copies the rows of `dest` from the rows `delta` before them in `from` (which may be the
// same pixels as `to`). Rows are taken in the order that reads each source row before it
// is overwritten; memmove takes care of overlap within a row.
void copyRows(uchar* to, qsizetype toStride, QPoint toOrigin, const uchar* from,
              qsizetype fromStride, QPoint fromOrigin, const QRect& dest, QPoint delta,
              int bytesPerPixel) {
  const auto rowBytes = static_cast<std::size_t>(dest.width()) * bytesPerPixel;
  auto copyRow = [&](int y) {
    const int sy = y - delta.y(), sx = dest.left() - delta.x();
    uchar* out = to + (y - toOrigin.y()) * toStride + (dest.left() - toOrigin.x()) * bytesPerPixel;
    const uchar* in =
        from + (sy - fromOrigin.y()) * fromStride + (sx - fromOrigin.x()) * bytesPerPixel;
    std::memmove(out, in, rowBytes);
  };
  if (delta.y() > 0) {
    for (int y = dest.bottom(); y >= dest.top(); --y) copyRow(y);
  } else {
    for (int y = dest.top(); y <= dest.bottom(); ++y) copyRow(y);
  }
}

}  // namespace

QRect scrollPixels(QImage& image, const QRect& area, QPoint delta, std::span<const Rect> clip) {
  if (image.isNull() || image.depth() % 8 != 0 || delta.isNull()) return {};
  const QRect source = area.intersected(image.rect());
  // Where moved pixels may land: inside the image, over a source pixel moved by delta.
  const QRect reach = source.translated(delta).intersected(image.rect());
  std::vector<QRect> dests;
  QRect changed;
  for (const Rect& r : clip) {
    const QRect dest = reach.intersected(toQRect(r));
    if (dest.isEmpty()) continue;
    dests.push_back(dest);
    changed |= dest;
  }
  if (dests.empty()) return {};
  const int bytesPerPixel = image.depth() / 8;
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  if (dests.size() == 1) {
    copyRows(bits, stride, QPoint(0, 0), bits, stride, QPoint(0, 0), dests.front(), delta,
             bytesPerPixel);
    return changed;
  }
  // Several rectangles: one may overwrite the source of another, or overlap it, so they all
  // read from a copy of the pixels they need.
  const QRect needed = changed.translated(-delta);
  const QImage before = image.copy(needed);
  for (const QRect& dest : dests)
    copyRows(bits, stride, QPoint(0, 0), before.constBits(), before.bytesPerLine(),
             needed.topLeft(), dest, delta, bytesPerPixel);
  return changed;
}

}  // namespace plat::qt
