#pragma once
// Drawing resources the bars share, made at library start-up and freed at
// its end, and the per-window data blocks (window property atom 100).
#include <cstdint>
#include <string_view>

#include "platform/win/winapi.h"
#include "util/bytes.h"

namespace tolvex::bars {

using tolvex::get16;
using tolvex::put16;

struct BarResources {
  plat::Module module;
  plat::Gdi barFont, barBrush, shadowPen;
  int barFontHeight = 0, barMargin = 0, barHeight = 0;
  plat::Gdi frameUp, framePressed, lightOn, lightOff;
  int buttonWidth = 60, buttonHeight = 40, lightWidth = 17, lightHeight = 17;
  int sysFontHeight = 16, sysCharWidth = 8;
};

BarResources& resources();
bool createResources(plat::Module module);
void freeResources();
void ensureMetrics(plat::Window anyBar);

constexpr std::uint16_t kBlockAtom = 100;
constexpr plat::Rgb kBarGrey{192, 192, 192};
constexpr plat::Rgb kWhite{255, 255, 255};

// The window's data block, locked; null when it has none.
std::uint8_t* blockOf(plat::Window w);
bool attachBlock(plat::Window w, std::size_t bytes);
bool growBlock(plat::Window w, std::size_t bytes);
void freeBlock(plat::Window w);

// A bar window of class `cls` as a child of `parent`; its place and size
// come later from the layout.
plat::Window createBarWindow(plat::Window parent, std::string_view cls, std::uint32_t style);

// The upper-left and lower-right polylines of a rectangle's edge.
void upperLeft(plat::Dc dc, int x1, int y1, int x2, int y2);
void lowerRight(plat::Dc dc, int x1, int y1, int x2, int y2);

}  // namespace tolvex::bars
