#include "font_table.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "charset.h"
#include "platform/dos/ascii.h"

namespace plat::qt {
namespace {

const QString kSans = QStringLiteral("DejaVu Sans");
const QString kMono = QStringLiteral("DejaVu Sans Mono");
const QString kSerif = QStringLiteral("DejaVu Serif");

// Fonts without a height get a 16-pixel cell, like the VGA system fonts.
constexpr int kDefaultCellHeight = 16;

std::string lower(std::string_view text) { return plat::dos::asciiLowerString(text); }

QFont makeQFont(const FontChoice& choice) {
  QFont font(choice.family);
  font.setPixelSize(std::max(1, choice.pixelSize));
  font.setBold(choice.bold);
  font.setItalic(choice.italic);
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferFullHinting);
  // No shaping: one glyph per character, no ligatures, widths add up.
  font.setStyleStrategy(
      QFont::StyleStrategy(QFont::PreferNoShaping | QFont::NoAntialias | QFont::NoFontMerging));
  font.setFixedPitch(choice.family == kMono);
  return font;
}

int cellHeight(const QFont& font) {
  QFontMetrics fm(font);
  return fm.ascent() + fm.descent();
}

// Largest pixel size whose cell (ascent + descent) is no taller than `height`.
int pixelsForCellHeight(FontChoice choice, int height) {
  int best = 1;
  for (int px = std::max(1, height * 3 / 4 - 2); px <= height; ++px) {
    choice.pixelSize = px;
    if (cellHeight(makeQFont(choice)) <= height)
      best = px;
    else
      break;
  }
  return best;
}

// Fonts up to this cell height are measured glyph by glyph for the lift.
constexpr int kLiftedCellLimit = 64;

// The first and last image rows with ink when the glyph is drawn with its baseline at
// `baseline`; nullopt for a glyph without ink.
std::optional<std::pair<int, int>> inkRows(const QRawFont& raw, quint32 glyph, int width,
                                           int baseline, int imageHeight) {
  QImage image(std::max(1, width * 2 + 8), imageHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setPen(Qt::black);
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(0, 0)});
    painter.drawGlyphRun(QPointF(width / 2 + 4, baseline), run);
  }
  int first = -1, last = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (row[x] != qRgb(255, 255, 255)) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  }
  if (first < 0) return std::nullopt;
  return std::pair{first, last};
}

// Lifts every glyph of a small font by one pixel, except those that reach both the top
// and the bottom row of the cell. Larger fonts have room enough below their descenders.
void computeLifts(ResolvedFont& font) {
  const auto& m = font.metrics;
  if (!font.raw.isValid() || m.height > kLiftedCellLimit || m.descent < 2) return;
  // The cell sits one cell below the image's top, so ink outside it is seen too.
  const int cellTop = m.height;
  for (std::size_t byte = 0; byte < 256; ++byte) {
    const quint32 glyph = font.glyphs[byte];
    if (glyph == 0) continue;
    const auto rows = inkRows(font.raw, glyph, font.widths[byte], cellTop + m.ascent, 3 * m.height);
    if (!rows) continue;
    const bool fillsCell = rows->first <= cellTop && rows->second >= cellTop + m.height - 1;
    font.lift[byte] = fillsCell ? 0 : 1;
  }
}

}  // namespace

FontChoice chooseFont(const gdi::FontDesc& request) {
  const std::string face = lower(request.face);
  FontChoice choice;
  choice.charset = request.charset;
  choice.italic = request.italic;
  choice.bold = request.weight >= 600;
  if (face == "system" || face.empty()) {
    // One face whatever weight is asked: a 16-pixel cell, 7 pixels average width, like
    // the VGA system font that the programs' layout arithmetic was made for.
    choice.family = request.fixedPitch ? kMono : kSans;
    choice.bold = false;
  } else if (face == "system fixed" || face == "fixedsys") {
    choice.family = kMono;
  } else if (face == "oem fixed" || face == "terminal") {
    choice.family = kMono;
    choice.charset = gdi::Charset::Oem;
  } else if (face == "courier" || face == "courier new") {
    choice.family = kMono;
  } else if (face == "tms rmn" || face == "times" || face == "times new roman" || face == "roman") {
    choice.family = kSerif;
  } else if (request.fixedPitch) {
    choice.family = kMono;
  } else {
    choice.family = kSans;  // "helv", "MS Sans Serif", "Arial", anything else
  }

  if (request.height < 0) {
    choice.pixelSize = std::min(-request.height, 512);  // character height = em size
  } else if (request.height > 0) {
    choice.pixelSize = pixelsForCellHeight(choice, std::min(request.height, 600));
  } else {
    choice.pixelSize = pixelsForCellHeight(choice, kDefaultCellHeight);
  }
  return choice;
}

int ResolvedFont::textWidth(std::string_view bytes) const {
  int width = 0;
  for (unsigned char byte : bytes) width += widths[byte];
  return width;
}

const ResolvedFont& FontTable::get(const gdi::FontDesc& request) {
  Key key{lower(request.face), request.height,     request.weight,
          request.italic,      request.fixedPitch, static_cast<int>(request.charset)};
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return *found->second;

  const FontChoice choice = chooseFont(request);
  auto resolved = std::make_unique<ResolvedFont>();
  resolved->font = makeQFont(choice);
  resolved->raw = QRawFont::fromFont(resolved->font);
  resolved->charset = choice.charset;

  const QFontMetrics fm(resolved->font);
  auto& m = resolved->metrics;
  m.ascent = fm.ascent();
  m.descent = fm.descent();
  m.height = m.ascent + m.descent;
  m.internalLeading = std::max(0, m.height - resolved->font.pixelSize());
  m.externalLeading = std::max(0, fm.leading());
  // Average width: the advance of "x".
  m.averageWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('x')));

  int widest = 1;
  for (int byte = 0; byte < 256; ++byte) {
    const QChar ch = displayChar(static_cast<unsigned char>(byte), choice.charset);
    const QString text(ch);
    const bool control = ch.unicode() < 0x20 || (ch.unicode() >= 0x7F && ch.unicode() < 0xA0);
    quint32 glyph = 0;
    if (!control && resolved->raw.isValid()) {
      const auto indexes = resolved->raw.glyphIndexesForString(text);
      if (!indexes.isEmpty()) glyph = indexes.front();
    }
    int width = fm.horizontalAdvance(text);
    // Characters the font cannot show still take room, like a font's default character.
    if (glyph == 0 || width <= 0) width = m.averageWidth;
    resolved->widths[static_cast<std::size_t>(byte)] = width;
    resolved->glyphs[static_cast<std::size_t>(byte)] = glyph;
    widest = std::max(widest, width);
  }
  m.maxWidth = widest;
  computeLifts(*resolved);

  auto& stored = fonts_[key];
  stored = std::move(resolved);
  return *stored;
}

}  // namespace plat::qt
