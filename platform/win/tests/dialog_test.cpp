// A dialog driven end to end through its template: creation in dialog units, focus on the
// first tab stop, Tab, Space, Enter for the default button, Esc for id 2, mnemonics,
// arrows in a radio group, the owner disabled while it runs.
#include "platform/testing/scripts.h"
#include "test_support.h"

namespace plat::test {
namespace {

// Runs modal dialogs from templates to their end, with scripts in the place of the user. A test
// registers a callback under the dialog's id and then opens the dialog; that call blocks while the
// callback, called in numbered rounds, presses keys through a driver. The dialog procedure answers
// the resulting commands, stores what it saw in one object shared by the whole file, and ends the
// dialog with the result the test checks. Scripts therefore have to be registered before the
// dialog opens, and the shared object is cleared before each test.
enum : std::uint16_t { NameEdit = 100, PrivateBox = 101, RadioA = 110, RadioB = 111, Label = 120 };

// What proc saw, read by the tests after the dialog is gone. A privateMark of -1 means that Ok
// never arrived, which keeps it apart from 0, an unchecked box.
struct Result_ {
  std::string name;
  int privateMark = -1;
  std::vector<std::string> commands;
} seen;

Result proc(Window dlg, MessageId m, WParam wp, LParam lp) {
  switch (m) {
    case msg::InitDialog:
      checkRadioButton(dlg, RadioA, RadioB, RadioA);
      // A nonzero answer leaves the first focus to the dialog, which gives it to the first tab
      // stop, NameEdit.
      return 1;
    case msg::Command:
      // Codes from edit::SetFocus upward are not recorded. Clicks carry 0 and are kept, so a test
      // can compare the whole list without entries for the edit gaining focus.
      if (hiWord(lp) < edit::SetFocus)
        seen.commands.push_back(std::to_string(wp) + ":" + std::to_string(hiWord(lp)));
      // The box has the plain CheckBox style and does not mark itself, so the procedure flips the
      // mark on its command: 0 becomes 1, and 1 becomes 0.
      if (wp == PrivateBox)
        checkDialogButton(dlg, PrivateBox, isDialogButtonChecked(dlg, PrivateBox) ? 0 : 1);
      if (wp == RadioA || wp == RadioB)
        checkRadioButton(dlg, RadioA, RadioB, static_cast<std::uint16_t>(wp));
      // The name and mark are read before endDialog, while the controls can still be asked.
      if (wp == id::Ok) {
        seen.name = dialogItemText(dlg, NameEdit);
        seen.privateMark = isDialogButtonChecked(dlg, PrivateBox);
        endDialog(dlg, 1);
      }
      // Id 2 comes from Escape too, although the sample template has no control with that id.
      if (wp == id::Cancel) endDialog(dlg, 0);
      return 1;
    default:
      return 0;
  }
}

// The order of the items matters. The label stands right before the edit, so its mnemonic leads
// there; the radio group runs from RadioA to the next item with Group, the OK button. Without
// withDefault, OK keeps its id and loses just the default style.
DialogTemplate sample(bool withDefault = true) {
  DialogTemplate t{"Sample", 0, 20, 20, 200, 100, "", 0, {}};
  t.items = {
      {"STATIC", "&Name:", Label, ss::Left, 4, 6, 30, 10},
      {"EDIT", "old", NameEdit, ws::TabStop | ws::Border | es::AutoHScroll, 40, 4, 100, 12},
      {"BUTTON", "&Private", PrivateBox, bs::CheckBox | ws::TabStop, 4, 22, 80, 12},
      {"BUTTON", "Alpha", RadioA, bs::RadioButton | ws::TabStop | ws::Group, 4, 40, 60, 12},
      {"BUTTON", "Beta", RadioB, bs::RadioButton, 4, 54, 60, 12},
      {"BUTTON", "OK", id::Ok,
       (withDefault ? bs::DefPushButton : bs::PushButton) | ws::TabStop | ws::Group, 150, 70, 40,
       14},
  };
  return t;
}

class DialogTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    // The record is shared by the whole file, so what an earlier test left must not reach this
    // one.
    seen = {};
    owner = makeRecorder();
    module = registerModule(
        "test", ResourceSet{{}, {}, {}, {}, {}, {{ResId{std::string("Sample")}, sample()}}});
  }
  Window owner;
  Module module;
  testing::DialogScript script;
};

TEST_P(DialogTest, KeyUpAfterTheDialogClosedStillReleasesTheKey) {
  // Escape ends the dialog on its key-down; its key-up finds no dialog any more.
  script.on(ResId{std::string("sample")}, [&](testing::DialogDriver& d) { d.key(vk::Escape); });
  // Escape arrives as id 2, which proc answers by ending the dialog with 0.
  EXPECT_EQ(dialogBox(module, ResId{std::string("Sample")}, owner, proc), 0);
  testing::pump();
  EXPECT_FALSE(isKeyDown(vk::Escape));
}

TEST_P(DialogTest, DrivenEndToEndThroughItsTemplate) {
  // These are filled inside the script, since the owner is disabled and the edit focused just
  // while the dialog runs. The checks follow once dialogBox has returned.
  bool ownerDisabled = false, firstFocused = false, selectedAll = false;
  script.on(ResId{std::string("sample")}, [&](testing::DialogDriver& d) {
    if (d.round() == 0) {
      ownerDisabled = !isEnabled(owner);
      firstFocused = d.focusedId() == NameEdit;
      // The edit starts with "old", so a full selection is the range 0 to 3.
      selectedAll = testing::editSelection(d.item(NameEdit)) == std::pair<int, int>{0, 3};
      d.type("Zed");      // replaces the selected text
      d.key(vk::Tab);     // to the check box
      d.key(vk::Space);   // clicks it; the program sets the mark
      d.key(vk::Return);  // the default button
    }
  });
  // The resource is "Sample", the script is for "sample" and the call asks for "SAMPLE": names
  // match whatever their case.
  EXPECT_EQ(dialogBox(module, ResId{std::string("SAMPLE")}, owner, proc), 1);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(firstFocused);
  EXPECT_TRUE(selectedAll);
  EXPECT_EQ(seen.name, "Zed");
  EXPECT_EQ(seen.privateMark, 1);
  EXPECT_TRUE(isEnabled(owner));
  EXPECT_TRUE(script.unhandled().empty());
}

TEST_P(DialogTest, TheFirstEditGetsItsTextSelectedAndTheCaretDrawnAtItsEnd) {
  Point at;
  std::optional<Rgb> under;
  std::pair<int, int> selection;
  script.on(ResId{std::string("Sample")}, [&](testing::DialogDriver& d) {
    const Window e = d.item(NameEdit);
    selection = testing::editSelection(e);
    at = caret().pos;
    // Halfway down the caret the pixel is black, because the caret inverts the white behind it.
    under = testing::pixelAt(e, {at.x, at.y + caret().height / 2});
    d.end(0);
  });
  EXPECT_EQ(dialogBox(module, ResId{std::string("Sample")}, owner, proc), 0);
  EXPECT_EQ(selection, (std::pair<int, int>{0, 3}));
  EXPECT_GT(at.x, 4);                                    // after "old", not before it
  EXPECT_EQ(under, (std::optional<Rgb>{Rgb{0, 0, 0}}));  // and shown there
}

TEST_P(DialogTest, EscapeSendsIdTwoEvenWithoutSuchAControl) {
  script.on(ResId{std::string("Sample")}, [](testing::DialogDriver& d) {
    if (d.round() == 0) d.key(vk::Escape);
  });
  EXPECT_EQ(dialogBox(module, ResId{std::string("Sample")}, owner, proc), 0);
  // The list holds one entry, so Escape gave a single Command with code 0 and clicked nothing
  // else.
  EXPECT_EQ(seen.commands, (std::vector<std::string>{"2:0"}));
}

TEST_P(DialogTest, EnterWithoutADefaultButtonMeansIdOne) {
  script.on(ResId{std::string("plain")}, [](testing::DialogDriver& d) {
    if (d.round() == 0) d.key(vk::Return);
  });
  // A template passed directly has no resource name, so the id given as the last argument is what
  // the script is matched by.
  EXPECT_EQ(dialogBoxFromTemplate(sample(false), owner, proc, 0, ResId{std::string("plain")}), 1);
}

TEST_P(DialogTest, ArrowsMoveWithinARadioGroupAndClick) {
  script.on(ResId{std::string("Sample")}, [](testing::DialogDriver& d) {
    if (d.round() == 0) {
      d.focus(RadioA);
      // Down moves from RadioA to RadioB and clicks it. The buttons are not automatic, so proc
      // sets the mark when that command arrives; Return follows in the next round.
      d.key(vk::Down);
    } else if (d.round() == 1) {
      d.key(vk::Return);
    }
  });
  static int bAtOk = -1;
  // The static's initialiser runs once, but the test runs again for each parameter, so the value
  // is reset by hand.
  bAtOk = -1;
  DialogProc check = [](Window dlg, MessageId m, WParam wp, LParam lp) -> Result {
    // The mark is read before proc is called, because proc ends the dialog on this same command.
    if (m == msg::Command && wp == id::Ok) bAtOk = isDialogButtonChecked(dlg, RadioB);
    return proc(dlg, m, wp, lp);
  };
  EXPECT_EQ(dialogBox(module, ResId{std::string("Sample")}, owner, check), 1);
  EXPECT_EQ(bAtOk, 1);
  EXPECT_EQ(seen.commands.front(), std::to_string(RadioB) + ":0");
}

TEST_P(DialogTest, MnemonicOfALabelFocusesTheFieldAfterIt) {
  std::uint16_t focused = 0;
  script.on(ResId{std::string("Sample")}, [&](testing::DialogDriver& d) {
    if (d.round() == 0) {
      // The focus starts away from the edit, so that finding it there later proves the mnemonic
      // moved it.
      d.focus(id::Ok);
      d.key('N', false, false, true);  // Alt+N
    } else if (d.round() == 1) {
      focused = d.focusedId();
      d.key('P', false, false, true);  // Alt+P clicks the check box
    } else {
      // proc ends with 0 or 1, so a result of 7 shows that the script closed the dialog and
      // neither mnemonic did.
      d.end(7);
    }
  });
  EXPECT_EQ(dialogBox(module, ResId{std::string("Sample")}, owner, proc), 7);
  EXPECT_EQ(focused, NameEdit);
  EXPECT_EQ(seen.commands, (std::vector<std::string>{std::to_string(PrivateBox) + ":0"}));
}

TEST_P(DialogTest, DisabledDefaultButtonIgnoresEnter) {
  script.on(ResId{std::string("Sample")}, [](testing::DialogDriver& d) {
    if (d.round() == 0) {
      enableWindow(d.item(id::Ok), false);
      d.key(vk::Return);
    } else {
      d.end(3);
    }
  });
  // The recorder has to exist before the dialog opens, since the beep it counts comes while the
  // dialog runs.
  testing::ProgramRecorder recorder;
  // A result of 3 means the dialog was still open in the second round: Return on the disabled
  // button gave one beep and no command.
  EXPECT_EQ(dialogBox(module, ResId{std::string("Sample")}, owner, proc), 3);
  EXPECT_TRUE(seen.commands.empty());
  EXPECT_EQ(recorder.beeps(), 1u);
}

TEST_P(DialogTest, DialogUnitsFollowTheFont) {
  Rect placed;
  script.on(ResId{std::string("Sample")}, [&](testing::DialogDriver& d) {
    const Rect r = windowRect(d.item(id::Ok));
    const Point o = clientToScreen(d.dialog(), {0, 0});
    // The window rectangle is in screen coordinates. Subtracting the client area's origin makes it
    // relative to the dialog, as positions in the template are.
    placed = offset(r, -o.x, -o.y);
    d.end(0);
  });
  dialogBox(module, ResId{std::string("Sample")}, owner, proc);
  const auto [bx, by] = dialogBaseUnits();
  // OK is at 150, 70 with size 40 x 14, so its far edges are 190 and 84. Horizontal units are a
  // quarter of the base width and vertical ones an eighth of the base height: a base of 8 x 16
  // gives 300, 140, 380, 168.
  EXPECT_EQ(placed, (Rect{150 * bx / 4, 70 * by / 8, 190 * bx / 4, 84 * by / 8}));
}

TEST_P(DialogTest, AMissingTemplateHasAResultOfItsOwn) {
  EXPECT_EQ(dialogBox(module, ResId{std::uint16_t{99}}, owner, proc), DialogTemplateMissing);
  EXPECT_NE(DialogTemplateMissing, DialogFailed);
  // The owner is disabled while a dialog runs, so a dialog that never opened must leave it
  // enabled.
  EXPECT_TRUE(isEnabled(owner));
}

// The getters that fill a caller's buffer never write past it and always end it with NUL.
TEST_P(DialogTest, TextGettersStopAtTheBufferSize) {
  struct Case {
    std::size_t size;
    std::string_view expected;
  };
  // The size includes the closing NUL: 4 bytes hold "Fre", and 1 byte holds nothing but the NUL.
  const Case cases[] = {{1, ""}, {4, "Fre"}, {10, "Fred Bloe"}, {40, "Fred Bloentz"}};
  std::vector<std::string> got;
  script.on(ResId{std::string("Sample")}, [&](testing::DialogDriver& d) {
    d.setText(NameEdit, "Fred Bloentz");
    for (const Case& c : cases) {
      std::string buffer(c.size + 4, '#');  // the bytes after the buffer must stay
      // The getter is handed just the first c.size bytes, and the four '#' behind them show
      // whether it wrote too far.
      const std::size_t n =
          getDialogItemText(d.dialog(), NameEdit, std::span(buffer).first(c.size));
      EXPECT_EQ(n, c.expected.size());
      EXPECT_EQ(buffer.substr(c.size), "####");
      // Building the string stops at the first NUL, so a missing one would let '#' characters into
      // the result.
      got.emplace_back(buffer.c_str());
      std::string direct(c.size, '#');
      EXPECT_EQ(getWindowText(d.item(NameEdit), direct), n);
    }
    std::array<char, 8> none{'#'};
    EXPECT_EQ(getDialogItemText(d.dialog(), 4321, none), 0u);  // no such control
    EXPECT_EQ(none[0], '\0');
    // An empty buffer has no room even for the NUL, so the answer is 0 and nothing can be written.
    EXPECT_EQ(getWindowText(d.item(NameEdit), std::span<char>{}), 0u);
    d.end(0);
  });
  dialogBox(module, ResId{std::string("Sample")}, owner, proc);
  EXPECT_EQ(got, (std::vector<std::string>{"", "Fre", "Fred Bloe", "Fred Bloentz"}));
}

TEST_P(DialogTest, NestedDialogsRunInsideEachOther) {
  // The procedure below captures nothing and can reach the module just through a static, which is
  // set anew on each run.
  static Module inner;
  inner = module;
  DialogProc outer = [](Window dlg, MessageId m, WParam wp, LParam) -> Result {
    if (m == msg::Command && wp == PrivateBox) {
      // The inner dialog runs to its end inside the outer one's command handling. Escape ends it
      // with 0, so the outer dialog returns 100 + 0.
      const Result r = dialogBox(inner, ResId{std::string("Sample")}, dlg, proc);
      endDialog(dlg, 100 + r);
      return 1;
    }
    return m == msg::InitDialog;
  };
  script.on(ResId{std::string("Sample")}, [](testing::DialogDriver& d) {
    if (d.round() == 0) d.command(PrivateBox);
  });
  // The second script for the same name serves the inner dialog, which opens while the first is
  // still running.
  script.on(ResId{std::string("Sample")}, [](testing::DialogDriver& d) {
    if (d.round() == 0) d.key(vk::Escape);
  });
  EXPECT_EQ(dialogBox(module, ResId{std::string("Sample")}, owner, outer), 100);
  EXPECT_EQ(script.opened().size(), 2u);
  EXPECT_EQ(modalDepth(), 0);
}

// A multi-line edit lets Return reach the dialog (the default button) unless a subclass
// claims it through the dialog-code query; then Return starts a new line.
TEST_P(DialogTest, AControlThatClaimsReturnGetsItTheOthersLeaveItToTheDialog) {
  DialogTemplate t{"Record",
                   0,
                   10,
                   10,
                   200,
                   100,
                   "",
                   0,
                   {{"EDIT", "", 100,
                     es::MultiLine | es::AutoVScroll | es::AutoHScroll | ws::TabStop | ws::Border,
                     4, 4, 190, 60},
                    {"BUTTON", "Ok (F1)", 101, bs::DefPushButton | ws::TabStop, 4, 70, 50, 14}}};
  static bool claim = false;
  static WindowProc previous = nullptr;
  DialogProc recordProc = [](Window dlg, MessageId m, WParam wp, LParam) -> Result {
    if (m == msg::InitDialog) {
      if (claim) {
        // The edit is subclassed during InitDialog, before the script types anything. The old
        // procedure is kept, because everything but the query about Return is passed on to it.
        previous = subclassWindow(dialogItem(dlg, 100),
                                  [](Window w, MessageId mm, WParam w2, LParam l2) -> Result {
                                    if (mm == msg::GetDialogCode && w2 == vk::Return)
                                      return dlgc::WantAllKeys;
                                    return callWindowProc(previous, w, mm, w2, l2);
                                  });
      }
      return 1;
    }
    if (m == msg::Command && wp == 101) {
      seen.name = dialogItemText(dlg, 100);
      endDialog(dlg, 101);
      return 1;
    }
    return 0;
  };
  for (bool claims : {false, true}) {
    // Set before the dialog opens, because InitDialog reads it to decide whether to subclass.
    claim = claims;
    seen = {};
    script.on(ResId{std::string("record")}, [](testing::DialogDriver& d) {
      if (d.round() == 0) {
        d.type("ab");
        // Unclaimed, Return presses the default button, id 101, and the name is read as "ab".
        // Claimed, it breaks the line, "c" follows, and the dialog stays open until the next round
        // sends 101.
        d.key(vk::Return);
        d.type("c");
      } else {
        d.command(101);
      }
    });
    EXPECT_EQ(dialogBoxFromTemplate(t, owner, recordProc, 0, ResId{std::string("record")}), 101);
    EXPECT_EQ(seen.name, claims ? "ab\r\nc" : "ab") << (claims ? "claimed" : "not claimed");
  }
}

TEST_P(DialogTest, AnIconStaticShowsTheIconOfTheDialogsModule) {
  // A red 8 x 8 icon; the static names it in its text, as dialog templates do.
  BitmapResource red{8, 8, std::vector<Rgb>(64, Rgb{255, 0, 0})};
  DialogTemplate t{"Iconic", 0, 10, 10, 80, 40, "", 0, {}};
  t.items = {{"STATIC", "Badge", 130, ss::Icon, 4, 4, 16, 16}};
  // The icon and the dialog are in one module, since the static's text "Badge" is looked up in the
  // module the dialog came from.
  const Module iconic = registerModule("iconic", ResourceSet{{},
                                                             {},
                                                             {{ResId{std::string("Badge")}, red}},
                                                             {},
                                                             {},
                                                             {{ResId{std::string("Iconic")}, t}}});
  std::optional<Rgb> drawn;
  script.on(ResId{std::string("Iconic")}, [&](testing::DialogDriver& d) {
    // The static has to be painted before its pixel can be read.
    testing::pump();
    drawn = testing::pixelAt(d.item(130), {2, 2});
    d.end(0);
  });
  EXPECT_EQ(dialogBox(iconic, ResId{std::string("Iconic")}, owner, proc), 0);
  EXPECT_EQ(drawn, (std::optional<Rgb>{Rgb{255, 0, 0}}));
  unregisterModule(iconic);
}

DIALDESK_ON_EVERY_BACKEND(DialogTest);

}  // namespace
}  // namespace plat::test
