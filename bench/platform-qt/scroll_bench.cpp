// Scrolling a terminal's text area (81 x 25 cells of 8 x 16 pixels) up by one row in the
// backing image: the backend's in-place move against a copy of the area drawn back with a
// painter, and against a plain memmove of the same rows.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <cstdlib>
#include <cstring>

#include "qt_backend_impl.h"

namespace {

constexpr int kWidth = 81 * 8, kHeight = 25 * 16, kRow = 16;

struct Started {
  Started() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    backend.start({});
    surface = backend.createSurface("bench", plat::Rect{0, 0, kWidth + 20, kHeight + 20},
                                    plat::backend::SurfaceKind::Main);
  }
  ~Started() { backend.stop(); }
  plat::qt::QtBackend backend;
  plat::backend::SurfaceId surface = 0;
};

Started& started() {
  static Started instance;
  return instance;
}

const plat::Rect kArea{10, 10, 10 + kWidth, 10 + kHeight};

void BM_BackendScrollUpOneRow(benchmark::State& state) {
  auto& s = started();
  const plat::Rect clip[] = {kArea};
  for (auto _ : state)
    s.backend.painter().scroll(plat::backend::Target{s.surface, 0}, kArea, 0, -kRow, clip);
  state.SetBytesProcessed(state.iterations() * kWidth * (kHeight - kRow) * 4);
}
BENCHMARK(BM_BackendScrollUpOneRow);

void BM_CopyAndDrawBackBaseline(benchmark::State& state) {
  auto& s = started();
  QImage& image = *s.backend.image(plat::backend::Target{s.surface, 0});
  const QRect area(kArea.left, kArea.top, kWidth, kHeight);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.setClipRect(area);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area.topLeft() - QPoint(0, kRow), image.copy(area));
  }
  state.SetBytesProcessed(state.iterations() * kWidth * (kHeight - kRow) * 4);
}
BENCHMARK(BM_CopyAndDrawBackBaseline);

void BM_MemmoveBaseline(benchmark::State& state) {
  auto& s = started();
  QImage& image = *s.backend.image(plat::backend::Target{s.surface, 0});
  for (auto _ : state) {
    for (int y = kArea.top; y < kArea.bottom - kRow; ++y)
      std::memmove(image.scanLine(y) + kArea.left * 4, image.scanLine(y + kRow) + kArea.left * 4,
                   kWidth * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kWidth * (kHeight - kRow) * 4);
}
BENCHMARK(BM_MemmoveBaseline);

}  // namespace

BENCHMARK_MAIN();
