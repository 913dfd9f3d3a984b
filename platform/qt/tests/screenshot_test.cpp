// Screenshots write the backing image as a PNG file.
#include <QImageReader>
#include <QTemporaryDir>

#include "backend_fixture.h"

namespace plat::qt::testing {
namespace {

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
  EXPECT_EQ(shot.pixel(5, 5), qRgb(192, 192, 192));
  EXPECT_EQ(shot.pixel(50, 30), qRgb(255, 255, 255));
}

TEST_F(ScreenshotTest, FramedScreenshotPutsTheImageInsideBorderAndCaption) {
  QTemporaryDir dir;
  const auto surface = makeSurface(200, 60);
  const Rect clip[] = {Rect{0, 0, 200, 60}};
  backend.painter().fillRect(backend::Target{surface, 0}, clip, Rect{0, 0, 1, 1}, Rgb{255, 0, 0});
  const std::string path = dir.filePath("framed.png").toStdString();
  ASSERT_TRUE(writeFramedScreenshot(backend, surface, path));
  const QImage shot(QString::fromStdString(path));
  // The frame metrics: 4-pixel borders and 20 pixels above the image (border and caption).
  EXPECT_EQ(shot.size(), QSize(208, 84));
  EXPECT_EQ(shot.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(shot.pixel(4, 20), qRgb(255, 0, 0));
  EXPECT_EQ(shot.pixel(203, 79), qRgb(255, 255, 255));
  EXPECT_EQ(shot.pixel(30, 6), qRgb(0, 0, 128));
  EXPECT_EQ(shot.pixel(2, 40), qRgb(192, 192, 192));  // a main window's sizing border is grey
  EXPECT_EQ(shot.pixel(2, 20), qRgb(0, 0, 0));        // with a corner mark a caption height down
  EXPECT_FALSE(writeFramedScreenshot(backend, surface + 7, path));
}

TEST_F(ScreenshotTest, DialogsGetAFixedFrameInTheCaptionColour) {
  QTemporaryDir dir;
  const auto dialog =
      backend.createSurface("Dialog", Rect{10, 10, 110, 60}, backend::SurfaceKind::Dialog);
  const std::string path = dir.filePath("dialog.png").toStdString();
  ASSERT_TRUE(writeFramedScreenshot(backend, dialog, path));
  const QImage shot(QString::fromStdString(path));
  EXPECT_EQ(shot.size(), QSize(108, 74));
  EXPECT_EQ(shot.pixel(0, 40), qRgb(0, 0, 0));
  EXPECT_EQ(shot.pixel(1, 40), qRgb(0, 0, 128));
  EXPECT_EQ(shot.pixel(2, 40), qRgb(0, 0, 128));
  EXPECT_EQ(shot.pixel(3, 40), qRgb(0, 0, 0));
  EXPECT_EQ(shot.pixel(4, 40), qRgb(255, 255, 255));  // the image starts inside the frame
  EXPECT_EQ(shot.pixel(106, 72), qRgb(0, 0, 128));
}

TEST_F(ScreenshotTest, FailsForUnknownSurfacesAndUnwritablePaths) {
  const auto surface = makeSurface();
  EXPECT_FALSE(backend.screenshot(surface + 100, "/tmp/never.png"));
  EXPECT_FALSE(backend.screenshot(surface, "/nonexistent-dir/shot.png"));
}

}  // namespace
}  // namespace plat::qt::testing
