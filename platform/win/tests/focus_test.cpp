// Focus and notification order: the kill-focus of the control that had the focus runs
// before the click of the button the mouse pressed; key state is valid inside it.
#include "test_support.h"

namespace plat::test {
namespace {

using FocusTest = LayerTest;

// Keeps its value from one test to the next: parentProc writes it on each kill-focus notification
// from control 10, so a test that reads it has to reset it first.
bool escapeDownAtKillFocus = false;

Result parentProc(Window w, MessageId m, WParam wp, LParam lp) {
  // Here wp holds the control id and the high word of lp the notification code. Edit 10 losing the
  // focus is logged as "command:10:" plus edit::KillFocus, and the click of button 1, whose code
  // is 0, as "command:1:0".
  if (m == msg::Command) {
    log().push_back("command:" + std::to_string(wp) + ":" + std::to_string(hiWord(lp)));
    // Sampled while the notification is being handled, so the test learns what a handler sees at
    // that moment and not what holds after the pump.
    if (wp == 10 && hiWord(lp) == edit::KillFocus) escapeDownAtKillFocus = isKeyDown(vk::Escape);
    return 0;
  }
  return defWindowProc(w, m, wp, lp);
}

Window makeParent() {
  // The guard lets makeParent be called again while the class is still registered.
  if (!classExists("FocusParent"))
    registerClass(WindowClass{"FocusParent",
                              0,
                              parentProc,
                              0,
                              {},
                              Cursor::Arrow,
                              gdi::stockBrush(Rgb{255, 255, 255}),
                              {},
                              {}});
  return createWindow(CreateParams{"FocusParent",
                                   "Parent",
                                   ws::OverlappedWindow | ws::Visible,
                                   20,
                                   20,
                                   400,
                                   300,
                                   {},
                                   0,
                                   {},
                                   {},
                                   0});
}

TEST_P(FocusTest, KillFocusOfTheEditComesBeforeTheClickOfTheButton) {
  const Window parent = makeParent();
  const Window edit = makeChild(parent, "EDIT", 10, ws::Border, {10, 10, 200, 34});
  const Window ok = makeChild(parent, "BUTTON", 1, bs::PushButton, {10, 50, 90, 74}, "OK");
  setFocus(edit);
  testing::pump();
  // Creating the controls and setting the focus may log notifications too. Clearing after the pump
  // leaves only what the click causes.
  log().clear();
  testing::click(ok, testing::centre(ok));
  testing::pump();
  // The whole log is compared in order, so a click that came first, or an extra notification from
  // either control, fails the test.
  const std::vector<std::string> expected{"command:10:" + std::to_string(edit::KillFocus),
                                          "command:1:0"};
  EXPECT_EQ(log(), expected);
  EXPECT_EQ(focus(), ok);
}

TEST_P(FocusTest, SetFocusNotifiesTheLosingWindowFirstAndSynchronously) {
  const Window parent = makeParent();
  const Window a = makeChild(parent, "EDIT", 10, ws::Border, {10, 10, 200, 34});
  const Window b = makeChild(parent, "LISTBOX", 11, ws::Border, {10, 50, 200, 150});
  setFocus(a);
  log().clear();
  // setFocus returns the window that had the focus before. Nothing is pumped between this call and
  // the comparison, so both notifications must have been sent from inside the call; queued ones
  // would be missing from the log.
  EXPECT_EQ(setFocus(b), a);
  const std::vector<std::string> expected{"command:10:" + std::to_string(edit::KillFocus),
                                          "command:11:" + std::to_string(list::SetFocus)};
  EXPECT_EQ(log(), expected);
}

TEST_P(FocusTest, KeyStateSeenInsideKillFocusFollowsTheKeyTakenFromTheQueue) {
  const Window parent = makeParent();
  const Window edit = makeChild(parent, "EDIT", 10, ws::Border, {10, 10, 200, 34});
  setFocus(edit);
  testing::pump();
  // The flag may still be true from an earlier run of this test on another backend.
  escapeDownAtKillFocus = false;
  // A subclass that moves the focus away on Escape, as a dialog closing would.
  static WindowProc previous = nullptr;
  // A window procedure is a plain function pointer, so the lambda can capture nothing. It finds
  // the procedure it replaced through the static, which is set again on each run.
  previous = subclassWindow(edit, [](Window w, MessageId m, WParam wp, LParam lp) -> Result {
    if (m == msg::KeyDown && wp == vk::Escape) {
      // Moving the focus here, inside the key's own handler, makes the edit send its kill-focus to
      // parentProc while Escape is still held. The key stops here and the edit's own procedure
      // doesn't get it.
      setFocus(parentOf(w));
      return 0;
    }
    return callWindowProc(previous, w, m, wp, lp);
  });
  testing::keyDown(vk::Escape);
  testing::pump();
  EXPECT_TRUE(escapeDownAtKillFocus);
  // The release also has to be pumped before the key state is checked. It keeps Escape from
  // staying down after the test as well.
  testing::keyUp(vk::Escape);
  testing::pump();
  EXPECT_FALSE(isKeyDown(vk::Escape));
}

TEST_P(FocusTest, DisabledWindowsTakeNoMouseInput) {
  const Window parent = makeParent();
  const Window ok =
      makeChild(parent, "BUTTON", 1, bs::PushButton | ws::Disabled, {10, 50, 90, 74}, "OK");
  testing::pump();
  log().clear();
  testing::click(ok, testing::centre(ok));
  testing::pump();
  // A click on an enabled button would log "command:1:0". The empty log and the unmoved focus
  // together show that the press had no effect at all.
  EXPECT_TRUE(log().empty());
  EXPECT_NE(focus(), ok);
}

TEST_P(FocusTest, CapturedMouseGetsSignedCoordinatesOutsideTheWindow) {
  static Point seen{0, 0};
  registerClass(WindowClass{"Capturer",
                            0,
                            [](Window w, MessageId m, WParam wp, LParam lp) -> Result {
                              // The capture is taken on the button press, so the press has to come
                              // before the move. Without it, a point outside the 50 by 50 window
                              // would not be reported to this window.
                              if (m == msg::LButtonDown) setCapture(w);
                              // Each coordinate travels in 16 bits. Read as unsigned, -20 would
                              // come out as 65516, so the signed readers are needed for points
                              // left of or above the window.
                              if (m == msg::MouseMove) seen = Point{loSigned(lp), hiSigned(lp)};
                              return defWindowProc(w, m, wp, lp);
                            },
                            0,
                            {},
                            Cursor::Arrow,
                            {},
                            {},
                            {}});
  const Window parent = makeParent();
  const Window c = makeChild(parent, "Capturer", 5, 0, {100, 100, 150, 150});
  testing::mouseDown(c, {5, 5});
  testing::mouseMove(c, {-20, -30});
  testing::pump();
  EXPECT_EQ(capture(), c);
  EXPECT_EQ(seen, (Point{-20, -30}));
}

TEST_P(FocusTest, DoubleClicksOnlyForClassesThatAskForThem) {
  static std::vector<MessageId> got;
  // The static vector outlives the test body and would otherwise still hold the messages from the
  // previous backend's run.
  got.clear();
  auto proc = [](Window w, MessageId m, WParam wp, LParam lp) -> Result {
    if (m == msg::LButtonDown || m == msg::LButtonDoubleClick) got.push_back(m);
    return defWindowProc(w, m, wp, lp);
  };
  registerClass(WindowClass{"Plain", 0, proc, 0, {}, Cursor::Arrow, {}, {}, {}});
  // Both classes share one procedure and differ only in name and cs::DoubleClicks, so any
  // difference in the messages comes from that style.
  registerClass(WindowClass{"Dbl", cs::DoubleClicks, proc, 0, {}, Cursor::Arrow, {}, {}, {}});
  const Window parent = makeParent();
  const Window plain = makeChild(parent, "Plain", 1, 0, {0, 0, 50, 50});
  const Window dbl = makeChild(parent, "Dbl", 2, 0, {60, 0, 110, 50});
  testing::doubleClick(plain, {5, 5});
  testing::pump();
  // Without the style, the second press isn't dropped: it arrives as another ordinary button-down.
  EXPECT_EQ(got, (std::vector<MessageId>{msg::LButtonDown, msg::LButtonDown}));
  got.clear();
  testing::doubleClick(dbl, {5, 5});
  testing::pump();
  EXPECT_EQ(got, (std::vector<MessageId>{msg::LButtonDown, msg::LButtonDoubleClick}));
}

TEST_P(FocusTest, StaticsAreTransparentToTheMouse) {
  static int clicks = 0;
  clicks = 0;
  registerClass(WindowClass{"Under",
                            cs::DoubleClicks,
                            [](Window w, MessageId m, WParam wp, LParam lp) -> Result {
                              if (m == msg::LButtonDoubleClick) ++clicks;
                              return defWindowProc(w, m, wp, lp);
                            },
                            0,
                            {},
                            Cursor::Arrow,
                            {},
                            {},
                            {}});
  const Window top = createWindow(CreateParams{
      "Under", "Under", ws::OverlappedWindow | ws::Visible, 0, 0, 300, 200, {}, 0, {}, {}, 0});
  const Window label = makeChild(top, "STATIC", 0, 0x0F, {0, 0, 300, 40});
  // The label covers the top 40 rows of its parent, so the point (10, 10) lies on the label. The
  // count can rise only if the mouse messages pass through to the window beneath, whose class asks
  // for double clicks.
  testing::doubleClick(label, {10, 10});
  testing::pump();
  EXPECT_EQ(clicks, 1);
}

DIALDESK_ON_EVERY_BACKEND(FocusTest);

}  // namespace
}  // namespace plat::test
