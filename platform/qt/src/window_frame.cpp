#include "window_frame.h"

#include <QPainter>

#include "charset.h"
#include "font_table.h"
#include "image_painter.h"

namespace plat::qt {
namespace {

// The sizes the backend reports as frame metrics: 4-pixel borders, and 20 pixels above the
// inside for the top border and the caption bar together.
constexpr int kBorder = 4;
constexpr int kCaption = 16;
const QColor kFace(192, 192, 192);
const QColor kShadow(128, 128, 128);
const QColor kCaptionBlue(0, 0, 128);

void raisedBox(QPainter& p, const QRect& r) {
  p.fillRect(r, kFace);
  p.fillRect(QRect(r.left(), r.top(), r.width(), 1), Qt::white);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height()), Qt::white);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), kShadow);
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), kShadow);
}

// A small solid triangle pointing up or down, centred in `r`.
void arrow(QPainter& p, const QRect& r, bool up) {
  const int cx = r.center().x(), cy = r.center().y();
  for (int row = 0; row < 4; ++row) {
    const int y = up ? cy - 2 + row : cy + 1 - row;
    p.fillRect(QRect(cx - row, y, 2 * row + 1, 1), Qt::black);
  }
}

}  // namespace

QPoint framedInsideOrigin() { return QPoint(kBorder, kBorder + kCaption); }

QImage framedImage(const QImage& inside, const QString& title, bool mainWindow) {
  const int width = inside.width() + 2 * kBorder;
  const int height = inside.height() + 2 * kBorder + kCaption;  // = inside + 20 above + 4 below
  QImage out(width, height, QImage::Format_RGB32);
  out.fill(kFace);
  QPainter p(&out);
  p.setPen(Qt::black);
  p.drawRect(0, 0, width - 1, height - 1);
  if (mainWindow) {
    // A grey sizing border with its bevel, and the marks that set off the corners one
    // caption height from each end.
    p.fillRect(QRect(1, 1, width - 2, 1), Qt::white);
    p.fillRect(QRect(1, 1, 1, height - 2), Qt::white);
    p.fillRect(QRect(1, height - 2, width - 2, 1), kShadow);
    p.fillRect(QRect(width - 2, 1, 1, height - 2), kShadow);
    const int corner = kBorder + kCaption;
    for (const int x : {corner, width - 1 - corner}) {
      p.fillRect(QRect(x, 0, 1, kBorder), Qt::black);
      p.fillRect(QRect(x, height - kBorder, 1, kBorder), Qt::black);
    }
    for (const int y : {corner, height - 1 - corner}) {
      p.fillRect(QRect(0, y, kBorder, 1), Qt::black);
      p.fillRect(QRect(width - kBorder, y, kBorder, 1), Qt::black);
    }
  } else {
    // Dialogs and message boxes: a fixed frame, a band in the caption colour between
    // two black lines.
    p.fillRect(QRect(1, 1, width - 2, height - 2), kCaptionBlue);
    p.drawRect(kBorder - 1, kBorder - 1, width - 2 * kBorder + 1, height - 2 * kBorder + 1);
  }

  // Caption.
  const QRect caption(kBorder, kBorder, inside.width(), kCaption - 1);
  p.fillRect(caption, kCaptionBlue);
  p.fillRect(QRect(kBorder, kBorder + kCaption - 1, inside.width(), 1), Qt::black);
  const QRect menuBox(caption.left(), caption.top(), kCaption - 1, kCaption - 1);
  raisedBox(p, menuBox);
  p.fillRect(QRect(menuBox.left() + 4, menuBox.center().y() - 1, menuBox.width() - 8, 3),
             Qt::white);
  p.setPen(Qt::black);
  p.drawRect(QRect(menuBox.left() + 4, menuBox.center().y() - 1, menuBox.width() - 9, 2));
  int titleRight = caption.right();
  if (mainWindow) {
    const QRect maxBox(caption.right() - kCaption + 2, caption.top(), kCaption - 1, kCaption - 1);
    const QRect minBox(maxBox.left() - kCaption + 1, caption.top(), kCaption - 1, kCaption - 1);
    raisedBox(p, minBox);
    arrow(p, minBox, false);
    raisedBox(p, maxBox);
    arrow(p, maxBox, true);
    titleRight = minBox.left() - 1;
  }

  // The title, centred in the space left, in a bold system face.
  FontTable fonts;
  gdi::FontDesc request;
  request.face = "helv";
  request.weight = 700;
  const ResolvedFont& font = fonts.get(request);
  const std::string bytes = encodeAnsi(title);
  const int textWidth = font.textWidth(bytes);
  const int left = menuBox.right() + 1, span = titleRight - left;
  const int x = left + std::max(2, (span - textWidth) / 2);
  p.setClipRect(QRect(left, caption.top(), span, caption.height()));
  p.setPen(Qt::white);
  drawBytes(p, font, x, caption.top() + (caption.height() - font.metrics.height) / 2, bytes);
  p.setClipping(false);

  p.drawImage(kBorder, kBorder + kCaption, inside);
  return out;
}

}  // namespace plat::qt
