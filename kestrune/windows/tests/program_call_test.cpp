// The program against kestrune-peer over a pseudo-terminal: a batch typed into
// the windows, the lists answered in their dialogs, and the database files the
// call leaves checked byte for byte against the file layout.
#include <algorithm>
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
    std::vector<std::string> args = {KESTRUNE_PEER_PATH,     "--pty",      "--data",
                                     KESTRUNE_E2E_DIRECTORY, "--guard-ms", "0",
                                     "--dial-delay",         "0",          "--once"};
    args.insert(args.end(), peerArguments_.begin(), peerArguments_.end());
    auto peer = plat::testing::ChildProcess::start(args);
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
  std::vector<std::string> statusLines() {
    return plat::controls::listItems(program->control(ChildWindow::CallStatus, 135));
  }
  std::vector<std::string> peerArguments_;  // what the peer is told to do wrong
  std::optional<plat::testing::ChildProcess> peer_;
};

// The carrier goes in the middle of the first details display.
class ProgramCallDroppingCarrier : public ProgramCall {
 protected:
  ProgramCallDroppingCarrier() { peerArguments_ = {"--fail", "drop-during-details"}; }
};

// A modem that takes every byte and never answers.
class ProgramCallSilentModem : public ProgramCall {
 protected:
  ProgramCallSilentModem() { peerArguments_ = {"--fail", "silent"}; }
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

TEST_F(ProgramCallDroppingCarrier, KeepsTheEntryCapturedBeforeTheLoss) {
  typeEnquiry("OTHERTON", "JONES");
  press(plat::vk::Return, {.alt = true});
  typeEnquiry("ANYTOWN", "SMITH");  // never reached
  ASSERT_EQ(program->batch().count(), 2u);
  DialogScript dialogs;
  dialogs.on(std::string("LISTDLG"), [](DialogDriver& d) { choose(d, {0}, false); });
  press(plat::vk::F1);
  ASSERT_TRUE(program->engine().sessionRunning());
  runCall();

  EXPECT_EQ(dialogs.unhandled().size(), 0u);
  const auto status = statusLines();
  ASSERT_FALSE(status.empty());
  EXPECT_EQ(status.back(), "* Session Aborted");
  EXPECT_EQ(status.front(), "* Dialling ");
  EXPECT_NE(std::find(status.begin(), status.end(), "* Connected to Phonebase"), status.end());
  EXPECT_FALSE(program->engine().modem().isOpen());
  // The entry arrived whole up to the cut leader: it is in the database and the
  // capture file has gone with the merge.
  EXPECT_FALSE(plat::dos::fileExists("dir.tmp"));
  session::testing::ExpectedDatabase expected;
  expected.add("JONES Carol\r\n7 Low Road\r\nOtherton\r\nOT1 7CC\r\n\r\n");
  expected.expectFiles("t");
  // One connected call of a batch of two that captured one entry; its length
  // follows the clock.
  const std::string stats = plat::dos::readFile("kestrune.sta").value_or("<none>");
  EXPECT_TRUE(stats.starts_with("c1 e2 n1 d")) << stats;
  EXPECT_TRUE(stats.ends_with("\r\n")) << stats;
  EXPECT_EQ(std::count(stats.begin(), stats.end(), '\n'), 1) << stats;
  // The modem's text ends the dialogue; it is no field of the entry.
  const auto dialogue = plat::controls::listItems(program->control(ChildWindow::Dialogue, 118));
  ASSERT_FALSE(dialogue.empty());
  EXPECT_EQ(dialogue.back(), "NO CARRIER");
  // The window goes on: the directory shows the entry.
  press('D', {.ctrl = true});
  EXPECT_EQ(plat::windowText(program->control(ChildWindow::Directory, 184)), "Total : 1");
}

TEST_F(ProgramCallSilentModem, HangUpEndsTheDiallingAndClosesThePort) {
  typeEnquiry("ANYTOWN", "SMITH");
  press(plat::vk::F1);
  ASSERT_TRUE(program->engine().sessionRunning());
  // The window keeps working while the modem says nothing: the loop polls the
  // silent line and the session goes on dialling until the user hangs up.
  for (int i = 0; i < 200; ++i) {
    pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(program->engine().sessionRunning());
  EXPECT_EQ(statusLines(), (std::vector<std::string>{"* Dialling "}));
  EXPECT_TRUE(program->engine().modem().isOpen());

  press(plat::vk::F4);
  EXPECT_FALSE(program->engine().sessionRunning());
  EXPECT_EQ(statusLines(), (std::vector<std::string>{"* Dialling ", "* Session Aborted"}));
  EXPECT_FALSE(program->engine().modem().isOpen());
  // Nothing was connected, so nothing was paid for or captured; the batch is kept.
  EXPECT_FALSE(plat::dos::fileExists("kestrune.sta"));
  EXPECT_FALSE(plat::dos::fileExists("dir.tmp"));
  ASSERT_EQ(program->batch().count(), 1u);
  EXPECT_EQ(program->batch().load(0).locality, "ANYTOWN");
  EXPECT_EQ(program->batch().load(0).name, "SMITH");
  // The controls the call disabled are back: another enquiry can be typed.
  EXPECT_TRUE(plat::isEnabled(field(16)));
}

}  // namespace
}  // namespace kestrune::windows::testing
