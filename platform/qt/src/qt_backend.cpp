/*
 * Runs windows, images, fonts, input and the clipboard on Qt for the layer above. start() makes a
 * QApplication or adopts an existing one; until it succeeds, the creating calls return 0 or null.
 * Surfaces and images live in maps under numeric ids. The painter draws into images in memory, and
 * present() then asks a surface's widget to show its image. Input travels from the widgets through
 * one wrapped sink, which lets processEvents() see that something was delivered. stop() takes it
 * all down, with the application after the objects that depend on it.
 */
#include "qt_backend_impl.h"

#include <QAbstractEventDispatcher>
#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QSaveFile>
#include <QScreen>
#include <QSessionManager>
#include <cstdlib>

#include "charset.h"
#include "pdf_printer.h"

namespace plat::qt {
namespace {

// Offscreen there is no real screen; report a 1024 x 768 desktop.
constexpr int kOffscreenWidth = 1024;
constexpr int kOffscreenHeight = 768;
// Limit for one side in pixels. Surfaces are clamped to it, while images beyond it are refused. At
// 4 bytes a pixel, a full 16384 x 16384 image already takes 1 GiB.
constexpr int kMaxImageSide = 16384;

// QApplication keeps references to argc and argv for its whole life, so they have static storage.
int qtArgc = 1;
char qtProgramName[] = "dialdesk";
char* qtArgv[] = {qtProgramName, nullptr};

// The platform name is known only once the application object exists, so start() calls this after
// creating it.
bool offscreen() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

bool sensibleSize(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

gdi::FontDesc systemFont() {
  gdi::FontDesc request;
  request.face = "System";
  request.weight = 700;
  return request;
}

}  // namespace

std::unique_ptr<backend::Backend> makeQtBackend(std::string printDirectory) {
  return std::make_unique<QtBackend>(std::move(printDirectory));
}

// QSaveFile writes to a temporary file and commit() renames it into place, so a failed save leaves
// an older file at `path` as it was.
bool savePng(const QImage& image, const std::string& path) {
  if (path.empty()) return false;
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (!image.save(&file, "PNG")) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

// The painter gets a lookup function, not image pointers, so a target is resolved when it is asked
// for. fonts_ is declared before painter_ and therefore exists when it is passed here.
QtBackend::QtBackend(std::string printDirectory)
    : printDirectory_(std::move(printDirectory)),
      painter_(std::make_unique<ImagePainter>([this](const backend::Target& t) { return image(t); },
                                              fonts_)) {}

QtBackend::~QtBackend() { stop(); }

// Returns false when already started, or when the process has a QCoreApplication that is not a
// QApplication. An adopted application is not deleted by stop(), because ownApplication_ stays
// null.
bool QtBackend::start(backend::InputSink sink) {
  if (started_) return false;
  if (!QCoreApplication::instance()) {
    const bool chosen = std::getenv("QT_QPA_PLATFORM") != nullptr;
    const bool display =
        std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    // Without a display Qt would abort the process when no platform plugin can load. This must
    // happen before the QApplication is created; a platform chosen by the user is kept.
    if (!chosen && !display) qputenv("QT_QPA_PLATFORM", "offscreen");
    ownApplication_ = std::make_unique<QApplication>(qtArgc, qtArgv);
  } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    return false;  // widgets need a QApplication
  }
  // The layer decides when the program ends; closing or hiding the last window must not make Qt
  // quit.
  QApplication::setQuitOnLastWindowClosed(false);
  // Widgets hold a reference to sink_ itself, so their events pass through this wrapper. The
  // delivered_ flag tells processEvents() not to wait after an event has arrived.
  sink_ = [this, sink = std::move(sink)](const backend::InputEvent& event) {
    delivered_ = true;
    if (sink) sink(event);
  };
  waitTimer_ = std::make_unique<QTimer>();
  waitTimer_->setSingleShot(true);
  offscreen_ = offscreen();
  // A restart may run on another platform, so the frame sizes are measured anew.
  frame_ = {};
  frameSettled_ = false;
  watchSessionEnd();
  started_ = true;
  return true;
}

void QtBackend::watchSessionEnd() {
  sessionWatch_ = std::make_unique<QObject>();
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  // The session manager asks before a logout or shutdown; the programs may refuse then,
  // while the manager lets them interact (their message boxes show).
  QObject::connect(app, &QGuiApplication::commitDataRequest, sessionWatch_.get(),
                   [this](QSessionManager& manager) {
                     // The handler is called even when refusing is impossible, so it can still
                     // prepare for the end; its answer is then ignored. With no handler set, the
                     // session end counts as accepted.
                     const bool canRefuse = manager.allowsInteraction();
                     const bool consent = !sessionEnd_ || sessionEnd_(canRefuse);
                     if (!canRefuse) return;
                     if (consent)
                       manager.release();
                     else
                       manager.cancel();
                   });
  // The application quits, or the system sends a termination signal: no refusal then.
  QObject::connect(app, &QCoreApplication::aboutToQuit, sessionWatch_.get(), [this] {
    if (sessionEnd_) sessionEnd_(false);
  });
  terminationSignals_.start([this] {
    if (sessionEnd_) sessionEnd_(false);
  });
}

// The order matters. Signal and session callbacks go first so none arrives during the teardown.
// Widgets, fonts and the timer go while the application still exists, and sink_ is cleared after
// the widgets that refer to it. The session handler is dropped too, so it has to be set again
// after a restart. The id counters run on, so ids from before a stop are not given out again.
void QtBackend::stop() {
  if (!started_) return;
  terminationSignals_.stop();
  sessionWatch_.reset();
  sessionEnd_ = nullptr;
  surfaces_.clear();
  images_.clear();
  fonts_.clear();
  waitTimer_.reset();
  // Widgets released by destroySurface() belong to Qt's event queue now; this deletes them before
  // the application goes.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ownApplication_.reset();
  sink_ = nullptr;
  started_ = false;
}

// Returns 0 when not started; real ids begin at 1. The size is clamped, not refused: a 0 x 20000
// request gives a 1 x 16384 surface. The window stays hidden until show().
backend::SurfaceId QtBackend::createSurface(std::string_view title, Rect inside,
                                            backend::SurfaceKind kind) {
  if (!started_) return 0;
  const QSize size(std::clamp(inside.width(), 1, kMaxImageSide),
                   std::clamp(inside.height(), 1, kMaxImageSide));
  const backend::SurfaceId id = nextSurface_++;
  auto widget = std::make_unique<SurfaceWidget>(id, kind, sink_, size);
  widget->setWindowTitle(decodeBytes(title, gdi::Charset::Ansi));
  // Set before setGeometry(), so the move event that follows matches the expected position and is
  // not reported as a move by the user.
  widget->expectPosition(QPoint(inside.left, inside.top));
  widget->setGeometry(inside.left, inside.top, size.width(), size.height());
  surfaces_[id] = std::move(widget);
  return id;
}

void QtBackend::destroySurface(backend::SurfaceId id) {
  auto found = surfaces_.find(id);
  if (found == surfaces_.end()) return;
  found->second->hide();
  // The widget may be the one whose event is being handled: delete it once that is over.
  found->second.release()->deleteLater();
  // From here on widget() finds nothing under this id, even though the widget itself lives until
  // Qt runs the deferred deletion.
  surfaces_.erase(found);
}

void QtBackend::show(backend::SurfaceId id, backend::ShowCommand command) {
  SurfaceWidget* w = widget(id);
  if (!w) return;
  using backend::ShowCommand;
  // Bare surfaces must not take the activation from their owner, whichever command shows them.
  const bool bare = w->kind() == backend::SurfaceKind::Bare;
  switch (command) {
    case ShowCommand::Hide:
      w->hide();
      break;
    case ShowCommand::Normal:
      // The attribute stays on a widget once set, so it is written both ways here; otherwise an
      // earlier NoActivate would still apply.
      w->setAttribute(Qt::WA_ShowWithoutActivating, bare);
      w->showNormal();
      break;
    case ShowCommand::Minimized:
      w->showMinimized();
      break;
    case ShowCommand::Maximized:
      w->setAttribute(Qt::WA_ShowWithoutActivating, bare);
      w->showMaximized();
      break;
    case ShowCommand::NoActivate:
      w->setAttribute(Qt::WA_ShowWithoutActivating);
      w->show();
      break;
  }
}

void QtBackend::activate(backend::SurfaceId id) {
  if (SurfaceWidget* w = widget(id); w && w->kind() != backend::SurfaceKind::Bare) {
    w->raise();
    w->activateWindow();
  }
}

void QtBackend::setTitle(backend::SurfaceId id, std::string_view bytes) {
  if (SurfaceWidget* w = widget(id)) w->setWindowTitle(decodeBytes(bytes, gdi::Charset::Ansi));
}

void QtBackend::setGeometry(backend::SurfaceId id, Rect inside) {
  SurfaceWidget* w = widget(id);
  if (!w) return;
  const QSize size(std::clamp(inside.width(), 1, kMaxImageSide),
                   std::clamp(inside.height(), 1, kMaxImageSide));
  // Image and expected position are updated before the widget. The resize and move events then
  // find nothing new, and the layer gets no echo of its own request.
  w->resizeImage(size);
  w->expectPosition(QPoint(inside.left, inside.top));
  w->setGeometry(inside.left, inside.top, size.width(), size.height());
}

void QtBackend::setCursor(backend::CursorShape shape) {
  const Qt::CursorShape qtShape = shape == backend::CursorShape::Hourglass ? Qt::WaitCursor
                                  : shape == backend::CursorShape::IBeam   ? Qt::IBeamCursor
                                                                           : Qt::ArrowCursor;
  for (auto& [id, w] : surfaces_) w->setCursor(qtShape);
}

// An empty area means the whole surface. update() only schedules the repaint, so the pixels appear
// when events are next processed, and several areas may be painted together.
void QtBackend::present(backend::SurfaceId id, Rect area) {
  SurfaceWidget* w = widget(id);
  if (!w) return;
  if (area.empty())
    w->update();
  else
    w->update(QRect(area.left, area.top, area.width(), area.height()));
}

backend::ImageId QtBackend::createImage(int width, int height, Rgb fill) {
  if (!started_ || !sensibleSize(width, height)) return 0;
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return 0;
  image.fill(QColor(fill.r, fill.g, fill.b));
  const backend::ImageId id = nextImage_++;
  images_.emplace(id, std::move(image));
  return id;
}

// Pixels come row by row from the top without gaps: in an image 3 wide, x = 2, y = 1 is element 5.
// Too few pixels give 0, and extra ones are ignored.
backend::ImageId QtBackend::createImageFromPixels(int width, int height,
                                                  std::span<const std::uint32_t> pixels) {
  if (!started_ || !sensibleSize(width, height)) return 0;
  const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (pixels.size() < count) return 0;
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return 0;
  for (int y = 0; y < height; ++y) {
    // The top byte is forced to 0xFF, as Format_RGB32 expects: 0x00123456 is stored as 0xFF123456.
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x)
      row[x] = 0xFF000000u | pixels[static_cast<std::size_t>(y) * width + x];
  }
  const backend::ImageId id = nextImage_++;
  images_.emplace(id, std::move(image));
  return id;
}

void QtBackend::destroyImage(backend::ImageId id) { images_.erase(id); }

backend::FontMetrics QtBackend::metrics(const gdi::FontDesc& request) {
  if (!started_) return {};
  return fonts_.get(request).metrics;
}

int QtBackend::charWidth(const gdi::FontDesc& request, std::uint8_t byte) {
  if (!started_) return 0;
  return fonts_.get(request).widths[byte];
}

int QtBackend::textWidth(const gdi::FontDesc& request, std::string_view bytes) {
  if (!started_) return 0;
  return fonts_.get(request).textWidth(bytes);
}

// Handles what is pending, then waits at most `timeoutMs` if nothing was delivered and no wake()
// came. The pending flag is tested first in the condition below, so it is cleared even when
// another reason ends the call. The wait is capped at one day, 86,400,000 ms, which fits the
// timer's int.
void QtBackend::processEvents(std::uint32_t timeoutMs) {
  if (!started_) return;
  delivered_ = false;
  // Deferred deletions are sent explicitly, since processEvents() does not run them when no event
  // loop is executing.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // The pass above may have used up the dispatcher's wake-up of a wake() that came
  // before it; the flag keeps that wake so the wait below does not sleep through it.
  if (wakePending_.exchange(false) || delivered_ || timeoutMs == 0) return;
  // Wait for one batch of host events; the timer and wake() end the wait early.
  waitTimer_->start(static_cast<int>(std::min<std::uint32_t>(timeoutMs, 24u * 3600u * 1000u)));
  QEventLoop loop;
  // Blocks until something arrives; the timer's own timeout counts, which bounds the wait.
  loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
  waitTimer_->stop();
}

// The flag is set before the dispatcher is woken, so a wake is remembered if no wait is running
// yet. A wake that ends a running wait leaves the flag set, and the next processEvents() returns
// without waiting.
void QtBackend::wake() {
  wakePending_ = true;
  if (auto* app = QCoreApplication::instance()) {
    if (auto* dispatcher = QAbstractEventDispatcher::instance(app->thread())) dispatcher->wakeUp();
  }
}

Rect QtBackend::screen() {
  if (!started_ || offscreen_) return Rect{0, 0, kOffscreenWidth, kOffscreenHeight};
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return Rect{0, 0, kOffscreenWidth, kOffscreenHeight};
  const QRect r = primary->geometry();
  // Right and bottom lie one past the last pixel. QRect::right() is left + width - 1, so a 1920
  // wide screen at 0 would give 1919 instead of 1920.
  return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

backend::FrameMetrics QtBackend::frame() {
  if (!started_) return {};
  // The layer asks for these on every drawing call; they change only once, when the
  // window manager has framed the first window.
  if (frameSettled_) return frame_;
  frame_.menuBarHeight = fonts_.get(systemFont()).metrics.height + 4;
  if (offscreen_) {
    frameSettled_ = true;
    return frame_;
  }
  // Only a visible window with a frame can be measured. Until one is found, caption and border
  // keep their defaults and the next call tries again.
  for (auto& [id, w] : surfaces_) {
    if (!w->isVisible() || w->windowFlags().testFlag(Qt::FramelessWindowHint)) continue;
    const QRect outer = w->frameGeometry(), inner = w->geometry();
    // Equal rectangles mean that the window manager has not added its frame yet.
    if (outer == inner) continue;
    // With the outer top at 100 and the inner top at 130, the caption height is 30; it includes
    // the top border.
    frame_.captionHeight = inner.top() - outer.top();
    frame_.borderWidth = std::max(inner.left() - outer.left(), outer.bottom() - inner.bottom());
    frameSettled_ = true;
    break;
  }
  return frame_;
}

void QtBackend::beep() {
  if (started_) QApplication::beep();
}

void QtBackend::clipboardChanged(std::string_view ansiBytes) {
  if (!started_) return;
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(decodeBytes(ansiBytes, gdi::Charset::Ansi));
}

// Gives nullopt when the clipboard has no text, which differs from an empty string.
std::optional<std::string> QtBackend::hostClipboard() {
  if (!started_) return std::nullopt;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return std::nullopt;
  const QMimeData* data = clipboard->mimeData();
  if (!data || !data->hasText()) return std::nullopt;
  return encodeAnsi(data->text());
}

// Saves the backing image, not the screen: the window's frame is missing, and a covered or hidden
// window makes no difference.
bool QtBackend::screenshot(backend::SurfaceId id, const std::string& pngPath) {
  SurfaceWidget* w = widget(id);
  return w && savePng(w->image(), pngPath);
}

std::unique_ptr<print::Printer> QtBackend::createPrinter(std::string_view) {
  if (!started_) return nullptr;
  return makePdfPrinter(printDirectory_);
}

SurfaceWidget* QtBackend::widget(backend::SurfaceId id) {
  auto found = surfaces_.find(id);
  return found == surfaces_.end() ? nullptr : found->second.get();
}

// A non-zero surface id takes precedence over the image id. The pointer goes stale when that
// surface or image is destroyed, so look it up again rather than keep it.
QImage* QtBackend::image(const backend::Target& target) {
  if (target.surface) {
    SurfaceWidget* w = widget(target.surface);
    return w ? &w->image() : nullptr;
  }
  auto found = images_.find(target.image);
  return found == images_.end() ? nullptr : &found->second;
}

}  // namespace plat::qt
