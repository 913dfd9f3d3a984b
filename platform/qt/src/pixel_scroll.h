#pragma once
// Moving the pixels of a rectangle within one image, in place.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <span>

#include "platform/win/handles.h"

namespace plat::qt {

// Moves the pixels of `area` by `delta`. Only pixels inside `clip` (a union of rectangles)
// change; a pixel there takes the colour of the pixel `delta` before it when that one lies
// in `area` and keeps its own otherwise. Pixels may leave `area` (they land wherever the
// clip allows). Returns the bounding rectangle of the pixels that changed.
QRect scrollPixels(QImage& image, const QRect& area, QPoint delta, std::span<const Rect> clip);

}  // namespace plat::qt
