// Waiting for host events ends on wake() from another thread; the clipboard carries
// Windows-1252 bytes through the host clipboard unchanged.
#include <QClipboard>
#include <QGuiApplication>
#include <atomic>
#include <thread>

#include "backend_fixture.h"

namespace plat::qt::testing {
namespace {

class LoopTest : public BackendTest {};

TEST_F(LoopTest, WakeFromAnotherThreadEndsALongWait) {
  std::atomic<bool> waiting{false};
  std::thread waker([&] {
    while (!waiting) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    backend.wake();
  });
  QElapsedTimer clock;
  clock.start();
  waiting = true;
  backend.processEvents(60000);  // a minute, unless wake() ends it
  waker.join();
  EXPECT_LT(clock.elapsed(), 30000);
}

// A wake that comes before the wait (here: before the call, as when the waker thread
// runs first on a busy machine) must end it all the same.
TEST_F(LoopTest, AWakeBeforeTheWaitEndsItToo) {
  backend.wake();
  QElapsedTimer clock;
  clock.start();
  backend.processEvents(60000);
  EXPECT_LT(clock.elapsed(), 30000);
}

TEST_F(LoopTest, ClipboardRoundTripsAnsiBytes) {
  const std::string text = "Caf\xE9 \x80 5\r\nline two";
  backend.clipboardChanged(text);
  EXPECT_EQ(backend.hostClipboard(), text);
  QGuiApplication::clipboard()->setText(
      QString::fromUtf8("snow \xE2\x98\x83 \xC3\xA9"));  // snowman has no byte
  EXPECT_EQ(backend.hostClipboard(), std::string("snow ? \xE9"));
  QGuiApplication::clipboard()->clear();
  EXPECT_FALSE(backend.hostClipboard().has_value());
}

TEST(BackendLifecycle, NothingWorksBeforeStartAndStartTwiceFails) {
  QtBackend backend;
  EXPECT_EQ(backend.createSurface("x", Rect{0, 0, 10, 10}, backend::SurfaceKind::Main), 0u);
  EXPECT_EQ(backend.createImage(4, 4, Rgb{}), 0u);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ASSERT_TRUE(backend.start({}));
  EXPECT_FALSE(backend.start({}));
  EXPECT_NE(backend.createSurface("x", Rect{0, 0, 10, 10}, backend::SurfaceKind::Main), 0u);
  backend.stop();
  backend.stop();
  EXPECT_EQ(backend.createSurface("x", Rect{0, 0, 10, 10}, backend::SurfaceKind::Main), 0u);
}

}  // namespace
}  // namespace plat::qt::testing
