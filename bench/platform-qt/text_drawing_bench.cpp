// Text into a backing image: the backend's glyph runs (every character at the position
// the width table gives) against the baseline of Qt's own drawText of the same string.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <cstdlib>

#include "charset.h"
#include "qt_backend_impl.h"

namespace {

// Plain ASCII, one byte per character, so the byte rates reported below are character rates too.
const std::string kLine =
    "Msg #1234 of 5678  From: Jo Sysop (1:234/567)  Subj: Re: modem settings for the new node   ";

struct Started {
  Started() {
    // Must be set before the backend starts, because Qt reads it when its application object is
    // created.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    backend.start({});
    surface = backend.createSurface("bench", plat::Rect{0, 0, 800, 600},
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

// Argument 0 draws with the System face in the ANSI character set, 1 with Terminal in the OEM set.
// The row number cycles through 36 positions; the last starts at 35 * 16 = 560, still inside the
// 600-pixel surface.
void BM_BackendTextLine(benchmark::State& state) {
  auto& s = started();
  plat::gdi::FontDesc font;
  font.face = state.range(0) ? "Terminal" : "System";
  font.charset = state.range(0) ? plat::gdi::Charset::Oem : plat::gdi::Charset::Ansi;
  const plat::Rect clip[] = {plat::Rect{0, 0, 800, 600}};
  int row = 0;
  for (auto _ : state) {
    s.backend.painter().text(plat::backend::Target{s.surface, 0}, clip,
                             plat::Point{0, (row++ % 36) * 16}, kLine, font, plat::Rgb{0, 0, 0},
                             plat::Rgb{255, 255, 255});
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLine.size()));
}
BENCHMARK(BM_BackendTextLine)->Arg(0)->Arg(1);

void BM_QtDrawTextBaseline(benchmark::State& state) {
  auto& s = started();
  QImage& image = *s.backend.image(plat::backend::Target{s.surface, 0});
  QFont font(state.range(0) ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
  font.setPixelSize(13);
  // Decoded once before the loop, so the baseline's time leaves decoding out, while the backend is
  // handed the bytes on every call.
  const QString text = plat::qt::decodeBytes(kLine, plat::gdi::Charset::Ansi);
  int row = 0;
  for (auto _ : state) {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    painter.setPen(Qt::black);
    // drawText takes the y of the text's baseline, not of its top, hence the added 13: row 0 is
    // drawn at 13, row 35 at 573.
    painter.drawText(0, (row++ % 36) * 16 + 13, text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLine.size()));
}
BENCHMARK(BM_QtDrawTextBaseline)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
