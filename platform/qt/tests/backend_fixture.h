#pragma once
// A started Qt backend (offscreen) that records every input event it delivers.
#include <gtest/gtest.h>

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
    return backend.createSurface("Test", Rect{10, 10, 10 + width, 10 + height}, false);
  }
  QImage& imageOf(backend::SurfaceId id) { return *backend.image(backend::Target{id, 0}); }

  QtBackend backend;
  std::vector<backend::InputEvent> events;
};

inline Rect whole(const QImage& image) { return Rect{0, 0, image.width(), image.height()}; }

}  // namespace plat::qt::testing
