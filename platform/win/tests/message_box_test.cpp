// Message boxes: scripted answers with a record of every box, the default caption, and
// the layer's own box dialog with its buttons and keys.
#include "platform/testing/scripts.h"
#include "test_support.h"

namespace plat::test {
namespace {

using MessageBoxTest = LayerTest;

// Three boxes go through one script: the first two match a scripted answer, and the third matches
// none and gets the fallback.
TEST_P(MessageBoxTest, ScriptedAnswersByTextAndARecordOfEveryBox) {
  testing::MessageBoxScript boxes;
  boxes.answer("File Exists - Overwrite?", id::Cancel);
  // The third argument relaxes the match: "Delete Message" also answers the longer text "Delete
  // Message #12?".
  boxes.answer("Delete Message", id::Yes, true);
  EXPECT_EQ(messageBox({}, "File Exists - Overwrite?", "Save Message", mb::YesNoCancel),
            id::Cancel);
  EXPECT_EQ(messageBox({}, "Delete Message #12?", "Delete Message", mb::YesNo | mb::IconQuestion),
            id::Yes);
  // The fallback is handed back as it is, so a box that has only Yes and No can still return Ok.
  EXPECT_EQ(messageBox({}, "Abort Editing?", std::nullopt, mb::YesNo),
            id::Ok);  // unexpected: fallback
  ASSERT_EQ(boxes.shown().size(), 3u);
  // A caption of nullopt is recorded as "Error", the default the box would show.
  EXPECT_EQ(boxes.shown()[2].caption, "Error");
  EXPECT_EQ(boxes.shown()[1].style, mb::YesNo | mb::IconQuestion);
  // shown() lists all three boxes, unexpected() only the one without a script.
  ASSERT_EQ(boxes.unexpected().size(), 1u);
  EXPECT_EQ(boxes.unexpected()[0].text, "Abort Editing?");
  // Both scripted answers were used, one by each matching box, so nothing is left waiting.
  EXPECT_EQ(boxes.pending(), 0u);
}

TEST_P(MessageBoxTest, UnexpectedBoxesGetTheChosenFallbackAndScriptedOnesKeepTheirs) {
  testing::MessageBoxScript boxes;
  // Replaces the Ok that unmatched boxes get otherwise. Scripted answers take precedence over it,
  // as the second box shows.
  boxes.setFallback(id::No);
  boxes.answer("Save Changes?", id::Yes);
  EXPECT_EQ(messageBox({}, "Abort Editing?", std::nullopt, mb::YesNo), id::No);
  EXPECT_EQ(messageBox({}, "Save Changes?", std::nullopt, mb::YesNo), id::Yes);
  ASSERT_EQ(boxes.unexpected().size(), 1u);
  EXPECT_EQ(boxes.unexpected()[0].answer, id::No);
}

TEST_P(MessageBoxTest, TheLayersOwnBoxHasTheButtonsAndDefaultOfTheStyle) {
  testing::DialogScript dialogs;
  std::string caption, text;
  std::vector<std::uint16_t> buttons;
  dialogs.on(ResId{std::string("MessageBox")}, [&](testing::DialogDriver& d) {
    // The handler can be called again while the box is open. Acting only in round 0 keeps the
    // buttons from being collected twice.
    if (d.round() > 0) return;
    caption = d.caption();
    text = d.text(msgbox::TextId);
    // Probes for the ids in this fixed order, which is also the order of the expected vector. It
    // says nothing about the order on screen.
    for (std::uint16_t id : {id::Ok, id::Cancel, id::Yes, id::No})
      if (d.item(id)) buttons.push_back(id);
    // Return takes the default button. With DefButton2 that is the second of Yes, No and Cancel,
    // hence the id::No expected below.
    d.key(vk::Return);
  });
  const Window owner = makeRecorder();
  // An empty caption is not the same as nullopt: it stays empty and does not turn into "Error".
  EXPECT_EQ(messageBox(owner, "Error 5 Detected\nTerminate?", "", mb::YesNoCancel | mb::DefButton2),
            id::No);
  EXPECT_EQ(caption, "");
  EXPECT_EQ(text, "Error 5 Detected\nTerminate?");
  EXPECT_EQ(buttons, (std::vector<std::uint16_t>{id::Cancel, id::Yes, id::No}));
  // The owner must be usable again once the box has closed.
  EXPECT_TRUE(isEnabled(owner));
}

TEST_P(MessageBoxTest, SystemModalBoxBlocksEveryWindowWhileItRuns) {
  const Window first = makeRecorder(), second = makeRecorder(), off = makeRecorder();
  // Disabled before the box opens, to show that closing the box restores the earlier state and
  // does not simply enable everything.
  enableWindow(off, false);
  const Window edit = makeChild(first, "EDIT", 1, ws::Border, {10, 10, 100, 20});
  // The focus sits in a child control, so the check after the box proves that this very control
  // gets it back, not just its top-level window.
  setFocus(edit);
  testing::DialogScript dialogs;
  std::vector<bool> enabledInside;
  dialogs.on(ResId{std::string("MessageBox")}, [&](testing::DialogDriver& d) {
    // Read while the box is open, since the states are restored by the time messageBox returns.
    enabledInside = {isEnabled(first), isEnabled(second), isEnabled(off)};
    d.key(vk::Return);
  });
  EXPECT_EQ(messageBox({}, "Printer not ready.", std::nullopt, mb::Ok | mb::SystemModal), id::Ok);
  EXPECT_EQ(enabledInside, (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(isEnabled(first));
  EXPECT_TRUE(isEnabled(second));
  EXPECT_FALSE(isEnabled(off));  // what was disabled before stays so
  EXPECT_EQ(focus(), edit);

  // An application-modal box without an owner leaves the other windows alone.
  dialogs.on(ResId{std::string("MessageBox")}, [&](testing::DialogDriver& d) {
    enabledInside = {isEnabled(first), isEnabled(second), isEnabled(off)};
    d.key(vk::Return);
  });
  EXPECT_EQ(messageBox({}, "Done.", std::nullopt, mb::Ok), id::Ok);
  // Only the window disabled at the start is still disabled, so the box itself blocked none of
  // them.
  EXPECT_EQ(enabledInside, (std::vector<bool>{true, true, false}));
}

TEST_P(MessageBoxTest, EscapeClosesOnlyBoxesWithCancelOrOnlyOk) {
  testing::DialogScript dialogs;
  dialogs.on(ResId{std::string("MessageBox")}, [](testing::DialogDriver& d) {
    // Escape does nothing to a Yes/No box, so the handler is called for a second round, and there
    // the click on Yes ends the box.
    if (d.round() == 0)
      d.key(vk::Escape);  // a Yes/No box stays open
    else if (d.round() == 1)
      d.click(id::Yes);
  });
  EXPECT_EQ(messageBox({}, "Sure?", std::nullopt, mb::YesNo), id::Yes);
  dialogs.on(ResId{std::string("MessageBox")}, [](testing::DialogDriver& d) {
    // Escape is the only input given here, so the answer can come from nothing else.
    if (d.round() == 0) d.key(vk::Escape);
  });
  // With Ok as the only button, Escape answers Ok, although the box has no Cancel.
  EXPECT_EQ(messageBox({}, "Done.", std::nullopt, mb::Ok), id::Ok);
  dialogs.on(ResId{std::string("MessageBox")}, [](testing::DialogDriver& d) {
    if (d.round() == 0) d.key(vk::Escape);
  });
  EXPECT_EQ(messageBox({}, "Reset?", std::nullopt, mb::OkCancel), id::Cancel);
}

// What the box's text shows, read back from the drawn pixels: how many lines the text
// needs at the width of its label, whether the label is high enough for all of them, and
// whether each line's band holds ink.
struct ShownText {
  int linesNeeded = 0;
  bool labelHoldsEveryLine = false;
  std::vector<bool> inkInLine;
};

// Measures the text again with the label's own width and font metrics, then looks for dark pixels
// band by band. Call it while the box is open, because it reads the live window.
ShownText shownTextOf(Window label) {
  ShownText out;
  const Rect r = clientRect(label);
  const Dc dc = getDc(label);
  const int lineHeight = gdi::textMetrics(dc).height;
  // DtCalcRect measures without drawing and returns the height. DtNoPrefix keeps an ampersand as
  // plain text, so it counts towards the width.
  const int total =
      gdi::drawText(dc, windowText(label), r, gdi::DtWordBreak | gdi::DtNoPrefix | gdi::DtCalcRect);
  releaseDc(label, dc);
  out.linesNeeded = lineHeight > 0 ? total / lineHeight : 0;
  out.labelHoldsEveryLine = r.height() >= total;
  for (int line = 0; line < out.linesNeeded; ++line) {
    bool ink = false;
    // The band is cut off at the label's bottom, so a line that lies wholly below it has no rows
    // to scan and stays without ink. The scan stops at the first dark pixel.
    for (int y = line * lineHeight; y < std::min(r.bottom, (line + 1) * lineHeight) && !ink; ++y)
      for (int x = 0; x < r.right && !ink; ++x)
        if (const auto c = testing::pixelAt(label, Point{x, y}); c && c->r < 100 && c->g < 100)
          ink = true;
    out.inkInLine.push_back(ink);
  }
  return out;
}

TEST_P(MessageBoxTest, TheBoxGrowsToShowEveryWrappedLineAndALoneCrBreaksTheLine) {
  struct Case {
    std::string_view text;
    int memoryLines;  // with the memory backend's 8-pixel cells
  };
  // At 8 pixels a cell the first text, 70 characters, takes 560 pixels and must fit on one line;
  // the second, 112 characters, takes 896 and wraps. In the last text CR LF counts as one break,
  // which gives three lines, not four.
  const Case cases[] = {
      {"The database name has changed. Do you want to erase the old database ?", 1},
      {"The user list could not be read, so the copy machine has nobody to send copies to; "
       "enter the recipients by hand.",
       2},
      {"Error : no name supplied\rPlease enter more data", 2},
      {"First line\r\nsecond line\nthird line", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing::DialogScript dialogs;
    ShownText shown;
    dialogs.on(ResId{std::string("MessageBox")}, [&](testing::DialogDriver& d) {
      // The pixels must be read before Return closes the box and destroys the label.
      shown = shownTextOf(d.item(msgbox::TextId));
      d.key(vk::Return);
    });
    EXPECT_EQ(messageBox({}, c.text, "Kestrune", mb::Ok), id::Ok);
    // Exact counts hold only for the memory backend's fixed cells; Qt's fonts may wrap elsewhere,
    // so there only the minimum below is checked.
    if (!session.usesQt()) {
      EXPECT_EQ(shown.linesNeeded, c.memoryLines);
    }
    // A text with a CR needs at least two lines on any backend, whatever the font.
    EXPECT_GE(shown.linesNeeded, c.text.find('\r') != std::string_view::npos ? 2 : 1);
    EXPECT_TRUE(shown.labelHoldsEveryLine);
    // Expects one true for each line needed, so a single line without ink fails the case.
    EXPECT_EQ(shown.inkInLine,
              std::vector<bool>(static_cast<std::size_t>(shown.linesNeeded), true));
  }
}

// TEST_P bodies run only when their suite is instantiated, which this line does.
DIALDESK_ON_EVERY_BACKEND(MessageBoxTest);

}  // namespace
}  // namespace plat::test
