#pragma once
// Device contexts and GDI objects. Every window has a backing image; a device context
// draws into it at any time, inside or outside painting. Text is 8-bit bytes decoded by
// the selected font's character set (OEM = code page 437, ANSI = Windows-1252).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/win/handles.h"

namespace plat {

// ---------- painting and invalidation
struct PaintScope {
  Dc dc;
  Rect area;  // the invalid area being painted
  bool erase = false;
};
PaintScope beginPaint(Window);
void endPaint(Window, const PaintScope&);
void invalidateRect(Window, std::optional<Rect> area, bool erase);
void validateRect(Window, std::optional<Rect> area);
std::optional<Rect> updateRect(Window);  // the invalid area, if any
void updateWindow(Window);               // paints now if invalid
// Moves the pixels of `area` (the client area when empty) by dx, dy within `clip`;
// the uncovered part becomes invalid (erase marked).
void scrollWindow(Window, int dx, int dy, std::optional<Rect> area, std::optional<Rect> clip);
Dc getDc(Window);  // {} = the screen: metrics and caps, no drawing
void releaseDc(Window, Dc);

namespace gdi {

enum class StockFont { System, SystemFixed, OemFixed, AnsiVar, AnsiFixed, DeviceDefault };
enum class Charset : std::uint8_t { Ansi = 0, Oem = 255 };
enum class Rop { SourceCopy, Invert, SourceInvert, SourceAnd, SourcePaint, Black, White };
enum class BkMode { Transparent = 1, Opaque = 2 };
enum Align : unsigned {
  Left = 0,
  UpdateCurrentPos = 1,
  Right = 2,
  Center = 6,
  Top = 0,
  Bottom = 8,
  Baseline = 24,
  HorizontalAlignMask = 6,  // Left, Right or Center
  VerticalAlignMask = 24,   // Top, Bottom or Baseline
};
enum DrawFlags : unsigned {
  DtLeft = 0,
  DtCenter = 1,
  DtRight = 2,
  DtVCenter = 4,
  DtBottom = 8,
  DtWordBreak = 0x10,
  DtSingleLine = 0x20,
  DtExpandTabs = 0x40,
  DtNoClip = 0x100,
  DtCalcRect = 0x400,
  DtNoPrefix = 0x800,
};

struct FontDesc {
  std::string face;  // "helv", "Courier", ...
  int height = 0;    // pixels; negative = character height, 0 = default
  int weight = 400;
  bool italic = false;
  bool fixedPitch = false;
  Charset charset = Charset::Ansi;
};
struct TextMetrics {
  int height = 0, ascent = 0, descent = 0, internalLeading = 0, externalLeading = 0;
  int averageWidth = 0, maxWidth = 0;
  Charset charset = Charset::Ansi;
};

Gdi stockFont(StockFont);
Gdi stockPen(Rgb);  // white, black (shared, never destroyed)
Gdi stockBrush(Rgb);
Gdi hollowBrush();  // fills nothing (outlines only with rectangle())
Gdi nullPen();      // draws no lines
Gdi createFont(const FontDesc&);
Gdi createPen(int width, Rgb);
Gdi createSolidBrush(Rgb);
Gdi createBitmap(int width, int height);
Gdi createCompatibleBitmap(Dc, int width, int height);
bool deleteObject(Gdi);  // stock objects are kept
bool isObject(Gdi);
std::pair<int, int> bitmapSize(Gdi);
std::optional<FontDesc> fontDesc(Gdi);

Gdi selectObject(Dc, Gdi);  // returns the previous object of that kind
Gdi currentFont(Dc);
Rgb setTextColor(Dc, Rgb);
Rgb setBackColor(Dc, Rgb);
Rgb textColor(Dc);
Rgb backColor(Dc);
BkMode setBackMode(Dc, BkMode);
unsigned setTextAlign(Dc, unsigned align);
Point moveTo(Dc, Point);
Point currentPosition(Dc);
Point setOrigin(Dc, Point);  // device origin of the window area the DC draws into

TextMetrics textMetrics(Dc);
int charWidth(Dc, std::uint8_t byte);
int textWidth(Dc, std::string_view bytes);
std::pair<int, int> textExtent(Dc, std::string_view bytes);

bool textOut(Dc, int x, int y, std::string_view bytes);
// Clipped, opaque when `opaqueRect` is given.
bool extTextOut(Dc, int x, int y, std::optional<Rect> opaqueRect, std::string_view bytes);
int drawText(Dc, std::string_view bytes, Rect, unsigned flags);  // returns the text height
bool fillRect(Dc, Rect, Gdi brush);
bool frameRect(Dc, Rect, Gdi brush);
bool rectangle(Dc, Rect);  // current pen outline, current brush inside
bool polyline(Dc, std::span<const Point>);
bool lineTo(Dc, Point);
bool invertRect(Dc, Rect);
bool setPixel(Dc, Point, Rgb);
std::optional<Rgb> getPixel(Dc, Point);

Dc createCompatibleDc(Dc);  // memory DC; select a bitmap into it
bool deleteDc(Dc);
bool bitBlt(Dc dst, Rect dstArea, Dc src, Point srcOrigin, Rop = Rop::SourceCopy);

enum class Cap { HorzRes, VertRes, NumColors, BitsPixel, LogPixelsX, LogPixelsY };
int deviceCaps(Dc, Cap);

enum class Metric {
  ScreenWidth,
  ScreenHeight,
  MenuBarHeight,
  CaptionHeight,
  BorderWidth,
  BorderHeight,
  VScrollWidth,
  HScrollHeight,
  FrameWidth,
  FrameHeight
};
int systemMetric(Metric);

}  // namespace gdi
}  // namespace plat
