/*
 * Gives the window tests a common base: a log of received messages, window classes that write to
 * it, and a fixture that opens a fresh session for each test. Messages reach a class procedure,
 * are turned into short strings and are appended to the one shared log, which tests clear and
 * compare. The fixture takes its backend from the test parameter, and the macro at the end runs a
 * suite once for each backend found. Windows are to be made while a session is open, which the
 * fixture ensures.
 */
#pragma once
// A recording window class and a fixture that runs each test on every available backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/input.h"
#include "platform/testing/model.h"
#include "platform/testing/session.h"
#include "platform/win/winapi.h"

namespace plat::test {

// Messages seen by "Recorder" windows, as "name:id" strings for the messages tests care about.
inline std::vector<std::string>& log() {
  // A static inside an inline function is one object for the whole program, so every test source
  // that includes this header shares the same log.
  static std::vector<std::string> entries;
  return entries;
}

// An empty result means the message is not worth logging, which keeps expected lists short. For
// Command the string holds w and then the notification code from the high word of l, so w = 5 with
// code 1 gives "command:5:1".
inline std::string describe(MessageId m, WParam w, LParam l) {
  switch (m) {
    case msg::Paint:
      return "paint";
    case msg::Timer:
      return "timer:" + std::to_string(w);
    case msg::Command:
      return "command:" + std::to_string(w) + ":" + std::to_string(hiWord(l));
    case msg::SetFocus:
      return "setfocus";
    case msg::KillFocus:
      return "killfocus";
    case msg::User:
      return "user:" + std::to_string(w);
    case msg::KeyDown:
      return "keydown:" + std::to_string(w);
    case msg::Char:
      return "char:" + std::to_string(w);
    case msg::VScroll:
      return "vscroll:" + std::to_string(w);
    case msg::InitMenu:
      return "initmenu";
    case msg::InitMenuPopup:
      return "initmenupopup:" + std::to_string(loWord(l));
    default:
      return {};
  }
}

inline Result recorderProc(Window w, MessageId m, WParam wp, LParam lp) {
  const std::string d = describe(m, wp, lp);
  // Paint is left out here because the branch below logs it. Without the check it would appear
  // twice.
  if (!d.empty() && m != msg::Paint) log().push_back(d);
  if (m == msg::Paint) {
    log().push_back(d);
    // Beginning and ending the paint clears the update area. Without this pair the window would go
    // on being asked to paint.
    PaintScope ps = beginPaint(w);
    endPaint(w, ps);
    return 0;
  }
  return defWindowProc(w, m, wp, lp);
}

inline Window makeRecorder(std::uint32_t style = ws::OverlappedWindow | ws::Visible) {
  // A class can be registered just once, so later calls reuse it.
  if (!classExists("Recorder")) {
    registerClass(WindowClass{.name = "Recorder",
                              .style = cs::DoubleClicks,
                              .proc = recorderProc,
                              .extraSlots = 1,
                              .background = gdi::stockBrush(Rgb{255, 255, 255})});
  }
  return createWindow(CreateParams{.cls = "Recorder",
                                   .title = "Recorder",
                                   .style = style,
                                   .x = 10,
                                   .y = 10,
                                   .width = 400,
                                   .height = 300});
}

// The rectangle is given as left, top, right and bottom within the parent, not as a size: {100, 0,
// 150, 40} makes a child 50 wide and 40 high. Child and visible styles are added for the caller.
inline Window makeChild(Window parent, std::string_view cls, std::uint16_t id, std::uint32_t style,
                        Rect r, std::string_view text = "") {
  return createWindow(CreateParams{.cls = cls,
                                   .title = text,
                                   .style = ws::Child | ws::Visible | style,
                                   .x = r.left,
                                   .y = r.top,
                                   .width = r.width(),
                                   .height = r.height(),
                                   .parent = parent,
                                   .id = id});
}

// A 600x400 top-level window whose class logs each child's notification code as "note:N".
inline Window makeNotifyHost() {
  if (!classExists("NotifyHost")) {
    registerClass(WindowClass{.name = "NotifyHost",
                              .proc = [](Window w, MessageId m, WParam wp, LParam lp) -> Result {
                                // The message still goes on to the default procedure, so logging
                                // does not change how it is handled.
                                if (m == msg::Command)
                                  log().push_back("note:" + std::to_string(hiWord(lp)));
                                return defWindowProc(w, m, wp, lp);
                              },
                              .background = gdi::stockBrush(Rgb{255, 255, 255})});
  }
  return createWindow(CreateParams{.cls = "NotifyHost",
                                   .title = "Host",
                                   .style = ws::OverlappedWindow | ws::Visible,
                                   .x = 0,
                                   .y = 0,
                                   .width = 600,
                                   .height = 400});
}

inline std::string backendName(const ::testing::TestParamInfo<testing::BackendKind>& info) {
  return info.param == testing::BackendKind::Qt ? "Qt" : "Memory";
}

// The memory backend is always in the list, so a suite has at least one run even where Qt is not
// available.
inline std::vector<testing::BackendKind> backends() {
  std::vector<testing::BackendKind> b{testing::BackendKind::Memory};
  if (testing::qtAvailable()) b.push_back(testing::BackendKind::Qt);
  return b;
}

class LayerTest : public ::testing::TestWithParam<testing::BackendKind> {
 protected:
  void SetUp() override {
    // The log outlives a single test, so leftovers must not reach the next one.
    log().clear();
    ASSERT_TRUE(session.ok());
  }
  void TearDown() override { log().clear(); }
  // Built with the fixture, before SetUp runs, and closed after TearDown. Derived fixtures can
  // therefore use the layer in both.
  testing::Session session{GetParam()};
};

// Names are fully qualified so that the macro also works from other namespaces. Use it once per
// suite, at namespace scope.
#define DIALDESK_ON_EVERY_BACKEND(Suite)                                                   \
  INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::ValuesIn(::plat::test::backends()), \
                           ::plat::test::backendName)

}  // namespace plat::test
