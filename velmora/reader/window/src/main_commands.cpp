// The main window's commands: menu items, accelerators, buttons and keys all
// arrive here as command numbers.
#include "dialogs.h"
#include "main_window.h"
#include "platform/win/menu.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "velmora/config/settings.h"
#include "velmora/msgbase/message_box.h"
#include "velmora/msgbase/message_index.h"
#include "velmora/reader/command_states.h"

namespace velmora::reader {
namespace {

using namespace plat;

// Commands that act while reading only (in edit mode the window takes the
// edit commands, Cancel, Save and Merge, and scrolling).
bool isReadingCommand(std::uint16_t id) {
  // The ids listed here stay usable in edit mode. A new command is refused there until it is added
  // to the list, even one with an installed handler, because RunCommand asks this first.
  switch (id) {
    case cmd::Delete:
    case cmd::Store:
    case cmd::ThreadBack:
    case cmd::Undo:
    case cmd::Cut:
    case cmd::Copy:
    case cmd::Paste:
    case cmd::Clear:
    case cmd::Save:
    case cmd::Cancel:
    case cmd::Merge:
    case cmd::SelectAll:
    case cmd::ScrollPageUp:
    case cmd::ScrollPageDown:
    case cmd::ScrollLineUp:
    case cmd::ScrollLineDown:
      return false;
    default:
      return true;
  }
}
}  // namespace

// ---- commands -------------------------------------------------------------------

void MainWindow::NotAvailable() {
  msgbase::NoticeBox(ui_, msgbase::kAppCaption, kNotAvailableText);
}

void MainWindow::PressedButton(std::uint16_t id) {
  // The comparison takes the ids from Delete to Next as one unbroken run; a command outside it has
  // no button to mark.
  if (id < cmd::Delete || id > cmd::Next) return;
  if (id != defaultButton_) {
    // The default style is taken from the old button before the new one gets it, so that two
    // buttons do not show it together. The last argument asks for a redraw.
    if (Window old = childById(window_, defaultButton_))
      sendMessage(old, button::SetStyle, bs::PushButton, 1);
    sendMessage(childById(window_, id), button::SetStyle, bs::DefPushButton, 1);
    defaultButton_ = id;
  }
  // A clicked button takes the focus. While reading it goes back to the main window, whose KeyDown
  // handler turns keys into commands; while editing it is left alone.
  if (!reader_->state().editMode) setFocus(window_);
}

void MainWindow::Command(std::uint16_t id) { RunCommand(id); }

void MainWindow::SetCommandHandler(std::uint16_t id, std::function<void()> handler) {
  // A later handler for the same id replaces the earlier one. RunCommand calls it unchecked, so it
  // must not be empty, and prefers it to the built-in case and to the not-available notice.
  handlers_[id] = std::move(handler);
}

void MainWindow::OnCommand(std::uint16_t id, LParam lp) {
  // The low word of lp names the control and the high word its notification. Menu items and the
  // commands posted by the edit control's procedure have 0 for the control.
  const std::uint16_t control = loWord(lp);
  const std::uint16_t note = hiWord(lp);
  if (id == kEditId && control != 0) {
    // While reading, the edit control gives the focus straight back, so keys keep going to the
    // main window.
    if (note == edit::SetFocus && !reader_->state().editMode) {
      setFocus(window_);
      setCursor(Cursor::Arrow);
    }
    return;
  }
  if (control != 0 && note != button::Clicked) return;  // other notifications
  RunCommand(id);
  // Comes after the command, so that PressedButton tests the edit mode the command has left
  // behind.
  if (control != 0) PressedButton(id);
}

void MainWindow::RunCommand(std::uint16_t id) {
  ReaderState& s = reader_->state();
  // While a dialog or a loop of ours runs, only scrolling is taken.
  const bool scrolling = id >= cmd::ScrollPageUp && id <= cmd::ScrollLineDown;
  // Stops a second command from starting while a first is letting messages through, which could
  // change the lists the first is working on.
  if ((commandDepth_ > 0 || ui_.pumping()) && !scrolling) return;
  if (s.editMode && isReadingCommand(id)) return;
  if (auto handler = handlers_.find(id); handler != handlers_.end()) {
    // The handler counts as a running command too, so commands arriving from its dialogs are
    // dropped.
    ++commandDepth_;
    handler->second();
    --commandDepth_;
    return;
  }
  if (IsNotAvailable(id, s.editMode)) return NotAvailable();
  // This is a counter and not a flag because scrolling may run inside another command: the depth
  // goes from 1 to 2 and back to 1, and the outer command stays protected.
  ++commandDepth_;
  Reader& r = *reader_;
  switch (id) {
    case cmd::ToggleVideo:
      r.ToggleVideoMode();
      break;
    case cmd::Delete:
      // The same id serves both modes; Escape in the edit control also arrives here as Delete.
      if (s.editMode)
        r.CancelEdit();
      else
        r.DeleteCurrent();
      break;
    case cmd::Store:
    case cmd::Save:
      r.SaveEdit();
      break;
    case cmd::Cancel:
      r.CancelEdit();
      break;
    case cmd::Next:
    case cmd::Previous:
    case cmd::ThreadBack:
    case cmd::ThreadForward:
    case cmd::NextToSysop:
    case cmd::PreviousToSysop:
    case cmd::NextFromSysop:
    case cmd::PreviousFromSysop:
    case cmd::DefaultMessage:
    case cmd::FirstMessage:
    case cmd::LastMessage:
    case cmd::Back:
    case cmd::RepeatNavigation:
      r.Navigate(id);
      break;
    case cmd::Jump:
      // An empty area has nothing to jump to. The outer optional is empty on Cancel; the inner one
      // goes to JumpTo even when it holds no number.
      if (r.currentArea().count != 0)
        if (auto target = RunJumpDialog(module_, window_)) r.JumpTo(*target);
      break;
    case cmd::AskExit:
      if (msgbase::ConfirmOkCancel(ui_, msgbase::kAppCaption, kEndSessionText) ==
          msgbase::BoxAnswer::Ok)
        destroyWindow(window_);
      break;
    case cmd::Exit:
      // Destruction runs the exit steps at once but leaves this object alive, so the depth can
      // still be lowered below.
      destroyWindow(window_);
      break;
    case cmd::About:
      RunAboutDialog(module_, window_, system_.config);
      break;
    case cmd::Rescan:
      r.Rescan();
      break;
    case cmd::Undo:
      sendMessage(edit_, msg::Undo);
      break;
    case cmd::Cut:
      sendMessage(edit_, msg::Cut);
      break;
    case cmd::Copy:
      sendMessage(edit_, msg::Copy);
      break;
    case cmd::Paste:
      sendMessage(edit_, msg::Paste);
      break;
    case cmd::Clear:
      sendMessage(edit_, msg::Clear);
      break;
    case cmd::SelectAll:
      // Selects from position 0 to 0xFFFF, the largest end a word can hold.
      sendMessage(edit_, edit::SetSel, 0, packWords(0, 0xFFFF));
      break;
    case cmd::EditText:
      r.BeginEditExisting();
      break;
    case cmd::Move:
      r.MoveCurrent();
      break;
    case cmd::QuickTag:
      r.ToggleQuickTag();
      break;
    case cmd::ScanSysop:
      r.ScanSysop();
      break;
    case cmd::ChangeArea:
      r.ChangeArea();
      break;
    case cmd::Defaults: {
      // The dialog writes into the live configuration, so the old flags are kept for comparison.
      const std::uint16_t before = system_.config.SystemDefaults;
      if (!RunDefaultsDialog(module_, window_, system_, ui_)) break;
      // The exclusive or leaves just the bits that changed. If OemDisplay went from 0 to 1, it is
      // set back to 0 here, and ToggleVideoMode then makes the switch from the mode still on
      // screen.
      if ((before ^ system_.config.SystemDefaults) & config::system_option::OemDisplay) {
        // The video mode changes through its own command.
        system_.config.SystemDefaults ^= config::system_option::OemDisplay;
        r.ToggleVideoMode();
      } else {
        r.RedisplayCurrent();  // the control lines shown may have changed
      }
      break;
    }
    case cmd::Paths:
      if (RunPathsDialog(module_, window_, system_, ui_)) r.PathsChanged();
      break;
    case cmd::Colours:
      if (auto colours = RunColourDialog(module_, window_, system_.config.ColorRead,
                                         system_.config.ColorUnread))
        r.SetColours(colours->first, colours->second);
      break;
    case cmd::BuildIndex:
      // The raised depth holds off other commands while the build lets messages through.
      if (msgbase::BuildIndex(system_.table, system_.IndexSettings(), system_.index, ui_))
        ui_.Beep();
      break;
    case cmd::Renumber:
      r.Renumber();
      break;
    case cmd::ScrollPageUp:
      sendMessage(edit_, edit::Scroll, sb::PageUp);
      break;
    case cmd::ScrollPageDown:
      sendMessage(edit_, edit::Scroll, sb::PageDown);
      break;
    case cmd::ScrollLineUp:
      sendMessage(edit_, edit::Scroll, sb::LineUp);
      break;
    case cmd::ScrollLineDown:
      sendMessage(edit_, edit::Scroll, sb::LineDown);
      break;
    default:
      break;
  }
  // Each case must leave by break to reach this line. A return would keep the depth raised, and
  // from then on nothing but scrolling would be accepted.
  --commandDepth_;
}

}  // namespace velmora::reader
