// Popup menus over the Qt backend: each popup is a frameless top-level surface of its own,
// placed inside the screen, so long menus and nested menus near the screen's edge show
// every item however small the window that opened them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/qt_backend.h"
#include "platform/win/host.h"
#include "platform/win/menu.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "qt_backend_impl.h"

namespace plat::qt::testing {
namespace {

constexpr int kItemHeight = 20;  // as the popup draws its items

// Runs inside the popup's own loop (a timer of the main window fires there).
std::function<void()> insidePopup;

Result mainProc(Window w, MessageId id, WParam wp, LParam lp) {
  if (id == msg::Timer) {
    killTimer(w, 1);
    if (insidePopup) insidePopup();
    return 0;
  }
  return defWindowProc(w, id, wp, lp);
}

class PopupOverQt : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto backend = makeQtBackend();
    qt = static_cast<QtBackend*>(backend.get());
    host::Config config;
    config.backend = std::move(backend);
    ASSERT_TRUE(host::start(std::move(config)));
    WindowClass params;
    params.name = "PopupOwner";
    params.proc = mainProc;
    params.background = gdi::stockBrush(Rgb{255, 255, 255});
    ASSERT_TRUE(registerClass(params));
  }
  void TearDown() override {
    insidePopup = nullptr;
    host::stop();
  }

  Window makeMain(int x, int y, int width, int height, const MenuTemplate& bar) {
    CreateParams create;
    create.cls = "PopupOwner";
    create.title = "Owner";
    create.style = ws::OverlappedWindow;
    create.x = x;
    create.y = y;
    create.width = width;
    create.height = height;
    const Window w = createWindow(create);
    setMenu(w, menuFromTemplate(bar));
    showWindow(w, sw::ShowNormal);
    updateWindow(w);
    pumpPending();
    return w;
  }
  void press(Window main, std::uint16_t key, bool alt = false) {
    backend::InputEvent e;
    e.kind = backend::InputEvent::Kind::KeyDown;
    e.surface = host::surfaceOf(main);
    e.vk = key;
    e.alt = alt;
    host::injectInput(e);
  }
  // Opens the menu with the keys, runs `check` while it is open, then closes it.
  void whileOpen(Window main, const std::vector<std::pair<std::uint16_t, bool>>& keys,
                 std::function<void()> check) {
    bool ran = false;
    insidePopup = [&] {
      check();
      ran = true;
      for (int i = 0; i < 3; ++i) press(main, vk::Escape);
    };
    setTimer(main, 1, 30);
    for (const auto& [key, alt] : keys) press(main, key, alt);
    for (int i = 0; i < 200 && !ran; ++i) {
      Message m;
      while (peekMessage(m, true)) {
        translateMessage(m);
        dispatchMessage(m);
      }
      waitForInput(10);
    }
    EXPECT_TRUE(ran) << "the popup never opened";
  }
  // The open popups, outermost first.
  std::vector<Window> popups(Window main) {
    std::vector<Window> out;
    for (Window t : topLevelWindows())
      if (t != main && isVisible(t)) out.push_back(t);
    return out;
  }
  const QImage* imageOf(Window w) { return qt->image(backend::Target{host::surfaceOf(w), 0}); }
  // Dark pixels in the text band of item `index` (the labels start 16 pixels in).
  static int inkInItem(const QImage& image, int index) {
    int ink = 0;
    const int top = 2 + index * kItemHeight;
    for (int y = top + 2; y < top + kItemHeight - 2 && y < image.height(); ++y)
      for (int x = 16; x < image.width() - 4; ++x) ink += qGray(image.pixel(x, y)) < 100;
    return ink;
  }

  QtBackend* qt = nullptr;
};

MenuTemplate messageMenu() {
  MenuTemplateItem message{"&Message", 0, mf::Popup, {}};
  for (int i = 0; i < 17; ++i)
    message.popup.push_back({"Item " + std::string(1, static_cast<char>('A' + i)),
                             static_cast<std::uint16_t>(100 + i),
                             0,
                             {}});
  MenuTemplate bar;
  bar.items.push_back(message);
  return bar;
}

TEST_F(PopupOverQt, SeventeenItemsShowInFullAboveASmallWindow) {
  const Window main = makeMain(20, 20, 300, 200, messageMenu());
  whileOpen(main, {{'M', true}}, [&] {
    const std::vector<Window> open = popups(main);
    ASSERT_EQ(open.size(), 1u);
    const QImage* image = imageOf(open[0]);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->height(), 4 + 17 * kItemHeight);
    for (int i = 0; i < 17; ++i) EXPECT_GT(inkInItem(*image, i), 10) << "item " << i;
    // Below the bar, where the title is: the popup's top is the client area's top.
    EXPECT_EQ(windowRect(open[0]).top, clientToScreen(main, Point{0, 0}).y);
    // The window that opened it stays active, with the focus.
    EXPECT_EQ(activeWindow(), main);
  });
}

TEST_F(PopupOverQt, NestedPopupAtTheRightEdgeOpensToTheLeftInsideTheScreen) {
  MenuTemplate bar;
  bar.items.push_back(
      {"&View",
       0,
       mf::Popup,
       {{"&Next", 109, 0, {}},
        {"&Sort by", 0, mf::Popup, {{"&Date", 901, 0, {}}, {"&Subject", 902, 0, {}}}}}});
  const Rect screen = host::activeBackend().screen();
  const Window main = makeMain(screen.right - 200, screen.bottom - 120, 190, 110, bar);
  whileOpen(main, {{'V', true}, {'S', false}}, [&] {
    const std::vector<Window> open = popups(main);
    ASSERT_EQ(open.size(), 2u);
    const Rect outer = windowRect(open[0]), inner = windowRect(open[1]);
    for (const Rect& r : {outer, inner}) {
      EXPECT_GE(r.left, screen.left);
      EXPECT_LE(r.right, screen.right);
      EXPECT_LE(r.bottom, screen.bottom);
    }
    EXPECT_LE(inner.right, outer.left + 8);  // to the left of the one it came from
    // The host window is where the layer put it, and shows both items.
    const QRect shown = qt->widget(host::surfaceOf(open[1]))->geometry();
    EXPECT_EQ(shown, QRect(inner.left, inner.top, inner.width(), inner.height()));
    const QImage* image = imageOf(open[1]);
    ASSERT_NE(image, nullptr);
    EXPECT_GT(inkInItem(*image, 0), 10);
    EXPECT_GT(inkInItem(*image, 1), 10);
  });
}

}  // namespace
}  // namespace plat::qt::testing
