#pragma once
// Window message numbers and style bits of the windowing system.
#include <cstdint>

namespace tolvex::wm {

constexpr std::uint16_t Create = 0x0001, Destroy = 0x0002, Size = 0x0005, Paint = 0x000F,
                        EraseBkgnd = 0x0014, InitDialog = 0x0110, Command = 0x0111,
                        HScroll = 0x0114, VScroll = 0x0115, InitMenu = 0x0116, MenuSelect = 0x011F,
                        MouseMove = 0x0200, LButtonDown = 0x0201, LButtonUp = 0x0202;

constexpr std::uint32_t Child = 0x40000000, Visible = 0x10000000, ClipSiblings = 0x04000000,
                        ClipChildren = 0x02000000, Border = 0x00800000, VScrollBar = 0x00200000,
                        HScrollBar = 0x00100000;

constexpr int SizeRestored = 0, SizeMaximized = 2;

// Scroll-bar request codes (line and page on either bar; thumb released).
constexpr int ScrollLineBack = 0, ScrollLineForward = 1, ScrollPageBack = 2, ScrollPageForward = 3,
              ScrollThumbPosition = 4;

inline std::int16_t lowSigned(std::intptr_t l) { return static_cast<std::int16_t>(l & 0xFFFF); }
inline std::int16_t highSigned(std::intptr_t l) {
  return static_cast<std::int16_t>((l >> 16) & 0xFFFF);
}

}  // namespace tolvex::wm

namespace tolvex::vk {

// Virtual-key codes the text window acts on; F1..F16 are handed back.
constexpr int Clear = 12, PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38,
              Right = 39, Down = 40, FirstFunction = 112, LastFunction = 127;

}  // namespace tolvex::vk
