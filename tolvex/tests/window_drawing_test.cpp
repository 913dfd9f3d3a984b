// The text window on the real window layer, through the backends users run:
// after every block of data the pixels drawn as it arrived must equal the
// pixels of a full repaint, for random and grammar-built streams in windows
// shorter than, as tall as and taller than the buffer. The in-memory backend
// draws glyphs as blocks; the Qt backend (offscreen) draws the OEM font.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/session.h"
#include "platform/win/host.h"
#include "platform/win/winapi.h"
#include "stream_maker.h"
#include "tolvex/tolvex.h"

namespace tolvex::testing {
namespace {

plat::Result frameProc(plat::Window w, plat::MessageId m, plat::WParam wp, plat::LParam lp) {
  return plat::defWindowProc(w, m, wp, lp);
}

// A frame holding a session (window word 0) and its text window, sized for
// the geometry's rows and columns of the OEM font.
class TerminalWindow {
 public:
  explicit TerminalWindow(const Geometry& g) {
    if (!plat::classExists("WindowDrawingFrame")) {
      plat::WindowClass request;
      request.name = "WindowDrawingFrame";
      request.proc = frameProc;
      request.extraSlots = 1;
      request.background = plat::gdi::stockBrush({0, 0, 0});
      plat::registerClass(request);
    }
    plat::CreateParams create;
    create.cls = "WindowDrawingFrame";
    create.style = plat::ws::OverlappedWindow | plat::ws::Visible | plat::ws::ClipChildren;
    create.width = 900;
    create.height = 700;
    frame_ = plat::createWindow(create);
    plat::showWindow(frame_, plat::sw::ShowNormal);
    const plat::Gdi font = plat::gdi::stockFont(plat::gdi::StockFont::OemFixed);
    const plat::Dc dc = plat::getDc(frame_);
    plat::gdi::selectObject(dc, font);
    const plat::gdi::TextMetrics metrics = plat::gdi::textMetrics(dc);
    plat::releaseDc(frame_, dc);
    s.font = font.v;
    s.charWidth = static_cast<int16_t>(std::max(1, metrics.averageWidth));
    s.charHeight = static_cast<int16_t>(std::max(1, metrics.height));
    s.historyLines = static_cast<int16_t>(g.historyLines);
    s.terminalColumns = static_cast<int16_t>(g.cols);
    s.ansiColors = g.ansiColors;
    s.autoWrap = g.autoWrap;
    s.displayMode = g.plain ? DISPLAY_PLAIN : DISPLAY_ANSI;
    s.defaultTextColor = TOLVEX_RGB(192, 192, 192);
    s.defaultBackColor = TOLVEX_RGB(0, 0, 128);
    s.historyEnabled = 1;
    s.frameWindow = frame_.v;
    plat::setWindowSlot(frame_, 0, reinterpret_cast<plat::LParam>(&s));
    s.textWindow = CREATETXTWINDOW(frame_.v);
    BUFMGR(HIST_CREATE, &s, 0, nullptr);
    BLKSCRMGR(SCR_CREATE, &s, 0, TOLVEX_SIZE(g.rows, g.cols));
    // Size the window so that its client area holds the rows and columns.
    const int wantWidth = g.visibleCols * s.charWidth + s.charWidth / 2 + 2;
    const int wantHeight = g.visibleRows * s.charHeight + 2;
    plat::moveWindow(text(), 0, 0, wantWidth, wantHeight, true);
    const plat::Rect client = plat::clientRect(text());
    plat::moveWindow(text(), 0, 0, 2 * wantWidth - client.width(), 2 * wantHeight - client.height(),
                     true);
    plat::testing::pump();
  }
  ~TerminalWindow() {
    BLKSCRMGR(SCR_FREE, &s, 0, nullptr);
    BUFMGR(HIST_FREE, &s, 0, nullptr);
    plat::destroyWindow(frame_);
  }
  TerminalWindow(const TerminalWindow&) = delete;
  TerminalWindow& operator=(const TerminalWindow&) = delete;

  plat::Window text() const { return plat::Window{s.textWindow}; }

  // The pixels of the cells the text draws in (every compared column of every row).
  std::vector<std::uint32_t> cellPixels() const {
    const int cols = std::min<int>(s.visibleCols, s.bufCols);
    const int left = s.charWidth / 2, right = left + cols * s.charWidth;
    const int bottom = s.visibleRows * s.charHeight;
    const plat::backend::Target target{plat::host::surfaceOf(frame_), 0};
    plat::backend::Painter& painter = plat::host::activeBackend().painter();
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>((right - left) * bottom));
    for (int y = 0; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        const auto p = painter.pixel(target, plat::host::toSurface(text(), {x, y}));
        pixels.push_back(p ? (std::uint32_t{p->r} << 16) | (std::uint32_t{p->g} << 8) | p->b
                           : 0xFF000000u);
      }
    return pixels;
  }

  // Empty when the window as drawn equals a full repaint; else where it differs.
  std::string mismatch() {
    plat::testing::pump();
    const std::vector<std::uint32_t> drawn = cellPixels();
    plat::invalidateRect(text(), std::nullopt, false);
    plat::updateWindow(text());
    const std::vector<std::uint32_t> repainted = cellPixels();
    if (drawn == repainted) return {};
    const int cols = std::min<int>(s.visibleCols, s.bufCols);
    const int width = cols * s.charWidth;
    for (std::size_t i = 0; i < drawn.size(); ++i)
      if (drawn[i] != repainted[i]) {
        const int y = static_cast<int>(i) / width, x = static_cast<int>(i) % width;
        return "window row " + std::to_string(y / s.charHeight + 1) + ", column " +
               std::to_string(x / s.charWidth + 1) + " differs";
      }
    return "differs";
  }

  TolvexSession s{};

 private:
  plat::Window frame_;
};

struct BackendCase {
  const char* name;
  plat::testing::BackendKind kind;
  unsigned seed;
  int rounds;
};

void PrintTo(const BackendCase& c, std::ostream* out) { *out << c.name; }

class WindowDrawing : public ::testing::TestWithParam<BackendCase> {
 protected:
  void SetUp() override {
    if (GetParam().kind == plat::testing::BackendKind::Qt && !plat::testing::qtAvailable())
      GTEST_SKIP() << "the Qt backend is not built";
    session = std::make_unique<plat::testing::Session>(GetParam().kind);
    ASSERT_TRUE(session->ok());
    ASSERT_EQ(LIBMAIN(0), 1);
  }
  void TearDown() override {
    if (session) WEP(0);
    session.reset();
  }
  std::unique_ptr<plat::testing::Session> session;
};

TEST_P(WindowDrawing, DrawnEqualsRepaintAfterEveryBlock) {
  const BackendCase& c = GetParam();
  const Geometry fixed[] = {
      {25, 80, 26, 80, 500},  // tolvex-term's own window
      {25, 40, 20, 40, 50},   // shorter than the buffer
      {12, 30, 12, 30, 20},   // as tall as the buffer
  };
  for (int round = 0; round < c.rounds; ++round) {
    StreamMaker make(c.seed * 1000 + static_cast<unsigned>(round));
    Geometry g = round < 3 ? fixed[round] : make.geometry();
    g.rows = std::min(g.rows, 30);
    g.visibleCols = std::min(g.visibleCols, 60);
    const std::string stream =
        round % 2 ? make.randomBytes(make.between(100, 1500)) : make.grammar(make.between(20, 150));
    TerminalWindow w(g);
    std::size_t at = 0;
    while (at < stream.size()) {
      const std::size_t block = std::min(make.blockSize() % 400 + 1, stream.size() - at);
      PROCESSDISPLAY(&w.s, reinterpret_cast<const uint8_t*>(stream.data() + at),
                     static_cast<int16_t>(block));
      at += block;
      ASSERT_EQ(w.mismatch(), "") << describe(g) << ", round " << round << ", after byte " << at;
    }
  }
}

// Streams that went wrong before, one byte a call: a taller window with an
// empty history, a shorter window moved beyond its bottom, a far cursor.
TEST_P(WindowDrawing, NamedStreamsDrawWhereTheyRepaint) {
  std::string lines;
  for (int i = 1; i <= 10; ++i) lines += "line " + std::to_string(i) + "\r\n";
  struct Named {
    Geometry geometry;
    std::string stream;
  };
  const Named cases[] = {
      {{25, 80, 26, 60, 500}, lines + lines + lines.substr(0, 40)},
      {{25, 80, 20, 60, 500}, lines + "\x1b[22;1HX"},
      {{25, 80, 25, 60, 500}, "top\r\n\x1b[999;999HX"},
  };
  for (const Named& c : cases) {
    TerminalWindow w(c.geometry);
    for (std::size_t at = 0; at < c.stream.size(); ++at) {
      PROCESSDISPLAY(&w.s, reinterpret_cast<const uint8_t*>(c.stream.data() + at), 1);
      if (at % 16 == 15 || at + 1 == c.stream.size()) {
        ASSERT_EQ(w.mismatch(), "") << describe(c.geometry) << ", after byte " << at + 1;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Backends, WindowDrawing,
    ::testing::Values(BackendCase{"Memory", plat::testing::BackendKind::Memory, 11, 10},
                      BackendCase{"Qt", plat::testing::BackendKind::Qt, 12, 6}),
    [](const ::testing::TestParamInfo<BackendCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolvex::testing
