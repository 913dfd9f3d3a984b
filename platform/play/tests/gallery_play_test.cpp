// The play runner on the gallery, run as a process: a journey through the menu, a dialog
// and a message box with screenshots whose pixels are checked, and failing steps that end
// the program with status 3 and one line naming the step.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "png_image.h"

namespace plat::play::test {
namespace {

namespace fs = std::filesystem;

constexpr Pixel CaptionBlue{0, 0, 128};

// A status of -1 stands for a run that did not exit normally, so it can match neither success nor
// one of the expected failure codes.
struct Outcome {
  int status = -1;
  std::vector<std::string> playLines;  // the lines of stderr that start with "play:"
  std::chrono::milliseconds took{0};
};

// Right and bottom are exclusive. The start values are inside out, so the first differing pixel
// sets all four edges: a single one at (5, 7) gives left 5, top 7, right 6, bottom 8. With a count
// of 0 the edges mean nothing, so check empty() first.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  long count = 0;
  bool empty() const { return count == 0; }
};

// Where two pictures of the same size differ.
Box differences(const PngImage& a, const PngImage& b) {
  Box box;
  // The bounds come from the first picture alone, so the second must be at least as large.
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (!(a.at(x, y) == b.at(x, y))) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
        ++box.count;
      }
  return box;
}

long countOf(const PngImage& image, Pixel colour) {
  long n = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const Pixel& p : image.pixels) n += p == colour;
  return n;
}

class GalleryPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep tests that run at the same time out of each other's files.
    // A parameterized test has a slash in its name, which makes this a nested path and is why
    // create_directories is needed.
    dir = fs::temp_directory_path() /
          ("play-test-" + std::to_string(::getpid()) + "-" + test->name());
    // A directory kept by an earlier failed run could have the same process id; its old
    // screenshots must not pass for new ones.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // After a failure the script, the stderr text and the screenshots stay behind for inspection.
    if (!HasFailure()) fs::remove_all(dir);
  }

  // Runs the gallery on the script and blocks until it ends. The environment text is one or more
  // NAME=value pairs, put before the program in the shell command so that they apply to this run
  // alone.
  Outcome play(const std::string& script, const std::string& environment = {}) {
    {
      // The inner scope closes the stream, so the whole script is on disk before the program opens
      // it.
      std::ofstream out(dir / "script.play", std::ios::binary);
      out << script;
    }
    const fs::path errors = dir / "stderr.txt";
    // After the cd, script.play and shots/deep resolve inside the test's own directory. Neither
    // shots nor deep exists yet, so the program has to create both levels.
    const std::string command = "cd '" + dir.string() + "' && " + environment +
                                " QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" + dir.string() +
                                "' DIALDESK_PRINT_DIR='" + dir.string() + "' '" + GALLERY_PROGRAM +
                                "' --play script.play --screenshots " +
                                "shots/deep >/dev/null 2>'" + errors.string() + "'";
    // The time includes starting the shell and the program, so tests can use it as an exact lower
    // bound but need a generous upper one.
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    Outcome run;
    run.took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errors);
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("play:")) run.playLines.push_back(line);
    return run;
  }
  // Empty when the picture was not written or cannot be decoded, so callers test it before use.
  std::optional<PngImage> shot(const std::string& name) {
    return readPng((dir / "shots" / "deep" / (name + ".png")).string());
  }

  fs::path dir;
};

// One run takes all seven pictures, and the checks then compare them in pairs. Each pair isolates
// one change: main against menu shows the popup, main against dialog-empty the dialog,
// dialog-empty against dialog-filled the input.
TEST_F(GalleryPlay, AJourneyThroughMenuDialogAndBoxIsPictured) {
  const Outcome run = play(
      "# the menu, the sample dialog filled in, a question answered\n"
      "shot main\n"
      "key Alt+E Down\n"
      "shot menu\n"
      "key Escape\n"
      "key Ctrl+D\n"
      "dialog SampleDlg\n"
      "shot dialog-empty\n"
      "set 101 \"Fred Bloggs\"\n"
      "check 105 1\n"
      "pick 103 fido\n"
      "expect 101 \"Fred Bloggs\"\n"
      "expect 103 FIDONEWS\n"
      "expect title \"Sample Dialog\"\n"
      "shot dialog-filled\n"
      "click 1\n"
      "menu 103\n"
      "dialog MessageBox\n"
      "shot box\n"
      "box \"Save the changes\" Yes\n"
      "expect title \"Platform Gallery\"\n"
      "shot after\n"
      "# the OEM font twice over: the whole window is drawn afresh\n"
      "menu 301\n"
      "menu 301\n"
      "shot repainted\n");
  // Stops here on a failed run and shows the runner's line, which names the step; the missing
  // pictures would say less.
  ASSERT_EQ(run.status, 0) << (run.playLines.empty() ? "" : run.playLines.front());
  EXPECT_TRUE(run.playLines.empty());

  const auto main = shot("main"), menu = shot("menu"), empty = shot("dialog-empty"),
             filled = shot("dialog-filled"), box = shot("box"), after = shot("after"),
             repainted = shot("repainted");
  // Everything below dereferences these pictures, so a missing one must end the test.
  ASSERT_TRUE(main && menu && empty && filled && box && after && repainted);
  // The main window in its frame: a black edge, the caption band in the caption colour.
  EXPECT_GE(main->width, 600);
  EXPECT_GE(main->height, 400);
  EXPECT_EQ(main->at(0, 0), (Pixel{0, 0, 0}));
  EXPECT_EQ(main->at(30, 10), CaptionBlue);
  // More pixels than ten full rows of the window must be this grey, which a blank or wrongly
  // coloured picture would not reach.
  EXPECT_GT(countOf(*main, Pixel{192, 192, 192}), main->width * 10);

  // The Edit menu drops below its title on the bar, near the top left.
  ASSERT_EQ(menu->width, main->width);
  const Box popup = differences(*main, *menu);
  EXPECT_GT(popup.count, 1000);
  EXPECT_LT(popup.right, main->width / 2);
  EXPECT_LT(popup.bottom, main->height / 2);
  EXPECT_GE(popup.top, 20);

  // The dialog lies over the main window, in its own frame with a caption.
  ASSERT_EQ(empty->width, main->width);
  ASSERT_EQ(empty->height, main->height);
  const Box dialog = differences(*main, *empty);
  ASSERT_FALSE(dialog.empty());
  EXPECT_GT(dialog.right - dialog.left, 300);
  EXPECT_GT(dialog.bottom - dialog.top, 200);
  // The difference box starts at the dialog's outer corner, so the same offset of 30 and 10 that
  // hit the main window's caption hits the dialog's.
  EXPECT_EQ(empty->at(dialog.left + 30, dialog.top + 10), CaptionBlue);

  // Filling it in changed only the dialog: the name, the check mark, the list selection.
  const Box filling = differences(*empty, *filled);
  EXPECT_GT(filling.count, 100);
  EXPECT_GE(filling.left, dialog.left);
  EXPECT_LE(filling.right, dialog.right);
  EXPECT_GE(filling.top, dialog.top + 20);  // below the dialog's caption
  EXPECT_LE(filling.bottom, dialog.bottom);

  // The message box adds its own caption band.
  EXPECT_GT(countOf(*box, CaptionBlue), countOf(*main, CaptionBlue) + 100 * 10);

  // Once dialog and box are gone the main window is as before, but for its status line.
  ASSERT_EQ(after->width, main->width);
  ASSERT_EQ(after->height, main->height);
  const Box left = differences(*main, *after);
  // An unchanged picture would mean the answer to the box never reached the status line; a change
  // higher than the bottom 40 rows would mean something else was left on the window.
  ASSERT_FALSE(left.empty());
  EXPECT_GE(left.top, main->height - 40);
  // What the closing dialog and box left behind is what a full repaint draws.
  ASSERT_EQ(repainted->width, after->width);
  ASSERT_EQ(repainted->height, after->height);
  EXPECT_TRUE(differences(*after, *repainted).empty());
}

TEST_F(GalleryPlay, TheExampleScriptRuns) {
  std::ifstream in(EXAMPLE_SCRIPT, std::ios::binary);
  const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An unreadable file also gives an empty string, so this catches a wrong path before the run.
  ASSERT_FALSE(script.empty());
  const Outcome run = play(script);
  ASSERT_EQ(run.status, 0) << (run.playLines.empty() ? "" : run.playLines.front());
  for (const char* name : {"main", "edit-menu", "sample-dialog", "question", "answered"}) {
    const auto image = shot(name);
    ASSERT_TRUE(image) << name;
    EXPECT_GT(countOf(*image, CaptionBlue), image->width * 10) << name;
  }
}

TEST_F(GalleryPlay, AFailingStepEndsTheProgramWithItsLine) {
  const Outcome run = play(
      "key Ctrl+D\n"
      "dialog SampleDlg\n"
      "# the name field starts with the sysop's name\n"
      "expect 101 Nobody\n"
      "shot never\n");
  EXPECT_EQ(run.status, 3);
  ASSERT_EQ(run.playLines.size(), 1u);
  EXPECT_EQ(run.playLines[0], "play: line 4: control 101 starting \"Nobody\" / \"Jo Sysop\"");
  EXPECT_FALSE(fs::exists(dir / "shots" / "deep" / "never.png"));
}

// The status is 3 when a step fails while running and 2 when the script itself cannot be read.
struct FailCase {
  const char* label;
  const char* script;
  int status;
  const char* line;
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.label; }

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class GalleryPlayFails : public GalleryPlay, public ::testing::WithParamInterface<FailCase> {};

TEST_P(GalleryPlayFails, WithOneLineOnStderr) {
  const FailCase& c = GetParam();
  const Outcome run = play(c.script);
  EXPECT_EQ(run.status, c.status);
  // Must stop the test when there is no line, because the next check reads the first one.
  ASSERT_EQ(run.playLines.size(), 1u);
  EXPECT_EQ(run.playLines[0], c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Play, GalleryPlayFails,
    ::testing::Values(
        FailCase{"GrayedMenuItem", "menu 202\n", 3, "play: line 1: menu item 202 enabled / grayed"},
        FailCase{"NoSuchMenuItem", "menu 999\n", 3,
                 "play: line 1: menu item 999 / no such item in window \"Platform Gallery\""},
        FailCase{"NoSuchControl", "click 777\n", 3,
                 "play: line 1: control 777 / none in window \"Platform Gallery\""},
        FailCase{"NotAnEdit", "set 11 Fred\n", 3,
                 "play: line 1: an edit control 11 / a BUTTON control"},
        FailCase{"NoSuchLine", "key Ctrl+D\ndialog SampleDlg\npick 103 zzz\n", 3,
                 "play: line 3: a line starting \"zzz\" in list box 103 / first line "
                 "\"NETMAIL\tnet\""},
        FailCase{"LineBeyondTheList", "key Ctrl+D\ndialog SampleDlg\npick 103 #99\n", 3,
                 "play: line 3: line 99 in list box 103 / 8 lines"},
        FailCase{"CheckAPushButton", "key Ctrl+D\ndialog SampleDlg\ncheck 1 1\n", 3,
                 "play: line 3: a check box or radio button 1 / a BUTTON control"},
        FailCase{"ButtonNotInTheBox", "menu 102\nbox \"The message\" Yes\n", 3,
                 "play: line 2: a button 6 in the box / buttons OK"},
        FailCase{"ProgramEndsFirst", "menu 105\nkey Return\n", 3,
                 "play: line 2: key Return / the program had ended"},
        FailCase{"BadLineBeforeAnyStep", "shot first\nkey Retrun\n", 2,
                 "play: line 2: a key name (Return, Tab, F1, A, Ctrl+S ...) / \"Retrun\""}),
    [](const auto& info) { return std::string(info.param.label); });

// The lower bounds show that the steps really waited. The upper bound of 8000 ms lies below the
// default of 10000 ms in StepContext, so it also shows that the environment variable took effect.
TEST_F(GalleryPlay, DialogAndBoxGiveUpAfterTheirTimeout) {
  const Outcome dialog = play("key Ctrl+D\ndialog Nothing\n", "DIALDESK_PLAY_TIMEOUT_MS=400");
  EXPECT_EQ(dialog.status, 3);
  ASSERT_EQ(dialog.playLines.size(), 1u);
  // The found half has the wording of describeActive: the dialog that is open instead, by resource
  // name and title.
  EXPECT_EQ(dialog.playLines[0],
            "play: line 2: dialog \"Nothing\" within 400 ms / dialog \"SampleDlg\" titled "
            "\"Sample Dialog\"");
  EXPECT_GE(dialog.took.count(), 400);
  EXPECT_LT(dialog.took.count(), 8000);

  // No box is ever opened here, so the report names the main window as the active one.
  const Outcome box = play("box \"Save\" OK\n", "DIALDESK_PLAY_TIMEOUT_MS=300");
  EXPECT_EQ(box.status, 3);
  ASSERT_EQ(box.playLines.size(), 1u);
  EXPECT_EQ(box.playLines[0],
            "play: line 1: message box starting \"Save\" within 300 ms / window \"Platform "
            "Gallery\"");
  EXPECT_GE(box.took.count(), 300);
  EXPECT_LT(box.took.count(), 8000);
}

TEST_F(GalleryPlay, WaitLetsTheProgramRun) {
  const Outcome run = play("wait 300\nexpect title Platform\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.playLines.empty());
  // Only a lower bound is checked, since startup time adds to the 300 ms.
  EXPECT_GE(run.took.count(), 300);
}

}  // namespace
}  // namespace plat::play::test
