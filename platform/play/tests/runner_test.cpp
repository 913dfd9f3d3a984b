// The runner inside a test process: steps run only where a loop waits for input (so the
// step after a long operation sees it ended), inside modal dialogs and message boxes, with
// the script's clock; failures and an early end of the program name their line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/play/player.h"
#include "platform/testing/session.h"
#include "platform/win/winapi.h"
#include "png_image.h"

namespace plat::play {
namespace {

namespace cmd {
// The scripts below write these numbers out, as in "menu 2" for Ask, so changing a value means
// changing the scripts and the expected failure texts with it. Grayed has no case in probeProc,
// because its menu item is disabled.
enum : std::uint16_t { Work = 1, Ask = 2, Question = 3, Date = 4, Grayed = 5, Quit = 6 };
}
constexpr std::uint16_t NameField = 100;

// Returns 1 for what it handles and 0 for the rest, which leaves the message to the dialog's
// default handling. OK and Cancel both end the dialog, with their own id as its result.
Result probeDialog(Window dlg, MessageId m, WParam wp, LParam) {
  if (m == msg::InitDialog) return 1;
  if (m == msg::Command && (wp == id::Ok || wp == id::Cancel)) {
    // The field is read before endDialog, while the dialog still has its controls. The owner's
    // title carries the answer out to the script: "Fred Bloggs" becomes "name Fred Bloggs".
    if (wp == id::Ok) setWindowText(ownerOf(dlg), "name " + dialogItemText(dlg, NameField));
    endDialog(dlg, static_cast<Result>(wp));
    return 1;
  }
  return 0;
}

DialogTemplate probeTemplate() {
  DialogTemplate t{"Probe Dialog", 0, 10, 10, 160, 60, "", 0, {}};
  t.items = {
      {"EDIT", "", NameField, ws::TabStop | ws::Border | es::AutoHScroll, 6, 6, 100, 12},
      {"BUTTON", "OK", id::Ok, bs::DefPushButton | ws::TabStop, 6, 30, 40, 14},
      {"BUTTON", "Cancel", id::Cancel, bs::PushButton | ws::TabStop, 60, 30, 40, 14},
  };
  return t;
}

std::string twoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Leaves the outcome of a command in the window title, which is what "expect title" steps and
// windowText in the tests look at. Quit goes through Destroy, so the message loop in run then ends
// with status 0.
Result probeProc(Window w, MessageId m, WParam wp, LParam lp) {
  if (m == msg::Destroy) {
    postQuitMessage(0);
    return 0;
  }
  if (m != msg::Command) return defWindowProc(w, m, wp, lp);
  switch (wp) {
    case cmd::Work:
      // A long operation that lets pending messages through as it goes.
      setWindowText(w, "busy");
      // Gives the runner 20 chances to start the next step too early. A step that ran in one of
      // these rounds would find the title "busy" instead of "done".
      for (int i = 0; i < 20; ++i) {
        postMessage(w, msg::User, 0, 0);
        pumpPending();
      }
      setWindowText(w, "done");
      break;
    case cmd::Ask:
      // The resource name "Probe" is what a dialog step matches; the caption "Probe Dialog" is a
      // separate text, checked with "expect title".
      dialogBoxFromTemplate(probeTemplate(), w, probeDialog, 0, ResId{std::string("Probe")});
      break;
    case cmd::Question:
      // The title changes only after the box has been answered, and any answer but Yes gives "no".
      setWindowText(w,
                    messageBox(w, "Really go on?", "Probe", mb::YesNo) == id::Yes ? "yes" : "no");
      break;
    case cmd::Date: {
      const dos::LocalTime t = dos::localTime();
      setWindowText(w, std::to_string(t.year) + "-" + twoDigits(t.month) + "-" + twoDigits(t.day) +
                           " " + twoDigits(t.hour) + ":" + twoDigits(t.minute) + ":" +
                           twoDigits(t.second) + " day " + std::to_string(t.weekday));
      break;
    }
    case cmd::Quit:
      destroyWindow(w);
      break;
  }
  return 0;
}

// A control that names the mouse message it got in its parent's title.
Result targetProc(Window w, MessageId m, WParam wp, LParam lp) {
  const char* seen = m == msg::LButtonDown          ? "left click"
                     : m == msg::LButtonDoubleClick ? "left double"
                     : m == msg::RButtonDoubleClick ? "right double"
                                                    : nullptr;
  if (seen) setWindowText(parentOf(w), seen);
  // Named mouse messages go on to the default handling too; the title is only a side effect.
  return defWindowProc(w, m, wp, lp);
}
constexpr std::uint16_t Target = 200;

class PlayRunner : public ::testing::Test {
 protected:
  // Both classes must be registered before a window of that class is created, and the child needs
  // main as its parent. A failed ASSERT here makes GoogleTest skip the test body.
  void SetUp() override {
    ASSERT_TRUE(session.ok());
    WindowClass cls;
    cls.name = "PlayProbe";
    cls.proc = probeProc;
    ASSERT_TRUE(registerClass(cls));
    MenuTemplate bar;
    bar.items = {{"&Probe",
                  0,
                  mf::Popup,
                  {{"&Work", cmd::Work, 0, {}},
                   {"&Ask", cmd::Ask, 0, {}},
                   {"&Question", cmd::Question, 0, {}},
                   {"&Date", cmd::Date, 0, {}},
                   {"&Grayed", cmd::Grayed, mf::Grayed, {}},
                   {"Q&uit", cmd::Quit, 0, {}}}}};
    CreateParams params;
    params.cls = "PlayProbe";
    params.title = "Probe";
    params.style = ws::OverlappedWindow;
    params.x = params.y = 10;
    params.width = 400;
    params.height = 300;
    params.menu = menuFromTemplate(bar);
    main = createWindow(params);
    ASSERT_TRUE(main);
    WindowClass target;
    target.name = "PlayTarget";
    target.proc = targetProc;
    // Without this style, Windows rules deliver the second press as another plain button-down, and
    // "left double" and "right double" would not appear.
    target.style = cs::DoubleClicks;
    ASSERT_TRUE(registerClass(target));
    CreateParams child;
    child.cls = "PlayTarget";
    child.style = ws::Child | ws::Visible;
    child.x = child.y = 20;
    child.width = 80;
    child.height = 40;
    child.parent = main;
    child.id = Target;
    ASSERT_TRUE(createWindow(child));
    showWindow(main, sw::ShowNormal);
  }

  // Runs the script against the probe's message loop; the status the program exits with.
  int run(const std::string& script, const std::string& shots = "") {
    Player player(parseScript(script), shots);
    // This value shows up in the expected failure texts as "within 300 ms", so the two must change
    // together.
    player.setStepTimeout(std::chrono::milliseconds{300});
    // Keeps the failure line for the tests and ends the loop below; the status travels in the quit
    // message's w and reaches finish from there.
    player.setEnding([&](int status, const std::string& line) {
      failure = line;
      postQuitMessage(status);
    });
    if (!player.start()) return -1;
    Message m;
    while (getMessage(m)) {
      translateMessage(m);
      dispatchMessage(m);
    }
    // The loop also ends when the program quits by itself, with 0 in m.w. finish still turns that
    // into ExitStepFailed when steps are left over, as the "menu 6" test shows.
    return player.finish(static_cast<int>(m.w));
  }

  // Declared before main, so it is constructed first and destroyed last.
  testing::Session session{testing::BackendKind::Memory};
  Window main;
  std::string failure;
};

TEST_F(PlayRunner, TheStepAfterALongOperationSeesItEnded) {
  EXPECT_EQ(run("menu 1\nexpect title done\n"), ExitScriptEnded) << failure;
  EXPECT_EQ(windowText(main), "done");
}

TEST_F(PlayRunner, StepsRunInsideADialogAndTheScriptGoesOnAfterIt) {
  // "dialog probe" finds the dialog named "Probe", so case does not matter. "click 1" presses OK,
  // and the last step then sees the main window's title again instead of the dialog's.
  EXPECT_EQ(run("menu 2\n"
                "dialog probe\n"
                "expect title \"Probe Dialog\"\n"
                "set 100 \"Fred Bloggs\"\n"
                "click 1\n"
                "expect title \"name Fred Bloggs\"\n"),
            ExitScriptEnded)
      << failure;
  EXPECT_EQ(windowText(main), "name Fred Bloggs");
}

TEST_F(PlayRunner, ClicksOfStepsAfterEachOtherDoNotPairUp) {
  dos::setClock(nullptr);  // the host clock: the double-click time passes between steps
  EXPECT_EQ(run("click 200\nexpect title \"left click\"\n"
                "dclick 200\nexpect title \"left double\"\n"
                "rdclick 200\nexpect title \"right double\"\n"),
            ExitScriptEnded)
      << failure;
}

TEST_F(PlayRunner, BoxesAreAnsweredByTheirButton) {
  // Both box steps match only the start of "Really go on?", once as a bare word and once quoted
  // because of the blank.
  EXPECT_EQ(run("menu 3\nbox Really No\nexpect title no\nmenu 3\nbox \"Really go\" Yes\n"
                "expect title yes\n"),
            ExitScriptEnded)
      << failure;
}

TEST_F(PlayRunner, TheScriptsClockStandsStill) {
  // The 120 ms wait lies between two readings of the clock, and the second must still show
  // 14:07:09. The 5th of March 1991 was a Tuesday, day 2 when Sunday is 0.
  EXPECT_EQ(run("clock 1991-03-05 14:07:09\nmenu 4\nwait 120\nmenu 4\n"
                "expect title \"1991-03-05 14:07:09 day 2\"\n"),
            ExitScriptEnded)
      << failure;
  EXPECT_EQ(windowText(main), "1991-03-05 14:07:09 day 2");
}

// The line is the complete report: the script line, what was expected, a slash, and what was found
// instead.
struct FailCase {
  const char* label;
  const char* script;
  const char* line;
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.label; }

class PlayRunnerFails : public PlayRunner, public ::testing::WithParamInterface<FailCase> {};

TEST_P(PlayRunnerFails, AtTheStepThatFails) {
  EXPECT_EQ(run(GetParam().script), ExitStepFailed);
  EXPECT_EQ(failure, GetParam().line);
  // A failing step ends the message loop through the ending callback and does not destroy the
  // program's window.
  EXPECT_TRUE(isWindow(main));
}

INSTANTIATE_TEST_SUITE_P(
    Play, PlayRunnerFails,
    ::testing::Values(
        FailCase{"Expectation", "menu 1\nexpect title busy\n",
                 "play: line 2: title starting \"busy\" / \"done\""},
        FailCase{"GrayedItem", "menu 5\n", "play: line 1: menu item 5 enabled / grayed"},
        FailCase{"DialogNeverCame", "wait 10\ndialog Probe\n",
                 "play: line 2: dialog \"Probe\" within 300 ms / window \"Probe\""},
        FailCase{"WrongDialog", "menu 2\ndialog Other\n",
                 "play: line 2: dialog \"Other\" within 300 ms / dialog \"Probe\" titled "
                 "\"Probe Dialog\""},
        FailCase{"BoxWithOtherText", "menu 3\nbox Delete Yes\n",
                 "play: line 2: message box starting \"Delete\" within 300 ms / message box "
                 "\"Really go on?\""},
        FailCase{"InsideTheDialog", "menu 2\nset 100 x\nexpect 100 y\n",
                 "play: line 3: control 100 starting \"y\" / \"x\""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PlayRunner, AProgramThatEndsBeforeTheScriptFailsTheStepLeft) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run("menu 6\n# gone by now\nkey Return\n"), ExitStepFailed);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "play: line 3: key Return / the program had ended\n");
  EXPECT_FALSE(isWindow(main));
}

TEST_F(PlayRunner, AShotShowsTheDialogOverItsWindowInTheirFrames) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("play-runner-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // Since the directory was just removed, the shots can be read back only if the run creates "new"
  // itself.
  ASSERT_EQ(run("shot alone\nmenu 2\ndialog Probe\nset 100 Fred\nshot over\nclick 2\n",
                (dir / "new").string()),
            ExitScriptEnded)
      << failure;
  const auto alone = test::readPng((dir / "new" / "alone.png").string());
  const auto over = test::readPng((dir / "new" / "over.png").string());
  // The pixels are in memory by now, so the files can go before the checks, and a failed check
  // leaves none behind.
  fs::remove_all(dir);
  ASSERT_TRUE(alone && over);
  // The window's outer size, with its black edge and caption band.
  EXPECT_EQ(alone->width, 400);
  EXPECT_EQ(alone->height, 300);
  const test::Pixel blue{0, 0, 128};
  EXPECT_EQ(alone->at(0, 0), (test::Pixel{0, 0, 0}));
  EXPECT_EQ(alone->at(100, 10), blue);
  // The dialog lies inside the window: the same picture size, and its own caption band
  // where the window's client area was.
  ASSERT_EQ(over->width, alone->width);
  ASSERT_EQ(over->height, alone->height);
  // Starts at row 30 to stay below the window's own caption, and counts only pixels that turned
  // blue between the two shots, so blue that was there before does not help the dialog pass.
  long newBlue = 0;
  for (int y = 30; y < over->height; ++y)
    for (int x = 0; x < over->width; ++x)
      newBlue += over->at(x, y) == blue && !(alone->at(x, y) == blue);
  EXPECT_GT(newBlue, 1000);
}

TEST_F(PlayRunner, AnEmptyScriptEndsAtTheFirstWait) {
  EXPECT_EQ(run("# nothing to do\n"), ExitScriptEnded);
  EXPECT_TRUE(isWindow(main));
}

}  // namespace
}  // namespace plat::play
