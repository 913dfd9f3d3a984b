#pragma once
// A started Qt backend (offscreen) that records every input event it delivers.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <QWindow>
#include <functional>
#include <vector>

#include "qt_backend_impl.h"

namespace plat::qt::testing {

class BackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ASSERT_TRUE(backend.start([this](const backend::InputEvent& e) { events.push_back(e); }));
  }
  void TearDown() override { backend.stop(); }

  backend::SurfaceId makeSurface(int width = 200, int height = 100) {
    return backend.createSurface("Test", Rect{10, 10, 10 + width, 10 + height},
                                 backend::SurfaceKind::Main);
  }
  // The host reports geometry, state, exposure and activation later than it is asked
  // for them, and one pass of its events may leave reports that the pass itself caused
  // for the next one. Runs host events until `done` holds; false after five seconds.
  bool settle(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
      backend.processEvents(0);
      if (done()) return true;
      if (clock.elapsed() > 5000) return false;
      QThread::msleep(1);
    }
  }
  // Until the host has confirmed the geometry and window state the widget asked for.
  bool settleGeometry(backend::SurfaceId id) {
    SurfaceWidget* w = backend.widget(id);
    return settle([w] {
      const QWindow* window = w->windowHandle();
      const Qt::WindowStates asked = w->windowState() & ~Qt::WindowActive;
      return window && window->windowStates() == asked &&
             (asked != Qt::WindowNoState || window->geometry() == w->geometry());
    });
  }
  // Until a shown surface is exposed, active, and where it was asked to be.
  bool settleShown(backend::SurfaceId id) {
    SurfaceWidget* w = backend.widget(id);
    return settleGeometry(id) &&
           settle([w] { return w->windowHandle()->isExposed() && w->isActiveWindow(); });
  }

  QImage& imageOf(backend::SurfaceId id) { return *backend.image(backend::Target{id, 0}); }

  QtBackend backend;
  std::vector<backend::InputEvent> events;
};

inline Rect whole(const QImage& image) { return Rect{0, 0, image.width(), image.height()}; }

}  // namespace plat::qt::testing
