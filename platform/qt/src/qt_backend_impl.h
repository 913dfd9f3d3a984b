#pragma once
// The Qt backend's class, visible to this folder's tests (they reach the widgets to
// send synthetic Qt events).
#include <QApplication>
#include <QTimer>
#include <atomic>
#include <map>
#include <memory>

#include "font_table.h"
#include "image_painter.h"
#include "platform/qt/qt_backend.h"
#include "surface_widget.h"
#include "termination_signals.h"

namespace plat::qt {

class QtBackend final : public backend::Backend {
 public:
  explicit QtBackend(std::string printDirectory = {});
  ~QtBackend() override;

  bool start(backend::InputSink sink) override;
  void stop() override;

  backend::SurfaceId createSurface(std::string_view title, Rect insideOnScreen,
                                   backend::SurfaceKind kind) override;
  void destroySurface(backend::SurfaceId) override;
  void show(backend::SurfaceId, backend::ShowCommand) override;
  void activate(backend::SurfaceId) override;
  void setTitle(backend::SurfaceId, std::string_view bytes) override;
  void setGeometry(backend::SurfaceId, Rect insideOnScreen) override;
  void setCursor(backend::CursorShape) override;
  void present(backend::SurfaceId, Rect area) override;

  backend::ImageId createImage(int width, int height, Rgb fill) override;
  backend::ImageId createImageFromPixels(int width, int height,
                                         std::span<const std::uint32_t> pixels) override;
  void destroyImage(backend::ImageId) override;

  backend::Painter& painter() override { return *painter_; }
  backend::FontMetrics metrics(const gdi::FontDesc&) override;
  int charWidth(const gdi::FontDesc&, std::uint8_t byte) override;
  int textWidth(const gdi::FontDesc&, std::string_view bytes) override;

  void processEvents(std::uint32_t timeoutMs) override;
  void wake() override;

  Rect screen() override;
  backend::FrameMetrics frame() override;
  void beep() override;

  void clipboardChanged(std::string_view ansiBytes) override;
  std::optional<std::string> hostClipboard() override;

  bool screenshot(backend::SurfaceId, const std::string& pngPath) override;
  void setSessionEndHandler(SessionEndHandler handler) override {
    sessionEnd_ = std::move(handler);
  }
  std::unique_ptr<print::Printer> createPrinter(std::string_view device) override;

  // For tests: the widget that shows a surface (nullptr when there is none).
  SurfaceWidget* widget(backend::SurfaceId id);
  QImage* image(const backend::Target& target);

 private:
  void watchSessionEnd();

  backend::InputSink sink_;
  std::string printDirectory_;
  std::unique_ptr<QApplication> ownApplication_;
  std::map<backend::SurfaceId, std::unique_ptr<SurfaceWidget>> surfaces_;
  std::map<backend::ImageId, QImage> images_;
  backend::SurfaceId nextSurface_ = 1;
  backend::ImageId nextImage_ = 1;
  FontTable fonts_;
  std::unique_ptr<ImagePainter> painter_;
  std::unique_ptr<QTimer> waitTimer_;
  SessionEndHandler sessionEnd_;
  // Holds the connections to the application's session signals (gone with it).
  std::unique_ptr<QObject> sessionWatch_;
  TerminationSignals terminationSignals_;
  bool started_ = false;
  bool offscreen_ = false;
  backend::FrameMetrics frame_;
  bool frameSettled_ = false;  // frame_ holds the sizes the window manager uses
  bool delivered_ = false;     // an event went to the sink during processEvents
  // Set by wake() from any thread; a wake that comes before the wait begins ends it too.
  std::atomic<bool> wakePending_{false};
};

// Writes an image as a PNG file that appears only when complete.
bool savePng(const QImage& image, const std::string& path);

}  // namespace plat::qt
