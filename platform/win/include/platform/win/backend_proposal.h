#pragma once
// What the window layer needs from a display backend (proposal; the backend engineer owns
// backend.h). The layer owns every Windows semantic; a backend only shows top-level
// surfaces, keeps one backing image per surface, rasterises, and reports input.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/handles.h"

namespace plat::backend {

using SurfaceId = std::uint32_t;   // 0 = none
using ImageId = std::uint32_t;     // bitmap images (memory DCs, bitmaps); 0 = none

struct FontMetrics {
  int height = 16, ascent = 13, descent = 3, internalLeading = 0, externalLeading = 0;
  int averageWidth = 8, maxWidth = 8;
};

// Drawing into a surface's backing image or a bitmap image. Coordinates are image pixels;
// every call is clipped to `clip` (a union of rectangles; empty vector = nothing drawn).
struct Target {
  SurfaceId surface = 0;   // either a surface ...
  ImageId image = 0;       // ... or an image
};
class Painter {
 public:
  virtual ~Painter() = default;
  virtual void fillRect(const Target&, std::span<const Rect> clip, Rect, Rgb) = 0;
  // Bytes decoded with the font's charset (Oem -> CP437, Ansi -> 1252) by the backend.
  // Opaque: the text cell box is filled with `back` first.
  virtual void text(const Target&, std::span<const Rect> clip, Point topLeft, std::string_view bytes,
                    const gdi::FontSpec&, Rgb fore, std::optional<Rgb> back) = 0;
  virtual void line(const Target&, std::span<const Rect> clip, Point from, Point to, int width, Rgb) = 0;
  virtual void invertRect(const Target&, std::span<const Rect> clip, Rect) = 0;
  virtual void blit(const Target& dst, std::span<const Rect> clip, Rect dstArea, const Target& src,
                    Point srcOrigin, gdi::Rop) = 0;
  // Moves pixels of `area` by dx, dy (within the image), clipped.
  virtual void scroll(const Target&, Rect area, int dx, int dy, std::span<const Rect> clip) = 0;
  virtual void setPixel(const Target&, Point, Rgb) = 0;
  virtual std::optional<Rgb> pixel(const Target&, Point) = 0;
};

// Input from the user, delivered by the backend into the layer's queue.
struct InputEvent {
  enum class Kind { KeyDown, KeyUp, Char, MouseMove, ButtonDown, ButtonUp, DoubleClick, Close, Resize, Activate,
                    Deactivate, MenuCommand };
  Kind kind = Kind::KeyDown;
  SurfaceId surface = 0;
  std::uint16_t vk = 0;        // Windows VK number (keys); button 0 = left, 1 = right (mouse)
  std::uint8_t byte = 0;       // Char: the byte in the window's code page
  Point pos;                   // mouse: surface (client) coordinates
  bool shift = false, ctrl = false, alt = false;
  int width = 0, height = 0;   // Resize: new client size
  std::uint16_t command = 0;   // MenuCommand: the item id chosen in a native menu
  bool systemMenu = false;
};
using InputSink = std::function<void(const InputEvent&)>;

// A snapshot of a window's menu bar for a backend that shows native menus.
struct MenuView {
  std::string text;
  std::uint16_t id = 0;
  std::uint16_t flags = 0;     // mf:: bits
  std::vector<MenuView> items;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool start(InputSink sink) = 0;
  virtual void stop() = 0;

  // Top-level surfaces: the backing image is the client area.
  virtual SurfaceId createSurface(std::string_view title, Rect clientOnScreen, bool popup) = 0;
  virtual void destroySurface(SurfaceId) = 0;
  virtual void showSurface(SurfaceId, bool visible, int showCommand) = 0;
  virtual void setTitle(SurfaceId, std::string_view bytes) = 0;
  virtual void setGeometry(SurfaceId, Rect clientOnScreen) = 0;   // resizes the image too
  virtual void setMenuBar(SurfaceId, const std::vector<MenuView>&) = 0;
  virtual void setCursor(int shape) = 0;    // 0 arrow, 1 hourglass, 2 I-beam
  virtual void present(SurfaceId) = 0;      // the image changed: show it soon

  // Bitmap images.
  virtual ImageId createImage(int width, int height, Rgb fill) = 0;
  virtual void destroyImage(ImageId) = 0;

  virtual Painter& painter() = 0;
  virtual FontMetrics metrics(const gdi::FontSpec&) = 0;
  virtual int charWidth(const gdi::FontSpec&, std::uint8_t byte) = 0;

  // Event loop: waits until input arrives, wake() is called or the timeout passes, and
  // delivers pending input through the sink.
  virtual void processEvents(std::uint32_t timeoutMs) = 0;
  virtual void wake() = 0;

  virtual Rect screen() = 0;
  virtual void clipboardChanged(std::string_view ansiBytes) = 0;   // mirror to the host
  virtual std::optional<std::string> hostClipboard() = 0;         // host text as 1252 bytes
  virtual bool screenshot(SurfaceId, const std::string& pngPath) = 0;
};

// The in-memory backend of the layer itself: fixed 8x16 metrics, plain images, no screen.
std::unique_ptr<Backend> makeMemoryBackend(int screenWidth = 1024, int screenHeight = 768);

}  // namespace plat::backend
