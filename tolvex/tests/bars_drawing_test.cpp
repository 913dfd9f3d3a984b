// What the bars draw, read from a recording of the window layer's drawing calls:
// kind, order, coordinates (in the bar's client coordinates) and colours. The
// expected values are worked out from the bar geometry with the in-memory
// backend's fonts (8 x 16 cells, so barFontHeight 16, barMargin 8, barHeight 24).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/drawing_log.h"
#include "platform/testing/session.h"
#include "platform/win/backend.h"
#include "platform/win/host.h"
#include "platform/win/winapi.h"
#include "tolvex/tolvex.h"

namespace {

using Kind = plat::testing::DrawnOp::Kind;

constexpr plat::Rgb kWhite{255, 255, 255}, kGrey{192, 192, 192}, kShadow{128, 128, 128},
    kBlack{0, 0, 0};

// One drawing call reduced to what the bars decide, in client coordinates.
struct Op {
  Kind kind;
  int x1, y1, x2, y2;  // line: from-to; fill/blit: rectangle; text: top-left in x1, y1
  std::string text;
  plat::Rgb fore{}, back{};
  bool operator==(const Op&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Op& op) {
  static const char* names[] = {"text", "fill", "invert", "scroll", "blit", "line"};
  out << names[static_cast<int>(op.kind)] << " " << op.x1 << "," << op.y1 << " " << op.x2 << ","
      << op.y2;
  if (!op.text.empty()) out << " '" << op.text << "'";
  return out << " fg " << int(op.fore.r) << "/" << int(op.fore.g) << "/" << int(op.fore.b) << " bg "
             << int(op.back.r) << "/" << int(op.back.g) << "/" << int(op.back.b);
}

Op line(int x1, int y1, int x2, int y2, plat::Rgb pen) {
  return {Kind::Line, x1, y1, x2, y2, {}, pen, {}};
}
Op fill(int l, int t, int r, int b, plat::Rgb c) { return {Kind::Fill, l, t, r, b, {}, c, {}}; }
Op text(int x, int y, std::string s, plat::Rgb fg, plat::Rgb bg) {
  return {Kind::Text, x, y, 0, 0, std::move(s), fg, bg};
}
Op blit(int l, int t, int r, int b) { return {Kind::Blit, l, t, r, b, {}, {}, {}}; }

plat::Result frameProc(plat::Window w, plat::MessageId m, plat::WParam wp, plat::LParam lp) {
  return plat::defWindowProc(w, m, wp, lp);
}

class BarsDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.ok());
    ASSERT_EQ(LIBMAIN(0), 1);
    module = plat::registerModule(
        "bars-drawing-test",
        plat::ResourceSet{{{1, "Online"}, {2, "12:00 PM"}}, {}, {}, {}, {}, {}});
    plat::WindowClass request;
    request.name = "BarsDrawingFrame";
    request.proc = frameProc;
    request.module = module;
    plat::registerClass(request);
    plat::CreateParams create;
    create.cls = "BarsDrawingFrame";
    create.style = plat::ws::OverlappedWindow | plat::ws::Visible;
    create.width = 640;
    create.height = 480;
    create.module = module;
    frame = plat::createWindow(create);
    ASSERT_TRUE(frame);
  }
  void TearDown() override {
    plat::destroyWindow(frame);
    WEP(0);
  }
  // Drawing since the last call: lines, texts, fills and blits on the window's surface
  // (and blits into bitmaps when `bitmaps`), in the window's client coordinates.
  std::vector<Op> drawnIn(plat::Window w, bool bitmaps = false) {
    const std::uint32_t surface = plat::host::surfaceOf(plat::topLevelOf(w));
    const plat::Point o = plat::host::toSurface(w, {0, 0});
    const plat::Rect client = plat::clientRect(w);
    const auto outside = [&](int a, int b, int limit) {
      return (a < 0 && b < 0) || (a >= limit && b >= limit);
    };
    std::vector<Op> out;
    for (const auto& d : log->ops()) {
      const bool onWindow = d.surface == surface;
      if (!onWindow && !(bitmaps && d.surface == 0 && d.kind == Kind::Blit)) continue;
      const int dx = onWindow ? o.x : 0, dy = onWindow ? o.y : 0;
      switch (d.kind) {
        case Kind::Line: {
          const Op l = line(d.at.x - dx, d.at.y - dy, d.to.x - dx, d.to.y - dy, d.fore);
          // the layer's own border, drawn around the client area
          if (!outside(l.x1, l.x2, client.right) && !outside(l.y1, l.y2, client.bottom))
            out.push_back(l);
          break;
        }
        case Kind::Fill:
          out.push_back(fill(d.area.left - dx, d.area.top - dy, d.area.right - dx,
                             d.area.bottom - dy, d.fore));
          break;
        case Kind::Text:
          out.push_back(text(d.at.x - dx, d.at.y - dy, d.bytes, d.fore, d.back));
          break;
        case Kind::Blit:
          out.push_back(
              blit(d.area.left - dx, d.area.top - dy, d.area.right - dx, d.area.bottom - dy));
          break;
        default:
          break;
      }
    }
    log->clear();
    return out;
  }
  // Paints the window now (without erasing) and returns what the paint drew.
  std::vector<Op> paint(plat::Window w) {
    plat::pumpPending();
    log->clear();
    plat::invalidateRect(w, std::nullopt, false);
    plat::updateWindow(w);
    return drawnIn(w);
  }

  std::shared_ptr<plat::testing::DrawingLog> log = std::make_shared<plat::testing::DrawingLog>();
  plat::testing::Session session{plat::testing::BackendKind::Memory, log};
  plat::Module module;
  plat::Window frame;
};

TEST_F(BarsDrawing, StatusBarTextErasesTheOldAreaThenDrawsAtMarginAndFour) {
  const plat::Window bar{CREATESTATUSBAR(frame.v)};
  ASSERT_EQ(plat::sendMessage(bar, BAR_LAYOUT, 0, TOLVEX_MAKELONG(600, 400)), 24);
  const plat::Point at =
      plat::screenToClient(frame, {plat::windowRect(bar).left, plat::windowRect(bar).top});
  EXPECT_EQ(at.x, -1);
  EXPECT_EQ(at.y, 400 - 24);
  plat::pumpPending();
  log->clear();

  plat::sendMessage(bar, BAR_SETTEXTRES, 0,
                    TOLVEX_MAKELONG(module.v, 1));  // "Online", nothing before
  EXPECT_EQ(drawnIn(bar), (std::vector<Op>{fill(8, 4, 0 + 8 + 10, 20, kGrey),
                                           text(8, 4, "Online", kBlack, kGrey)}));

  plat::sendMessage(bar, BAR_SETTEXT, 0,
                    reinterpret_cast<plat::LParam>("Dial"));  // erases 6 x 8 + 8 + 10
  EXPECT_EQ(drawnIn(bar),
            (std::vector<Op>{fill(8, 4, 66, 20, kGrey), text(8, 4, "Dial", kBlack, kGrey)}));

  // The paint: the white upper-left edge of (0, 0)-(602, 24), then the text.
  EXPECT_EQ(paint(bar), (std::vector<Op>{line(0, 24, 0, 0, kWhite), line(0, 0, 602, 0, kWhite),
                                         text(8, 4, "Dial", kBlack, kGrey)}));
}

TEST_F(BarsDrawing, InfoBarFieldsSunkenCentredAndBlanked) {
  const plat::Window bar{CREATEINFOBAR(frame.v)};
  plat::sendMessage(bar, BAR_ADD, 0, TOLVEX_MAKELONG(module.v, 1));  // "Online": 48 + 8 = 56 wide
  plat::sendMessage(bar, BAR_ADD, 0, TOLVEX_MAKELONG(module.v, 2));  // "12:00 PM": 64 + 8 = 72 wide
  ASSERT_EQ(plat::sendMessage(bar, BAR_LAYOUT, 0, TOLVEX_MAKELONG(600, 0)), 24);
  // total = 8 + 2 + (56 + 8) + (72 + 8) = 154, right-aligned at 600
  const plat::Rect r = plat::windowRect(bar);
  EXPECT_EQ(plat::screenToClient(frame, {r.left, r.top}).x, 600 - 154);
  EXPECT_EQ(r.width(), 154);
  EXPECT_EQ(r.height(), 24);

  // Fields lie at x 8 ... 64 and 72 ... 144, y 4 ... 20; the texts carry no text yet.
  plat::sendMessage(bar, BAR_SETTEXT, 0, reinterpret_cast<plat::LParam>("Online"));
  plat::sendMessage(bar, BAR_SETTEXT, 1,
                    reinterpret_cast<plat::LParam>("Idle"));  // 32 wide in 72: x 72 + 20
  EXPECT_EQ(drawnIn(bar), (std::vector<Op>{text(12, 4, "Online", kBlack, kGrey),
                                           text(92, 4, "Idle", kBlack, kGrey)}));

  EXPECT_EQ(paint(bar), (std::vector<Op>{
                            line(0, 24, 0, 0, kShadow),
                            line(0, 0, 154, 0, kShadow),
                            line(1, 24, 1, 0, kWhite),
                            line(1, 0, 154, 0, kWhite),
                            line(8, 20, 8, 3, kShadow),
                            line(8, 3, 64, 3, kShadow),
                            text(12, 4, "Online", kBlack, kGrey),
                            line(64, 3, 64, 20, kWhite),
                            line(64, 20, 8, 20, kWhite),
                            line(72, 20, 72, 3, kShadow),
                            line(72, 3, 144, 3, kShadow),
                            text(92, 4, "Idle", kBlack, kGrey),
                            line(144, 3, 144, 20, kWhite),
                            line(144, 20, 72, 20, kWhite),
                        }));

  // Blanking field 1: grey over its rectangle and its shadow again; the text is kept for the next
  // paint.
  plat::sendMessage(bar, IB_BLANK, 1, 0);
  EXPECT_EQ(drawnIn(bar),
            (std::vector<Op>{fill(72, 4, 144, 20, kGrey), line(72, 20, 72, 3, kShadow),
                             line(72, 3, 144, 3, kShadow)}));
  const std::vector<Op> again = paint(bar);
  EXPECT_NE(std::find(again.begin(), again.end(), text(92, 4, "Idle", kBlack, kGrey)), again.end());

  // Fields that do not exist draw nothing.
  plat::sendMessage(bar, BAR_SETTEXT, 2, reinterpret_cast<plat::LParam>("none"));
  plat::sendMessage(bar, IB_BLANK, 0xFFFF, 0);
  plat::sendMessage(bar, BAR_SETTEXTRES, 7, TOLVEX_MAKELONG(module.v, 1));
  EXPECT_TRUE(drawnIn(bar).empty());
}

TEST_F(BarsDrawing, LightsBarEdgesLightsAndLabels) {
  const plat::Window bar{CREATELIGHTSBAR(frame.v)};
  const int h = std::max(17 + 6, plat::gdi::systemMetric(plat::gdi::Metric::MenuBarHeight));
  ASSERT_EQ(plat::sendMessage(bar, BAR_LAYOUT, 0, TOLVEX_MAKELONG(600, 300)), h);
  const plat::Rect r = plat::windowRect(bar);
  EXPECT_EQ(r.width(), 602);
  EXPECT_EQ(r.height(), h);
  EXPECT_EQ(plat::screenToClient(frame, {r.left, r.top}).y, 300);

  // pitch = 5 x 8 + 17 = 57; light i at x = 57 i + 8, label at x + 17 + 8
  std::vector<Op> expected{line(0, h - 2, 0, 0, kWhite), line(0, 0, 600, 0, kWhite),
                           line(599, 0, 599, h - 3, kShadow), line(599, h - 3, 0, h - 3, kShadow)};
  const char* labels[] = {"IM", "HS", "AA", "CD", "OH", "RD", "SD", "TR", "MR"};
  for (int i = 0; i < 9; ++i) {
    const int x = 57 * i + 8, y = (h - 17) / 2;
    expected.push_back(blit(x, y, x + 17, y + 17));
    expected.push_back(text(x + 25, (h - 16) / 2, labels[i], kGrey, kBlack));
  }
  EXPECT_EQ(paint(bar), expected);

  // One light redrawn at once, and its picture changes with the state.
  EXPECT_EQ(SETLIGHTS(bar.v, 4, 1), 1);
  const int x = 57 * 3 + 8, y = (h - 17) / 2;
  EXPECT_EQ(drawnIn(bar), (std::vector<Op>{blit(x, y, x + 17, y + 17),
                                           text(x + 25, (h - 16) / 2, "CD", kGrey, kBlack)}));
  const plat::Dc dc = plat::getDc(bar);
  const std::optional<plat::Rgb> lit = plat::gdi::getPixel(dc, {x + 8, y + 8});
  ASSERT_TRUE(lit);
  plat::releaseDc(bar, dc);
  SETLIGHTS(bar.v, 4, 0);
  const plat::Dc dc2 = plat::getDc(bar);
  EXPECT_NE(plat::gdi::getPixel(dc2, {x + 8, y + 8}), lit);
  plat::releaseDc(bar, dc2);
  log->clear();
  EXPECT_EQ(SETLIGHTS(bar.v, 10, 1), 1);
  EXPECT_TRUE(drawnIn(bar).empty());
}

struct ButtonCase {
  int width;
  int result;                   // height - 1
  std::vector<plat::Point> at;  // button places in the bar
};

TEST_F(BarsDrawing, FiveButtonsIn300And200Pixels) {
  const plat::Window bar{CREATEBUTTONBAR(frame.v)};
  std::vector<plat::Window> buttons;
  for (int i = 0; i < 5; ++i) {
    const ButtonDesc desc{frame.v, static_cast<std::uint16_t>(100 + i), 0, 0, 1};
    plat::sendMessage(bar, BAR_ADD, static_cast<plat::WParam>(i),
                      reinterpret_cast<plat::LParam>(&desc));
    buttons.emplace_back(
        static_cast<std::uint16_t>(plat::loWord(plat::sendMessage(bar, BB_FIND, 100 + i))));
  }
  const ButtonCase cases[] = {
      {300, 48 - 1, {{0, 3}, {60, 3}, {120, 3}, {180, 3}, {240, 3}}},  // gap 0, one row
      {200, 94 - 1, {{3, 3}, {69, 3}, {135, 3}, {3, 49}, {69, 49}}},   // gap 6, rows of 3 and 2
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.width);
    ASSERT_EQ(plat::sendMessage(bar, BAR_LAYOUT, 0, TOLVEX_MAKELONG(c.width, 0)), c.result);
    const plat::Rect r = plat::windowRect(bar);
    const plat::Point origin = plat::screenToClient(frame, {r.left, r.top});
    EXPECT_EQ(origin.x, -1);
    EXPECT_EQ(origin.y, -1);
    EXPECT_EQ(r.width(), c.width + 2);
    EXPECT_EQ(r.height(), c.result + 1);
    for (int i = 0; i < 5; ++i) {
      const plat::Rect b = plat::windowRect(buttons[i]);
      const plat::Point p = plat::screenToClient(bar, {b.left, b.top});
      EXPECT_EQ(p.x, c.at[i].x) << i;
      EXPECT_EQ(p.y, c.at[i].y) << i;
      EXPECT_EQ(b.width(), 60);
      EXPECT_EQ(b.height(), 40);
    }
    // The raised frame of the client rectangle less one pixel right and bottom.
    const plat::Rect client = plat::clientRect(bar);
    const int x2 = client.right - 1, y2 = client.bottom - 1;
    EXPECT_EQ(paint(bar),
              (std::vector<Op>{line(0, y2, 0, 0, kWhite), line(0, 0, x2, 0, kWhite),
                               line(x2, 0, x2, y2, kShadow), line(x2, y2, 0, y2, kShadow)}));
  }
}

TEST_F(BarsDrawing, ButtonPictureGoesIntoTheFrameThenTheFrameOntoTheButton) {
  const plat::Window bar{CREATEBUTTONBAR(frame.v)};
  const plat::Gdi picture = plat::gdi::createBitmap(54, 34);
  const ButtonDesc desc{frame.v, 7, 0, picture.v, 1};
  plat::sendMessage(bar, BAR_ADD, 0, reinterpret_cast<plat::LParam>(&desc));
  const plat::Window button{
      static_cast<std::uint16_t>(plat::loWord(plat::sendMessage(bar, BB_FIND, 7)))};
  plat::sendMessage(bar, BAR_LAYOUT, 0, TOLVEX_MAKELONG(300, 0));
  plat::pumpPending();
  log->clear();
  REPAINTBUTTONS(bar.v);
  EXPECT_EQ(drawnIn(button, true), (std::vector<Op>{blit(3, 3, 57, 37), blit(0, 0, 60, 40)}));
  plat::sendMessage(button, plat::msg::LButtonDown, plat::mk::LButton, plat::packPoint(5, 5));
  EXPECT_EQ(drawnIn(button, true), (std::vector<Op>{blit(5, 5, 59, 39), blit(0, 0, 60, 40)}));
  plat::sendMessage(button, plat::msg::LButtonUp, 0, plat::packPoint(5, 5));
  EXPECT_EQ(drawnIn(button, true), (std::vector<Op>{blit(3, 3, 57, 37), blit(0, 0, 60, 40)}));
  plat::pumpPending();
}

}  // namespace
