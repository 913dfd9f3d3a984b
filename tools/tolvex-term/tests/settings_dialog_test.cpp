// The settings dialog driven as a user would: fields typed, OK pressed; a bad
// field is refused with a message and the dialog stays open on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/scripts.h"
#include "platform/testing/session.h"
#include "platform/win/host.h"
#include "platform/win/winapi.h"
#include "settings_dialog.h"
#include "tolvex/tolvex.h"

namespace {

constexpr std::uint16_t kTitle = 101, kPhone = 102, kInit = 103, kCapture = 105, kBaud = 106,
                        kScreen = 107, kParityOdd = 112;

// Drives the modal dialog from the idle hook: run() installs the steps, editSettings blocks, and
// each idle round acts on the open dialog. Refusal messages are collected instead of shown.
class SettingsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.ok());
    ASSERT_EQ(LIBMAIN(0), 1);
    // Answers every message box at once with 1, so that a refusal cannot block the test, and keeps
    // its text for the checks.
    plat::host::hooks().messageBox = [this](plat::Window, std::string_view text, std::string_view,
                                            std::uint16_t) {
      refusals.emplace_back(text);
      return std::optional<int>{1};
    };
  }
  // The hooks capture this fixture or the locals of run(), so they must not outlive the test.
  void TearDown() override {
    plat::host::hooks().messageBox = nullptr;
    plat::host::hooks().inputIdle = nullptr;
    WEP(0);
  }
  // Each idle round runs the next step; the last step should end the dialog.
  bool run(term::Settings& settings, std::vector<std::function<void(plat::Window)>> steps) {
    std::size_t next = 0;
    plat::host::hooks().inputIdle = [&] {
      const plat::Window dialog = plat::testing::innermostDialog();
      // Without an open dialog there is nothing to drive, and false tells the caller that this
      // round did no work.
      if (!dialog) return false;
      if (next < steps.size())
        steps[next++](dialog);
      else
        plat::sendMessage(dialog, plat::msg::Command, 2, 0);  // a dialog left open: Cancel
      return true;
    };
    const bool ok = term::editSettings(plat::Window{}, settings);
    // A dialog that closes too early leaves steps unrun, and this count exposes it. The fallback
    // Cancel above does not raise the count; it only keeps the test from hanging.
    EXPECT_EQ(next, steps.size());
    return ok;
  }
  static void type(plat::Window dialog, std::uint16_t id, const std::string& text) {
    plat::setDialogItemText(dialog, id, text);
  }
  static void ok(plat::Window dialog) { plat::sendMessage(dialog, plat::msg::Command, 1, 0); }

  plat::testing::Session session{plat::testing::BackendKind::Memory};
  std::vector<std::string> refusals;
};

TEST_F(SettingsDialog, ShowsTheSettingsAndTakesValidFields) {
  term::Settings settings;
  std::string shownScreen, shownTitle;
  const bool accepted = run(settings, {[&](plat::Window d) {
                              shownTitle = plat::dialogItemText(d, kTitle);
                              shownScreen = plat::dialogItemText(d, kScreen);
                              type(d, kTitle, "Night board");
                              type(d, kPhone, "1-555-0199");
                              type(d, kInit, "&F&D2");
                              type(d, kCapture, "night");
                              type(d, kBaud, "5");
                              type(d, kScreen, "30,132,1000");
                              // The parity buttons are the ids 110 to 112, and the setting is the
                              // offset in that group: 112 - 110 = 2, which is checked below.
                              plat::checkRadioButton(d, 110, 112, kParityOdd);
                              ok(d);
                            }});
  EXPECT_EQ(shownTitle, "Local shell");
  EXPECT_EQ(shownScreen, "25,80,500");
  ASSERT_TRUE(accepted);
  EXPECT_TRUE(refusals.empty());
  EXPECT_EQ(settings.title, "Night board");
  EXPECT_EQ(settings.phone, "1-555-0199");
  EXPECT_EQ(settings.initString, "&F&D2");
  EXPECT_EQ(settings.baudIndex, 5);
  EXPECT_EQ(settings.rows, 30);
  EXPECT_EQ(settings.cols, 132);
  EXPECT_EQ(settings.history, 1000u);
  EXPECT_EQ(settings.parity, 2);
}

struct BadField {
  std::uint16_t id;
  const char* text;
};

TEST_F(SettingsDialog, RefusesEachBadFieldAndKeepsTheOldSettings) {
  // Each screen case changes one number of the default "25,80,500", so only that number can cause
  // the refusal. Baud 6 is the neighbour of the 5 that the test above sees accepted.
  const BadField cases[] = {
      {kTitle, "star*"},    {kPhone, "555-CALL"},    {kInit, "ATDT5550100"},
      {kBaud, "6"},         {kScreen, "0,80,500"},   {kScreen, "25,10,500"},
      {kScreen, "25,80,1"}, {kScreen, "25,80,7000"},
  };
  for (const BadField& c : cases) {
    SCOPED_TRACE(c.text);
    // The fixture is shared by all cases, and exactly one refusal is expected for each.
    refusals.clear();
    term::Settings settings;
    // The second step runs only if OK left the dialog open. Had the bad field been accepted, run()
    // would count one step instead of two and fail.
    const bool accepted = run(settings, {[&](plat::Window d) {
                                           type(d, c.id, c.text);
                                           ok(d);
                                         },
                                         [&](plat::Window d) {
                                           // still open, with the bad field focused
                                           EXPECT_EQ(plat::focus(), plat::dialogItem(d, c.id));
                                           plat::sendMessage(d, plat::msg::Command, 2, 0);
                                         }});
    EXPECT_FALSE(accepted);
    EXPECT_EQ(refusals.size(), 1u);
    // The settings object started with its defaults, so these values show that neither the refused
    // OK nor the Cancel wrote to it.
    EXPECT_EQ(settings.title, "Local shell");
    EXPECT_EQ(settings.rows, 25);
  }
}

}  // namespace
