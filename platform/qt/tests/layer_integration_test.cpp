// The window layer over the Qt backend: Qt input reaches window procedures as the
// layer's messages, and drawing through a device context lands in the shown image.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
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

// At namespace scope because a window procedure is a plain function with no access to the fixture.
// It outlives each test, so SetUp clears it.
std::vector<Message> received;

// Records the input and close messages and answers them with 0, so default handling never runs for
// them. Everything else goes to defWindowProc and stays out of the record.
Result recordingProc(Window w, MessageId id, WParam wp, LParam lp) {
  if (id == msg::KeyDown || id == msg::KeyUp || id == msg::Char || id == msg::LButtonDown ||
      id == msg::Close) {
    received.push_back(Message{w, id, wp, lp, 0, {}});
    return 0;
  }
  return defWindowProc(w, id, wp, lp);
}

// Starts the whole layer on a Qt backend and shows one window. Tests send Qt events to its widget,
// call pumpPending to have the resulting messages dispatched, then read `received`.
class LayerOverQt : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    received.clear();
    auto backend = makeQtBackend();
    // Has to be taken before the move below, which leaves the local pointer empty. It is valid
    // only until host::stop.
    qt = static_cast<QtBackend*>(backend.get());  // observer; the layer owns it
    host::Config config;
    config.backend = std::move(backend);
    ASSERT_TRUE(host::start(std::move(config)));
    WindowClass params;
    params.name = "QtIntegration";
    params.proc = recordingProc;
    params.background = gdi::stockBrush(Rgb{255, 255, 255});
    ASSERT_TRUE(registerClass(params));
    CreateParams create;
    create.cls = "QtIntegration";
    create.title = "Integration";
    create.style = ws::OverlappedWindow;
    create.x = 10;
    create.y = 10;
    create.width = 300;
    create.height = 200;
    window = createWindow(create);
    ASSERT_TRUE(window);
    showWindow(window, sw::ShowNormal);
    updateWindow(window);
    pumpPending();
    // Finds the Qt widget behind the layer's window by its title, so no other top-level widget may
    // carry the same one; with two matches the last would win.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->windowTitle() == QStringLiteral("Integration")) widget = w;
    ASSERT_NE(widget, nullptr);
    // Drops whatever creating and showing the window recorded, so tests can compare the full list.
    received.clear();
  }
  void TearDown() override { host::stop(); }

  QtBackend* qt = nullptr;
  Window window;
  QWidget* widget = nullptr;
};

// The key messages carry the virtual key and Char the typed byte, so one press of Q gives 'Q'
// (0x51) and then 'q' (0x71). F1 types nothing and ends the list without a Char.
TEST_F(LayerOverQt, KeysArriveAsKeyDownCharAndKeyUpMessages) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Q, Qt::NoModifier, "q");
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, {});
  QCoreApplication::sendEvent(widget, &press);
  QCoreApplication::sendEvent(widget, &release);
  QCoreApplication::sendEvent(widget, &f1);
  pumpPending();
  std::vector<std::pair<MessageId, WParam>> seen;
  for (const Message& m : received) seen.emplace_back(m.id, m.w);
  const std::vector<std::pair<MessageId, WParam>> expected{
      {msg::KeyDown, 'Q'}, {msg::Char, 'q'}, {msg::KeyUp, 'Q'}, {msg::KeyDown, vk::F1}};
  EXPECT_EQ(seen, expected);
}

TEST_F(LayerOverQt, ClicksArriveInClientCoordinates) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(30, 40), QPointF(30, 40), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &press);
  pumpPending();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].id, msg::LButtonDown);
  // The position is packed into one value, x in the low word and y in the high: (30, 40) is
  // 0x0028001E.
  EXPECT_EQ(loSigned(received[0].l), 30);
  EXPECT_EQ(hiSigned(received[0].l), 40);
}

TEST_F(LayerOverQt, DrawingThroughADeviceContextShowsInTheWindowImage) {
  const Dc dc = getDc(window);
  const Gdi red = gdi::createSolidBrush(Rgb{255, 0, 0});
  gdi::fillRect(dc, Rect{5, 6, 15, 16}, red);
  releaseDc(window, dc);
  gdi::deleteObject(red);
  pumpPending();
  // The title search yields a plain QWidget; the image is reachable only through SurfaceWidget,
  // and the cast gives null if the widget is of another type.
  auto* sw = dynamic_cast<SurfaceWidget*>(widget);
  ASSERT_NE(sw, nullptr);
  EXPECT_EQ(sw->image().pixel(10, 10), qRgb(255, 0, 0));
  // Outside the filled rectangle, so it still shows the white background brush of the window
  // class.
  EXPECT_EQ(sw->image().pixel(20, 20), qRgb(255, 255, 255));
  // The client area is the whole inside: the image is as large as the client rectangle.
  const Rect client = clientRect(window);
  EXPECT_EQ(sw->image().size(), QSize(client.width(), client.height()));
}

TEST_F(LayerOverQt, TheWindowManagersCloseBecomesACloseMessage) {
  QCloseEvent close;
  QCoreApplication::sendEvent(widget, &close);
  pumpPending();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].id, msg::Close);
  // The window survives because recordingProc answers Close itself and never passes it to
  // defWindowProc.
  EXPECT_TRUE(isWindow(window));
}

}  // namespace
}  // namespace plat::qt::testing
