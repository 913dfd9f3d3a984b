// tolvex-term's window as a user sees it, read back from the backend's image
// (Qt's offscreen platform where it is built): the sample ANSI file shows its
// colours in the cells where it puts them, what was drawn as the data arrived
// equals a full repaint, and the status line shows the line's whole name.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "lines.h"
#include "platform/testing/drawing_log.h"
#include "platform/testing/session.h"
#include "platform/win/host.h"
#include "platform/win/winapi.h"
#include "terminal_frame.h"
#include "tolvex/tolvex.h"

namespace {

// A line that has nothing to say but its name.
class NamedLine : public term::Line {
 public:
  explicit NamedLine(std::string name) : name_(std::move(name)) {}
  std::vector<std::uint8_t> receive() override { return {}; }
  void send(const std::string&) override {}
  bool finished() const override { return false; }
  std::string describe() const override { return name_; }

 private:
  std::string name_;
};

std::vector<std::uint8_t> sample() {
  std::ifstream in(TOLVEX_TERM_SAMPLE, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TerminalScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.ok());
    ASSERT_EQ(LIBMAIN(0), 1);
  }
  void TearDown() override {
    if (terminal && terminal->frame()) plat::destroyWindow(terminal->frame());
    terminal.reset();
    WEP(0);
  }
  void open(const std::string& lineName, std::size_t blockSize = 4096) {
    if (terminal && terminal->frame()) plat::destroyWindow(terminal->frame());
    terminal.reset();
    const plat::Module module = term::registerTerminalModule(lineName);
    term::Options options;
    options.blockSize = blockSize;
    terminal = std::make_unique<term::Terminal>(options);
    ASSERT_TRUE(terminal->create(module, "tolvex-term"));
    plat::showWindow(terminal->frame(), plat::sw::ShowNormal);
    plat::testing::pump();
  }
  // Pixels of the text window's client area, row by row.
  std::vector<std::uint32_t> textPixels() {
    const plat::Window text = terminal->textWindow();
    const plat::Rect client = plat::clientRect(text);
    const plat::backend::Target target{plat::host::surfaceOf(terminal->frame()), 0};
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) {
        const auto p = plat::host::activeBackend().painter().pixel(
            target, plat::host::toSurface(text, {x, y}));
        pixels.push_back(p ? (std::uint32_t{p->r} << 16) | (std::uint32_t{p->g} << 8) | p->b : 0);
      }
    return pixels;
  }
  // The pixel at (dx, dy) inside window cell (row, col), 1-based.
  plat::Rgb cellPixel(int row, int col, int dx, int dy) {
    const TolvexSession& s = terminal->session();
    const int x = col * s.charWidth - s.charWidth / 2 + dx;
    const int y = (row - 1) * s.charHeight + s.textRect.top + dy;
    const plat::backend::Target target{plat::host::surfaceOf(terminal->frame()), 0};
    return plat::host::activeBackend()
        .painter()
        .pixel(target, plat::host::toSurface(terminal->textWindow(), {x, y}))
        .value_or(plat::Rgb{1, 2, 3});
  }
  // Whether some pixel of the cell is within `slack` of the colour in every channel.
  bool cellShows(int row, int col, plat::Rgb colour, int slack) {
    const TolvexSession& s = terminal->session();
    for (int dy = 0; dy < s.charHeight; ++dy)
      for (int dx = 0; dx < s.charWidth; ++dx) {
        const plat::Rgb p = cellPixel(row, col, dx, dy);
        if (std::abs(p.r - colour.r) <= slack && std::abs(p.g - colour.g) <= slack &&
            std::abs(p.b - colour.b) <= slack)
          return true;
      }
    return false;
  }

  std::shared_ptr<plat::testing::DrawingLog> drawing =
      std::make_shared<plat::testing::DrawingLog>();
  plat::testing::Session session{plat::testing::BackendKind::Default, drawing};
  std::unique_ptr<term::Terminal> terminal;
};

TEST_F(TerminalScreen, SampleShowsItsColoursWhereItPutsThem) {
  const std::vector<std::uint8_t> bytes = sample();
  ASSERT_FALSE(bytes.empty());
  for (std::size_t block : {std::size_t{7}, std::size_t{4096}}) {
    open("Replay", block);
    terminal->feed(bytes.data(), bytes.size());
    plat::testing::pump();
    // Row 1: " tolvex-term " in bright white on dark blue.
    EXPECT_EQ(cellPixel(1, 1, 0, 0), (plat::Rgb{0, 0, 128})) << "block " << block;
    EXPECT_TRUE(cellShows(1, 2, {192, 192, 192}, 40)) << "block " << block;
    // Row 3: red on black ("ESC[0m" keeps the header's intensity, so both
    // reds are bright), then yellow at column 21.
    EXPECT_EQ(cellPixel(3, 1, 0, 0), (plat::Rgb{0, 0, 0})) << "block " << block;
    EXPECT_TRUE(cellShows(3, 1, {255, 0, 0}, 40)) << "block " << block;
    EXPECT_TRUE(cellShows(3, 10, {255, 0, 0}, 40)) << "block " << block;
    EXPECT_TRUE(cellShows(3, 21, {255, 255, 0}, 40)) << "block " << block;
    // Row 5, columns 20 to 33: bars of background colour, dark red first.
    EXPECT_EQ(cellPixel(5, 20, 0, 0), (plat::Rgb{128, 0, 0})) << "block " << block;
    EXPECT_EQ(cellPixel(5, 22, 0, 0), (plat::Rgb{0, 128, 0})) << "block " << block;
    EXPECT_EQ(cellPixel(5, 32, 0, 0), (plat::Rgb{255, 255, 255})) << "block " << block;
  }
}

TEST_F(TerminalScreen, DrawnAsItArrivesEqualsAFullRepaint) {
  open("Replay", 5);
  std::vector<std::uint8_t> bytes = sample();
  std::string more;
  for (int i = 1; i <= 40; ++i)
    more += "\x1b[3" + std::to_string(i % 8) + "mline " + std::to_string(i) + "\r\n";
  bytes.insert(bytes.end(), more.begin(), more.end());
  for (std::size_t at = 0; at < bytes.size(); at += 50) {
    terminal->feed(bytes.data() + at, std::min<std::size_t>(50, bytes.size() - at));
    plat::testing::pump();
  }
  const std::vector<std::uint32_t> drawn = textPixels();
  plat::invalidateRect(terminal->textWindow(), std::nullopt, true);
  plat::updateWindow(terminal->textWindow());
  plat::testing::pump();
  EXPECT_TRUE(drawn == textPixels());
}

TEST_F(TerminalScreen, StatusLineShowsTheWholeLineName) {
  const std::string name = "tcp:directory.example.org:2323";
  open(name);
  terminal->attach(std::make_unique<NamedLine>(name));
  plat::invalidateRect(terminal->frame(), std::nullopt, true);
  plat::testing::pump();
  // The info bar frames each field (a line up its left side, then one along
  // its top, one pixel above its text) and draws the text in it: the text
  // must lie within its field.
  using Kind = plat::testing::DrawnOp::Kind;
  const auto& ops = drawing->ops();
  bool found = false;
  for (const plat::testing::DrawnOp& op : ops) {
    if (op.kind != Kind::Text || op.bytes != name) continue;
    found = true;
    const int width = plat::host::activeBackend().textWidth(op.font, op.bytes);
    bool inside = false;
    for (std::size_t i = 1; i < ops.size(); ++i) {
      const auto &up = ops[i - 1], &along = ops[i];
      const bool frame = up.kind == Kind::Line && along.kind == Kind::Line && up.at.x == up.to.x &&
                         up.at.y > up.to.y && along.at == up.to && along.to.y == along.at.y &&
                         along.at.y == op.at.y - 1;
      if (frame && op.at.x >= along.at.x && op.at.x + width <= along.to.x) inside = true;
    }
    EXPECT_TRUE(inside) << "the line's name, " << width << " pixels from x " << op.at.x
                        << ", does not fit its field";
  }
  EXPECT_TRUE(found);
}

}  // namespace
