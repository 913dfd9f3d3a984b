/*
 * Wraps a backend so that drawing is noted in a shared log and still carried out. The wrapper
 * hands itself out as the painter, so drawing calls reach it first, become log entries and then go
 * on to the inner backend's painter, while the other backend calls are passed straight through.
 * The log can later be searched for the text that landed in one window. Clip rectangles are not
 * recorded, so an entry does not prove that a pixel changed.
 */
#include "platform/testing/drawing_log.h"

#include "platform/win/host.h"
#include "platform/win/window.h"

namespace plat::testing {

// Finds text by position, since an entry is matched by surface and place, not by the window that
// drew it; text of a child window inside this area is returned too. Positions are converted to
// client ones: with the client origin at (4, 40) on the surface, text drawn at (12, 56) comes back
// at (8, 16).
std::vector<DrawnOp> DrawingLog::textIn(Window w) const {
  std::vector<DrawnOp> out;
  const std::uint32_t surface = host::surfaceOf(topLevelOf(w));
  const Point origin = host::toSurface(w, {0, 0});
  const Rect client = clientRect(w);
  for (const DrawnOp& op : ops_) {
    if (op.kind != DrawnOp::Kind::Text || op.surface != surface) continue;
    DrawnOp local = op;
    local.at = Point{op.at.x - origin.x, op.at.y - origin.y};
    // Only the starting point is tested. A negative x is kept, because text can begin left of the
    // client area and still reach into it.
    if (local.at.x >= client.right || local.at.y >= client.bottom || local.at.y < 0) continue;
    out.push_back(std::move(local));
  }
  return out;
}

namespace {

// Owns the inner backend but shares the log, so the entries survive for whoever else holds it.
// Painter is a private base, which leaves painter() as the way for outside code to reach the
// drawing methods.
class RecordingBackend final : public backend::Backend, private backend::Painter {
 public:
  RecordingBackend(std::unique_ptr<backend::Backend> inner, std::shared_ptr<DrawingLog> log)
      : inner_(std::move(inner)), log_(std::move(log)) {}

  bool start(backend::InputSink sink) override { return inner_->start(std::move(sink)); }
  void stop() override { inner_->stop(); }
  backend::SurfaceId createSurface(std::string_view title, Rect inside,
                                   backend::SurfaceKind kind) override {
    return inner_->createSurface(title, inside, kind);
  }
  void destroySurface(backend::SurfaceId s) override { inner_->destroySurface(s); }
  void show(backend::SurfaceId s, backend::ShowCommand c) override { inner_->show(s, c); }
  void activate(backend::SurfaceId s) override { inner_->activate(s); }
  void setTitle(backend::SurfaceId s, std::string_view t) override { inner_->setTitle(s, t); }
  void setGeometry(backend::SurfaceId s, Rect r) override { inner_->setGeometry(s, r); }
  void setMenuBar(backend::SurfaceId s, const std::vector<backend::MenuView>& m) override {
    inner_->setMenuBar(s, m);
  }
  void setCursor(backend::CursorShape c) override { inner_->setCursor(c); }
  void present(backend::SurfaceId s, Rect r) override { inner_->present(s, r); }
  backend::ImageId createImage(int w, int h, Rgb fill) override {
    return inner_->createImage(w, h, fill);
  }
  backend::ImageId createImageFromPixels(int w, int h, std::span<const std::uint32_t> px) override {
    return inner_->createImageFromPixels(w, h, px);
  }
  void destroyImage(backend::ImageId i) override { inner_->destroyImage(i); }
  // Returning the inner painter here would bypass the log.
  backend::Painter& painter() override { return *this; }
  backend::FontMetrics metrics(const gdi::FontDesc& f) override { return inner_->metrics(f); }
  int charWidth(const gdi::FontDesc& f, std::uint8_t b) override { return inner_->charWidth(f, b); }
  int textWidth(const gdi::FontDesc& f, std::string_view s) override {
    return inner_->textWidth(f, s);
  }
  void processEvents(std::uint32_t ms) override { inner_->processEvents(ms); }
  void wake() override { inner_->wake(); }
  Rect screen() override { return inner_->screen(); }
  backend::FrameMetrics frame() override { return inner_->frame(); }
  void beep() override { inner_->beep(); }
  void clipboardChanged(std::string_view b) override { inner_->clipboardChanged(b); }
  std::optional<std::string> hostClipboard() override { return inner_->hostClipboard(); }
  bool screenshot(backend::SurfaceId s, const std::string& p) override {
    return inner_->screenshot(s, p);
  }
  // Printers come from the inner backend unwrapped, so output sent to them is not logged.
  std::unique_ptr<print::Printer> createPrinter(std::string_view d) override {
    return inner_->createPrinter(d);
  }

 private:
  // Fetched for each call, so nothing here depends on the inner backend returning the same painter
  // twice.
  backend::Painter& p() { return inner_->painter(); }
  // The entry is added before the real drawing, so entries follow the order of the calls. Its area
  // is the rectangle asked for, before clipping.
  void fillRect(const backend::Target& t, std::span<const Rect> clip, Rect r, Rgb c) override {
    DrawnOp op;
    op.kind = DrawnOp::Kind::Fill;
    op.surface = t.surface;
    op.area = r;
    op.fore = c;
    log_->add(op);
    p().fillRect(t, clip, r, c);
  }
  void text(const backend::Target& t, std::span<const Rect> clip, Point at, std::string_view bytes,
            const gdi::FontDesc& f, Rgb fore, std::optional<Rgb> back) override {
    DrawnOp op;
    op.kind = DrawnOp::Kind::Text;
    op.surface = t.surface;
    op.at = at;
    // The entry outlives this call, so the bytes are copied out of the view.
    op.bytes = std::string(bytes);
    op.fore = fore;
    op.opaque = back.has_value();
    // Without a background colour, opaque is false and back is only a filler that must not be
    // compared.
    op.back = back.value_or(Rgb{});
    op.font = f;
    log_->add(op);
    p().text(t, clip, at, bytes, f, fore, back);
  }
  void line(const backend::Target& t, std::span<const Rect> clip, Point a, Point b, int w,
            Rgb c) override {
    // The entry holds both ends and the colour; the width goes only to the inner painter.
    DrawnOp op;
    op.kind = DrawnOp::Kind::Line;
    op.surface = t.surface;
    op.at = a;
    op.to = b;
    op.fore = c;
    log_->add(op);
    p().line(t, clip, a, b, w, c);
  }
  void invertRect(const backend::Target& t, std::span<const Rect> clip, Rect r) override {
    DrawnOp op;
    op.kind = DrawnOp::Kind::Invert;
    op.surface = t.surface;
    op.area = r;
    log_->add(op);
    p().invertRect(t, clip, r);
  }
  void blit(const backend::Target& d, std::span<const Rect> clip, Rect area,
            const backend::Target& s, Point so, gdi::Rop rop) override {
    DrawnOp op;
    op.kind = DrawnOp::Kind::Blit;
    op.surface = d.surface;
    op.area = area;
    // Here at is the point in the source, while area is the destination. The source target and the
    // raster operation are not logged.
    op.at = so;
    log_->add(op);
    p().blit(d, clip, area, s, so, rop);
  }
  void scroll(const backend::Target& t, Rect area, int dx, int dy,
              std::span<const Rect> clip) override {
    DrawnOp op;
    op.kind = DrawnOp::Kind::Scroll;
    op.surface = t.surface;
    op.area = area;
    op.dx = dx;
    op.dy = dy;
    log_->add(op);
    p().scroll(t, area, dx, dy, clip);
  }
  // Single pixels are set without leaving an entry.
  void setPixel(const backend::Target& t, Point at, Rgb c) override { p().setPixel(t, at, c); }
  std::optional<Rgb> pixel(const backend::Target& t, Point at) override { return p().pixel(t, at); }

  std::unique_ptr<backend::Backend> inner_;
  std::shared_ptr<DrawingLog> log_;
};

}  // namespace

std::unique_ptr<backend::Backend> recordDrawing(std::unique_ptr<backend::Backend> inner,
                                                std::shared_ptr<DrawingLog> log) {
  // Both parts are required. When the log is missing, the inner backend handed over is destroyed
  // on return, so the caller can't go on using it.
  if (!inner || !log) return nullptr;
  return std::make_unique<RecordingBackend>(std::move(inner), std::move(log));
}

}  // namespace plat::testing
