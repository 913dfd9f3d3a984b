// The dialogs of reading: "ChangeMove", "GetMsgNum", "TextColor" and "AboutBox".
#include <string>

#include "dialog_state.h"
#include "dialogs.h"
#include "platform/win/dialog.h"
#include "platform/win/gdi.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "velmora/msgbase/address.h"
#include "velmora/reader/colour_choice.h"
#include "velmora/resources/resource_ids.h"

namespace velmora::reader {
namespace {

using namespace plat;
namespace res = velmora::resources;

ResId named(std::string_view name) { return ResId{std::string(name)}; }

// ---- ChangeMove

struct AreaDialog {
  const AreaLines& lines;
  AreaForm form;
  std::optional<std::size_t> initial;
  // Stays empty until a valid row is taken; RunAreaDialog returns it only when the dialog ended
  // with OK.
  std::optional<std::size_t> chosen;
};

// Stores the selected row as an index into the area lines and returns true. With no selection the
// list box answers a negative number, and that or a row past the last line gives false and leaves
// the earlier choice alone.
bool takeAreaSelection(Window dialog, AreaDialog& s) {
  const Result row = sendDialogItemMessage(dialog, res::kAreaList, list::GetCurSel);
  if (row < 0 || static_cast<std::size_t>(row) >= s.lines.lines.size()) return false;
  s.chosen = static_cast<std::size_t>(row);
  return true;
}

// Returns 0 for messages it leaves to the dialog's default handling, which includes those for
// which DialogState has no state to give. Nonzero means the message was dealt with.
Result areaProc(Window dialog, MessageId m, WParam w, LParam l) {
  AreaDialog* s = DialogState<AreaDialog>(dialog, m, l);
  if (!s) return 0;
  switch (m) {
    case msg::InitDialog: {
      const int tabs[] = {7};
      sendDialogItemMessage(dialog, res::kAreaList, list::SetTabStops, 1,
                            reinterpret_cast<LParam>(tabs));
      // Rows are added in the order of the lines because takeAreaSelection uses the row number
      // directly as an index: row 2 must be lines[2]. The selection below can only be set once its
      // row exists.
      for (const std::string& line : s->lines.lines)
        sendDialogItemMessage(dialog, res::kAreaList, list::AddString, 0,
                              reinterpret_cast<LParam>(line.c_str()));
      if (s->initial) {
        sendDialogItemMessage(dialog, res::kAreaList, list::SetCurSel, *s->initial);
        sendDialogItemMessage(dialog, res::kAreaList, list::SetTopIndex, *s->initial);
      }
      setWindowText(dialog, AreaFormCaption(s->form));
      // Since the focus is set here, the procedure must return 0; a nonzero answer to the init
      // message would let the dialog manager place the focus itself.
      setFocus(dialogItem(dialog, res::kAreaList));
      return 0;
    }
    case msg::Command:
      switch (w & 0xFFFF) {
        case res::kAreaList:
          // The control id is in the low word of w and the notification code in the high word of
          // l. A double click counts as OK, while other notifications of the list are swallowed.
          if (hiWord(l) == list::DoubleClick && takeAreaSelection(dialog, *s))
            endDialog(dialog, id::Ok);
          return 1;
        case id::Ok:
          // OK without a chosen line does nothing.
          if (takeAreaSelection(dialog, *s)) endDialog(dialog, id::Ok);
          return 1;
        case id::Cancel:
          endDialog(dialog, id::Cancel);
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

// ---- GetMsgNum

struct JumpDialog {
  std::optional<unsigned> target;
};

Result jumpProc(Window dialog, MessageId m, WParam w, LParam l) {
  JumpDialog* s = DialogState<JumpDialog>(dialog, m, l);
  if (!s) return 0;
  switch (m) {
    case msg::InitDialog:
      setFocus(dialogItem(dialog, res::kJumpNumber));
      return 0;
    case msg::Command:
      if ((w & 0xFFFF) == id::Ok) {
        // Whatever dialogItemUnsigned gives is stored and the dialog closes without a check here,
        // so judging the number is left to the caller of RunJumpDialog.
        s->target = dialogItemUnsigned(dialog, res::kJumpNumber);
        endDialog(dialog, id::Ok);
        return 1;
      }
      if ((w & 0xFFFF) == id::Cancel) {
        endDialog(dialog, id::Cancel);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

// ---- TextColor

struct ColourDialog {
  ColourChoice choice;
};

// Both tables run red, green, blue, and the index into them is cast to ColourComponent. Reordering
// one without the other, or without the enumeration, would tie a bar to the wrong component.
constexpr std::uint16_t kBars[] = {res::kRedBar, res::kGreenBar, res::kBlueBar};
constexpr std::uint16_t kValues[] = {res::kRedValue, res::kGreenValue, res::kBlueValue};

// Unpacks the colour with red in the lowest byte: 0x00804020 gives red 32, green 64 and blue 128.
// The opaque grey background lets new text cover the old sample without erasing first. The device
// context must be released after each drawing.
void drawSample(Window dialog, std::uint32_t colour) {
  const Dc dc = getDc(dialog);
  gdi::setBackColor(dc, Rgb{192, 192, 192});
  gdi::setBackMode(dc, gdi::BkMode::Opaque);
  gdi::setTextColor(
      dc, Rgb{static_cast<std::uint8_t>(colour & 0xFF), static_cast<std::uint8_t>(colour >> 8),
              static_cast<std::uint8_t>(colour >> 16)});
  gdi::textOut(dc, 75, 8, "Test Text");
  releaseDc(dialog, dc);
}

// Brings the three bars, their numbers and the sample into line with the model. It is called after
// each change of the choice, so the controls hold no state of their own that counts.
void showComponents(Window dialog, const ColourChoice& choice) {
  for (int i = 0; i < 3; ++i) {
    const int value = choice.component(static_cast<ColourComponent>(i));
    setScrollPos(dialogItem(dialog, kBars[i]), sb::Bar::Control, value, true);
    setDialogItemInt(dialog, kValues[i], value, false);
  }
  drawSample(dialog, choice.editedColour());
}

// Switches which of the two colours is being edited, then reloads the bars from it. The other
// colour stays in the model, so the user can go back and forth before pressing OK.
void chooseColour(Window dialog, ColourChoice& choice, bool unread) {
  choice.ChooseUnread(unread);
  checkRadioButton(dialog, res::kNewMsg, res::kOldMsg, unread ? res::kNewMsg : res::kOldMsg);
  showComponents(dialog, choice);
}

Result colourProc(Window dialog, MessageId m, WParam w, LParam l) {
  ColourDialog* s = DialogState<ColourDialog>(dialog, m, l);
  if (!s) return 0;
  switch (m) {
    case msg::InitDialog:
      for (std::uint16_t bar : kBars)
        setScrollRange(dialogItem(dialog, bar), sb::Bar::Control, 0, 255, false);
      // The ranges have to be 0 to 255 before this call sets the bar positions. The dialog opens
      // on the colour of unread messages.
      chooseColour(dialog, s->choice, true);
      return 1;
    case msg::Paint: {
      // The empty begin and end pair marks the dialog as painted; without it the paint message
      // would keep coming back. The sample is drawn afterwards because drawSample takes its own
      // device context, which is not clipped to the painted region.
      const PaintScope ps = beginPaint(dialog);
      endPaint(dialog, ps);
      drawSample(dialog, s->choice.editedColour());
      return 1;
    }
    case msg::VScroll: {
      // The high word of l holds the handle of the bar, its low word the thumb position, and w the
      // scroll code. Matching the handle against the three bars finds the component to change.
      const Window bar{hiWord(l)};
      for (int i = 0; i < 3; ++i) {
        if (bar != dialogItem(dialog, kBars[i])) continue;
        s->choice.Scroll(static_cast<ColourComponent>(i), static_cast<int>(w & 0xFFFF),
                         loSigned(l));
        showComponents(dialog, s->choice);
      }
      return 1;
    }
    case msg::Command:
      switch (w & 0xFFFF) {
        case res::kNewMsg:
          chooseColour(dialog, s->choice, true);
          return 1;
        case res::kOldMsg:
          chooseColour(dialog, s->choice, false);
          return 1;
        case id::Ok:
          endDialog(dialog, id::Ok);
          return 1;
        case id::Cancel:
          endDialog(dialog, id::Cancel);
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

// ---- AboutBox

struct AboutDialog {
  const config::SystemConfig& config;
};

Result aboutProc(Window dialog, MessageId m, WParam w, LParam l) {
  const AboutDialog* s = DialogState<const AboutDialog>(dialog, m, l);
  if (!s) return 0;
  const config::SystemConfig* config = &s->config;
  switch (m) {
    case msg::InitDialog:
      setDialogItemText(dialog, res::kAboutSystem, config->SystemName);
      setDialogItemText(dialog, res::kAboutSysop, config->SystemOperator);
      setDialogItemText(dialog, res::kAboutAddress, msgbase::FormatAddress(config->SystemAddress));
      setFocus(dialogItem(dialog, id::Ok));
      return 0;
    case msg::Command:
      if ((w & 0xFFFF) == id::Ok || (w & 0xFFFF) == id::Cancel) {
        // Either button ends the dialog with its own id, but RunAboutDialog ignores the result, so
        // both just close it.
        endDialog(dialog, static_cast<Result>(w & 0xFFFF));
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace

// The state lives on this stack frame and the procedure keeps a pointer to it, which works because
// dialogBox does not return until the dialog has ended. The same holds for the other Run functions
// here. A result other than OK yields no area.
std::optional<std::size_t> RunAreaDialog(Module module, Window owner, const AreaLines& lines,
                                         AreaForm form, std::optional<std::size_t> initialLine) {
  AreaDialog state{lines, form, initialLine, std::nullopt};
  const Result r = dialogBox(module, named(res::dialog::ChangeMove), owner, areaProc,
                             reinterpret_cast<LParam>(&state));
  if (r != id::Ok) return std::nullopt;
  return state.chosen;
}

// The outer optional is empty when the dialog did not end with OK; the inner one is the target
// read from the box. A caller has to test both before using the number.
std::optional<std::optional<unsigned>> RunJumpDialog(Module module, Window owner) {
  JumpDialog state;
  const Result r = dialogBox(module, named(res::dialog::GetMsgNum), owner, jumpProc,
                             reinterpret_cast<LParam>(&state));
  if (r != id::Ok) return std::nullopt;
  return state.target;
}

// Takes and returns the colours in the order read, unread. Scrolling changes only the ColourChoice
// in the local state, so after Cancel the caller gets nothing and its own colours are untouched.
std::optional<std::pair<std::uint32_t, std::uint32_t>> RunColourDialog(Module module, Window owner,
                                                                       std::uint32_t read,
                                                                       std::uint32_t unread) {
  ColourDialog state{ColourChoice(read, unread)};
  const Result r = dialogBox(module, named(res::dialog::TextColor), owner, colourProc,
                             reinterpret_cast<LParam>(&state));
  if (r != id::Ok) return std::nullopt;
  return std::make_pair(state.choice.read(), state.choice.unread());
}

void RunAboutDialog(Module module, Window owner, const config::SystemConfig& config) {
  const AboutDialog state{config};
  dialogBox(module, named(res::dialog::AboutBox), owner, aboutProc,
            reinterpret_cast<LParam>(&state));
}

}  // namespace velmora::reader
