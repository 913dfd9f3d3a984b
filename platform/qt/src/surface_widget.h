#pragma once
// One real window per top-level window of the layer. It shows the backing image and
// turns Qt input into InputEvents; it holds no state of any control. Qt's own focus
// chain and shortcuts are switched off: every key goes to the layer. A bare surface (a
// popup menu) has no frame, bypasses the window manager's placement and never takes the
// focus, so the window it belongs to stays active while it is open.
#include <QImage>
#include <QWidget>

#include "platform/win/backend.h"

namespace plat::qt {

class SurfaceWidget final : public QWidget {
 public:
  SurfaceWidget(backend::SurfaceId id, backend::SurfaceKind kind, backend::InputSink& sink,
                QSize size);

  backend::SurfaceId id() const { return id_; }
  backend::SurfaceKind kind() const { return kind_; }
  QImage& image() { return image_; }
  const QImage& image() const { return image_; }
  // Resizes the image to `size`, keeping the old pixels and filling new ones white.
  void resizeImage(QSize size);
  // A move the layer asked for is not reported back to it.
  void expectPosition(QPoint topLeft) { expectedPosition_ = topLeft; }

 protected:
  bool event(QEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void deliver(const backend::InputEvent& event) {
    if (sink_) sink_(event);
  }
  void deliverKey(QKeyEvent* event, backend::InputEvent::Kind kind);
  void deliverMouse(QMouseEvent* event, backend::InputEvent::Kind kind);

  backend::SurfaceId id_;
  backend::SurfaceKind kind_;
  backend::InputSink& sink_;
  QImage image_;
  QPoint expectedPosition_;
};

}  // namespace plat::qt
