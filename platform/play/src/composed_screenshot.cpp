// Composes a top-level window and the windows it owns into one picture: a hidden surface
// of the backend is painted with each window's frame and image, then written as a PNG.
#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/play/screenshot.h"
#include "platform/win/backend.h"
#include "platform/win/host.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace plat::play {

namespace {

constexpr Rgb Desktop{0, 128, 128};
constexpr Rgb Face{192, 192, 192};
constexpr Rgb CaptionBlue{0, 0, 128};
constexpr Rgb Black{0, 0, 0};
constexpr Rgb White{255, 255, 255};

// Equal outer and inside rectangles mark a window without a frame; drawFrame relies on that.
struct Placed {
  Window window;
  std::uint32_t surface = 0;
  Rect outer;   // screen
  Rect inside;  // screen: what the surface's image covers
};

// Follows the owner chain upwards, so a message box owned by a dialog of the root counts too. The
// root itself does not, as the walk starts at its owner.
bool ownedBy(Window w, Window root) {
  for (Window o = ownerOf(w); o; o = ownerOf(o))
    if (o == root) return true;
  return false;
}

std::optional<Placed> place(Window w) {
  const std::uint32_t surface = host::surfaceOf(w);
  if (!surface || !isVisible(w) || isMinimized(w)) return std::nullopt;
  const Rect outer = windowRect(w);
  const Point client = clientToScreen(w, {0, 0});
  const Point inImage = host::toSurface(w, {0, 0});
  // Screen position of the image's top-left pixel. With the client at (104, 142), its offset in
  // the image (0, 20) and outer.left 100, the origin is (104, 122) and the border 4, which also
  // comes off the right and bottom. The max below keeps a tiny window from giving an inverted
  // rectangle.
  const Point origin{client.x - inImage.x, client.y - inImage.y};
  const int border = origin.x - outer.left;  // 0 for unframed popups
  const Rect inside{origin.x, origin.y, std::max(origin.x, outer.right - border),
                    std::max(origin.y, outer.bottom - border)};
  return Placed{w, surface, outer, inside};
}

// The root first, then the windows it owns in the order they came, the active one last.
std::vector<Placed> windowsToDraw(Window root) {
  std::vector<Window> order{root};
  for (Window w : topLevelWindows())
    if (w != root && ownedBy(w, root)) order.push_back(w);
  const Window active = activeWindow();
  // Starts after the root so that it stays at the bottom, and moves the active window to the end
  // so that it is painted over the others; the rest keep their order.
  std::stable_partition(order.begin() + 1, order.end(), [&](Window w) { return w != active; });
  std::vector<Placed> out;
  for (Window w : order)
    if (auto p = place(w)) out.push_back(*p);
  return out;
}

constexpr Rgb Shadow{128, 128, 128};

struct Canvas {
  backend::Painter& paint;
  const backend::Target& target;
  std::span<const Rect> clip;
  void fill(Rect r, Rgb c) const { paint.fillRect(target, clip, r, c); }
};

// A caption button: face grey with a white top-left edge and a shadowed bottom-right one.
void raisedBox(const Canvas& c, Rect r) {
  c.fill(r, Face);
  c.fill(Rect{r.left, r.top, r.right, r.top + 1}, White);
  c.fill(Rect{r.left, r.top, r.left + 1, r.bottom}, White);
  c.fill(Rect{r.left, r.bottom - 1, r.right, r.bottom}, Shadow);
  c.fill(Rect{r.right - 1, r.top, r.right, r.bottom}, Shadow);
}

// The small solid triangle of the minimise (down) and maximise (up) boxes.
void arrow(const Canvas& c, Rect r, bool up) {
  // Row 0 is the one-pixel tip and row 3 the base, 7 pixels wide. Pointing up in an 18 by 18 box
  // at (0, 0), they lie at y = 7 and y = 10.
  const int cx = r.left + r.width() / 2, cy = r.top + r.height() / 2;
  for (int row = 0; row < 4; ++row) {
    const int y = up ? cy - 2 + row : cy + 1 - row;
    c.fill(Rect{cx - row, y, cx + row + 1, y + 1}, Black);
  }
}

// The control-menu box at the left of the caption and, for main windows, the minimise
// and maximise boxes at its right; returns the span left for the title.
std::pair<int, int> captionBoxes(const Canvas& c, Rect caption, std::uint32_t style, bool owned) {
  const int side = caption.height();
  int left = caption.left, right = caption.right;
  if (style & ws::SysMenu) {
    const Rect box{left, caption.top, left + side, caption.bottom};
    raisedBox(c, box);
    const int mid = box.top + side / 2;
    c.fill(Rect{box.left + 4, mid - 1, box.right - 4, mid + 2}, Black);
    c.fill(Rect{box.left + 5, mid, box.right - 5, mid + 1}, White);
    left += side;
  }
  // The maximise box goes first and so takes the outer right place, with the minimise box to its
  // left. A caption from 4 to 636, 18 high, with all three boxes leaves 22 to 600.
  if (!owned && (style & ws::MaximizeBox)) {
    const Rect box{right - side, caption.top, right, caption.bottom};
    raisedBox(c, box);
    arrow(c, box, true);
    right -= side;
  }
  if (!owned && (style & ws::MinimizeBox)) {
    const Rect box{right - side, caption.top, right, caption.bottom};
    raisedBox(c, box);
    arrow(c, box, false);
    right -= side;
  }
  return {left, right};
}

void drawFrame(backend::Backend& b, const backend::Target& t, std::span<const Rect> clip,
               const Placed& p, Point shift) {
  if (p.outer == p.inside) return;
  backend::Painter& paint = b.painter();
  const Rect outer = offset(p.outer, shift.x, shift.y);
  const Rect inside = offset(p.inside, shift.x, shift.y);
  const bool dialog = static_cast<bool>(ownerOf(p.window).v);
  paint.fillRect(t, clip, outer, Black);
  // One pixel in from the edge, so the black fill remains as an outline. The part under the image
  // is covered by the later blit.
  paint.fillRect(t, clip, Rect{outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1},
                 dialog ? CaptionBlue : Face);
  const int border = inside.left - outer.left;
  // Caption is a mask of more than one bit, so all of it must match. A top margin no wider than
  // the border leaves no room for a caption.
  if ((styleOf(p.window) & ws::Caption) != ws::Caption || inside.top - outer.top <= border) return;
  const Rect caption{inside.left, outer.top + border, inside.right, inside.top - 1};
  paint.fillRect(t, clip, caption, CaptionBlue);
  paint.fillRect(t, clip, Rect{inside.left, inside.top - 1, inside.right, inside.top}, Black);
  const auto [left, right] =
      captionBoxes(Canvas{paint, t, clip}, caption, styleOf(p.window), dialog);
  gdi::FontDesc font;
  font.face = "helv";
  font.weight = 700;
  const std::string title = windowText(p.window, 256);
  const int width = b.textWidth(font, title);
  const int height = b.metrics(font).height;
  // Centres the title between the boxes, but starts at least 2 pixels in when it is too wide.
  // Between 22 and 600, a title 100 wide starts at 22 + 239 = 261.
  const Point at{left + std::max(2, (right - left - width) / 2),
                 caption.top + (caption.height() - height) / 2};
  const Rect span{left, caption.top, right, caption.bottom};
  // Keeps a long title from running over the boxes on the right; only the first clip rectangle is
  // used.
  const std::array<Rect, 1> captionClip{intersect(span, clip.empty() ? span : clip[0])};
  paint.text(t, captionClip, at, title, font, White, std::nullopt);
}

}  // namespace

bool writeComposedScreenshot(Window top, const std::string& pngPath) {
  if (!host::started() || !isWindow(top)) return false;
  const std::vector<Placed> windows = windowsToDraw(topLevelOf(top));
  if (windows.empty()) return false;
  Rect bounds = windows.front().outer;
  for (const Placed& p : windows)
    bounds = Rect{std::min(bounds.left, p.outer.left), std::min(bounds.top, p.outer.top),
                  std::max(bounds.right, p.outer.right), std::max(bounds.bottom, p.outer.bottom)};
  backend::Backend& b = host::activeBackend();
  const backend::SurfaceId canvas = b.createSurface("", bounds, backend::SurfaceKind::Bare);
  if (!canvas) return false;
  const backend::Target target{canvas, 0};
  // Maps screen to canvas coordinates: a leftmost edge at x = -30 gives a shift of 30, so that
  // edge lands on 0.
  const Point shift{-bounds.left, -bounds.top};
  const std::array<Rect, 1> all{Rect{0, 0, bounds.width(), bounds.height()}};
  b.painter().fillRect(target, all, all[0], Desktop);
  // Frame before image, because the frame's fills cover the image area as well. Each window paints
  // over those before it in the list.
  for (const Placed& p : windows) {
    drawFrame(b, target, all, p, shift);
    const Rect area = offset(p.inside, shift.x, shift.y);
    b.painter().blit(target, all, area, backend::Target{p.surface, 0}, {0, 0},
                     gdi::Rop::SourceCopy);
  }
  const bool written = b.screenshot(canvas, pngPath);
  b.destroySurface(canvas);
  return written;
}

}  // namespace plat::play
