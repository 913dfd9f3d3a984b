// The program against kestrune-peer over a pseudo-terminal: a batch typed into
// the windows, the lists answered in their dialogs, and the database files the
// call leaves checked byte for byte against the file layout.
#include <chrono>
#include <thread>

#include "expected_database.h"
#include "kestrune/session/comm_port.h"
#include "platform/testing/child_process.h"
#include "program_fixture.h"

namespace kestrune::windows::testing {
namespace {

using plat::testing::DialogDriver;
using plat::testing::DialogScript;

class ProgramCall : public ProgramTest {
 protected:
  void SetUp() override {
    layer.clock().autoStep = 50;
    auto peer = plat::testing::ChildProcess::start({KESTRUNE_PEER_PATH, "--pty", "--data",
                                                    KESTRUNE_E2E_DIRECTORY, "--guard-ms", "0",
                                                    "--dial-delay", "0", "--once"});
    ASSERT_TRUE(peer);
    peer_.emplace(std::move(*peer));
    const auto ready = peer_->readLine(std::chrono::seconds(10));
    ASSERT_TRUE(ready && ready->starts_with("LISTENING pty:")) << ready.value_or("<nothing>");
    ::setenv("DOS_COM2", ready->substr(14).c_str(), 1);
    module = plat::registerModule("kestrune", resources::KestruneResources());
    program = std::make_unique<Program>(module, std::make_unique<session::CommPort>(), keyring);
    ASSERT_TRUE(program->create());
    program->settings().userId = "DEMO01";
    program->settings().password = "secret";
    program->settings().printResults = false;
  }
  void TearDown() override {
    ProgramTest::TearDown();
    ::unsetenv("DOS_COM2");
  }
  // Runs the program's loop until the call has ended.
  void runCall() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (program->engine().sessionRunning() && std::chrono::steady_clock::now() < deadline) {
      pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(program->engine().sessionRunning());
  }
  static void choose(DialogDriver& d, std::initializer_list<int> rows, bool nextPage) {
    if (d.round() == 0) {
      for (int row : rows) d.clickListRow(100, row);
    } else if (d.round() == 1) {
      if (nextPage) d.command(103);
      d.command(1);
    }
  }
  std::optional<plat::testing::ChildProcess> peer_;
};

TEST_F(ProgramCall, ABatchOfThreeWithALocalityListAndNamesOverTwoPagesFillsTheDatabase) {
  typeEnquiry("SPRING", "BROWN");
  press(plat::vk::Return, {.alt = true});
  typeEnquiry("ANYTOWN", "SMITH");
  press(plat::vk::Return, {.alt = true});
  press('T', {.alt = true});  // a business enquiry
  typeEnquiry("ANYTOWN", "ACME");
  ASSERT_EQ(program->batch().count(), 3u);

  DialogScript dialogs;
  dialogs.on(std::string("PLISTDLG"), [](DialogDriver& d) {
    EXPECT_EQ(d.text(101), "LOCALITIES MATCHING SPRING - PAGE 1");
    d.doubleClickListRow(100, 1);  // SPRINGFIELD
  });
  dialogs.on(std::string("LISTDLG"), [](DialogDriver& d) { choose(d, {0, 1}, true); });
  dialogs.on(std::string("LISTDLG"), [](DialogDriver& d) {
    EXPECT_EQ(d.text(105), "Page 2");
    choose(d, {0, 1}, false);
  });
  dialogs.on(std::string("LISTDLG"), [](DialogDriver& d) { choose(d, {0, 1}, false); });
  press(plat::vk::F1);
  ASSERT_TRUE(program->engine().sessionRunning());
  runCall();

  EXPECT_EQ(dialogs.unhandled().size(), 0u);
  EXPECT_EQ(plat::controls::listItems(program->control(ChildWindow::CallStatus, 135)).back(),
            "* Session Complete");
  EXPECT_FALSE(plat::dos::fileExists("dir.tmp"));
  session::testing::batchOfThreeDatabase().expectFiles("t");
  // The directory shows what the call stored.
  press('D', {.ctrl = true});
  EXPECT_EQ(plat::windowText(program->control(ChildWindow::Directory, 184)), "Total : 7");
}

}  // namespace
}  // namespace kestrune::windows::testing
