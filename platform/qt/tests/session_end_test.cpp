// The desktop's session end over the Qt backend: the application quitting or a termination
// signal asks the programs and ends the session once; their exit steps run once.
#include <gtest/gtest.h>

#include <signal.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QTimer>
#include <csignal>
#include <string>
#include <vector>

#include "platform/qt/qt_backend.h"
#include "platform/win/host.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace plat::qt::testing {
namespace {

std::vector<std::string> heard;
bool refuse = false;

// Does its exit steps on the shutdown query and on destruction, as a program that saves its
// state either way does.
Result programProc(Window w, MessageId id, WParam wp, LParam lp) {
  switch (id) {
    case msg::QueryEndSession:
      heard.push_back("exit steps");
      return refuse ? 0 : 1;
    case msg::EndSession:
      heard.push_back("end:" + std::to_string(wp));
      return 0;
    case msg::Destroy:
      heard.push_back("exit steps");
      return 0;
    default:
      return defWindowProc(w, id, wp, lp);
  }
}

class SessionEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    heard.clear();
    refuse = false;
    host::Config config;
    config.backend = makeQtBackend();
    ASSERT_TRUE(host::start(std::move(config)));
    WindowClass params;
    params.name = "SessionProgram";
    params.proc = programProc;
    ASSERT_TRUE(registerClass(params));
    CreateParams create;
    create.cls = "SessionProgram";
    create.title = "Program";
    create.style = ws::OverlappedWindow | ws::Visible;
    create.x = create.y = 10;
    create.width = 200;
    create.height = 100;
    ASSERT_TRUE(createWindow(create));
    pumpPending();
  }
  void TearDown() override { host::stop(); }

  // Runs the program's loop until the quit message; false if it never came.
  static bool loopEnds() {
    for (int i = 0; i < 100; ++i) {
      Message m;
      while (peekMessage(m, true)) {
        if (m.id == msg::Quit) return true;
        dispatchMessage(m);
      }
      waitForInput(10);
    }
    return false;
  }
};

TEST_F(SessionEnd, TheApplicationQuittingEndsTheSessionOnce) {
  // An event loop of the application ends with aboutToQuit, as when the platform ends it.
  QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
  EXPECT_EQ(heard, (std::vector<std::string>{"exit steps", "end:1"}));
  EXPECT_TRUE(loopEnds());
  EXPECT_TRUE(host::endSession());  // once ended, it stays ended without asking again
  host::stop();
  EXPECT_EQ(heard, (std::vector<std::string>{"exit steps", "end:1"}));
}

TEST_F(SessionEnd, ATerminationSignalEndsItEvenWhenAProgramRefuses) {
  refuse = true;
  ASSERT_EQ(std::raise(SIGTERM), 0);
  for (int i = 0; i < 100 && heard.empty(); ++i) waitForInput(10);
  EXPECT_EQ(heard, (std::vector<std::string>{"exit steps", "end:1"}));
  EXPECT_TRUE(loopEnds());
  // Only the first signal is caught: a second one would end the process at once.
  struct sigaction now {};
  ASSERT_EQ(::sigaction(SIGTERM, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
  host::stop();
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(SessionEnd, ARefusalKeepsTheProgramRunning) {
  refuse = true;
  EXPECT_FALSE(host::endSession());
  EXPECT_FALSE(loopEnds());
  EXPECT_EQ(heard, (std::vector<std::string>{"exit steps", "end:0"}));
  host::stop();  // a normal end later: the window is destroyed as usual
  EXPECT_EQ(heard, (std::vector<std::string>{"exit steps", "end:0", "exit steps"}));
}

}  // namespace
}  // namespace plat::qt::testing
