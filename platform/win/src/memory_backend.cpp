// The in-memory backend: plain images, fixed 8x16 metrics for every font, no screen.
// Fast logic tests run on it; glyphs are drawn as small blocks so that text leaves pixels.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

#include "platform/win/backend.h"
#include "png_writer.h"

namespace plat::backend {

namespace {

// Pixels are kept as 0x00RRGGBB, so Rgb{0x12, 0x34, 0x56} packs to 0x123456. The top byte stays
// zero, which is why the inverting code masks with 0xFFFFFF.
std::uint32_t pack(Rgb c) { return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; }
Rgb unpack(std::uint32_t p) {
  return Rgb{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
             static_cast<std::uint8_t>(p)};
}

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  // Keeps the overlapping top-left part and makes new area white: going from 4x4 to 6x2 keeps
  // columns 0 to 3 of rows 0 and 1 and whitens columns 4 and 5. Negative sizes count as zero.
  void resize(int w, int h) {
    std::vector<std::uint32_t> next(
        static_cast<std::size_t>(std::max(0, w)) * static_cast<std::size_t>(std::max(0, h)),
        0xFFFFFF);
    // Source rows step by the old width and target rows by the new one, so width and height may
    // change only after this copy.
    for (int y = 0; y < std::min(h, height); ++y)
      for (int x = 0; x < std::min(w, width); ++x)
        next[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
             static_cast<std::size_t>(x)] =
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
    pixels.swap(next);
    width = std::max(0, w);
    height = std::max(0, h);
  }
  // at() does no bounds check, so callers test here first or clamp their loops to the image.
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::uint32_t& at(int x, int y) {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

struct SurfaceData {
  Image image;
  std::string title;
  Rect rect;
  bool visible = false;
};

// Surfaces and images are both Image objects in maps keyed by id. The class is its own Painter:
// drawing calls look up the target with imageOf, clamp to the clip and write straight into its
// pixels, and do nothing when the id is unknown. The mutex covers just the wake flag, not the maps
// or the pixels.
class MemoryBackend final : public Backend, private Painter {
 public:
  MemoryBackend(int w, int h) : screen_{0, 0, w, h} {}

  bool start(InputSink sink) override {
    sink_ = std::move(sink);
    return true;
  }
  // The id counter is not reset, so an id from before stop does not come to name something created
  // later.
  void stop() override {
    surfaces_.clear();
    images_.clear();
  }

  SurfaceId createSurface(std::string_view title, Rect inside, SurfaceKind) override {
    const SurfaceId id = ++nextId_;
    SurfaceData& s = surfaces_[id];
    s.title = std::string(title);
    s.rect = inside;
    s.image.resize(inside.width(), inside.height());
    return id;
  }
  void destroySurface(SurfaceId id) override { surfaces_.erase(id); }
  // Like setTitle and setGeometry, this ignores an unknown id. Visibility is only recorded;
  // drawing does not depend on it.
  void show(SurfaceId id, ShowCommand cmd) override {
    if (auto it = surfaces_.find(id); it != surfaces_.end())
      it->second.visible = cmd != ShowCommand::Hide;
  }
  void setTitle(SurfaceId id, std::string_view bytes) override {
    if (auto it = surfaces_.find(id); it != surfaces_.end()) it->second.title = std::string(bytes);
  }
  void setGeometry(SurfaceId id, Rect inside) override {
    if (auto it = surfaces_.find(id); it != surfaces_.end()) {
      it->second.rect = inside;
      // Old content survives in the overlap and the rest becomes white; nothing here asks the
      // window to repaint.
      it->second.image.resize(inside.width(), inside.height());
    }
  }
  // Drawing already lands in the surface's image, which is what screenshot and pixel read, so
  // there is nothing to copy out.
  void present(SurfaceId, Rect) override {}

  ImageId createImage(int width, int height, Rgb fill) override {
    // Surfaces and images share one counter. It is raised before use, so ids start at 1 and 0 is
    // left to mean none.
    const ImageId id = ++nextId_;
    Image& img = images_[id];
    img.width = width;
    img.height = height;
    img.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                      pack(fill));
    return id;
  }
  ImageId createImageFromPixels(int width, int height,
                                std::span<const std::uint32_t> pixels) override {
    // More pixels than needed are accepted and the surplus ignored; too few give id 0, and the
    // check comes before an id is used up.
    if (pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
      return 0;
    const ImageId id = createImage(width, height, Rgb{});
    Image& img = images_[id];
    // Dropping the top byte keeps the 0x00RRGGBB form, so later comparisons and raster operations
    // see no stray bits.
    for (std::size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = pixels[i] & 0xFFFFFF;
    return id;
  }
  void destroyImage(ImageId id) override { images_.erase(id); }

  Painter& painter() override { return *this; }
  // The 16 pixel height and the 8 pixel width must agree with the constants in text(), or measured
  // and drawn text would drift apart.
  FontMetrics metrics(const gdi::FontDesc&) override { return FontMetrics{16, 13, 3, 0, 0, 8, 8}; }
  int charWidth(const gdi::FontDesc&, std::uint8_t) override { return 8; }

  void processEvents(std::uint32_t timeoutMs) override {
    std::unique_lock lock(mutex_);
    // A wake that came before this call is still recorded in woken_, so it returns at once. A
    // timeout of 0 does not wait at all.
    if (!woken_ && timeoutMs > 0)
      cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return woken_; });
    // Clearing the flag consumes the wake; several wakes before one call count as one.
    woken_ = false;
  }
  void wake() override {
    {
      // The flag is set under the mutex so that a waiter cannot miss it between testing the
      // predicate and going to sleep. The lock is released before the notify, so the woken thread
      // need not wait for it.
      std::lock_guard lock(mutex_);
      woken_ = true;
    }
    cv_.notify_all();
  }

  Rect screen() override { return screen_; }
  void clipboardChanged(std::string_view bytes) override { clipboard_ = std::string(bytes); }
  // Holds no value until the first clipboardChanged, and afterwards the last bytes given there.
  std::optional<std::string> hostClipboard() override { return clipboard_; }
  bool screenshot(SurfaceId id, const std::string& path) override {
    auto it = surfaces_.find(id);
    if (it == surfaces_.end()) return false;
    return detail::writePng(path, it->second.image.width, it->second.image.height,
                            it->second.image.pixels);
  }

 private:
  Image* imageOf(const Target& t) {
    // A nonzero surface id wins over the image id. The pointer leads into the map and dies with
    // that entry.
    if (t.surface) {
      auto it = surfaces_.find(t.surface);
      return it == surfaces_.end() ? nullptr : &it->second.image;
    }
    auto it = images_.find(t.image);
    return it == images_.end() ? nullptr : &it->second;
  }
  // An empty clip list clips everything, here and in the loops over clip rectangles, so
  // unrestricted drawing still needs one rectangle covering the area.
  static bool clipped(std::span<const Rect> clip, int x, int y) {
    for (const Rect& r : clip)
      if (r.contains({x, y})) return false;
    return true;
  }
  template <class F>
  void eachPixel(const Target& t, std::span<const Rect> clip, Rect area, F f) {
    Image* img = imageOf(t);
    if (!img) return;
    // A pixel lying in two clip rectangles is visited twice. Clip rectangles must therefore not
    // overlap, or an inverting operation would undo itself there.
    for (const Rect& c : clip) {
      const Rect r{std::max({area.left, c.left, 0}), std::max({area.top, c.top, 0}),
                   std::min({area.right, c.right, img->width}),
                   std::min({area.bottom, c.bottom, img->height})};
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) f(img->at(x, y), x, y);
    }
  }

  // Painter
  // A row at a time rather than a pixel at a time.
  void fillRect(const Target& t, std::span<const Rect> clip, Rect area, Rgb c) override {
    Image* img = imageOf(t);
    if (!img) return;
    const std::uint32_t v = pack(c);
    for (const Rect& cr : clip) {
      const Rect r{std::max({area.left, cr.left, 0}), std::max({area.top, cr.top, 0}),
                   std::min({area.right, cr.right, img->width}),
                   std::min({area.bottom, cr.bottom, img->height})};
      // Skips an empty span before an iterator is built from r.left, which can lie beyond the
      // image when the area does.
      if (r.left >= r.right) continue;
      for (int y = r.top; y < r.bottom; ++y)
        std::fill_n(img->pixels.begin() + static_cast<std::ptrdiff_t>(y) * img->width + r.left,
                    r.right - r.left, v);
    }
  }
  void text(const Target& t, std::span<const Rect> clip, Point at, std::string_view bytes,
            const gdi::FontDesc&, Rgb fore, std::optional<Rgb> back) override {
    const int w = static_cast<int>(bytes.size()) * 8;
    if (back) fillRect(t, clip, Rect{at.x, at.y, at.x + w, at.y + 16}, *back);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // A space gets no block, but its 8 pixel cell still counts. With at.x = 10 the third byte
      // starts at 10 + 2 * 8 = 26 and fills columns 28 to 31.
      if (bytes[i] == ' ') continue;
      const int x = at.x + static_cast<int>(i) * 8;
      fillRect(t, clip, Rect{x + 2, at.y + 4, x + 6, at.y + 12}, fore);
    }
  }
  void line(const Target& t, std::span<const Rect> clip, Point a, Point b, int width,
            Rgb c) override {
    Image* img = imageOf(t);
    if (!img) return;
    const std::uint32_t v = pack(c);
    int x = a.x, y = a.y;
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    // Bresenham steps that leave out the end point: (0,0) to (3,1) draws (0,0), (1,0) and (2,1),
    // and equal points draw nothing. The guard ends a line after 20000 steps.
    for (int guard = 0; guard < 20000 && !(x == b.x && y == b.y); ++guard) {
      // A wide line is a square stamped to the right of and below each point; a width under 1
      // counts as 1.
      for (int k = 0; k < std::max(1, width); ++k)
        for (int j = 0; j < std::max(1, width); ++j)
          if (img->inside(x + k, y + j) && !clipped(clip, x + k, y + j)) img->at(x + k, y + j) = v;
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
  }
  void invertRect(const Target& t, std::span<const Rect> clip, Rect r) override {
    eachPixel(t, clip, r, [](std::uint32_t& p, int, int) { p = ~p & 0xFFFFFF; });
  }
  void blit(const Target& dst, std::span<const Rect> clip, Rect area, const Target& src, Point so,
            gdi::Rop rop) override {
    // With both ids zero there is no source, which suits Invert, Black and White since they do not
    // read one.
    Image* s = src.surface || src.image ? imageOf(src) : nullptr;
    Image copy;
    if (s) copy = *s;  // source and destination may be the same image
    eachPixel(dst, clip, area, [&](std::uint32_t& p, int x, int y) {
      // The area's top-left maps to so: with area.left = 10 and so.x = 3, column 12 reads source
      // column 5. Where the source has no such pixel, the operations that need one leave the
      // destination as it was.
      const int sx = so.x + (x - area.left), sy = so.y + (y - area.top);
      const bool have = s && copy.inside(sx, sy);
      const std::uint32_t sp = have ? copy.at(sx, sy) : 0;
      switch (rop) {
        case gdi::Rop::SourceCopy:
          if (have) p = sp;
          break;
        case gdi::Rop::Invert:
          p = ~p & 0xFFFFFF;
          break;
        case gdi::Rop::SourceInvert:
          if (have) p ^= sp;
          break;
        case gdi::Rop::SourceAnd:
          if (have) p &= sp;
          break;
        case gdi::Rop::SourcePaint:
          if (have) p |= sp;
          break;
        case gdi::Rop::Black:
          p = 0;
          break;
        case gdi::Rop::White:
          p = 0xFFFFFF;
          break;
      }
    });
  }
  void scroll(const Target& t, Rect area, int dx, int dy, std::span<const Rect> clip) override {
    Image* img = imageOf(t);
    if (!img) return;
    // Source and destination usually overlap, so reading from a snapshot keeps already moved
    // pixels from being moved again.
    const Image copy = *img;
    const Rect dest{area.left + dx, area.top + dy, area.right + dx, area.bottom + dy};
    eachPixel(t, clip, dest, [&](std::uint32_t& p, int x, int y) {
      // Walks the destination and looks back: with dx = 2, column 5 takes column 3. Pixels whose
      // source is outside the area or the image are left alone, and the uncovered strip keeps its
      // old content until someone repaints it.
      const int sx = x - dx, sy = y - dy;
      if (copy.inside(sx, sy) && area.contains({sx, sy}))
        p = copy.pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(copy.width) +
                        static_cast<std::size_t>(sx)];
    });
  }
  // Takes no clip list; the image bounds are the only limit.
  void setPixel(const Target& t, Point p, Rgb c) override {
    Image* img = imageOf(t);
    if (img && img->inside(p.x, p.y)) img->at(p.x, p.y) = pack(c);
  }
  std::optional<Rgb> pixel(const Target& t, Point p) override {
    Image* img = imageOf(t);
    if (!img || !img->inside(p.x, p.y)) return std::nullopt;
    return unpack(img->at(p.x, p.y));
  }

  Rect screen_;
  InputSink sink_;
  std::map<SurfaceId, SurfaceData> surfaces_;
  std::map<ImageId, Image> images_;
  std::uint32_t nextId_ = 0;
  std::optional<std::string> clipboard_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool woken_ = false;
};

}  // namespace

std::unique_ptr<Backend> makeMemoryBackend(int screenWidth, int screenHeight) {
  return std::make_unique<MemoryBackend>(screenWidth, screenHeight);
}

}  // namespace plat::backend
