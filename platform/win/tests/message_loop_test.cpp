// Message order: sent before posted, paint and timers only when the queue is empty,
// timers on the fake clock and inside modal loops.
#include <algorithm>

#include "test_support.h"

namespace plat::test {
namespace {

using MessageLoopTest = LayerTest;

TEST_P(MessageLoopTest, SentMessagesRunAtOncePostedOnesAfterTheHandlerReturns) {
  const Window w = makeRecorder();
  // Handles whatever creating the window queued, so that the log cleared next holds only this
  // test's messages.
  testing::pump();
  log().clear();
  postMessage(w, msg::User, 1);
  // Sent after the post but logged first: sendMessage runs the window procedure before it returns,
  // while the posted message waits for the pump.
  sendMessage(w, msg::User, 2);
  EXPECT_EQ(log(), (std::vector<std::string>{"user:2"}));
  testing::pump();
  EXPECT_EQ(log(), (std::vector<std::string>{"user:2", "user:1"}));
}

// The key state follows the messages as they are taken: the key itself, and the
// modifiers and buttons that each key or mouse message carries.
TEST_P(MessageLoopTest, KeyStateFollowsKeyAndMouseMessagesAsTheyAreTaken) {
  const Window w = makeRecorder();
  setFocus(w);
  testing::pump();
  testing::keyDown('A', {true, false, false});
  EXPECT_FALSE(isKeyDown('A'));  // still in the queue
  testing::pump();
  EXPECT_TRUE(isKeyDown('A'));
  EXPECT_TRUE(isKeyDown(vk::Shift));
  // Carries no modifiers, so taking it releases Shift as well as the key, without a key-up for
  // Shift itself.
  testing::keyUp('A');
  testing::pump();
  EXPECT_FALSE(isKeyDown('A'));
  EXPECT_FALSE(isKeyDown(vk::Shift));

  // The second flag is Control. The mouse-up below leaves it out, which clears it again.
  testing::mouseDown(w, testing::centre(w), 0, {false, true, false});
  testing::pump();
  EXPECT_TRUE(isKeyDown(vk::LButton));
  EXPECT_TRUE(isKeyDown(vk::Control));
  testing::mouseUp(w, testing::centre(w));
  testing::pump();
  EXPECT_FALSE(isKeyDown(vk::LButton));
  EXPECT_FALSE(isKeyDown(vk::Control));
}

TEST_P(MessageLoopTest, PaintAndTimerWaitUntilThePostedMessagesAreDone) {
  const Window w = makeRecorder();
  testing::pump();
  log().clear();
  setTimer(w, 7, 1000);
  // The timer is already due before anything is posted, and yet it comes last: the order follows
  // the kind of message, not the time it became ready.
  session.clock().advance(1500);
  invalidateRect(w, std::nullopt, true);
  postMessage(w, msg::User, 1);
  postMessage(w, msg::User, 2);
  testing::pump();
  EXPECT_EQ(log(), (std::vector<std::string>{"user:1", "user:2", "paint", "timer:7"}));
}

TEST_P(MessageLoopTest, TimerFiresOncePerDueIntervalHoweverLate) {
  const Window w = makeRecorder();
  testing::pump();
  log().clear();
  setTimer(w, 1, 1000);
  // One millisecond short of the interval, so nothing may fire yet.
  session.clock().advance(999);
  testing::pump();
  EXPECT_TRUE(log().empty());
  session.clock().advance(5000);  // five intervals late: still one message
  testing::pump();
  EXPECT_EQ(log(), (std::vector<std::string>{"timer:1"}));
  killTimer(w, 1);
  session.clock().advance(5000);
  testing::pump();
  EXPECT_EQ(log().size(), 1u);
}

TEST_P(MessageLoopTest, TimerWorksAcrossTheTickCounterWrap) {
  // 0xFFFFFF00 + 0x200 overflows 32 bits to 0x100, so the due tick is a smaller number than the
  // starting tick.
  session.clock().setTicks(0xFFFFFF00u);
  const Window w = makeRecorder();
  testing::pump();
  log().clear();
  setTimer(w, 3, 0x200);
  session.clock().advance(0x200);  // wraps past zero
  testing::pump();
  EXPECT_EQ(log(), (std::vector<std::string>{"timer:3"}));
}

TEST_P(MessageLoopTest, QuitEndsGetMessageWithItsCode) {
  makeRecorder();
  postQuitMessage(42);
  Message m;
  // getMessage returns false for Quit but still fills in the message, with the exit code in w.
  EXPECT_FALSE(getMessage(m));
  EXPECT_EQ(m.id, msg::Quit);
  EXPECT_EQ(m.w, 42u);
}

TEST_P(MessageLoopTest, PeekWithoutRemoveLeavesTheMessageQueued) {
  const Window w = makeRecorder();
  testing::pump();
  postMessage(w, msg::User, 5);
  Message m;
  // The first peek leaves the message in place, so the second finds the same one and takes it out.
  ASSERT_TRUE(peekMessage(m, false));
  EXPECT_EQ(m.id, msg::User);
  ASSERT_TRUE(peekMessage(m, true));
  EXPECT_EQ(m.w, 5u);
  EXPECT_TRUE(queueEmpty());
}

// A dialog proc that ends on the second timer tick of its owner's timer.
Result tickingDialog(Window dlg, MessageId m, WParam, LParam) {
  // The procedure handles nothing but the start. The dialog is ended from the inputIdle hook in
  // the test below.
  if (m == msg::InitDialog) return 1;
  (void)dlg;
  return 0;
}

TEST_P(MessageLoopTest, TimersFireInsideModalDialogs) {
  const Window w = makeRecorder();
  testing::pump();
  log().clear();
  setTimer(w, 9, 100);
  DialogTemplate t{
      "Wait", 0,   10,
      10,     100, 40,
      "",     0,   {{"BUTTON", "OK", 1, bs::DefPushButton | ws::TabStop, 10, 10, 40, 14}}};
  int rounds = 0;
  auto ticks = [] { return std::count(log().begin(), log().end(), "timer:9"); };
  // Each idle call moves the clock by one interval of 100, which makes the timer due once. The
  // calls see 0, 1 and then 2 ticks, and at 2 the dialog ends with 5. If the clock stood still
  // here, the loop would never end.
  host::hooks().inputIdle = [&] {
    if (ticks() >= 2) endDialog(activeWindow(), 5);
    session.clock().advance(100);
    ++rounds;
    return true;
  };
  EXPECT_EQ(dialogBoxFromTemplate(t, w, tickingDialog), 5);
  EXPECT_EQ(ticks(), 2);
  EXPECT_GE(rounds, 2);
  EXPECT_EQ(modalDepth(), 0);
}

TEST_P(MessageLoopTest, DestroyedWindowsLoseTheirQueuedMessagesAndTimers) {
  const Window w = makeRecorder();
  testing::pump();
  postMessage(w, msg::User, 1);
  setTimer(w, 1, 10);
  EXPECT_TRUE(destroyWindow(w));
  EXPECT_FALSE(isWindow(w));
  // Cleared after the window is destroyed, so that only messages arriving later could show up.
  log().clear();
  session.clock().advance(100);
  testing::pump();
  EXPECT_TRUE(log().empty());
  // Posting to a destroyed window reports failure.
  EXPECT_FALSE(postMessage(w, msg::User, 2));
}

DIALDESK_ON_EVERY_BACKEND(MessageLoopTest);

}  // namespace
}  // namespace plat::test
