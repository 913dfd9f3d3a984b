// Runs the gallery as a process in screenshot mode and checks the files it writes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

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

TEST_F(GalleryRun, BadArgumentsAreRefused) {
  EXPECT_EQ(run("--frobnicate"), 2);
  EXPECT_FALSE(fs::exists(dir));
}

}  // namespace
