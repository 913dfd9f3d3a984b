#pragma once
// The display backend: what the window layer asks of the toolkit that shows its windows.
//
// The layer owns every window semantic (handles, the tree, the queue, focus, controls,
// menus, dialogs, device contexts). A backend only
//   - shows one real window ("surface") per top-level window of the layer,
//   - keeps one ARGB32 backing image per surface, the size of the surface's inside,
//   - rasterises what the layer draws into those images and into bitmap images,
//   - turns host input into InputEvents delivered to one sink,
//   - waits for host events, mirrors the clipboard, writes screenshots and PDF files.
//
// Geometry: a surface's rectangle is its inside on screen (what the image covers). The host
// window manager draws the title bar and border around it; `frame()` reports their sizes so
// the layer can compute outer rectangles. The layer paints everything inside, including a
// window's menu bar, so backends normally ignore setMenuBar().
//
// Bytes: text comes as 8-bit bytes and is decoded with the font's charset (Oem = CP437,
// Ansi = Windows-1252), one character per byte, losslessly.
//
// Nothing here throws; failures are reported as 0 ids, false or nullopt.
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
#include "platform/win/printer.h"

namespace plat::backend {

using SurfaceId = std::uint32_t;  // 0 = none
using ImageId = std::uint32_t;    // bitmap images (memory DCs, bitmaps); 0 = none

struct FontMetrics {
  int height = 16, ascent = 13, descent = 3, internalLeading = 0, externalLeading = 0;
  int averageWidth = 8, maxWidth = 8;
};

// Sizes the host adds around a surface's inside, and fixed sizes of the layer's own parts.
struct FrameMetrics {
  int captionHeight = 20;  // above the inside: top border and title bar together
  int borderWidth = 4;     // left/right/bottom border
  int menuBarHeight = 20;  // height the layer uses for a painted menu bar
  int scrollBarSize = 16;  // width of a vertical / height of a horizontal scroll bar
};

// Where a drawing call goes: the backing image of a surface, or a bitmap image.
struct Target {
  SurfaceId surface = 0;
  ImageId image = 0;
};

// Drawing into images. Coordinates are image pixels (the layer adds each child window's
// origin); every call is limited to `clip`, a union of rectangles (empty = nothing drawn).
class Painter {
 public:
  virtual ~Painter() = default;
  virtual void fillRect(const Target&, std::span<const Rect> clip, Rect, Rgb) = 0;
  // Many small fills of one colour (a dotted focus frame): one call instead of one each.
  virtual void fillRects(const Target& t, std::span<const Rect> clip, std::span<const Rect> rects,
                         Rgb c) {
    for (const Rect& r : rects) fillRect(t, clip, r, c);
  }
  // Draws bytes with the top-left of the first cell at `topLeft`. When `back` is set the
  // cells (text extent × font height) are filled with it first (opaque mode).
  virtual void text(const Target&, std::span<const Rect> clip, Point topLeft,
                    std::string_view bytes, const gdi::FontDesc&, Rgb fore,
                    std::optional<Rgb> back) = 0;
  // A line of the given pen width. The end point itself is not drawn, so the corners of a
  // polyline are drawn once.
  virtual void line(const Target&, std::span<const Rect> clip, Point from, Point to, int width,
                    Rgb) = 0;
  virtual void invertRect(const Target&, std::span<const Rect> clip, Rect) = 0;
  // Copies the source pixels at `srcOrigin` onto `dstArea` with the raster operation.
  virtual void blit(const Target& dst, std::span<const Rect> clip, Rect dstArea, const Target& src,
                    Point srcOrigin, gdi::Rop) = 0;
  // Moves pixels of `area` by dx, dy within the same image; only pixels inside `clip` change.
  virtual void scroll(const Target&, Rect area, int dx, int dy, std::span<const Rect> clip) = 0;
  virtual void setPixel(const Target&, Point, Rgb) = 0;
  virtual std::optional<Rgb> pixel(const Target&, Point) = 0;
};

// Host input, delivered through the sink in the order it happened.
struct InputEvent {
  enum class Kind {
    KeyDown,
    KeyUp,
    Char,
    MouseMove,
    ButtonDown,
    ButtonUp,
    DoubleClick,
    Close,
    Resize,
    Activate,
    Deactivate,
    FocusIn,
    FocusOut,
    MenuCommand,
    Move,         // the window manager moved the surface: pos = inside's top-left on screen
    WindowState,  // minimised, maximised or restored by the window manager
  };
  Kind kind = Kind::KeyDown;
  SurfaceId surface = 0;
  std::uint16_t vk = 0;   // keys: Windows virtual-key number
  bool repeat = false;    // KeyDown: auto-repeat of a held key
  int button = 0;         // mouse: 0 left, 1 right, 2 middle
  std::uint8_t byte = 0;  // Char: the character as a Windows-1252 byte
  Point pos;              // mouse: position in the surface's image
  bool shift = false, ctrl = false, alt = false;
  bool leftDown = false, rightDown = false, middleDown = false;  // buttons held (mouse events)
  int width = 0, height = 0;  // Resize, WindowState: size of the inside
  int windowState = 0;  // WindowState: 0 restored, 1 minimised, 2 maximised (as msg::Size kinds)
  std::uint16_t command = 0;  // MenuCommand: the item id chosen in a native menu
  bool systemMenu = false;
};
using InputSink = std::function<void(const InputEvent&)>;

// A snapshot of a window's menu bar, for a backend that shows native menus.
struct MenuView {
  std::string text;
  std::uint16_t id = 0;
  std::uint16_t flags = 0;  // the layer's menu flag bits
  std::vector<MenuView> items;
};

enum class ShowCommand { Hide, Normal, Minimized, Maximized, NoActivate };

// What the host puts around a surface and how it treats it.
enum class SurfaceKind {
  Main,    // a window of its own with the host's frame (title, minimise and maximise)
  Dialog,  // a framed window that belongs to its owner (dialogs, message boxes)
  Bare,    // no frame at all, exactly where it is put, never focused (popup menus)
};
enum class CursorShape { Arrow, Hourglass, IBeam };

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool start(InputSink sink) = 0;
  virtual void stop() = 0;

  // Top-level surfaces. The image is created with the inside's size, filled white.
  virtual SurfaceId createSurface(std::string_view title, Rect insideOnScreen,
                                  SurfaceKind kind) = 0;
  virtual void destroySurface(SurfaceId) = 0;
  virtual void show(SurfaceId, ShowCommand) = 0;
  virtual void activate(SurfaceId) {}
  virtual void setTitle(SurfaceId, std::string_view bytes) = 0;  // Windows-1252 bytes
  virtual void setGeometry(SurfaceId,
                           Rect insideOnScreen) = 0;  // resizes the image, keeps its pixels
  virtual void setMenuBar(SurfaceId, const std::vector<MenuView>&) {}
  virtual void setCursor(CursorShape) {}
  // The image changed inside `area`: show it soon (area empty = the whole image).
  virtual void present(SurfaceId, Rect area = {}) = 0;

  // Bitmap images. `pixels` are 0xAARRGGBB, row by row, width * height of them.
  virtual ImageId createImage(int width, int height, Rgb fill) = 0;
  virtual ImageId createImageFromPixels(int width, int height,
                                        std::span<const std::uint32_t> pixels) = 0;
  virtual void destroyImage(ImageId) = 0;

  virtual Painter& painter() = 0;
  virtual FontMetrics metrics(const gdi::FontDesc&) = 0;
  virtual int charWidth(const gdi::FontDesc&, std::uint8_t byte) = 0;
  virtual int textWidth(const gdi::FontDesc& font, std::string_view bytes) {
    int width = 0;
    for (unsigned char c : bytes) width += charWidth(font, c);
    return width;
  }

  // Waits until host input arrives, wake() is called or the timeout passes, and delivers
  // pending input through the sink. wake() may be called from any thread.
  virtual void processEvents(std::uint32_t timeoutMs) = 0;
  virtual void wake() = 0;

  virtual Rect screen() = 0;
  virtual FrameMetrics frame() { return {}; }
  virtual void beep() {}

  // Clipboard text as Windows-1252 bytes (CR LF line ends as the programs wrote them).
  virtual void clipboardChanged(std::string_view ansiBytes) = 0;  // mirror to the host
  virtual std::optional<std::string> hostClipboard() = 0;         // nullopt: no text there

  // The host's session is ending (logout, shutdown, a termination signal): the backend calls
  // the handler, which asks the programs and returns whether they consent. `canRefuse` is
  // false when the host ends the session whatever the answer.
  using SessionEndHandler = std::function<bool(bool canRefuse)>;
  virtual void setSessionEndHandler(SessionEndHandler) {}

  // Writes the surface's image as a PNG file.
  virtual bool screenshot(SurfaceId, const std::string& pngPath) = 0;

  // A printer that writes PDF files (nullptr when the backend cannot print). `device` is
  // the device name of the WIN.INI "device=" line (the PDF printer takes any name).
  virtual std::unique_ptr<print::Printer> createPrinter(std::string_view /*device*/) {
    return nullptr;
  }
};

// The in-memory backend of the layer itself (platform/win): fixed metrics, plain images.
std::unique_ptr<Backend> makeMemoryBackend(int screenWidth = 1024, int screenHeight = 768);

}  // namespace plat::backend
