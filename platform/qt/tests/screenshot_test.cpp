// Screenshots write the backing image as a PNG file.
#include <QImageReader>
#include <QTemporaryDir>

#include "backend_fixture.h"

namespace plat::qt::testing {
namespace {

// A surface is saved as a PNG and read back from disk, so the checks cover the written file and
// not just the image in memory.
class ScreenshotTest : public BackendTest {};

TEST_F(ScreenshotTest, WritesThePixelsOfTheBackingImage) {
  QTemporaryDir dir;
  const auto surface = makeSurface(123, 45);
  const Rect clip[] = {Rect{0, 0, 123, 45}};
  backend.painter().fillRect(backend::Target{surface, 0}, clip, Rect{0, 0, 10, 10},
                             Rgb{192, 192, 192});
  const std::string path = dir.filePath("shot.png").toStdString();
  ASSERT_TRUE(backend.screenshot(surface, path));
  QImageReader reader(QString::fromStdString(path));
  EXPECT_EQ(reader.format(), "png");
  const QImage shot = reader.read();
  EXPECT_EQ(shot.size(), QSize(123, 45));
  // (5, 5) lies in the grey 10 by 10 square; (50, 30) was never drawn on and keeps the white a new
  // surface starts with.
  EXPECT_EQ(shot.pixel(5, 5), qRgb(192, 192, 192));
  EXPECT_EQ(shot.pixel(50, 30), qRgb(255, 255, 255));
}

TEST_F(ScreenshotTest, FailsForUnknownSurfacesAndUnwritablePaths) {
  const auto surface = makeSurface();
  // The test made just one surface, so this id belongs to none.
  EXPECT_FALSE(backend.screenshot(surface + 100, "/tmp/never.png"));
  EXPECT_FALSE(backend.screenshot(surface, "/nonexistent-dir/shot.png"));
}

}  // namespace
}  // namespace plat::qt::testing
