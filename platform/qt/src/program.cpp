#include "platform/qt/program.h"

#include <QPainter>
#include <cstdio>
#include <vector>

#include "platform/win/host.h"
#include "platform/win/window.h"
#include "qt_backend_impl.h"
#include "window_frame.h"

namespace plat::qt {
namespace {

// The colour of the desktop around windows in a picture that is larger than the window.
const QColor kDesktop(0, 128, 128);

bool ownedBy(Window w, Window top) {
  for (Window owner = ownerOf(w); owner; owner = ownerOf(owner))
    if (owner == top) return true;
  return false;
}

// A window as it looks on the screen: its frame drawn around its image.
struct ScreenPicture {
  QImage image;
  QPoint topLeft;  // screen position of the image's top-left pixel
};

std::optional<ScreenPicture> pictureOf(QtBackend& qt, Window w) {
  SurfaceWidget* surface = qt.widget(host::surfaceOf(w));
  if (!surface) return std::nullopt;
  const QPoint inside = surface->geometry().topLeft();
  if (surface->kind() == backend::SurfaceKind::Bare) return ScreenPicture{surface->image(), inside};
  return ScreenPicture{framedImage(surface->image(), surface->windowTitle(),
                                   surface->kind() == backend::SurfaceKind::Main),
                       inside - framedInsideOrigin()};
}

}  // namespace

bool startLayer(std::string_view program, const StartOptions& options) {
  if (options.offscreen && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  host::Config config;
  config.backend = makeQtBackend(options.printDirectory);
  if (host::start(std::move(config))) return true;
  std::fprintf(stderr, "%.*s: the window layer did not start\n", static_cast<int>(program.size()),
               program.data());
  return false;
}

bool writeWindowScreenshot(Window top, const std::string& pngPath) {
  if (!host::started() || !isVisible(top)) return false;
  auto* qt = dynamic_cast<QtBackend*>(&host::activeBackend());
  if (!qt) return false;
  std::vector<ScreenPicture> pictures;
  if (auto base = pictureOf(*qt, top))
    pictures.push_back(std::move(*base));
  else
    return false;
  // Owned windows in the order they were made, which is the order they lie over each other.
  for (Window w : topLevelWindows()) {
    if (w == top || !isVisible(w) || !ownedBy(w, top)) continue;
    if (auto picture = pictureOf(*qt, w)) pictures.push_back(std::move(*picture));
  }
  QRect bounds;
  for (const ScreenPicture& p : pictures) bounds |= QRect(p.topLeft, p.image.size());
  QImage canvas(bounds.size(), QImage::Format_RGB32);
  if (canvas.isNull()) return false;
  canvas.fill(kDesktop);
  QPainter painter(&canvas);
  for (const ScreenPicture& p : pictures) painter.drawImage(p.topLeft - bounds.topLeft(), p.image);
  painter.end();
  return savePng(canvas, pngPath);
}

}  // namespace plat::qt
