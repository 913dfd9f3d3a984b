/*
 * Builds in memory the strings, bitmaps, icon and dialog that make up the library's resource set.
 * The pictures are plain pixel vectors: filled makes a canvas of one colour, and the lamp, button
 * and bomb routines draw over it through put, which clips. libraryResources files the results
 * under their ids in one ResourceSet and returns it by value, so no state is shared and each call
 * draws everything afresh.
 */
#include "resources/library_resources.h"

#include <cmath>
#include <iterator>

#include "platform/win/messages.h"
#include "tolvex/tolvex.h"

namespace tolvex {
namespace {

using plat::Rgb;

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kGrey{192, 192, 192}, kShadow{128, 128, 128};

plat::BitmapResource filled(int w, int h, Rgb colour) {
  return {w, h, std::vector<Rgb>(static_cast<std::size_t>(w) * h, colour)};
}

// Pixels lie row by row, so in a 17-wide lamp (3, 2) is index 2 * 17 + 3 = 37. Without the range
// test, x = width would land on the start of the next row.
void put(plat::BitmapResource& b, int x, int y, Rgb c) {
  if (x >= 0 && y >= 0 && x < b.width && y < b.height)
    b.pixels[static_cast<std::size_t>(y) * b.width + x] = c;
}

// A round lamp on black: a lit one glows red with a highlight, a dark one is dull.
plat::BitmapResource light(bool lit) {
  plat::BitmapResource b = filled(17, 17, kBlack);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 17; ++x) {
      // Distance from the centre pixel (8, 8) picks the zone: (8, 0) at 8.0 stays black, (8, 1) at
      // 7.0 is rim, and anything up to 6.5 is the face.
      const double d = std::hypot(x - 8.0, y - 8.0);
      if (d > 7.5) continue;
      Rgb c = lit ? Rgb{255, 32, 32} : Rgb{96, 0, 0};
      if (d > 6.5) c = lit ? Rgb{160, 0, 0} : Rgb{64, 0, 0};
      if (lit && std::hypot(x - 6.0, y - 6.0) < 2.0) c = Rgb{255, 200, 200};
      put(b, x, y, c);
    }
  return b;
}

// A 60 x 40 button face: grey with a two-pixel bevel, raised or pressed in.
plat::BitmapResource buttonFrame(bool pressed) {
  plat::BitmapResource b = filled(60, 40, kGrey);
  // The names mean the top-left and bottom-right edges; swapping their colours is all that makes
  // the face look pressed.
  const Rgb light = pressed ? kShadow : kWhite, dark = pressed ? kWhite : kShadow;
  for (int x = 0; x < 60; ++x) {
    put(b, x, 0, kBlack);
    put(b, x, 39, kBlack);
  }
  for (int y = 0; y < 40; ++y) {
    put(b, 0, y, kBlack);
    put(b, 59, y, kBlack);
  }
  // Each pass draws one ring of the bevel inside the black border. Columns are drawn after rows
  // and so win the shared corners: (1, 38) ends up light and (58, 1) dark.
  for (int i = 1; i <= 2; ++i) {
    for (int x = i; x < 60 - i; ++x) {
      put(b, x, i, light);
      put(b, x, 39 - i, dark);
    }
    for (int y = i; y < 40 - i; ++y) {
      put(b, i, y, light);
      put(b, 59 - i, y, dark);
    }
  }
  return b;
}

// A round black bomb with a lit fuse, on grey.
plat::BitmapResource bomb() {
  plat::BitmapResource b = filled(32, 32, kGrey);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      if (std::hypot(x - 14.0, y - 19.0) < 10.5) put(b, x, y, kBlack);
      if (std::hypot(x - 10.0, y - 15.0) < 2.5) put(b, x, y, kShadow);
    }
  for (int i = 0; i < 6; ++i) put(b, 20 + i, 9 - i, Rgb{128, 64, 0});
  for (const auto& [dx, dy] :
       {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, -2}, {-2, -2}, {2, 2}})
    put(b, 27 + dx, 3 + dy, Rgb{255, 255, 0});
  return b;
}

plat::DialogTemplate errorDialog() {
  plat::DialogTemplate d;
  d.caption = "Torvane Error";
  d.style = plat::ws::Popup | plat::ws::Caption | plat::ws::SysMenu | plat::ds::ModalFrame |
            plat::ds::SetFont;
  d.x = 22;
  d.y = 64;
  d.cx = 134;
  d.cy = 85;
  d.font = "Helv";
  d.points = 8;
  // The icon control's text is the resource name under which libraryResources files the bomb, so
  // the two must stay equal.
  d.items = {
      {"STATIC", TOLVEX_ICON_BOMB, 0xFFFF, plat::ss::Icon, 5, 10, 20, 30},
      {"STATIC", "", TOLVEX_IDC_ERRORTEXT, plat::ss::Left, 26, 8, 104, 56},
      {"BUTTON", "Ok", 1, std::uint32_t{plat::bs::DefPushButton} | plat::ws::TabStop, 46, 66, 36,
       14},
  };
  return d;
}

}  // namespace

plat::ResourceSet libraryResources() {
  plat::ResourceSet set;
  constexpr const char* labels[] = {"IM", "HS", "AA", "CD", "OH", "RD", "SD", "TR", "MR"};
  static_assert(std::size(labels) == TOLVEX_IDS_LIGHT_LAST - TOLVEX_IDS_LIGHT_FIRST + 1,
                "one label per light");
  // A label's place in the array decides its id, so reordering the array relabels the lights.
  for (std::uint16_t id = TOLVEX_IDS_LIGHT_FIRST; id <= TOLVEX_IDS_LIGHT_LAST; ++id)
    set.strings[id] = labels[id - TOLVEX_IDS_LIGHT_FIRST];
  // Alternative 0 of ResId holds a number; alternative 1, used for the icon below, holds a name.
  const auto number = [](std::uint16_t id) { return plat::ResId{std::in_place_index<0>, id}; };
  set.bitmaps.push_back({number(TOLVEX_BMP_LIGHT_ON), light(true)});
  set.bitmaps.push_back({number(TOLVEX_BMP_LIGHT_OFF), light(false)});
  set.bitmaps.push_back({number(TOLVEX_BMP_BUTTON_UP), buttonFrame(false)});
  set.bitmaps.push_back({number(TOLVEX_BMP_BUTTON_DOWN), buttonFrame(true)});
  set.icons.push_back({plat::ResId{std::in_place_index<1>, TOLVEX_ICON_BOMB}, bomb()});
  plat::DialogTemplate dialog = errorDialog();
  set.dialogs.push_back({number(TOLVEX_DLG_ERROR), std::move(dialog)});
  return set;
}

}  // namespace tolvex
