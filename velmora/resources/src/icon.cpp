#include "parts.h"

namespace velmora::resources::detail {

// A 32 x 32 envelope on a grey face.
plat::BitmapResource Icon() {
  constexpr int kSize = 32;
  plat::BitmapResource icon;
  icon.width = kSize;
  icon.height = kSize;
  icon.pixels.assign(kSize * kSize, plat::Rgb{192, 192, 192});
  const plat::Rgb paper{255, 255, 224}, ink{0, 0, 128};
  auto at = [&](int x, int y) -> plat::Rgb& {
    return icon.pixels[static_cast<std::size_t>(y * kSize + x)];
  };
  for (int y = 7; y <= 24; ++y)
    for (int x = 3; x <= 28; ++x) at(x, y) = (y == 7 || y == 24 || x == 3 || x == 28) ? ink : paper;
  // The flap: two lines from the top corners to the middle.
  for (int x = 3; x <= 28; ++x) {
    const int y = 7 + (x <= 15 ? x - 3 : 28 - x) * 9 / 12;
    at(x, y) = ink;
  }
  return icon;
}

}  // namespace velmora::resources::detail
