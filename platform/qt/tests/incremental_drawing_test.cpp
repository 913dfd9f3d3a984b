// A window that scrolls its lines up and draws the new one, step by step, as a terminal
// does, shows through the Qt backend exactly what a full repaint of the same lines shows.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <string>
#include <vector>

#include "platform/qt/qt_backend.h"
#include "platform/win/gdi.h"
#include "platform/win/host.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "qt_backend_impl.h"

namespace plat::qt::testing {
namespace {

constexpr int kRows = 10;
std::vector<std::string> lines;  // the lines the window shows, oldest first
int lineHeight = 16;

void drawLine(Dc dc, int row) {
  const std::size_t first = lines.size() > kRows ? lines.size() - kRows : 0;
  const std::size_t at = first + static_cast<std::size_t>(row);
  gdi::extTextOut(dc, 2, row * lineHeight, Rect{0, row * lineHeight, 400, (row + 1) * lineHeight},
                  at < lines.size() ? lines[at] : std::string());
}

Result linesProc(Window w, MessageId id, WParam wp, LParam lp) {
  if (id != msg::Paint) return defWindowProc(w, id, wp, lp);
  PaintScope ps = beginPaint(w);
  gdi::selectObject(ps.dc, gdi::stockFont(gdi::StockFont::OemFixed));
  for (int row = 0; row < kRows; ++row) drawLine(ps.dc, row);
  endPaint(w, ps);
  return 0;
}

TEST(IncrementalDrawing, ScrolledLinesMatchAFullRepaint) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  auto backend = makeQtBackend();
  auto* qt = static_cast<QtBackend*>(backend.get());
  host::Config config;
  config.backend = std::move(backend);
  ASSERT_TRUE(host::start(std::move(config)));
  lines.clear();
  WindowClass params;
  params.name = "Lines";
  params.proc = linesProc;
  ASSERT_TRUE(registerClass(params));
  CreateParams create;
  create.cls = "Lines";
  create.title = "Lines";
  create.style = ws::OverlappedWindow | ws::Visible;
  create.x = create.y = 10;
  create.width = 420;
  create.height = 260;
  const Window w = createWindow(create);
  ASSERT_TRUE(w);
  {
    const Dc dc = getDc(w);
    gdi::selectObject(dc, gdi::stockFont(gdi::StockFont::OemFixed));
    lineHeight = gdi::textMetrics(dc).height;
    releaseDc(w, dc);
  }
  updateWindow(w);
  // Forty lines, each one a scroll up by a line of the rows that stay (once the window is
  // full) and the new line drawn at the bottom, nothing repainted in between.
  for (int i = 1; i <= 40; ++i) {
    lines.push_back("line " + std::to_string(i) + " of forty");
    const int count = static_cast<int>(lines.size());
    if (count > kRows)
      scrollWindow(w, 0, -lineHeight, Rect{0, lineHeight, 400, kRows * lineHeight}, std::nullopt);
    const Dc dc = getDc(w);
    gdi::selectObject(dc, gdi::stockFont(gdi::StockFont::OemFixed));
    drawLine(dc, std::min(count, kRows) - 1);
    releaseDc(w, dc);
    validateRect(w, std::nullopt);
  }
  const QImage* image = qt->image(backend::Target{host::surfaceOf(w), 0});
  ASSERT_NE(image, nullptr);
  const QImage drawn = image->copy();
  invalidateRect(w, std::nullopt, true);
  updateWindow(w);
  const QImage repainted = image->copy();
  int differing = 0;
  for (int y = 0; y < kRows * lineHeight; ++y)
    for (int x = 0; x < 400; ++x) differing += drawn.pixel(x, y) != repainted.pixel(x, y);
  EXPECT_EQ(differing, 0) << "rows of pixels differ from a full repaint";
  host::stop();
}

}  // namespace
}  // namespace plat::qt::testing
