#pragma once
// What the gallery draws itself: bevels, a panel of shapes, colours, fonts and an
// inverted selection, and a status bar. All through the layer's device contexts.
#include <string_view>

#include "platform/win/handles.h"

namespace gallery {

inline constexpr plat::Rgb kFace{192, 192, 192};
inline constexpr plat::Rgb kShadow{128, 128, 128};
inline constexpr plat::Rgb kLight{255, 255, 255};
inline constexpr plat::Rgb kBlack{0, 0, 0};

// A one-pixel 3-D edge: raised = light top/left, dark bottom/right.
void drawEdge(plat::Dc dc, plat::Rect r, bool raised);
void drawPanel(plat::Dc dc, plat::Rect area, bool oemText);
void drawStatusBar(plat::Dc dc, plat::Rect area, std::string_view text);

}  // namespace gallery
