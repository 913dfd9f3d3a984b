// Runs the gallery as a process in screenshot mode and checks the files it writes and
// what they show.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct PngSize {
  std::uint32_t width = 0, height = 0;
};

std::uint32_t bigEndian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

// The size from the IHDR chunk, which a PNG file must start with after its signature.
std::optional<PngSize> pngSize(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, 24> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  constexpr std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!std::equal(signature.begin(), signature.end(), head.begin())) return std::nullopt;
  if (std::string(reinterpret_cast<const char*>(&head[12]), 4) != "IHDR") return std::nullopt;
  return PngSize{bigEndian(&head[16]), bigEndian(&head[20])};
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool black(const QImage& image, int x, int y) {
  return image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFF) == 0;
}

// Rectangles outlined by a one-pixel black frame at least 100 pixels wide and 44 high (a
// popup menu of two items), as popup menus (and some controls) draw themselves.
std::vector<QRect> blackFrames(const QImage& image) {
  constexpr int minWidth = 100, minHeight = 44;
  auto rowBlack = [&](int y, int x0, int x1) {
    for (int x = x0; x <= x1; ++x)
      if (!black(image, x, y)) return false;
    return true;
  };
  auto columnBlack = [&](int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y)
      if (!black(image, x, y)) return false;
    return true;
  };
  std::vector<QRect> found;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (!black(image, x, y) || black(image, x - 1, y)) continue;
      int rightEnd = x, bottomEnd = y;
      while (black(image, rightEnd + 1, y)) ++rightEnd;
      while (black(image, x, bottomEnd + 1)) ++bottomEnd;
      // The edges may run on into black pixels next to the frame: take the smallest
      // closed rectangle that starts here.
      bool done = false;
      for (int bottom = y + minHeight - 1; bottom <= bottomEnd && !done; ++bottom) {
        for (int right = x + minWidth - 1; right <= rightEnd && !done; ++right) {
          if (rowBlack(bottom, x, right) && columnBlack(right, y, bottom)) {
            found.push_back(QRect(QPoint(x, y), QPoint(right, bottom)));
            done = true;
          }
        }
      }
    }
  }
  return found;
}

// The frames of `shot` that `before` does not have: the popups opened over the window.
std::vector<QRect> popupFrames(const QImage& shot, const QImage& before) {
  const std::vector<QRect> old = blackFrames(before);
  std::vector<QRect> out;
  for (const QRect& r : blackFrames(shot))
    if (std::find(old.begin(), old.end(), r) == old.end()) out.push_back(r);
  return out;
}

// Pixels of text (dark or grey on white, or the white of a marked item) in a block.
int inkIn(const QImage& image, int top, int bottom, int left, int right) {
  int ink = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) ink += qGray(image.pixel(x, y)) < 200;
  return ink;
}

// Whether a solid block of the colour, at least `side` pixels square, is in the image.
bool hasBlock(const QImage& image, QRgb colour, int side) {
  for (int y = 0; y + side <= image.height(); ++y) {
    for (int x = 0; x + side <= image.width(); ++x) {
      bool all = true;
      for (int dy = 0; dy < side && all; ++dy)
        for (int dx = 0; dx < side && all; ++dx)
          all = (image.pixel(x + dx, y + dy) & 0xFFFFFF) == (colour & 0xFFFFFF);
      if (all) return true;
    }
  }
  return false;
}

constexpr int kItemHeight = 20;  // a popup's item: a 2-pixel frame edge, then 20 per item

class GalleryRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // Unique per process and test: ctest runs the tests of this file side by side, and
    // without address randomisation two processes would pick the same address.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() /
          ("gallery-test-" + std::to_string(::getpid()) + "-" + test->name());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  int run(const std::string& arguments) {
    const std::string command = std::string("QT_QPA_PLATFORM=offscreen '") + GALLERY_PROGRAM +
                                "' " + arguments + " >'" + (dir.string() + ".log") + "' 2>&1";
    const int status = std::system(command.c_str());
    fs::remove(dir.string() + ".log");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir;
};

TEST_F(GalleryRun, ScreenshotModeWritesEveryWindowAndExits) {
  ASSERT_EQ(run("--screenshots '" + dir.string() + "'"), 0);
  const auto main = pngSize(dir / "gallery-main.png");
  const auto menu = pngSize(dir / "gallery-menu.png");
  const auto dialog = pngSize(dir / "gallery-dialog.png");
  const auto box = pngSize(dir / "gallery-messagebox.png");
  ASSERT_TRUE(main && menu && dialog && box);
  // The menu is a picture of the main window with the popup open: same size, other pixels.
  EXPECT_EQ(menu->width, main->width);
  EXPECT_EQ(menu->height, main->height);
  EXPECT_NE(contents(dir / "gallery-menu.png"), contents(dir / "gallery-main.png"));
  // Main window 640 x 540 outside; the screenshot frame matches the layer's frame.
  EXPECT_EQ(main->width, 640u);
  EXPECT_EQ(main->height, 540u);
  EXPECT_LT(dialog->width, main->width);
  EXPECT_LT(box->height, dialog->height);
  // The tour also prints two pages into the same directory.
  const std::string data = contents(dir / "Platform_Gallery.pdf");
  EXPECT_EQ(data.rfind("%PDF-", 0), 0u);
  std::size_t pages = 0;
  for (std::size_t at = data.find("/Type /Page"); at != std::string::npos;
       at = data.find("/Type /Page", at + 1)) {
    if (data.compare(at, 12, "/Type /Pages") != 0) ++pages;
  }
  EXPECT_EQ(pages, 2u);
}

TEST_F(GalleryRun, ScreenshotsShowWhatTheWindowsDraw) {
  ASSERT_EQ(run("--screenshots '" + dir.string() + "'"), 0);
  const QImage main(QString::fromStdString((dir / "gallery-main.png").string()));
  ASSERT_FALSE(main.isNull());
  // The caption in the caption colour with the title in white across its middle.
  EXPECT_EQ(main.pixel(30, 6) & 0xFFFFFF, 0x000080u);
  int title = 0;
  for (int x = 200; x < 440; ++x)
    for (int y = 6; y < 16; ++y) title += (main.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
  EXPECT_GT(title, 100);
  // The menu bar's titles and the status line's "Ready" are text rows.
  EXPECT_GT(inkIn(main, 22, 38, 8, 200), 60);
  EXPECT_GT(inkIn(main, main.height() - 24, main.height() - 8, 8, 80), 30);
  // Every colour of the palette shows as a swatch.
  for (QRgb colour : {0x800000u, 0x008000u, 0x808000u, 0x000080u, 0x800080u, 0x008080u, 0xFF0000u,
                      0x00FF00u, 0xFFFF00u, 0x0000FFu, 0xFF00FFu, 0x00FFFFu})
    EXPECT_TRUE(hasBlock(main, colour, 12)) << std::hex << colour;

  // The Edit menu: eight items, two of them separators, all in one frame below the bar.
  const QImage menu(QString::fromStdString((dir / "gallery-menu.png").string()));
  const std::vector<QRect> edit = popupFrames(menu, main);
  ASSERT_EQ(edit.size(), 1u);
  EXPECT_EQ(edit[0].height(), 4 + 8 * kItemHeight);
  for (int item : {0, 2, 3, 4, 5, 7}) {
    const int top = edit[0].top() + 2 + item * kItemHeight;
    EXPECT_GT(inkIn(menu, top + 2, top + kItemHeight - 2, edit[0].left() + 16, edit[0].right()), 20)
        << "item " << item;
  }

  // The Help menu with its nested popup over its right edge (so the outer frame is not
  // closed in the picture): both items of the nested one show.
  const QImage nested(QString::fromStdString((dir / "gallery-nested-menu.png").string()));
  const std::vector<QRect> help = popupFrames(nested, main);
  ASSERT_EQ(help.size(), 1u);
  const QRect inner = help[0];
  EXPECT_EQ(inner.height(), 4 + 2 * kItemHeight);
  EXPECT_GT(inner.left(), main.width() / 2);  // beside the Help popup, near the right edge
  for (int item : {0, 1}) {
    const int top = inner.top() + 2 + item * kItemHeight;
    EXPECT_GT(inkIn(nested, top + 2, top + kItemHeight - 2, inner.left() + 16, inner.right()), 20)
        << "nested item " << item;
  }

  // The dialog and the message box: a frame in the caption colour and text inside.
  for (const char* name : {"gallery-dialog.png", "gallery-messagebox.png"}) {
    const QImage shot(QString::fromStdString((dir / name).string()));
    ASSERT_FALSE(shot.isNull()) << name;
    EXPECT_EQ(shot.pixel(1, shot.height() / 2) & 0xFFFFFF, 0x000080u) << name;
    EXPECT_GT(inkIn(shot, 24, shot.height() - 8, 8, shot.width() - 8), 100) << name;
  }
}

TEST_F(GalleryRun, BadArgumentsAreRefused) {
  EXPECT_EQ(run("--frobnicate"), 2);
  EXPECT_FALSE(fs::exists(dir));
}

}  // namespace
