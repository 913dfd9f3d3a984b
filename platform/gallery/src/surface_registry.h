/*
 * Makes surfaces findable by title while a wrapped backend does the real work. Only creating,
 * destroying and retitling a surface touch the title table; the other overrides forward their
 * arguments and hand back the wrapped backend's answer. Ids are the wrapped backend's own, so one
 * returned by the lookup can go straight into a forwarded call such as the screenshot. The table
 * knows just the surfaces made through this object.
 */
#pragma once
// A display backend that passes every call on to another one and remembers the
// surfaces it made by their titles, so the gallery can take screenshots of its own
// windows (the layer's handles do not name surfaces).
#include <map>
#include <memory>
#include <string>

#include "platform/win/backend.h"

namespace gallery {

class SurfaceRegistry final : public plat::backend::Backend {
 public:
  // Takes ownership of the wrapped backend, which must not be null: the forwarding calls
  // dereference it without a check.
  explicit SurfaceRegistry(std::unique_ptr<plat::backend::Backend> inner)
      : inner_(std::move(inner)) {}

  // The newest visible-or-not surface with this title; 0 when there is none.
  plat::backend::SurfaceId find(const std::string& title) const;
  // The reference is good as long as this object lives. Surfaces created, renamed or destroyed
  // through it bypass the title table, so find would miss them or return a stale id.
  plat::backend::Backend& inner() { return *inner_; }

  // The sink goes straight to the wrapped backend, so input events do not pass through this class.
  bool start(plat::backend::InputSink sink) override { return inner_->start(std::move(sink)); }
  void stop() override { inner_->stop(); }
  plat::backend::SurfaceId createSurface(std::string_view title, plat::Rect inside,
                                         plat::backend::SurfaceKind kind) override;
  void destroySurface(plat::backend::SurfaceId id) override;
  void show(plat::backend::SurfaceId id, plat::backend::ShowCommand c) override {
    inner_->show(id, c);
  }
  void activate(plat::backend::SurfaceId id) override { inner_->activate(id); }
  void setTitle(plat::backend::SurfaceId id, std::string_view bytes) override;
  void setGeometry(plat::backend::SurfaceId id, plat::Rect inside) override {
    inner_->setGeometry(id, inside);
  }
  void setMenuBar(plat::backend::SurfaceId id,
                  const std::vector<plat::backend::MenuView>& m) override {
    inner_->setMenuBar(id, m);
  }
  void setCursor(plat::backend::CursorShape s) override { inner_->setCursor(s); }
  void present(plat::backend::SurfaceId id, plat::Rect area) override { inner_->present(id, area); }
  plat::backend::ImageId createImage(int w, int h, plat::Rgb fill) override {
    return inner_->createImage(w, h, fill);
  }
  plat::backend::ImageId createImageFromPixels(int w, int h,
                                               std::span<const std::uint32_t> p) override {
    return inner_->createImageFromPixels(w, h, p);
  }
  void destroyImage(plat::backend::ImageId id) override { inner_->destroyImage(id); }
  plat::backend::Painter& painter() override { return inner_->painter(); }
  plat::backend::FontMetrics metrics(const plat::gdi::FontDesc& f) override {
    return inner_->metrics(f);
  }
  int charWidth(const plat::gdi::FontDesc& f, std::uint8_t b) override {
    return inner_->charWidth(f, b);
  }
  int textWidth(const plat::gdi::FontDesc& f, std::string_view b) override {
    return inner_->textWidth(f, b);
  }
  void processEvents(std::uint32_t ms) override { inner_->processEvents(ms); }
  void wake() override { inner_->wake(); }
  plat::Rect screen() override { return inner_->screen(); }
  plat::backend::FrameMetrics frame() override { return inner_->frame(); }
  void beep() override { inner_->beep(); }
  void clipboardChanged(std::string_view bytes) override { inner_->clipboardChanged(bytes); }
  std::optional<std::string> hostClipboard() override { return inner_->hostClipboard(); }
  bool screenshot(plat::backend::SurfaceId id, const std::string& path) override {
    return inner_->screenshot(id, path);
  }
  std::unique_ptr<plat::print::Printer> createPrinter(std::string_view device) override {
    return inner_->createPrinter(device);
  }

 private:
  std::unique_ptr<plat::backend::Backend> inner_;
  // An entry lasts from a successful createSurface until destroySurface. Ids are the keys because
  // titles may repeat, and the map's ordering lets find search from the largest id down.
  std::map<plat::backend::SurfaceId, std::string> titles_;
};

}  // namespace gallery
