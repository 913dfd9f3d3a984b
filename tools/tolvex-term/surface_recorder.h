/*
 * Wraps a display backend that it owns: calls go straight on to the inner backend and its answers
 * come back unchanged. Only creating and destroying a surface also touch the recorder's one piece
 * of state, the main surface's id. A caller takes that id and passes it to screenshot() while the
 * surface still exists.
 */
#pragma once
// A display backend that passes everything to another and remembers the first
// top-level surface it made, so the program can write its own window as a PNG.
#include <memory>

#include "platform/win/backend.h"

namespace term {

// A method added to Backend needs a forwarder here as well; one with a default body would
// otherwise run on this class and never reach the inner backend.
class SurfaceRecorder final : public plat::backend::Backend {
 public:
  // Takes ownership of the backend, which must not be null: the forwarders use it without a check.
  explicit SurfaceRecorder(std::unique_ptr<plat::backend::Backend> inner) : inner_(std::move(inner)) {}
  // Gives 0 before the first non-popup surface is made and again after the noted one is destroyed,
  // so test it before use.
  plat::backend::SurfaceId mainSurface() const { return main_; }

  // The sink goes directly to the inner backend, so input events do not pass through the recorder.
  bool start(plat::backend::InputSink sink) override { return inner_->start(std::move(sink)); }
  void stop() override { inner_->stop(); }
  plat::backend::SurfaceId createSurface(std::string_view title, plat::Rect inside, bool popup) override;
  void destroySurface(plat::backend::SurfaceId id) override;
  void show(plat::backend::SurfaceId id, plat::backend::ShowCommand c) override { inner_->show(id, c); }
  void activate(plat::backend::SurfaceId id) override { inner_->activate(id); }
  void setTitle(plat::backend::SurfaceId id, std::string_view bytes) override { inner_->setTitle(id, bytes); }
  void setGeometry(plat::backend::SurfaceId id, plat::Rect inside) override { inner_->setGeometry(id, inside); }
  void setMenuBar(plat::backend::SurfaceId id, const std::vector<plat::backend::MenuView>& m) override {
    inner_->setMenuBar(id, m);
  }
  void setCursor(plat::backend::CursorShape s) override { inner_->setCursor(s); }
  void present(plat::backend::SurfaceId id, plat::Rect area) override { inner_->present(id, area); }
  plat::backend::ImageId createImage(int w, int h, plat::Rgb fill) override { return inner_->createImage(w, h, fill); }
  plat::backend::ImageId createImageFromPixels(int w, int h, std::span<const std::uint32_t> p) override {
    return inner_->createImageFromPixels(w, h, p);
  }
  void destroyImage(plat::backend::ImageId id) override { inner_->destroyImage(id); }
  plat::backend::Painter& painter() override { return inner_->painter(); }
  plat::backend::FontMetrics metrics(const plat::gdi::FontDesc& f) override { return inner_->metrics(f); }
  int charWidth(const plat::gdi::FontDesc& f, std::uint8_t b) override { return inner_->charWidth(f, b); }
  int textWidth(const plat::gdi::FontDesc& f, std::string_view b) override { return inner_->textWidth(f, b); }
  void processEvents(std::uint32_t ms) override { inner_->processEvents(ms); }
  void wake() override { inner_->wake(); }
  plat::Rect screen() override { return inner_->screen(); }
  plat::backend::FrameMetrics frame() override { return inner_->frame(); }
  void beep() override { inner_->beep(); }
  void clipboardChanged(std::string_view bytes) override { inner_->clipboardChanged(bytes); }
  std::optional<std::string> hostClipboard() override { return inner_->hostClipboard(); }
  bool screenshot(plat::backend::SurfaceId id, const std::string& path) override { return inner_->screenshot(id, path); }
  std::unique_ptr<plat::print::Printer> createPrinter(std::string_view device) override {
    return inner_->createPrinter(device);
  }

 private:
  std::unique_ptr<plat::backend::Backend> inner_;
  // 0 stands for no surface, which is also how createSurface() recognises an id it must not note.
  plat::backend::SurfaceId main_ = 0;
};

}  // namespace term
