#pragma once
// Handles, message parameters and geometry shared by every part of the window layer.
// Handles are 16-bit table indices because programs pack them into message words.
#include <compare>
#include <cstdint>

namespace plat {

template <class Tag>
struct Handle {
  std::uint16_t v = 0;
  constexpr Handle() = default;
  constexpr explicit Handle(std::uint16_t value) : v(value) {}
  constexpr explicit operator bool() const { return v != 0; }
  friend constexpr auto operator<=>(Handle, Handle) = default;
};

using Window = Handle<struct WindowTag>;
using Menu = Handle<struct MenuTag>;
using Gdi = Handle<struct GdiTag>;        // font, pen, brush or bitmap
using Dc = Handle<struct DcTag>;          // device context
using Block = Handle<struct BlockTag>;    // movable memory block
using Module = Handle<struct ModuleTag>;  // instance / module with resources
using Accels = Handle<struct AccelTag>;   // accelerator table

using WParam = std::uint32_t;  // at least 16 bits
using LParam = std::intptr_t;  // as wide as a pointer
using Result = std::intptr_t;
using MessageId = std::uint32_t;

constexpr std::uint16_t loWord(LParam l) {
  return static_cast<std::uint16_t>(static_cast<std::uintptr_t>(l) & 0xFFFFu);
}
constexpr std::uint16_t hiWord(LParam l) {
  return static_cast<std::uint16_t>((static_cast<std::uintptr_t>(l) >> 16) & 0xFFFFu);
}
constexpr std::int16_t loSigned(LParam l) { return static_cast<std::int16_t>(loWord(l)); }
constexpr std::int16_t hiSigned(LParam l) { return static_cast<std::int16_t>(hiWord(l)); }
// Packs two words into the low 32 bits, as a 16-bit program would see a long parameter.
constexpr LParam packWords(std::uint16_t lo, std::uint16_t hi) {
  return static_cast<LParam>((static_cast<std::uint32_t>(hi) << 16) | lo);
}
constexpr LParam packPoint(int x, int y) {
  return packWords(static_cast<std::uint16_t>(static_cast<std::int16_t>(x)),
                   static_cast<std::uint16_t>(static_cast<std::int16_t>(y)));
}

struct Point {
  int x = 0, y = 0;
  friend constexpr bool operator==(Point, Point) = default;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  constexpr int width() const { return right - left; }
  constexpr int height() const { return bottom - top; }
  constexpr bool empty() const { return right <= left || bottom <= top; }
  constexpr bool contains(Point p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

Rect intersect(const Rect& a, const Rect& b);
Rect unite(const Rect& a, const Rect& b);  // bounding box; an empty side is ignored
Rect offset(const Rect& r, int dx, int dy);

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

struct Message {
  Window to;
  MessageId id = 0;
  WParam w = 0;
  LParam l = 0;
  std::uint32_t time = 0;
  Point cursor;
};

using WindowProc = Result (*)(Window, MessageId, WParam, LParam);
// Dialog procedures return nonzero when they handled the message.
using DialogProc = Result (*)(Window, MessageId, WParam, LParam);

}  // namespace plat
