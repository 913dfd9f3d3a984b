/*
 * Shows a surface's backing image in a Qt window and turns Qt events into InputEvents for the
 * sink. The image is the only source of what is painted; the widget draws no controls itself.
 * Geometry events are compared with the image size and the expected position, so that changes
 * requested by the layer are not reported back. Keys are taken in event() before Qt can use them
 * for shortcuts or focus changes, then go through deliverKey(); mouse events share deliverMouse().
 */
#include "surface_widget.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>

#include "key_mapping.h"

namespace plat::qt {
namespace {

using Kind = backend::InputEvent::Kind;

void setModifiers(backend::InputEvent& out, Qt::KeyboardModifiers modifiers) {
  out.shift = modifiers.testFlag(Qt::ShiftModifier);
  out.ctrl = modifiers.testFlag(Qt::ControlModifier);
  out.alt = modifiers.testFlag(Qt::AltModifier);
}

// Left is 0, and so is anything not listed, including the "no button" of a mouse move. For moves,
// read the leftDown, rightDown and middleDown fields instead.
int buttonNumber(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton:
      return 1;
    case Qt::MiddleButton:
      return 2;
    default:
      return 0;
  }
}

Qt::WindowFlags flagsFor(backend::SurfaceKind kind) {
  switch (kind) {
    case backend::SurfaceKind::Main:
      return Qt::Window;
    case backend::SurfaceKind::Dialog:
      return Qt::Dialog;
    case backend::SurfaceKind::Bare:
      return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
             Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus;
  }
  return Qt::Window;
}

}  // namespace

SurfaceWidget::SurfaceWidget(backend::SurfaceId id, backend::SurfaceKind kind,
                             backend::InputSink& sink, QSize size)
    : id_(id),
      kind_(kind),
      sink_(sink),
      image_(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32) {
  image_.fill(Qt::white);
  setWindowFlags(flagsFor(kind));
  // Qt no longer clears the background, so paintEvent() has to cover every exposed pixel itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  const bool bare = kind == backend::SurfaceKind::Bare;
  setAttribute(Qt::WA_ShowWithoutActivating, bare);
  setFocusPolicy(bare ? Qt::NoFocus : Qt::StrongFocus);
  // Without tracking, Qt sends moves only while a button is held.
  setMouseTracking(true);
  resize(size);
}

// Old pixels stay at the top left. Going from 100 x 50 to 120 x 40 adds 20 white columns and cuts
// off the bottom 10 rows.
void SurfaceWidget::resizeImage(QSize size) {
  size = size.expandedTo(QSize(1, 1));
  if (size == image_.size()) return;
  QImage grown(size, QImage::Format_RGB32);
  grown.fill(Qt::white);
  QPainter painter(&grown);
  painter.drawImage(0, 0, image_);
  // The painter must let go of the image before it is moved away.
  painter.end();
  image_ = std::move(grown);
}

bool SurfaceWidget::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // Claim every key so no Qt shortcut or mnemonic acts on it.
    event->accept();
    // Once the override is accepted, Qt sends the same key as an ordinary KeyPress, which is
    // handled below.
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    // Tab and Backtab would otherwise move Qt's focus before keyPressEvent sees them.
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
  }
  return QWidget::event(event);
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Copies just the exposed rectangles, with image and window coordinates one to one.
  for (const QRect& area : event->region()) {
    painter.drawImage(area.topLeft(), image_, area);
  }
  // Between a host resize and the layer's repaint the window may be larger than the image.
  const QRegion outside = QRegion(rect()).subtracted(QRegion(image_.rect()));
  for (const QRect& area : outside) painter.fillRect(area, Qt::white);
}

void SurfaceWidget::resizeEvent(QResizeEvent* event) {
  // A resize the layer asked for has already resized the image: nothing to report then.
  if (event->size() == image_.size()) return;
  // The image is resized before the event goes out, so the layer can draw at the new size while
  // handling it.
  resizeImage(event->size());
  backend::InputEvent out;
  out.kind = Kind::Resize;
  out.surface = id_;
  out.width = image_.width();
  out.height = image_.height();
  deliver(out);
}

void SurfaceWidget::moveEvent(QMoveEvent*) {
  // The event has the frame's position; the layer works with the inside's.
  const QPoint inside = geometry().topLeft();
  if (inside == expectedPosition_) return;
  // Remembered so that another move event for the same place is not reported twice.
  expectedPosition_ = inside;
  backend::InputEvent out;
  out.kind = Kind::Move;
  out.surface = id_;
  out.pos = Point{inside.x(), inside.y()};
  deliver(out);
}

void SurfaceWidget::closeEvent(QCloseEvent* event) {
  // The layer decides whether the window closes.
  event->ignore();
  backend::InputEvent out;
  out.kind = Kind::Close;
  out.surface = id_;
  deliver(out);
}

// One press gives a KeyDown, then a Char for each typed byte. A key without a virtual code skips
// the KeyDown but can still produce Chars, with vk 0. Releases give no Chars.
void SurfaceWidget::deliverKey(QKeyEvent* event, Kind kind) {
  event->accept();
  const std::uint16_t code = virtualKey(event->key(), event->modifiers());
  backend::InputEvent out;
  out.surface = id_;
  setModifiers(out, event->modifiers());
  if (code != 0) {
    out.kind = kind;
    out.vk = code;
    out.repeat = event->isAutoRepeat();
    deliver(out);
  }
  if (kind != Kind::KeyDown) return;
  for (std::uint8_t byte : typedBytes(event->key(), event->text(), event->modifiers())) {
    // The copy carries over the surface and modifiers, and the repeat flag if a KeyDown was sent.
    backend::InputEvent ch = out;
    ch.kind = Kind::Char;
    ch.vk = code;
    ch.byte = byte;
    deliver(ch);
  }
}

void SurfaceWidget::keyPressEvent(QKeyEvent* event) { deliverKey(event, Kind::KeyDown); }
void SurfaceWidget::keyReleaseEvent(QKeyEvent* event) {
  // A held key repeats as key-downs only; its one key-up comes when it is let go.
  if (event->isAutoRepeat()) {
    event->accept();
    return;
  }
  deliverKey(event, Kind::KeyUp);
}

// `button` is the one that caused the event, while the Down fields give the state after it: when
// the left button is released, button is 0 and leftDown is false. Positions are relative to the
// window's inside.
void SurfaceWidget::deliverMouse(QMouseEvent* event, Kind kind) {
  event->accept();
  backend::InputEvent out;
  out.kind = kind;
  out.surface = id_;
  out.button = buttonNumber(event->button());
  const QPoint at = event->position().toPoint();
  out.pos = Point{at.x(), at.y()};
  setModifiers(out, event->modifiers());
  out.leftDown = event->buttons().testFlag(Qt::LeftButton);
  out.rightDown = event->buttons().testFlag(Qt::RightButton);
  out.middleDown = event->buttons().testFlag(Qt::MiddleButton);
  deliver(out);
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event) { deliverMouse(event, Kind::ButtonDown); }
void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event) { deliverMouse(event, Kind::ButtonUp); }
// Qt sends this in place of the second press, so a double click arrives as ButtonDown, ButtonUp,
// DoubleClick, ButtonUp.
void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  deliverMouse(event, Kind::DoubleClick);
}
void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) { deliverMouse(event, Kind::MouseMove); }

void SurfaceWidget::focusInEvent(QFocusEvent*) {
  if (kind_ == backend::SurfaceKind::Bare) return;  // the owner keeps the layer's focus
  backend::InputEvent out;
  out.kind = Kind::FocusIn;
  out.surface = id_;
  deliver(out);
}

void SurfaceWidget::focusOutEvent(QFocusEvent*) {
  if (kind_ == backend::SurfaceKind::Bare) return;
  backend::InputEvent out;
  out.kind = Kind::FocusOut;
  out.surface = id_;
  deliver(out);
}

void SurfaceWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    backend::InputEvent out;
    out.kind = Kind::WindowState;
    out.surface = id_;
    // Minimized is tested first because a window minimized while maximized carries both states; it
    // reports 1, not 2. A normal or full-screen window reports 0.
    out.windowState = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    out.width = image_.width();
    out.height = image_.height();
    deliver(out);
  }
  if (event->type() == QEvent::ActivationChange && kind_ != backend::SurfaceKind::Bare) {
    backend::InputEvent out;
    // Qt has already switched the active window when this event arrives, so isActiveWindow() tells
    // the new state.
    out.kind = isActiveWindow() ? Kind::Activate : Kind::Deactivate;
    out.surface = id_;
    deliver(out);
  }
  QWidget::changeEvent(event);
}

}  // namespace plat::qt
