// The test seams themselves: screenshots through the backend, scripted dialogs that nobody
// handles, the recording printer's last page, and the fake clock of the session.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/testing/input.h"
#include "platform/testing/model.h"
#include "platform/testing/recording_printer.h"
#include "platform/testing/scripts.h"
#include "platform/testing/session.h"
#include "platform/win/winapi.h"

namespace plat::testing {
namespace {

// A dialog with each kind of control the tests need. The ids tie it to the rest of the file:
// fill() and the script handlers reach the edit as 100, the check box as 101, the list as 103 and
// the scroll bar as 104, so an id changed here has to change there too.
DialogTemplate everyControl() {
  DialogTemplate t{"Every Control", 0, 10, 10, 220, 150, "", 0, {}};
  t.items = {
      {"STATIC", "&Name:", 200, ss::Left, 6, 8, 30, 10},
      {"EDIT", "Fred Bloggs", 100, ws::TabStop | ws::Border | es::AutoHScroll, 40, 6, 100, 12},
      {"BUTTON", "Mail Status", 201, bs::GroupBox, 6, 24, 100, 44},
      {"BUTTON", "&Crash", 101, bs::CheckBox | ws::TabStop, 12, 36, 60, 12},
      {"BUTTON", "&Hold", 102, bs::RadioButton | ws::TabStop, 12, 50, 60, 12},
      {"LISTBOX", "", 103, ws::Border | ws::VScroll | lbs::Notify | ws::TabStop, 112, 24, 100, 60},
      {"SCROLLBAR", "", 104, sbs::Vertical, 6, 74, 10, 50},
      {"BUTTON", "OK", id::Ok, bs::DefPushButton | ws::TabStop, 120, 120, 40, 14},
      {"BUTTON", "Cancel", id::Cancel, bs::PushButton | ws::TabStop, 170, 120, 40, 14},
  };
  return t;
}

// Dialog procedure shared by most dialogs below. It gives the controls their starting state at
// InitDialog and answers 0 to everything else, so it never ends a dialog itself; that is left to
// the script or to a procedure that wraps this one.
Result fill(Window dlg, MessageId m, WParam, LParam) {
  if (m == msg::InitDialog) {
    for (const char* row : {"Alpha", "Beta", "Gamma", "C_ECHO"})
      sendDialogItemMessage(dlg, 103, list::AddString, 0, reinterpret_cast<LParam>(row));
    // Indexes count from zero, so 3 is the fourth row, C_ECHO. The rows must be in the list by
    // now, and they stand in the order they were added because the template gives the list no sort
    // style.
    sendDialogItemMessage(dlg, 103, list::SetCurSel, 3);
    checkDialogButton(dlg, 101, 1);
    // The range is set without a redraw and the position with one, so the bar is drawn once with
    // both values; 64 in 0..255 puts the thumb about a quarter of the way down.
    setScrollRange(dialogItem(dlg, 104), sb::Bar::Control, 0, 255, false);
    setScrollPos(dialogItem(dlg, 104), sb::Bar::Control, 64, true);
    return 1;
  }
  return 0;
}

// Uses DIALDESK_SCREENSHOT_DIR when it is set and the system's temporary directory otherwise. The
// directory is not created here. A variable that is set but empty still counts as set and gives a
// path relative to the working directory.
std::string tempPath(const std::string& name) {
  const char* dir = std::getenv("DIALDESK_SCREENSHOT_DIR");
  return (std::filesystem::path(dir ? dir : std::filesystem::temp_directory_path().string()) / name)
      .string();
}

TEST(Seams, ScreenshotOfADialogThroughTheBackend) {
  Session session(BackendKind::Default);
  ASSERT_TRUE(session.ok());
  DialogScript script;
  const std::string path = tempPath("wincore_every_control.png");
  // Drops a picture left by an earlier run, so the check at the end can only pass on a file
  // written by this one.
  std::filesystem::remove(path);
  bool shot = false;
  // The handler has to be registered first, because dialogBoxFromTemplate() returns only when the
  // dialog has ended. It runs while the dialog is open, and the value given to end() becomes the
  // result compared below.
  script.on(ResId{std::string("every")}, [&](DialogDriver& d) {
    shot = screenshot(d.dialog(), path);
    d.end(1);
  });
  EXPECT_EQ(dialogBoxFromTemplate(everyControl(), {}, fill, 0, ResId{std::string("every")}), 1);
  ASSERT_TRUE(shot);
  std::ifstream png(path, std::ios::binary);
  char magic[8] = {};
  png.read(magic, 8);
  // A PNG file starts with one non-letter byte and then the letters PNG, hence the offset of one.
  // If the read failed, the buffer is still zero and the comparison fails.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST(Seams, ScreenshotOfAMessageBoxAndAWindowWithAMenu) {
  Session session(BackendKind::Default);
  ASSERT_TRUE(session.ok());
  registerClass(WindowClass{"ShotMain",
                            0,
                            defWindowProc,
                            0,
                            {},
                            Cursor::Arrow,
                            gdi::stockBrush(Rgb{255, 255, 255}),
                            {},
                            {}});
  const Window main = createWindow(CreateParams{
      "ShotMain", "Velmora", ws::OverlappedWindow | ws::Visible, 0, 0, 400, 200, {}, 0, {}, {}, 0});
  MenuTemplate bar;
  bar.items = {{"&File", 0, mf::Popup, {{"E&xit", 306, 0, {}}}},
               {"Change &Area", 700, 0, {}},
               {"&List MSGs", 701, mf::Grayed, {}}};
  setMenu(main, menuFromTemplate(bar));
  pump();
  const std::string windowShot = tempPath("wincore_menu_window.png");
  EXPECT_TRUE(screenshot(main, windowShot));
  DialogScript script;
  const std::string boxShot = tempPath("wincore_message_box.png");
  bool shot = false;
  // Message boxes reach the script under the id "MessageBox". Return presses the default button,
  // which is OK in an OK/Cancel box, so messageBox() is expected to give id::Ok.
  script.on(ResId{std::string("MessageBox")}, [&](DialogDriver& d) {
    shot = screenshot(d.dialog(), boxShot);
    d.key(vk::Return);
  });
  EXPECT_EQ(messageBox(main, "This will end your Velmora session.", "Velmora",
                       mb::OkCancel | mb::IconExclamation),
            id::Ok);
  EXPECT_TRUE(shot);
}

// The states a program shows: a checked radio button, disabled controls, and the icons
// of message boxes. Written for a person to look at (DIALDESK_SCREENSHOT_DIR).
TEST(Seams, ScreenshotsOfControlStatesAndMessageBoxIcons) {
  Session session(BackendKind::Default);
  ASSERT_TRUE(session.ok());
  DialogTemplate t{"Control States", 0, 10, 10, 160, 96, "", 0, {}};
  t.items = {
      {"BUTTON", "&Radio on", 101, bs::RadioButton | ws::TabStop | ws::Group, 8, 6, 70, 12},
      {"BUTTON", "Radio &off", 102, bs::RadioButton, 8, 20, 70, 12},
      {"BUTTON", "&Checked, disabled", 103, bs::CheckBox | ws::Disabled | ws::TabStop, 8, 34, 90,
       12},
      {"STATIC", "Disabled label", 104, ss::Left | ws::Disabled, 8, 50, 80, 10},
      {"EDIT", "read only", 105, ws::Border | es::ReadOnly | ws::TabStop, 90, 6, 62, 12},
      {"BUTTON", "Disabled", 106, bs::PushButton | ws::Disabled, 90, 24, 60, 14},
      {"BUTTON", "OK", id::Ok, bs::DefPushButton | ws::TabStop, 20, 74, 50, 14},
      {"BUTTON", "Cancel", id::Cancel, bs::PushButton | ws::TabStop, 90, 74, 50, 14},
  };
  DialogScript script;
  // Holds only paths whose screenshot call succeeded: one from the dialog and one from each of the
  // three message boxes, which makes the four expected at the end.
  std::vector<std::string> shots;
  script.on(ResId{std::string("states")}, [&](DialogDriver& d) {
    const std::string path = tempPath("winfin_control_states.png");
    if (screenshot(d.dialog(), path)) shots.push_back(path);
    d.end(1);
  });
  const DialogProc init = [](Window dlg, MessageId m, WParam, LParam) -> Result {
    if (m != msg::InitDialog) return 0;
    // Checks 101 and clears the rest of the group 101..102, so the picture shows one radio button
    // on and one off.
    checkRadioButton(dlg, 101, 102, 101);
    checkDialogButton(dlg, 103, 1);
    return 1;
  };
  EXPECT_EQ(dialogBoxFromTemplate(t, {}, init, 0, ResId{std::string("states")}), 1);
  const std::pair<std::uint16_t, const char*> icons[] = {
      {mb::IconHand, "winfin_box_hand.png"},
      {mb::IconQuestion, "winfin_box_question.png"},
      {mb::IconInformation, "winfin_box_information.png"},
  };
  for (const auto& [icon, name] : icons) {
    const std::string path = tempPath(name);
    // Registered anew in each round so that each box writes its own file. The path is copied into
    // the handler because the script outlives the loop body, and a reference would dangle after
    // the round. Escape answers a box that has a Cancel button with id::Cancel.
    script.on(ResId{std::string("MessageBox")}, [&, path](DialogDriver& d) {
      if (screenshot(d.dialog(), path)) shots.push_back(path);
      d.key(vk::Escape);
    });
    EXPECT_EQ(messageBox({}, "Delete Message #12?", "Delete Message", mb::YesNoCancel | icon),
              id::Cancel);
  }
  EXPECT_EQ(shots.size(), 4u);
  // This only catches empty or nearly empty files; what the pictures show is not compared.
  for (const std::string& path : shots) EXPECT_GT(std::filesystem::file_size(path), 100u);
}

// An open popup with a checked item, a grayed one and a nested popup, shot from a timer
// that fires inside the popup's loop.
TEST(Seams, ScreenshotOfAnOpenPopup) {
  Session session(BackendKind::Default);
  ASSERT_TRUE(session.ok());
  // The window procedure is a lambda without captures, so what it shares with the test must have
  // static storage. Both are assigned again below because statics keep their values if the test is
  // repeated in one process.
  static std::string path;
  static bool shot = false;
  path = tempPath("winfin_open_popup.png");
  shot = false;
  registerClass(WindowClass{"PopupShot",
                            0,
                            [](Window w, MessageId m, WParam wp, LParam lp) -> Result {
                              if (m != msg::Timer) return defWindowProc(w, m, wp, lp);
                              // The timer is stopped before the picture is taken, so that it does
                              // its work once. The two Escapes match the two popup levels that are
                              // open, the nested one and its parent; without them the popup's loop
                              // would go on waiting for input.
                              killTimer(w, 1);
                              shot = screenshot(w, path);
                              pressKey(vk::Escape);
                              pressKey(vk::Escape);
                              return 0;
                            },
                            0,
                            {},
                            Cursor::Arrow,
                            gdi::stockBrush(Rgb{255, 255, 255}),
                            {},
                            {}});
  const Window main = createWindow(CreateParams{"PopupShot",
                                                "Kestrune",
                                                ws::OverlappedWindow | ws::Visible,
                                                0,
                                                0,
                                                420,
                                                220,
                                                {},
                                                0,
                                                {},
                                                {},
                                                0});
  MenuTemplate bar;
  bar.items = {
      {"&Configuration", 0, mf::Popup, {{"&Modem Settings", 26, 0, {}}}},
      {"&Mode",
       0,
       mf::Popup,
       {{"&Call Mode (^C)", 33, mf::Checked, {}},
        {"&Database Mode (^D)", 32, mf::Grayed, {}},
        {"", 0, mf::Separator, {}},
        {"&Sort by", 0, mf::Popup, {{"&Name", 40, mf::Checked, {}}, {"N&umber", 41, 0, {}}}}}}};
  setMenu(main, menuFromTemplate(bar));
  setFocus(main);
  pump();
  setTimer(main, 1, 10);
  // Moves the clock without pumping. Session::advance() would also run the pending messages and
  // could fire the timer before a popup is open. With the timer set to 10 ms and the clock moved
  // by 20, the tick is already due when pump() below gets to the keys.
  session.clock().advance(20);
  // The keys follow the mnemonics of the menu above: M opens "&Mode" from the bar and S then opens
  // its nested popup "&Sort by". Both are queued before pump() runs, since the popup's loop keeps
  // control until it is closed.
  pressKey('M', {false, false, true});
  pressKey('S');
  pump();
  EXPECT_TRUE(shot);
}

TEST(Seams, DrawingLogRecordsTextInClientCoordinates) {
  auto drawing = std::make_shared<DrawingLog>();
  // The session and the test share the log: the backend wrapper writes to it and the test reads it
  // afterwards.
  Session session(BackendKind::Memory, drawing);
  registerClass(WindowClass{"Painter",
                            0,
                            [](Window w, MessageId m, WParam wp, LParam lp) -> Result {
                              if (m != msg::Paint) return defWindowProc(w, m, wp, lp);
                              PaintScope ps = beginPaint(w);
                              gdi::setTextColor(ps.dc, Rgb{0, 150, 0});
                              gdi::setBackMode(ps.dc, gdi::BkMode::Transparent);
                              gdi::textOut(ps.dc, 5, 7, "Search Pattern");
                              endPaint(w, ps);
                              return 0;
                            },
                            0,
                            {},
                            Cursor::Arrow,
                            {},
                            {},
                            {}});
  const Window top = createWindow(CreateParams{
      "STATIC", "", ws::OverlappedWindow | ws::Visible, 0, 0, 300, 200, {}, 0, {}, {}, 0});
  const Window child = createWindow(
      CreateParams{"Painter", "", ws::Child | ws::Visible, 20, 30, 200, 100, top, 1, {}, {}, 0});
  // Forgets whatever was drawn while the windows were created, so the single run expected below
  // comes from the paint that pump() triggers.
  drawing->clear();
  pump();
  const auto runs = drawing->textIn(child);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].bytes, "Search Pattern");
  // The child lies at 20,30 in its parent, so the text lands at 25,37 in the surface's image. The
  // log gives it back relative to the child, as the 5,7 that was passed to textOut().
  EXPECT_EQ(runs[0].at, (Point{5, 7}));
  EXPECT_EQ(runs[0].fore, (Rgb{0, 150, 0}));
  // Transparent background mode draws the glyphs without filling the cells behind them, and the
  // log records that as a run that is not opaque.
  EXPECT_FALSE(runs[0].opaque);
}

TEST(Seams, UnhandledDialogsEndAndAreReported) {
  Session session(BackendKind::Memory);
  DialogScript script;
  // With no handler for this id the modal loop would never finish, so the script ends the dialog
  // with -1 and notes its id. The comparison below uses another case on purpose: resource names
  // match without regard to case.
  EXPECT_EQ(dialogBoxFromTemplate(everyControl(), {}, fill, 0, ResId{std::string("nobody")}), -1);
  ASSERT_EQ(script.unhandled().size(), 1u);
  EXPECT_TRUE(sameResId(script.unhandled()[0], ResId{std::string("NOBODY")}));
}

TEST(Seams, ADialogItsHandlerLeavesOpenIsEndedAndReported) {
  Session session(BackendKind::Memory);
  DialogScript script;
  int rounds = 0;
  // This handler never ends its dialog, so it is called again round after round until MaxRounds,
  // and then the dialog is ended with -1. Such a dialog is listed in leftOpen() and not in
  // unhandled(), because a handler did exist.
  script.on(ResId{std::string("Stuck")}, [&](DialogDriver&) { ++rounds; });
  EXPECT_EQ(dialogBoxFromTemplate(everyControl(), {}, fill, 0, ResId{std::string("Stuck")}), -1);
  EXPECT_EQ(rounds, DialogScript::MaxRounds);
  ASSERT_EQ(script.leftOpen().size(), 1u);
  EXPECT_TRUE(sameResId(script.leftOpen()[0], ResId{std::string("stuck")}));
  EXPECT_TRUE(script.unhandled().empty());
}

TEST(Seams, DialogHandlersRunInTheInnermostDialog) {
  Session session(BackendKind::Memory);
  DialogScript script;
  Result inner = 0;
  std::string seenInOuter, seenInInner;
  script.on(ResId{std::string("Outer")}, [&](DialogDriver& d) {
    seenInOuter = d.text(100);
    // Opens a second modal dialog from within the first one's handler. The call returns only after
    // the "Inner" handler has ended its dialog with 3, so this handler stands still meanwhile and
    // ends the outer dialog with 7 afterwards.
    inner = dialogBoxFromTemplate(everyControl(), d.dialog(), fill, 0, ResId{std::string("Inner")});
    d.end(7);
  });
  script.on(ResId{std::string("Inner")}, [&](DialogDriver& d) {
    EXPECT_EQ(innermostDialog(), d.dialog());
    d.setText(100, "inside");
    seenInInner = d.text(100);
    d.end(3);
  });
  EXPECT_EQ(dialogBoxFromTemplate(everyControl(), {}, fill, 0, ResId{std::string("Outer")}), 7);
  EXPECT_EQ(inner, 3);
  EXPECT_EQ(seenInOuter, "Fred Bloggs");
  EXPECT_EQ(seenInInner, "inside");
  EXPECT_EQ(script.opened().size(), 2u);
  // Once both dialogs have ended there is no innermost one left, so the handle is empty.
  EXPECT_FALSE(innermostDialog());
}

TEST(Seams, SessionClockDrivesTheLayer) {
  Session session(BackendKind::Memory);
  // Only the difference is checked, so the starting tick does not matter. The fake clock moves
  // only when told to, which is why exactly 1234 can be expected; the year comes from the time set
  // in the session's constructor.
  const std::uint32_t t0 = dos::tickCount();
  session.clock().advance(1234);
  EXPECT_EQ(dos::tickCount() - t0, 1234u);
  EXPECT_EQ(dos::localTime().year, 1991);
}

TEST(Seams, DriverReadsTheModelOfTheDialog) {
  Session session(BackendKind::Memory);
  DialogScript script;
  std::vector<std::string> rows;
  int mark = -1;
  std::string name;
  script.on(ResId{std::string("every")}, [&](DialogDriver& d) {
    rows = listRows(d.item(103));
    mark = d.checked(101);
    name = d.text(100);
    // Row 2 is Gamma, and the click replaces the selection of row 3 that fill() made. Escape then
    // arrives as the Cancel command, and the procedure below ends the dialog with 10 plus the
    // selected index: 10 + 2 = 12.
    d.clickListRow(103, 2);
    d.key(vk::Escape);
  });
  EXPECT_EQ(dialogBoxFromTemplate(
                everyControl(), {},
                [](Window dlg, MessageId m, WParam wp, LParam lp) -> Result {
                  if (m == msg::Command && wp == id::Cancel) {
                    endDialog(dlg, 10 + static_cast<Result>(
                                            sendDialogItemMessage(dlg, 103, list::GetCurSel)));
                    return 1;
                  }
                  // Everything but Cancel goes on to fill(), which still has to see InitDialog, or
                  // the list would be empty and the box unchecked.
                  return fill(dlg, m, wp, lp);
                },
                0, ResId{std::string("every")}),
            12);
  EXPECT_EQ(rows, (std::vector<std::string>{"Alpha", "Beta", "Gamma", "C_ECHO"}));
  EXPECT_EQ(mark, 1);
  EXPECT_EQ(name, "Fred Bloggs");
}

}  // namespace
}  // namespace plat::testing
