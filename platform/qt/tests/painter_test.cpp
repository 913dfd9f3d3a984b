// Drawing into backing images and bitmaps: clipping, lines without end points,
// inversion, raster operations and opaque text (scrolling: scroll_conformance_test.cpp).
#include "backend_fixture.h"

namespace plat::qt::testing {
namespace {

// Each test draws through the painter into a fresh 40 by 30 surface and reads single pixels back.
// The checks sit on both sides of an edge: the last pixel that must change and the first that must
// not. Rectangles are half-open, so right and bottom lie just outside. The fixture's target names
// the surface for both drawing and reading, and the clip list passed with each drawing call bounds
// what may change.
constexpr Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0}, kRed{255, 0, 0}, kGrey{192, 192, 192};

class PainterTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    surface = makeSurface(40, 30);
    target = backend::Target{surface, 0};
  }
  Rgb at(int x, int y) {
    // A pixel that cannot be read becomes {1, 2, 3}, a colour none of these tests expects, so a
    // failed read shows as a mismatch.
    return backend.painter().pixel(target, Point{x, y}).value_or(Rgb{1, 2, 3});
  }
  std::vector<Rect> all() { return {Rect{0, 0, 40, 30}}; }

  backend::SurfaceId surface = 0;
  backend::Target target;
};

TEST_F(PainterTest, SurfaceStartsWhiteAtTheInsideSize) {
  EXPECT_EQ(imageOf(surface).size(), QSize(40, 30));
  EXPECT_EQ(at(0, 0), kWhite);
  EXPECT_EQ(at(39, 29), kWhite);
  // Column 40 is one past the last, 39. This asks pixel() directly because at() would replace the
  // missing value with its fallback colour.
  EXPECT_FALSE(backend.painter().pixel(target, Point{40, 0}).has_value());
}

TEST_F(PainterTest, FillIsLimitedToTheClipAndEmptyClipDrawsNothing) {
  const Rect clip[] = {Rect{0, 0, 5, 5}, Rect{10, 10, 12, 12}};
  backend.painter().fillRect(target, clip, Rect{0, 0, 40, 30}, kRed);
  EXPECT_EQ(at(4, 4), kRed);
  EXPECT_EQ(at(5, 5), kWhite);
  EXPECT_EQ(at(11, 11), kRed);
  EXPECT_EQ(at(12, 11), kWhite);
  // An empty clip list means that nothing may be drawn, not that clipping is off. (20, 20) lay
  // outside both earlier rectangles, so it must still be white.
  backend.painter().fillRect(target, {}, Rect{0, 0, 40, 30}, kBlack);
  EXPECT_EQ(at(20, 20), kWhite);
}

TEST_F(PainterTest, OnePixelLinesLeaveOutTheirEndPoint) {
  auto clip = all();
  backend.painter().line(target, clip, Point{2, 3}, Point{8, 3}, 1, kBlack);
  EXPECT_EQ(at(2, 3), kBlack);
  EXPECT_EQ(at(7, 3), kBlack);
  EXPECT_EQ(at(8, 3), kWhite);
  backend.painter().line(target, clip, Point{20, 10}, Point{20, 4}, 1, kBlack);  // upwards
  EXPECT_EQ(at(20, 10), kBlack);
  EXPECT_EQ(at(20, 5), kBlack);
  EXPECT_EQ(at(20, 4), kWhite);
  backend.painter().line(target, clip, Point{0, 20}, Point{4, 24}, 1, kRed);  // diagonal
  EXPECT_EQ(at(0, 20), kRed);
  EXPECT_EQ(at(3, 23), kRed);
  EXPECT_EQ(at(4, 24), kWhite);
}

TEST_F(PainterTest, InvertingTwiceRestoresThePixels) {
  auto clip = all();
  backend.painter().fillRect(target, clip, Rect{0, 0, 10, 10}, kGrey);
  backend.painter().invertRect(target, clip, Rect{5, 5, 15, 15});
  // Inversion takes each channel from 255: 255 - 192 = 63. (12, 12) is outside the grey square, so
  // white turns black there.
  EXPECT_EQ(at(6, 6), (Rgb{63, 63, 63}));
  EXPECT_EQ(at(12, 12), kBlack);
  EXPECT_EQ(at(2, 2), kGrey);
  backend.painter().invertRect(target, clip, Rect{5, 5, 15, 15});
  EXPECT_EQ(at(6, 6), kGrey);
  EXPECT_EQ(at(12, 12), kWhite);
}

TEST_F(PainterTest, BlitCopiesAndXorsFromABitmap) {
  const std::uint32_t pixels[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  const auto bitmap = backend.createImageFromPixels(2, 2, pixels);
  ASSERT_NE(bitmap, 0u);
  auto clip = all();
  backend.painter().blit(target, clip, Rect{3, 3, 5, 5}, backend::Target{0, bitmap}, Point{0, 0},
                         gdi::Rop::SourceCopy);
  EXPECT_EQ(at(3, 3), kRed);
  EXPECT_EQ(at(4, 3), (Rgb{0, 255, 0}));
  EXPECT_EQ(at(3, 4), (Rgb{0, 0, 255}));
  // The bitmap is already on these pixels, and a value XORed with itself is 0, so even the white
  // one at (4, 4) turns black.
  backend.painter().blit(target, clip, Rect{3, 3, 5, 5}, backend::Target{0, bitmap}, Point{0, 0},
                         gdi::Rop::SourceInvert);
  EXPECT_EQ(at(3, 3), kBlack);
  EXPECT_EQ(at(4, 4), kBlack);
  // Too few pixels for the size, or an absurd size: no image.
  EXPECT_EQ(backend.createImageFromPixels(3, 2, pixels), 0u);
  EXPECT_EQ(backend.createImage(0, 5, kWhite), 0u);
  EXPECT_EQ(backend.createImage(100000, 100000, kWhite), 0u);
}

TEST_F(PainterTest, OpaqueTextFillsItsCellsAndTransparentTextDoesNot) {
  auto clip = all();
  gdi::FontDesc font;
  font.face = "System Fixed";
  backend.painter().fillRect(target, clip, Rect{0, 0, 40, 30}, kGrey);
  const auto m = backend.metrics(font);
  // Blanks have no ink, so only the cell background can change pixels. The checks need the font to
  // fit: fewer than 30 rows high, and two cells ending by x = 21, or this run would whiten the
  // pixel tested last.
  backend.painter().text(target, clip, Point{0, 0}, "  ", font, kBlack, kWhite);
  EXPECT_EQ(at(0, 0), kWhite);
  EXPECT_EQ(at(2 * m.averageWidth - 1, m.height - 1), kWhite);
  EXPECT_EQ(at(2 * m.averageWidth, 0), kGrey);
  EXPECT_EQ(at(0, m.height), kGrey);
  backend.painter().text(target, clip, Point{20, 0}, "  ", font, kBlack, std::nullopt);
  EXPECT_EQ(at(21, 1), kGrey);
}

}  // namespace
}  // namespace plat::qt::testing
