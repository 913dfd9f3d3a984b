// Fonts: every byte of both code pages decodes to its own character, has a width, and
// draws exactly where the widths say.
#include <QChar>
#include <QPainter>
#include <set>

#include "backend_fixture.h"
#include "charset.h"
#include "font_table.h"
#include "image_painter.h"

namespace plat::qt::testing {
namespace {

gdi::FontDesc face(std::string name, gdi::Charset charset = gdi::Charset::Ansi, int height = 0) {
  gdi::FontDesc request;
  request.face = std::move(name);
  request.charset = charset;
  request.height = height;
  return request;
}

bool hasInk(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
  return false;
}

QImage drawn(const ResolvedFont& font, std::string_view bytes, int width = 64) {
  QImage image(width, font.metrics.height + 4, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(Qt::black);
  drawBytes(painter, font, 2, 2, bytes);
  return image;
}

class FontsTest : public BackendTest {};

TEST_F(FontsTest, EveryByteDecodesToItsOwnCharacterAndBack) {
  for (gdi::Charset charset : {gdi::Charset::Oem, gdi::Charset::Ansi}) {
    std::set<char16_t> seen;
    for (int byte = 0; byte < 256; ++byte)
      seen.insert(decodeByte(static_cast<unsigned char>(byte), charset).unicode());
    EXPECT_EQ(seen.size(), 256u) << "charset " << static_cast<int>(charset);
  }
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  EXPECT_EQ(encodeAnsi(decodeBytes(all, gdi::Charset::Ansi)), all);
}

TEST_F(FontsTest, EveryPrintableByteHasWidthAndInkInBothCharsets) {
  FontTable table;
  const struct {
    const char* face;
    gdi::Charset charset;
  } fonts[] = {{"OEM Fixed", gdi::Charset::Oem},
               {"System", gdi::Charset::Ansi},
               {"helv", gdi::Charset::Ansi}};
  for (const auto& f : fonts) {
    const ResolvedFont& font = table.get(face(f.face, f.charset));
    for (int byte = 0; byte < 256; ++byte) {
      const char c = static_cast<char>(byte);
      EXPECT_GT(font.widths[static_cast<std::size_t>(byte)], 0) << f.face << " byte " << byte;
      // Blank: spaces everywhere, and in ANSI fonts the control bytes (OEM fonts show
      // those as the DOS screen symbols) and the five bytes Windows-1252 leaves undefined.
      const bool oem = font.charset == gdi::Charset::Oem;
      const bool blank = byte == 0x20 || (oem && (byte == 0x00 || byte == 0xFF)) ||
                         (!oem && (byte < 0x20 || byte == 0x7F || byte == 0xA0 || byte == 0x81 ||
                                   byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D));
      if (blank) continue;
      EXPECT_TRUE(hasInk(drawn(font, std::string_view(&c, 1)))) << f.face << " byte " << byte;
    }
  }
}

TEST_F(FontsTest, OemAndAnsiShowDifferentGlyphsForHighBytes) {
  FontTable table;
  const ResolvedFont& oem = table.get(face("OEM Fixed", gdi::Charset::Oem));
  const ResolvedFont& ansi = table.get(face("Courier", gdi::Charset::Ansi));
  // Byte 0xC4 is a box-drawing line in CP437 and A-umlaut in Windows-1252.
  EXPECT_NE(oem.glyphs[0xC4], ansi.glyphs[0xC4]);
  EXPECT_EQ(oem.glyphs['A'], ansi.glyphs['A']);
}

TEST_F(FontsTest, TextIsDrawnWhereTheCharacterWidthsPutIt) {
  FontTable table;
  const ResolvedFont& font = table.get(face("helv"));
  // "AV" and "fi" would move under kerning or ligatures; here each character sits at
  // the sum of the widths before it.
  for (std::string_view pair : {"AV", "fi", "To"}) {
    QImage together = drawn(font, pair);
    QImage apart(together.size(), QImage::Format_RGB32);
    apart.fill(Qt::white);
    QPainter painter(&apart);
    painter.setPen(Qt::black);
    const int first = drawBytes(painter, font, 2, 2, pair.substr(0, 1));
    drawBytes(painter, font, 2 + first, 2, pair.substr(1, 1));
    painter.end();
    EXPECT_EQ(together, apart) << pair;
    EXPECT_EQ(font.textWidth(pair), font.widths[static_cast<unsigned char>(pair[0])] +
                                        font.widths[static_cast<unsigned char>(pair[1])]);
  }
}

TEST_F(FontsTest, StockFontsHaveFixedCellsAndFixedPitchWhereExpected) {
  const auto system = backend.metrics(face("System"));
  const auto oem = backend.metrics(face("OEM Fixed", gdi::Charset::Oem));
  for (const auto& m : {system, oem}) {
    EXPECT_EQ(m.height, m.ascent + m.descent);
    EXPECT_EQ(m.height, 16);  // the VGA cell the layout arithmetic expects
    EXPECT_GE(m.maxWidth, m.averageWidth);
  }
  EXPECT_EQ(system.averageWidth, 7);
  EXPECT_EQ(oem.averageWidth, 8);
  for (int byte = 0x20; byte < 0x7F; ++byte)
    EXPECT_EQ(
        backend.charWidth(face("OEM Fixed", gdi::Charset::Oem), static_cast<std::uint8_t>(byte)),
        oem.averageWidth);
  EXPECT_NE(backend.charWidth(face("System"), 'i'), backend.charWidth(face("System"), 'W'));
}

// The rows of an image that hold any ink, top to bottom.
std::vector<int> inkedRows(const QImage& image) {
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) {
        rows.push_back(y);
        break;
      }
  return rows;
}

const struct StockFont {
  const char* face;
  gdi::Charset charset;
  bool fixedPitch;
} kStockFonts[] = {{"System", gdi::Charset::Ansi, false},
                   {"System", gdi::Charset::Ansi, true},
                   {"System Fixed", gdi::Charset::Ansi, false},
                   {"OEM Fixed", gdi::Charset::Oem, false}};

TEST_F(FontsTest, DescendersEndAboveTheCellsLastRowSoTheyShowOnAHighlight) {
  const auto surface = makeSurface(80, 48);
  const backend::Target target{surface, 0};
  constexpr int kTop = 16;
  for (const auto& f : kStockFonts) {
    gdi::FontDesc font = face(f.face, f.charset);
    font.fixedPitch = f.fixedPitch;
    const auto m = backend.metrics(font);
    ASSERT_EQ(m.height, 16);
    backend.painter().fillRect(target, std::vector{whole(imageOf(surface))},
                               whole(imageOf(surface)), Rgb{255, 255, 255});
    const Rect cell{4, kTop, 4 + backend.textWidth(font, "_gyj"), kTop + m.height};
    const Rect clip[] = {cell};
    backend.painter().text(target, clip, Point{cell.left, cell.top}, "_gyj", font, Rgb{0, 0, 0},
                           std::nullopt);
    const std::vector<int> rows = inkedRows(imageOf(surface));
    ASSERT_FALSE(rows.empty()) << f.face;
    // Descenders and the underscore reach the row above the last; the last stays clear.
    EXPECT_EQ(rows.back(), kTop + m.height - 2) << f.face;
    EXPECT_GE(rows.front(), kTop) << f.face;
    // The underscore alone: one solid run on that row, nothing anywhere else.
    backend.painter().fillRect(target, std::vector{whole(imageOf(surface))},
                               whole(imageOf(surface)), Rgb{255, 255, 255});
    backend.painter().text(target, clip, Point{cell.left, cell.top}, "_", font, Rgb{0, 0, 0},
                           std::nullopt);
    EXPECT_EQ(inkedRows(imageOf(surface)), std::vector<int>{kTop + m.height - 2}) << f.face;
  }
}

TEST_F(FontsTest, NoGlyphOfTheStockFontsInksOutsideItsCellAndBoxLinesJoinRows) {
  FontTable table;
  for (const auto& f : kStockFonts) {
    gdi::FontDesc request = face(f.face, f.charset);
    request.fixedPitch = f.fixedPitch;
    const ResolvedFont& font = table.get(request);
    for (int byte = 0x21; byte < 256; ++byte) {
      const char c = static_cast<char>(byte);
      const std::vector<int> rows =
          inkedRows(drawn(font, std::string_view(&c, 1)));  // cell at rows 2..17
      if (rows.empty()) continue;
      EXPECT_GE(rows.front(), 2) << f.face << " byte " << byte;
      EXPECT_LE(rows.back(), 2 + font.metrics.height - 1) << f.face << " byte " << byte;
    }
  }
  // CP437 vertical box line and full block: first and last row of the cell, so stacked
  // rows draw one unbroken line.
  const ResolvedFont& oem = table.get(face("OEM Fixed", gdi::Charset::Oem));
  for (const char c : {'\xB3', '\xBA', '\xDB', '\xB1'}) {
    const std::vector<int> rows = inkedRows(drawn(oem, std::string_view(&c, 1)));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 2) << static_cast<int>(static_cast<unsigned char>(c));
    EXPECT_EQ(rows.back(), 2 + oem.metrics.height - 1)
        << static_cast<int>(static_cast<unsigned char>(c));
  }
}

TEST_F(FontsTest, CellHeightRequestsAreNeverExceeded) {
  for (int height : {8, 12, 16, 20, 33, 50}) {
    const auto m = backend.metrics(face("helv", gdi::Charset::Ansi, height));
    EXPECT_LE(m.height, height) << height;
    EXPECT_GE(m.height, height - 3) << height;
  }
  // A negative height is the character (em) size; absurd sizes are capped, not fatal.
  EXPECT_GT(backend.metrics(face("Courier", gdi::Charset::Ansi, -20)).height, 20);
  EXPECT_GT(backend.metrics(face("Courier", gdi::Charset::Ansi, 100000)).height, 0);
}

}  // namespace
}  // namespace plat::qt::testing
