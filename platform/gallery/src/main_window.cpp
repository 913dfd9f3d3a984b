/*
 * Registers and creates the gallery's main window and answers its messages. createMainWindow
 * passes the address of the caller's MainState along; the Create case stores it in window slot 0,
 * and stateOf reads it back until Destroy clears the slot. Menu choices, accelerators and clicks
 * on controls arrive as Command messages and meet in command(), which changes the state, sends
 * messages to the child controls or opens a box. The panel and the status bar are drawn in paint()
 * from the state, so a change to them shows only once their area has been invalidated.
 */
#include "main_window.h"

#include <algorithm>
#include <string>

#include "drawing_panel.h"
#include "gallery_ids.h"
#include "platform/qt/qt_backend.h"
#include "platform/win/gdi.h"
#include "platform/win/menu.h"
#include "platform/win/message_box.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/printer.h"
#include "platform/win/window.h"
#include "sample_dialog.h"
#include "scroll_step.h"

namespace gallery {
namespace {

using namespace plat;

constexpr int kStatusHeight = 26;
// The tallest controls end at 168 (6 + 162 for the button group, 34 + 134 for the list), so the
// panel starts 10 pixels below them. Moving a control down means moving this too.
constexpr int kPanelTop = 178;

// Gives null once Destroy has cleared the slot, so code that can run that late has to test the
// result.
MainState* stateOf(Window w) { return reinterpret_cast<MainState*>(windowSlot(w, 0)); }

// The caller passes only the style bits that set a control apart; the child and visible bits are
// added here. The result can be dropped, since childById finds the control again by its id.
Window child(Window parent, std::string_view cls, std::string_view text, std::uint32_t style,
             Rect r, std::uint16_t id) {
  CreateParams params;
  params.cls = cls;
  params.title = text;
  params.style = std::uint32_t{ws::Child} | ws::Visible | style;
  params.x = r.left;
  params.y = r.top;
  params.width = r.width();
  params.height = r.height();
  params.parent = parent;
  params.id = id;
  return createWindow(params);
}

// Turns a position and a size into edges: at(10, 6, 190, 162) gives right 200 and bottom 168.
// child() turns them back into a width and a height.
Rect at(int x, int y, int w, int h) { return Rect{x, y, x + w, y + h}; }

void createControls(Window w) {
  child(w, "BUTTON", "Buttons", bs::GroupBox, at(10, 6, 190, 162), ctl::ButtonsGroup);
  child(w, "BUTTON", "&Push", std::uint32_t{bs::PushButton} | ws::TabStop, at(22, 28, 78, 26),
        ctl::Push);
  child(w, "BUTTON", "&Default", std::uint32_t{bs::DefPushButton} | ws::TabStop,
        at(110, 28, 78, 26), ctl::DefaultPush);
  child(w, "BUTTON", "&Check box", std::uint32_t{bs::CheckBox} | ws::TabStop, at(22, 64, 160, 20),
        ctl::Check);
  child(w, "BUTTON", "Check o&ff", std::uint32_t{bs::CheckBox} | ws::TabStop, at(22, 86, 160, 20),
        ctl::CheckOff);
  child(w, "BUTTON", "Radio &one", std::uint32_t{bs::RadioButton} | ws::TabStop | ws::Group,
        at(22, 112, 160, 20), ctl::RadioOne);
  child(w, "BUTTON", "Radio &two", bs::RadioButton, at(22, 134, 160, 20), ctl::RadioTwo);
  // The box and the radio button start marked through messages; after that command() changes them.
  sendMessage(childById(w, ctl::Check), button::SetCheck, 1);
  sendMessage(childById(w, ctl::RadioOne), button::SetCheck, 1);

  child(w, "STATIC", "&Name:", ss::Left, at(214, 16, 52, 16), ctl::NameLabel);
  child(w, "EDIT", "Jo Sysop", std::uint32_t{ws::Border} | ws::TabStop | es::AutoHScroll,
        at(270, 12, 184, 24), ctl::NameEdit);
  const MainState* s = stateOf(w);
  // The condition groups as (!s || s->readOnlyNotes), so without a state the notes are read-only,
  // as they are by default in MainState.
  const std::uint32_t notesReadOnly = !s || s->readOnlyNotes ? std::uint32_t{es::ReadOnly} : 0;
  child(w, "STATIC", "N&otes:", ss::Left, at(214, 46, 52, 16), ctl::NotesLabel);
  child(w, "EDIT",
        "Every control here is the layer's own.\r\nThey paint through device contexts, "
        "and Qt only shows the image.\r\nThird line.",
        ws::Border | ws::TabStop | ws::VScroll | es::MultiLine | es::AutoVScroll | notesReadOnly,
        at(270, 44, 184, 78), ctl::NotesEdit);
  child(w, "STATIC", "&Level:", ss::Left, at(214, 136, 52, 16), ctl::ScrollLabel);
  const Window bar = child(w, "SCROLLBAR", "", std::uint32_t{sbs::Horizontal} | ws::TabStop,
                           at(270, 134, 138, 18), ctl::Scroll);
  // The range comes first so that the position of 50 lies inside it. The label made next starts
  // with the same number, and moveLevel updates it later.
  setScrollRange(bar, sb::Bar::Control, 0, 100, false);
  setScrollPos(bar, sb::Bar::Control, 50, false);
  child(w, "STATIC", "50", ss::Right, at(414, 136, 40, 16), ctl::ScrollValue);

  child(w, "STATIC", "&Areas and messages:", ss::Left, at(468, 16, 150, 16), ctl::ListLabel);
  const Window list =
      child(w, "LISTBOX", "",
            std::uint32_t{ws::Border} | ws::VScroll | ws::TabStop | lbs::Notify | lbs::UseTabStops,
            at(468, 34, 150, 134), ctl::List);
  // One tab stop sets where the count after each tab character starts. The array may be local
  // because sendMessage returns only after the list has handled the message.
  const int tabs[] = {56};
  sendMessage(list, list::SetTabStops, 1, reinterpret_cast<LParam>(tabs));
  for (const char* row : {"NETMAIL\t12", "FIDONEWS\t3", "C_ECHO\t148", "OS2PROG\t0", "WINDOWS\t27",
                          "LOCAL\t5", "SYSOP\t9", "BADMAIL\t0", "MODEMS\t41", "ZMODEM\t2"}) {
    sendMessage(list, list::AddString, 0, reinterpret_cast<LParam>(row));
  }
  // Rows count from 0, so this selects C_ECHO.
  sendMessage(list, list::SetCurSel, 2);
}

// Stores the text and invalidates only the strip at the bottom: with a client height of 500 that
// is 474 to 500. While the bar is hidden the text is still kept, and it shows when the bar comes
// back.
void setStatus(Window w, std::string text) {
  MainState* s = stateOf(w);
  if (!s) return;
  s->status = std::move(text);
  const Rect client = clientRect(w);
  invalidateRect(w, Rect{0, client.bottom - kStatusHeight, client.right, client.bottom}, false);
}

// The Edit menu's commands act on the edit control that has the focus, if any.
void editCommand(MessageId message) {
  const Window target = focus();
  if (target && className(target) == "EDIT") sendMessage(target, message);
}

void moveLevel(Window w, WParam code, int thumb) {
  // An empty result leaves the number beside the bar as it is.
  if (auto pos = stepScrollBar(childById(w, ctl::Scroll), code, thumb))
    setWindowText(childById(w, ctl::ScrollValue), std::to_string(*pos));
}

// Prints a short document through the printer device context (a PDF file).
void printSample(Window w) {
  const Dc dc = print::createPrinterDc("PDF", "PDF Writer", "FILE:");
  if (!dc) {
    messageBox(w, "No printer is available.", kTitle, mb::Ok | mb::IconExclamation);
    return;
  }
  const gdi::TextMetrics m = gdi::textMetrics(dc);
  const int line = m.height + m.externalLeading;
  bool ok = print::startDoc(dc, "Platform Gallery") > 0;
  // The first step that fails clears ok and stops the loop. newFrame closes each page, so it comes
  // after that page's text.
  for (int page = 1; ok && page <= 2; ++page) {
    gdi::textOut(dc, 0, 0, "Platform Gallery test page " + std::to_string(page));
    for (int row = 2; row < 12; ++row)
      gdi::textOut(dc, 0, row * line, "Line " + std::to_string(row - 1));
    ok = print::newFrame(dc) > 0;
  }
  if (ok)
    ok = print::endDoc(dc) > 0;
  else
    print::abortDoc(dc);
  // Both the finished and the aborted document come through here, so the device context is
  // released either way.
  gdi::deleteDc(dc);
  setStatus(w, ok ? "Printed two pages to " + qt::printDirectory() : "Printing failed");
}

// Takes menu and accelerator commands as well as clicks on controls, told apart by number alone.
// Ids without a case, such as that of a label, do nothing.
void command(Window w, std::uint16_t id) {
  MainState* s = stateOf(w);
  switch (id) {
    case cmd::New:
      setStatus(w, "New: nothing to do in a gallery");
      break;
    case cmd::Dialog: {
      // The call returns only when the dialog has ended. A result that is neither OK nor Cancel,
      // such as -1, counts as a failure.
      const Result r = runSampleDialog(s->module, w);
      setStatus(w, r == id::Ok       ? "Dialog ended with OK"
                   : r == id::Cancel ? "Dialog cancelled"
                                     : "Dialog failed");
      break;
    }
    case cmd::MessageBox:
      messageBox(w, "The message could not be sent.\nThe destination node is not in the nodelist.",
                 kTitle, mb::Ok | mb::IconExclamation);
      break;
    case cmd::Question: {
      const int answer = messageBox(w, "Save the changes to the message?", kTitle,
                                    mb::YesNoCancel | mb::IconQuestion);
      setStatus(w, answer == id::Yes  ? "Answer: Yes"
                   : answer == id::No ? "Answer: No"
                                      : "Answer: Cancel");
      break;
    }
    case cmd::Print:
      printSample(w);
      break;
    case cmd::Exit:
      // This leads to the Destroy case, which posts the quit message that ends the loop in main.
      destroyWindow(w);
      break;
    case cmd::Paste:
      setStatus(w, "Paste (never: the item is grayed)");
      break;
    case cmd::Undo:
      editCommand(msg::Undo);
      break;
    case cmd::Cut:
      editCommand(msg::Cut);
      break;
    case cmd::Copy:
      editCommand(msg::Copy);
      break;
    case cmd::Clear:
      editCommand(msg::Clear);
      break;
    case cmd::ReadOnlyNotes: {
      // The flag, the edit control's style and the check mark hold the same fact. The flag changes
      // first because the lines after it read its new value.
      s->readOnlyNotes = !s->readOnlyNotes;
      const Window notes = childById(w, ctl::NotesEdit);
      setStyle(notes, s->readOnlyNotes ? styleOf(notes) | es::ReadOnly
                                       : styleOf(notes) & ~std::uint32_t{es::ReadOnly});
      checkItem(menuOf(w), cmd::ReadOnlyNotes, s->readOnlyNotes ? mf::Checked : 0);
      setStatus(w, s->readOnlyNotes ? "The notes are read-only" : "The notes can be edited");
      break;
    }
    case cmd::StatusBar: {
      s->statusBar = !s->statusBar;
      checkItem(menuOf(w), cmd::StatusBar, s->statusBar ? mf::Checked : 0);
      // The whole window is repainted, not just the strip, because the panel also grows or shrinks
      // by the 26 pixels of the bar.
      invalidateRect(w, std::nullopt, true);
      break;
    }
    case cmd::OemFont: {
      s->oemText = !s->oemText;
      checkItem(menuOf(w), cmd::OemFont, s->oemText ? mf::Checked : 0);
      invalidateRect(w, std::nullopt, true);
      break;
    }
    case cmd::About:
      messageBox(w, "Platform Gallery\n\nThe window layer's controls, menus, dialogs and drawing.",
                 "About", mb::Ok | mb::IconInformation);
      break;
    case cmd::KeysOfMenus:
      messageBox(w,
                 "Alt and a letter open a menu; the arrows move in it, Right opens a nested "
                 "menu and Left or Esc closes it.",
                 "Keys", mb::Ok | mb::IconInformation);
      break;
    case cmd::KeysOfDialogs:
      messageBox(w, "Tab and Shift+Tab move between the fields; Return presses the default button.",
                 "Keys", mb::Ok | mb::IconInformation);
      break;
    case ctl::Check:
    case ctl::CheckOff: {
      const Window box = childById(w, id);
      // The box does not flip itself, so its present mark is read and the opposite is sent.
      sendMessage(box, button::SetCheck, sendMessage(box, button::GetCheck) ? 0 : 1);
      break;
    }
    case ctl::RadioOne:
    case ctl::RadioTwo:
      // Both buttons get a message, and the comparison supplies the mark: a click on Radio two
      // sends 0 to the first and 1 to the second.
      sendMessage(childById(w, ctl::RadioOne), button::SetCheck, id == ctl::RadioOne);
      sendMessage(childById(w, ctl::RadioTwo), button::SetCheck, id == ctl::RadioTwo);
      break;
    case ctl::Push:
      setStatus(w, "Push button pressed");
      break;
    case ctl::DefaultPush:
      setStatus(w, "Default button pressed");
      break;
    default:
      break;
  }
}

void paint(Window w) {
  const PaintScope ps = beginPaint(w);
  const MainState* s = stateOf(w);
  const Rect client = clientRect(w);
  // With a client height of 500 and the bar shown, bottom is 474 and the panel ends at 466; with
  // the bar hidden they are 500 and 492.
  const int bottom = client.bottom - (s && s->statusBar ? kStatusHeight : 0);
  // The panel keeps a height of at least 40. In a low window it can reach into the status bar,
  // which is drawn afterwards and so stays on top.
  drawPanel(ps.dc, Rect{10, kPanelTop, client.right - 10, std::max(kPanelTop + 40, bottom - 8)},
            s && s->oemText);
  if (s && s->statusBar)
    drawStatusBar(ps.dc, Rect{0, bottom, client.right, client.bottom}, s->status);
  // Each beginPaint needs its endPaint, so an early return must not be added above this line.
  endPaint(w, ps);
}

Result mainProc(Window w, MessageId message, WParam wp, LParam lp) {
  switch (message) {
    case msg::Create: {
      const auto* record = reinterpret_cast<const CreateRecord*>(lp);
      // The slot has to be filled before createControls, which reads the state to choose the style
      // of the notes.
      setWindowSlot(w, 0, record->param);
      createControls(w);
      return 0;
    }
    case msg::Paint:
      paint(w);
      return 0;
    case msg::Size:
      // The panel and the status bar are placed from the bottom edge, so a new size moves both and
      // the old picture is of no use.
      invalidateRect(w, std::nullopt, true);
      return 0;
    case msg::Command:
      // Menu and accelerator commands carry no control (an accelerator's high word is 1);
      // of the controls' notifications only clicks count.
      if (loWord(lp) == 0 || hiWord(lp) == button::Clicked)
        command(w, static_cast<std::uint16_t>(wp & 0xFFFF));
      return 0;
    case msg::HScroll:
      // The high word of lp is the handle of the scroll bar and the low word its signed thumb
      // position; the low word of wp says what kind of scroll it was.
      if (Window{hiWord(lp)} == childById(w, ctl::Scroll)) moveLevel(w, wp & 0xFFFF, loSigned(lp));
      return 0;
    case msg::CtlColor: {
      // Labels, buttons and group boxes sit on the grey face; edits and lists stay white.
      const auto kind = hiWord(lp);
      if (kind == ctlcolor::Static || kind == ctlcolor::Button) {
        // The text background gets the same grey as the brush, or the text would stand in a box of
        // another colour. The brush handle goes back as the result.
        gdi::setBackColor(Dc{static_cast<std::uint16_t>(wp)}, kFace);
        return gdi::stockBrush(kFace).v;
      }
      return defWindowProc(w, message, wp, lp);
    }
    case msg::Destroy:
      // Clearing the slot keeps later messages to this window from reaching the state through an
      // old address.
      setWindowSlot(w, 0, 0);
      postQuitMessage(0);
      return 0;
    default:
      return defWindowProc(w, message, wp, lp);
  }
}

}  // namespace

bool registerMainClass(Module module) {
  WindowClass params;
  params.name = std::string(kMainClass);
  params.style = cs::HRedraw | cs::VRedraw | cs::DoubleClicks;
  params.proc = mainProc;
  // Makes room for slot 0, where the address of the state is kept.
  params.extraSlots = 1;
  params.background = gdi::stockBrush(kFace);
  params.menu = std::string(kMenuName);
  params.module = module;
  return registerClass(params);
}

Window createMainWindow(Module module, MainState& state) {
  state.module = module;
  CreateParams params;
  params.cls = kMainClass;
  params.title = kTitle;
  params.style = ws::OverlappedWindow;
  params.x = 40;
  params.y = 40;
  params.width = 640;
  params.height = 540;
  params.module = module;
  params.param = reinterpret_cast<LParam>(&state);  // the caller keeps it alive
  const Window w = createWindow(params);
  // The marks can be set only now, since the menu comes with the window. OEM Font needs it: the
  // template leaves it unchecked while the state starts with it on.
  if (w) {
    checkItem(menuOf(w), cmd::OemFont, state.oemText ? mf::Checked : 0);
    checkItem(menuOf(w), cmd::ReadOnlyNotes, state.readOnlyNotes ? mf::Checked : 0);
  }
  return w;
}

}  // namespace gallery
