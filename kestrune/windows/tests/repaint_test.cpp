// What the windows show after drawing step by step equals what a full repaint
// of every window shows, through the backend people run (Qt, offscreen).
#include <fstream>
#include <iterator>

#include "program_fixture.h"

namespace kestrune::windows::testing {
namespace {

class Repaint : public ProgramTest {
 protected:
  Repaint() : ProgramTest(plat::testing::BackendKind::Default) {}

  static void invalidateTree(plat::Window w) {
    plat::invalidateRect(w, std::nullopt, true);
    for (plat::Window child : plat::children(w)) invalidateTree(child);
  }
  std::string shot(const std::string& name) {
    const std::string path = (dir.path() / (name + ".png")).string();
    EXPECT_TRUE(plat::testing::screenshot(program->mainWindow(), path));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The window as drawn so far, then after every window repainted from scratch.
  // The focus goes to a list first: the caret of an edit field is not part of
  // what a repaint draws.
  void expectSameAsFullRepaint(const std::string& step) {
    if (program->mode() == session::ProgramMode::Call) {
      plat::setFocus(program->control(ChildWindow::Batch, 144));
    }
    pump();
    const std::string drawn = shot(step + "-drawn");
    invalidateTree(program->mainWindow());
    pump();
    const std::string repainted = shot(step + "-repainted");
    EXPECT_FALSE(drawn.empty());
    EXPECT_TRUE(drawn == repainted) << step;
  }
};

TEST_F(Repaint, EveryStepOfCallAndDatabaseModeDrawsWhatARepaintDraws) {
  EXPECT_EQ(layer.usesQt(), plat::testing::qtAvailable());
  start();
  expectSameAsFullRepaint("start");
  typeEnquiry("ANYTOWN", "SMITH");
  expectSameAsFullRepaint("typed");
  press(plat::vk::Return, {.alt = true});
  typeEnquiry("SPRING", "BROWN");
  expectSameAsFullRepaint("second-enquiry");
  press(plat::vk::PageUp);
  expectSameAsFullRepaint("first-again");
  press(plat::vk::F5);
  expectSameAsFullRepaint("results-view");
  press('D', {.ctrl = true});
  expectSameAsFullRepaint("database-mode");
  press('C', {.ctrl = true});
  expectSameAsFullRepaint("call-mode-again");
  press('T', {.ctrl = true});
  port->receive("OK\r\nATZ\b\b\r\n");
  while (!port->input.empty()) pump();
  // The terminal keeps no copy of its screen; it is compared only before text arrives.
  press('C', {.ctrl = true});
  expectSameAsFullRepaint("after-terminal");
}

}  // namespace
}  // namespace kestrune::windows::testing
