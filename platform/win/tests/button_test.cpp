// BUTTON and SCROLLBAR: marks and positions change only when the program sets them;
// clicks notify on release inside the control.
#include "test_support.h"

namespace plat::test {
namespace {

// Sends simulated mouse and keyboard input to BUTTON and SCROLLBAR children of one host window and
// checks what the host was told. The host's procedure writes Command and VScroll messages into a
// shared log as short strings, so a comparison covers their order as well as their content. Input
// is queued: a test calls pump before it looks at the log or at a control's state. The window's
// own scroll bar is tested with a separate window class that collects codes in a list of its own.
class ButtonTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    // SetUp runs before each test, so the class is registered only if its name is not known yet.
    if (!classExists("ButtonHost"))
      registerClass(WindowClass{"ButtonHost",
                                0,
                                [](Window w, MessageId m, WParam wp, LParam lp) -> Result {
                                  // For Command, wp is the control's id and the high word of lp
                                  // the notification code: a plain click on id 5 is logged as
                                  // "cmd:5:0".
                                  if (m == msg::Command)
                                    log().push_back("cmd:" + std::to_string(wp) + ":" +
                                                    std::to_string(hiWord(lp)));
                                  // Just the code is logged. The position is dropped, so a test
                                  // has to ask for it through scrollPos.
                                  if (m == msg::VScroll)
                                    log().push_back("vscroll:" + std::to_string(wp));
                                  // Logging does not consume a message: default handling still
                                  // follows.
                                  return defWindowProc(w, m, wp, lp);
                                },
                                0,
                                {},
                                Cursor::Arrow,
                                gdi::stockBrush(Rgb{255, 255, 255}),
                                {},
                                {}});
    host = createWindow(CreateParams{"ButtonHost",
                                     "Host",
                                     ws::OverlappedWindow | ws::Visible,
                                     0,
                                     0,
                                     600,
                                     400,
                                     {},
                                     0,
                                     {},
                                     {},
                                     0});
  }
  Window host;
};

TEST_P(ButtonTest, PlainCheckBoxChangesOnlyWhenTheProgramSetsIt) {
  const Window box = makeChild(host, "BUTTON", 5, bs::CheckBox, {10, 10, 150, 30}, "Private");
  testing::click(box, {5, 10});
  testing::pump();
  EXPECT_EQ(log(), (std::vector<std::string>{"cmd:5:0"}));
  // The host logs the click but does not answer it with SetCheck, so the mark is still 0 here.
  EXPECT_EQ(sendMessage(box, button::GetCheck), 0);
  sendMessage(box, button::SetCheck, 1);
  EXPECT_EQ(controls::buttonCheck(box), 1);
}

TEST_P(ButtonTest, AutomaticStylesChangeThemselves) {
  const Window box = makeChild(host, "BUTTON", 5, bs::AutoCheckBox, {10, 10, 150, 30}, "Auto");
  // Group on the first radio button and not on the second puts both into one group, so the click
  // on r2 is what clears r1.
  const Window r1 =
      makeChild(host, "BUTTON", 6, bs::AutoRadioButton | ws::Group, {10, 40, 150, 60}, "One");
  const Window r2 = makeChild(host, "BUTTON", 7, bs::AutoRadioButton, {10, 70, 150, 90}, "Two");
  testing::click(box, {5, 10});
  testing::click(r1, {5, 10});
  testing::click(r2, {5, 10});
  testing::pump();
  EXPECT_EQ(controls::buttonCheck(box), 1);
  EXPECT_EQ(controls::buttonCheck(r1), 0);
  EXPECT_EQ(controls::buttonCheck(r2), 1);
}

TEST_P(ButtonTest, ReleaseOutsideTheButtonDoesNotClick) {
  const Window b = makeChild(host, "BUTTON", 1, bs::PushButton, {10, 10, 90, 34}, "OK");
  testing::mouseDown(b, {5, 5});
  // The press is handled before the pointer moves, so that the pushed state can be seen in
  // between.
  testing::pump();
  EXPECT_TRUE(controls::buttonPushed(b));
  // The button is 80 pixels wide (10 to 90), so x = 200 in its own coordinates is well outside.
  testing::mouseMove(b, {200, 5});
  testing::mouseUp(b, {200, 5});
  testing::pump();
  EXPECT_FALSE(controls::buttonPushed(b));
  EXPECT_TRUE(log().empty());
}

TEST_P(ButtonTest, RadioDoubleClickNotifiesBothClickAndDoubleClick) {
  const Window r = makeChild(host, "BUTTON", 9, bs::RadioButton, {10, 10, 150, 30}, "Pick");
  testing::doubleClick(r, {5, 10});
  testing::pump();
  EXPECT_EQ(log(), (std::vector<std::string>{"cmd:9:0",
                                             "cmd:9:" + std::to_string(button::DoubleClicked)}));
}

TEST_P(ButtonTest, SpaceClicksTheFocusedButton) {
  const Window b = makeChild(host, "BUTTON", 3, bs::PushButton, {10, 10, 90, 34}, "Go");
  // Keys go to the window with the focus, so the button needs it before Space is pressed.
  setFocus(b);
  testing::pressKey(vk::Space);
  testing::pump();
  EXPECT_EQ(log(), (std::vector<std::string>{"cmd:3:0"}));
}

TEST_P(ButtonTest, ScrollBarReportsButDoesNotMove) {
  const Window bar = makeChild(host, "SCROLLBAR", 10, sbs::Vertical, {300, 10, 316, 210});
  setScrollRange(bar, sb::Bar::Control, 0, 255, true);
  setScrollPos(bar, sb::Bar::Control, 100, true);
  testing::click(bar, {8, 4});    // the up arrow
  testing::click(bar, {8, 195});  // the down arrow
  testing::pump();
  // Each click gives two entries: the arrow's code (0 up, 1 down) and then 8 for the end of
  // scrolling.
  EXPECT_EQ(log(), (std::vector<std::string>{"vscroll:0", "vscroll:8", "vscroll:1", "vscroll:8"}));
  EXPECT_EQ(scrollPos(bar, sb::Bar::Control), 100);
  setScrollPos(bar, sb::Bar::Control, 101, true);
  EXPECT_EQ(scrollPos(bar, sb::Bar::Control), 101);
  setScrollPos(bar, sb::Bar::Control, 900, true);  // clamped to the range
  EXPECT_EQ(scrollPos(bar, sb::Bar::Control), 255);
}

TEST_P(ButtonTest, WindowScrollBarSendsCodesToTheWindowItself) {
  // The window procedure below captures nothing, so the list has to be static. It then outlives
  // the test body, which runs once per parameter, and must be emptied at the start.
  static std::vector<WParam> codes;
  codes.clear();
  registerClass(WindowClass{"Scrolled",
                            0,
                            [](Window w, MessageId m, WParam wp, LParam lp) -> Result {
                              if (m == msg::VScroll) codes.push_back(wp);
                              return defWindowProc(w, m, wp, lp);
                            },
                            0,
                            {},
                            Cursor::Arrow,
                            {},
                            {},
                            {}});
  const Window s = makeChild(host, "Scrolled", 11, ws::VScroll, {10, 10, 210, 210});
  setScrollRange(s, sb::Bar::Vertical, 0, 10, false);
  const Rect c = clientRect(s);
  // The window's bar begins at the client area's right edge, so right + 8 is outside the client
  // area and inside the bar, and bottom - 4 hits the down arrow. The press posts LineDown and the
  // release EndScroll.
  testing::click(s, {c.right + 8, c.bottom - 4});
  testing::pump();
  EXPECT_EQ(codes, (std::vector<WParam>{sb::LineDown, sb::EndScroll}));
  EXPECT_EQ(scrollPos(s, sb::Bar::Vertical), 0);
}

DIALDESK_ON_EVERY_BACKEND(ButtonTest);

}  // namespace
}  // namespace plat::test
