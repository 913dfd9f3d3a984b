// Scrolling pixels: one table of cases that the in-memory backend and the Qt backend both
// pass. Every pixel starts with a colour of its own, so any pixel that is lost, left
// behind or moved from the wrong place shows.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/qt/qt_backend.h"
#include "platform/win/backend.h"

namespace plat::qt::testing {
namespace {

constexpr int kWidth = 24, kHeight = 16;

Rgb colourOf(int x, int y) {
  return Rgb{static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 8), 77};
}

struct ScrollCase {
  const char* name;
  Rect area;
  int dx, dy;
  std::vector<Rect> clip;
};

// The rule the backends follow: a pixel inside the clip takes the colour of the pixel
// (dx, dy) before it when that one lies in the area (and the image); all else stays.
Rgb expectedAt(const ScrollCase& c, int x, int y) {
  bool inClip = false;
  for (const Rect& r : c.clip) inClip = inClip || r.contains(Point{x, y});
  const int sx = x - c.dx, sy = y - c.dy;
  const bool fromArea =
      c.area.contains(Point{sx, sy}) && sx >= 0 && sy >= 0 && sx < kWidth && sy < kHeight;
  return inClip && fromArea ? colourOf(sx, sy) : colourOf(x, y);
}

const ScrollCase kCases[] = {
    // A terminal's scroll: the whole inside up by one row of text.
    {"UpWholeImage", Rect{0, 0, kWidth, kHeight}, 0, -4, {Rect{0, 0, kWidth, kHeight}}},
    // A back-scroll of one line: the rows above the bottom move down over it.
    {"DownWholeImage", Rect{0, 0, kWidth, kHeight}, 0, 4, {Rect{0, 0, kWidth, kHeight}}},
    // The area is the source only: pixels moved out of it land where the clip allows.
    {"UpOutOfTheArea", Rect{0, 4, kWidth, kHeight}, 0, -4, {Rect{0, 0, kWidth, kHeight}}},
    {"DownOutOfTheArea", Rect{0, 0, kWidth, 12}, 0, 4, {Rect{0, 0, kWidth, kHeight}}},
    {"LeftOutOfTheArea", Rect{6, 0, kWidth, kHeight}, -5, 0, {Rect{0, 0, kWidth, kHeight}}},
    {"RightOutOfTheArea", Rect{0, 0, 18, kHeight}, 5, 0, {Rect{0, 0, kWidth, kHeight}}},
    {"Diagonal", Rect{2, 2, 20, 12}, 3, -2, {Rect{0, 0, kWidth, kHeight}}},
    // Only the clip changes.
    {"ClipInsideTheArea", Rect{0, 0, kWidth, kHeight}, 0, -3, {Rect{4, 2, 14, 10}}},
    {"ClipLeftHalf", Rect{0, 0, kWidth, 12}, 0, -5, {Rect{0, 0, 12, kHeight}}},
    {"EmptyClip", Rect{0, 0, kWidth, kHeight}, 0, -4, {}},
    // Several clip rectangles: one lies over the source of the other, two overlap.
    {"StackedClipRects",
     Rect{0, 0, kWidth, kHeight},
     0,
     -4,
     {Rect{0, 0, kWidth, 6}, Rect{0, 6, kWidth, kHeight}}},
    {"OverlappingClipRects",
     Rect{0, 0, kWidth, kHeight},
     2,
     3,
     {Rect{0, 0, 15, 10}, Rect{8, 5, kWidth, kHeight}}},
    // Out of bounds: the area and the move reach past the image.
    {"AreaBeyondTheImage", Rect{-5, -5, kWidth + 5, kHeight + 5}, 0, 6, {Rect{-9, -9, 99, 99}}},
    {"MoveFurtherThanTheImage", Rect{0, 0, kWidth, kHeight}, 0, 40, {Rect{0, 0, kWidth, kHeight}}},
};

enum class Which { Memory, Qt };

void PrintTo(const ScrollCase& c, std::ostream* out) { *out << c.name; }
void PrintTo(Which which, std::ostream* out) { *out << (which == Which::Memory ? "memory" : "Qt"); }

std::unique_ptr<backend::Backend> makeBackend(Which which) {
  if (which == Which::Memory) return backend::makeMemoryBackend();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  return makeQtBackend();
}

class ScrollConformance : public ::testing::TestWithParam<std::tuple<Which, ScrollCase>> {};

TEST_P(ScrollConformance, OnlyClippedPixelsTakeTheirSourceColour) {
  const auto& [which, c] = GetParam();
  auto backend = makeBackend(which);
  ASSERT_TRUE(backend->start({}));
  const backend::SurfaceId surface =
      backend->createSurface("Scroll", Rect{0, 0, kWidth, kHeight}, backend::SurfaceKind::Main);
  ASSERT_NE(surface, 0u);
  const backend::Target target{surface, 0};
  backend::Painter& painter = backend->painter();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) painter.setPixel(target, Point{x, y}, colourOf(x, y));

  painter.scroll(target, c.area, c.dx, c.dy, c.clip);

  int wrong = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgb want = expectedAt(c, x, y);
      const std::optional<Rgb> got = painter.pixel(target, Point{x, y});
      if (got == want) continue;
      if (++wrong <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y << ": want " << int{want.r} / 8 << ","
                      << int{want.g} / 8 << " got "
                      << (got ? std::to_string(got->r / 8) + "," + std::to_string(got->g / 8)
                              : std::string("none"));
    }
  }
  EXPECT_EQ(wrong, 0);
  backend->stop();
}

INSTANTIATE_TEST_SUITE_P(Backends, ScrollConformance,
                         ::testing::Combine(::testing::Values(Which::Memory, Which::Qt),
                                            ::testing::ValuesIn(kCases)),
                         [](const ::testing::TestParamInfo<ScrollConformance::ParamType>& info) {
                           return std::string(std::get<0>(info.param) == Which::Memory ? "Memory_"
                                                                                       : "Qt_") +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace plat::qt::testing
