/*
 * Runs the reader's main window: a header band, a row of buttons and an edit control that shows or
 * edits the message. RegisterWindowClass, Create and Start are called in that order; messages then
 * reach Proc, which finds the object in the window's slot and passes them to Handle. Keys, clicks
 * and menu items become command numbers for RunCommand, and the reader answers through calls such
 * as ShowText and ApplyEditMode. Message text is kept in the OEM character set and converted at
 * the edges, depending on the font in use. RunExitSteps closes the reader down while the window
 * still exists.
 */
#include "main_window.h"

#include <algorithm>

#include "dialogs.h"
#include "platform/dos/codepage.h"
#include "platform/dos/file.h"
#include "platform/win/clipboard.h"
#include "platform/win/dialog.h"
#include "platform/win/gdi.h"
#include "platform/win/menu.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/system.h"
#include "platform/win/window.h"
#include "velmora/config/settings.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/message_box.h"
#include "velmora/reader/command_states.h"
#include "velmora/resources/resource_ids.h"

namespace velmora::reader {
namespace {

using namespace plat;

constexpr Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0};

// The slot is 0 before the Create message has stored the object and again after Destroy, so
// callers must test the result.
MainWindow* windowOf(Window w) { return reinterpret_cast<MainWindow*>(windowSlot(w, 0)); }

// Red is in the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
Rgb rgbOf(std::uint32_t colour) {
  return Rgb{static_cast<std::uint8_t>(colour & 0xFF), static_cast<std::uint8_t>(colour >> 8),
             static_cast<std::uint8_t>(colour >> 16)};
}

// Measures through the window's device context, since the height depends on the font selected
// there. External leading is the gap the font wants between two lines.
int lineHeightOf(Window w, Gdi font) {
  const Dc dc = getDc(w);
  gdi::selectObject(dc, font);
  const gdi::TextMetrics m = gdi::textMetrics(dc);
  releaseDc(w, dc);
  return m.height + m.externalLeading;
}

// The header band is drawn by the main window: its own paint cycle calls back.
WindowProc gHeaderProc = nullptr;
Result headerProc(Window w, MessageId m, WParam wp, LParam lp) {
  if (m == msg::Paint) {
    // The begin and end calls are made even without a main window, because they mark the area as
    // painted; otherwise the Paint message would keep coming back.
    const PaintScope ps = beginPaint(w);
    if (MainWindow* main = windowOf(parentOf(w))) main->DrawHeader(ps.dc, clientRect(w).right);
    endPaint(w, ps);
    return 0;
  }
  return callWindowProc(gHeaderProc, w, m, wp, lp);
}

// The edit control reports left double clicks (Edit MSG text while reading)
// and, while a message is being written in it, Escape (Cancel).
WindowProc gEditProc = nullptr;
Result editProc(Window w, MessageId m, WParam wp, LParam lp) {
  MainWindow* main = windowOf(parentOf(w));
  // The double click still goes on to the control's own procedure below.
  if (main && m == msg::LButtonDoubleClick) main->EditDoubleClicked();
  if (main && m == msg::KeyDown && wp == vk::Escape && main->reader().state().editMode) {
    // Posted and not sent, so the key message is finished before the edit ends. In edit mode
    // RunCommand treats Delete as Cancel, and the 0 in the last place makes it look like a menu
    // command.
    postMessage(main->handle(), msg::Command, cmd::Delete, 0);
    return 0;
  }
  // The Char message follows its KeyDown separately and would otherwise still reach the control.
  if (main && m == msg::Char && wp == 0x1B) return 0;  // the Escape just taken
  return callWindowProc(gEditProc, w, m, wp, lp);
}

Window child(Window parent, std::string_view cls, std::string_view text, std::uint32_t style,
             std::uint16_t id) {
  CreateParams p;
  p.cls = cls;
  p.title = text;
  p.style = std::uint32_t{ws::Child} | ws::Visible | style;
  // Position and size are placeholders until LayOut moves the control.
  p.x = 0;
  p.y = 0;
  p.width = 10;
  p.height = 10;
  p.parent = parent;
  p.id = id;
  return createWindow(p);
}

}  // namespace

MainWindow::MainWindow(Module module, ReaderSystem& system, PlatformUserInterface& ui)
    : module_(module), system_(system), ui_(ui) {
  // The reader gets this object as its window before any real window exists, which is why calls
  // such as ShowText test isWindow first.
  reader_ = std::make_unique<Reader>(system_, ui_, *this);
}

MainWindow::~MainWindow() {
  if (isWindow(window_)) {
    // With the slot cleared, the Destroy message goes to the default procedure. The exit steps and
    // the quit message are thus not run on an object that is being taken apart.
    setWindowSlot(window_, 0, 0);
    destroyWindow(window_);
  }
}

bool MainWindow::RegisterWindowClass(Module module) {
  // Registering the same name twice would fail, so an existing class counts as success.
  if (classExists(kMainClass)) return true;  // a second instance
  WindowClass c;
  c.name = std::string(kMainClass);
  // Without DoubleClicks the system would not send this window double-click messages; the two
  // redraw styles repaint all of it when its size changes.
  c.style = cs::VRedraw | cs::HRedraw | cs::DoubleClicks;
  c.proc = &MainWindow::Proc;
  // One slot per window, for the pointer that windowOf reads.
  c.extraSlots = 1;
  c.icon = std::string(resources::kIconName);
  c.cursor = Cursor::Arrow;
  c.background = gdi::stockBrush(kWhite);
  c.menu = std::string(resources::kMenuName);
  c.module = module;
  return registerClass(c);
}

bool MainWindow::Create(int x, int y, int width, int height) {
  CreateParams p;
  p.cls = kMainClass;
  p.title = "Velmora";
  p.style = ws::OverlappedWindow;
  p.x = x;
  p.y = y;
  p.width = width;
  p.height = height;
  p.module = module_;
  // Proc takes this pointer out of the creation record and stores it in the slot.
  p.param = reinterpret_cast<LParam>(this);
  // The Create message is handled inside this call, so OnCreate has already run when it returns.
  window_ = createWindow(p);
  if (!window_) return false;
  // Set before the steps below, which may have to show a warning box.
  ui_.setMainWindow(window_);
  msgbase::RescanAllAreas(system_.table);
  // On failure the main window stays until the destructor removes it.
  if (!CreateChildren()) return false;
  ApplyVideoMode(OemFont());
  sendMessage(edit_, edit::LimitText, kEditLimit);
  // Keeps the line breaks made by word wrap out of the text that EditedText reads back.
  sendMessage(edit_, edit::FormatLines, 0);
  LayOut();
  return true;
}

void MainWindow::OnCreate() {
  // If no file can be made the name stays empty, and RunExitSteps then has nothing to remove.
  if (auto temp = plat::dos::createTempFile("~Msg")) tempFile_ = *temp;
  setTimer(window_, kMainTimer, kMainTimerMs);
  msgbase::RecordIndexTimes(system_.IndexSettings(), system_.index);
}

bool MainWindow::CreateChildren() {
  lineHeight_ = lineHeightOf(window_, gdi::stockFont(gdi::StockFont::System));
  header_ = child(window_, "STATIC", "", 0x0F, kHeaderId);
  if (!header_) {
    msgbase::WarningBox(ui_, msgbase::kAppCaption, "Couldn't create HEADER Window!");
    return false;
  }
  // The original procedure is kept for the messages headerProc passes on.
  gHeaderProc = subclassWindow(header_, headerProc);
  const auto states = ButtonStates(false, false, OemFont());
  for (int i = 0; i < cmd::kButtonCount; ++i) {
    // Button ids are consecutive, so index i matches the same entry in the states and, later, in
    // the layout.
    const auto id = static_cast<std::uint16_t>(cmd::kFirstButton + i);
    buttons_[i] = child(window_, "BUTTON", states[static_cast<std::size_t>(i)].text,
                        id == cmd::Next ? bs::DefPushButton : bs::PushButton, id);
    // Next starts with the default style, which PressedButton moves to the button last used.
    if (!buttons_[i]) {
      msgbase::WarningBox(ui_, msgbase::kAppCaption, "Couldn't create BUTTON Control!");
      return false;
    }
  }
  // Without a horizontal scroll style, a multi-line control wraps long lines at its width.
  edit_ = child(window_, "EDIT", "",
                std::uint32_t{ws::VScroll} | ws::Border | es::MultiLine | es::AutoVScroll, kEditId);
  if (!edit_) {
    msgbase::WarningBox(ui_, msgbase::kAppCaption, "Couldn't create EDIT Window!");
    return false;
  }
  gEditProc = subclassWindow(edit_, editProc);
  return true;
}

void MainWindow::Start(int showCommand) {
  // The reader starts before the window is shown. The saved Maximised option then outranks the
  // show command passed in.
  reader_->Start();
  if (system_.Option(config::system_option::Maximised))
    showWindow(window_, sw::ShowMaximized);
  else
    showWindow(window_, showCommand);
  updateWindow(window_);
  setFocus(window_);
}

void MainWindow::LayOut() {
  const Rect client = clientRect(window_);
  // The buttons are measured with the fixed system font, the header with the height stored by
  // CreateChildren.
  const int buttonLine = lineHeightOf(window_, gdi::stockFont(gdi::StockFont::SystemFixed));
  const MainLayout layout =
      ComputeMainLayout(client.width(), client.height(), lineHeight_, buttonLine);
  auto place = [](Window w, const Box& b) {
    moveWindow(w, b.left, b.top, b.width(), b.height(), true);
  };
  place(header_, layout.header);
  for (int i = 0; i < cmd::kButtonCount; ++i)
    place(buttons_[i], layout.buttons[static_cast<std::size_t>(i)]);
  place(edit_, layout.edit);
  const Rect text{layout.editText.left, layout.editText.top, layout.editText.right,
                  layout.editText.bottom};
  // The text rectangle is passed by address; this works with a local because sendMessage returns
  // after the control has handled it.
  sendMessage(edit_, edit::SetRect, 0, reinterpret_cast<LParam>(&text));
}

bool MainWindow::OemFont() const { return system_.Option(config::system_option::OemDisplay); }

Gdi MainWindow::TextFont() const {
  return gdi::stockFont(OemFont() ? gdi::StockFont::OemFixed : gdi::StockFont::System);
}

// ---- ReaderWindow ---------------------------------------------------------------

void MainWindow::ShowText(std::string_view displayText) {
  // The control is missing until CreateChildren has run and gone once the window is destroyed.
  if (!isWindow(edit_)) return;
  // The text comes in as OEM bytes. They go in unchanged when the control has the OEM font, which
  // in edit mode can be so even though the display option is off.
  const bool oem = OemFont() || (reader_->state().editMode && editUsesOemFont_);
  setWindowText(edit_, oem ? std::string(displayText) : plat::dos::oemToAnsi(displayText));
  // An empty selection at 0 puts the caret at the start of the new text.
  sendMessage(edit_, edit::SetSel, 0, packWords(0, 0));
}

void MainWindow::RepaintHeader() {
  if (isWindow(header_)) invalidateRect(header_, std::nullopt, true);
}

void MainWindow::SetTitle(std::string_view title) {
  if (isWindow(window_)) setWindowText(window_, title);
}

void MainWindow::ApplyStorageMode(bool on) {
  const Menu menu = menuOf(window_);
  // Positions count from 0, so this is the seventh popup of the bar.
  const Menu services = subMenu(menu, 6);
  if (on) {
    // The item is appended just when it is absent, so turning the mode on twice does not give two.
    if (!itemState(menu, cmd::Renumber, mf::ByCommand))
      appendItem(services, mf::Enabled, cmd::Renumber, kRenumberItemText);
  } else {
    removeItem(menu, cmd::Renumber, mf::ByCommand);
  }
  // These items go the other way: grayed when storage mode is on, enabled when it is off.
  for (std::uint16_t id : kStorageGrayedItems)
    enableItem(menu, id, mf::ByCommand | (on ? mf::Grayed : mf::Enabled));
  ApplyButtons();
}

void MainWindow::ApplyEditMode(bool on) {
  const Menu menu = menuOf(window_);
  // Whole popups are addressed by their place on the bar because they have no command id; the loop
  // after this one uses ids and the opposite state.
  for (int position : kBarPositionsGrayedInEdit)
    enableItem(menu, static_cast<std::uint16_t>(position),
               mf::ByPosition | (on ? mf::Grayed : mf::Enabled));
  for (std::uint16_t id : kEditModeItems)
    enableItem(menu, id, mf::ByCommand | (on ? mf::Enabled : mf::Grayed));
  // A change to the bar's own entries is not seen until the bar is redrawn.
  drawMenuBar(window_);
  if (on) {
    // The ANSI font cannot show every byte of a message; a text that would not
    // come back unchanged is edited in the OEM font instead, so nothing is lost.
    const std::string& text = reader_->state().displayText;
    // Tests the round trip: if one OEM character has no ANSI equivalent, it comes back as another
    // byte, the strings differ and the OEM font is chosen.
    editUsesOemFont_ = OemFont() || plat::dos::ansiToOem(plat::dos::oemToAnsi(text)) != text;
    if (editUsesOemFont_ && !OemFont()) {
      sendMessage(edit_, msg::SetFont, gdi::stockFont(gdi::StockFont::OemFixed).v, 1);
      // Puts the unconverted bytes in place of the converted text. ShowText looks at the reader's
      // editMode, so that must be set before this method is called.
      ShowText(text);
    }
  } else if (!OemFont()) {
    // Undoes the font change made for one edit; with the OEM display on, the font was not changed.
    sendMessage(edit_, msg::SetFont, TextFont().v, 1);
    editUsesOemFont_ = false;
  }
  ApplyButtons();
  // While editing, keys belong to the text; while reading, they belong to the main window as
  // commands.
  setFocus(on ? edit_ : window_);
}

void MainWindow::ApplyButtons() {
  const ReaderState& s = reader_->state();
  const auto states = ButtonStates(s.editMode, s.storageMode, OemFont());
  for (int i = 0; i < cmd::kButtonCount; ++i) {
    const ButtonState& b = states[static_cast<std::size_t>(i)];
    // Comparing first spares the button a needless repaint.
    if (windowText(buttons_[i]) != b.text) setWindowText(buttons_[i], b.text);
    enableWindow(buttons_[i], b.enabled);
  }
}

void MainWindow::EnableHighWaterItem(bool on) {
  enableItem(menuOf(window_), cmd::HighWater, mf::ByCommand | (on ? mf::Enabled : mf::Grayed));
}

// The argument is not used. The font comes from the saved option, so that must already hold the
// new mode.
void MainWindow::ApplyVideoMode(bool) {
  if (!isWindow(edit_)) return;
  sendMessage(edit_, msg::SetFont, TextFont().v, 1);
  ApplyButtons();
  RepaintHeader();
  setFocus(window_);
}

std::string MainWindow::EditedText() {
  std::string text = windowText(edit_);
  // Reverses the choice made when the text was shown, so the caller gets OEM bytes in either font.
  const bool oem = OemFont() || editUsesOemFont_;
  return oem ? text : plat::dos::ansiToOem(text);
}

std::optional<std::size_t> MainWindow::ChooseArea(AreaForm form) {
  const AreaLines lines =
      BuildAreaLines(system_.table, system_.Option(config::system_option::ListPassthru));
  const auto initial =
      InitialAreaLine(lines, form, reader_->state().position.area, reader_->state().lastChosenArea);
  const auto line = RunAreaDialog(module_, window_, lines, form, initial);
  if (!line || *line >= lines.areas.size()) return std::nullopt;
  return lines.areas[*line];
}

// ---- drawing ------------------------------------------------------------------

void MainWindow::DrawHeader(Dc dc, int bandWidth) {
  const bool oem = OemFont();
  gdi::fillRect(dc, Rect{0, 0, bandWidth, lineHeight_ * kHeaderLines}, gdi::stockBrush(kWhite));
  gdi::selectObject(dc, TextFont());
  gdi::setBackMode(dc, gdi::BkMode::Transparent);
  const gdi::TextMetrics metrics = gdi::textMetrics(dc);
  // The line spacing follows the font chosen for the text, while the height of the band stays at
  // the stored line height.
  const int line = metrics.height + metrics.externalLeading;
  const Rgb value =
      rgbOf(reader_->ShowsAsRead() ? system_.config.ColorRead : system_.config.ColorUnread);
  int x = 0;
  int currentLine = -1;
  // Widths are measured on the same converted text that is drawn below, since the two character
  // sets can give different widths.
  BandMetrics band{bandWidth, metrics.averageWidth, [&](std::string_view text) {
                     return gdi::textWidth(dc,
                                           oem ? std::string(text) : plat::dos::oemToAnsi(text));
                   }};
  for (const HeaderPiece& piece : BuildHeaderBand(reader_->HeaderInput(), band)) {
    if (piece.line != currentLine) {
      currentLine = piece.line;
      // A new line begins 5 pixels from the left. Pieces of one line must therefore come one after
      // another, as returning to a line would start again from there.
      x = 5;
    }
    // A piece with its own x is put there; the others follow on. After a piece 40 pixels wide
    // drawn at 5, the next one starts at 45.
    if (piece.x) x = *piece.x;
    const std::string text = oem ? piece.text : plat::dos::oemToAnsi(piece.text);
    gdi::setTextColor(dc, piece.role == PieceRole::Label ? kBlack : value);
    gdi::textOut(dc, x, piece.line * line, text);
    x += gdi::textWidth(dc, text);
  }
  // A rule under the band keeps it apart from the buttons.
  gdi::fillRect(dc, Rect{0, lineHeight_ * kHeaderLines - 1, bandWidth, lineHeight_ * kHeaderLines},
                gdi::stockBrush(Rgb{128, 128, 128}));
}

bool MainWindow::OnKeyDown(std::uint16_t vk) {
  const KeyModifiers mods{isKeyDown(vk::Shift), isKeyDown(vk::Control), isKeyDown(vk::Alt)};
  const auto command = KeyCommand(vk, mods, reader_->Bindings());
  if (!command) return false;
  RunCommand(*command);
  // A key bound to a command counts as handled even if RunCommand refuses it, so it does not go on
  // to the default procedure.
  return true;
}

void MainWindow::OnDoubleClick(MessageId m, WParam wp, LParam lp) {
  // The coordinates are signed words measured from the window's top left corner.
  const Point p{loSigned(lp), hiSigned(lp)};
  const bool onBand = p.y < lineHeight_ * kHeaderLines;
  const bool left = m == msg::LButtonDoubleClick;
  // Left double clicks count in the header band alone here; those in the text come through
  // EditDoubleClicked.
  if (left && !onBand) return;
  const auto command = DoubleClickCommand(onBand ? ClickPlace::HeaderBand : ClickPlace::MainWindow,
                                          left ? MouseButton::Left : MouseButton::Right,
                                          (wp & mk::Shift) != 0, reader_->Bindings());
  if (command) RunCommand(*command);
}

void MainWindow::EditDoubleClicked() {
  const auto command =
      DoubleClickCommand(ClickPlace::EditControl, MouseButton::Left, false, reader_->Bindings());
  // Posted, so that the edit control can finish with the click before the command changes its text
  // or mode.
  if (command) postMessage(window_, msg::Command, *command, 0);
}

void MainWindow::OnInitMenuPopup(Menu popup, int position) {
  if (position != 1 || !reader_->state().editMode) return;  // the Edit popup
  const auto selection = static_cast<std::uint32_t>(sendMessage(edit_, edit::GetSel));
  // The selection comes back as start and end in one value. Equal words mean that nothing is
  // selected, while 4 and 9 mean five characters are.
  const bool selected = loWord(selection) != hiWord(selection);
  const bool canUndo = sendMessage(edit_, edit::CanUndo) != 0;
  for (const ItemState& item : EditPopupStates(canUndo, clipboard::hasText(), selected))
    enableItem(popup, item.id, mf::ByCommand | (item.enabled ? mf::Enabled : mf::Grayed));
}

void MainWindow::OnTimer(std::uint16_t id) {
  // Tells the reader that a dialog, a command or a message loop is active, so that it can put its
  // timed work off.
  const bool busy = modalDepth() > 0 || commandDepth_ > 0 || ui_.pumping();
  reader_->TimerTick(plat::dos::tickCount(), busy);
  // Work put off is tried again on a second timer. Setting it again just restarts it, and it is
  // removed at its first tick with nothing left waiting.
  if (reader_->timerDeferred())
    setTimer(window_, kDeferredTimer, kDeferredTimerMs);
  else if (id == kDeferredTimer)
    killTimer(window_, kDeferredTimer);
}

bool MainWindow::MayEndSession() {
  // Not in the middle of a command that lets messages through (an index
  // build): its lists must not go away under it.
  if (commandDepth_ > 0 || ui_.pumping()) return false;
  if (!reader_->state().editMode) return true;
  // Any answer but No lets the window close.
  return msgbase::ConfirmYesNo(ui_, "", kAbortEditing) != msgbase::BoxAnswer::No;
}

void MainWindow::RunExitSteps() {
  // Makes a second call harmless: when the session ends, the steps run at the query and would run
  // again at Destroy.
  if (reader_->shutDown()) return;
  killTimer(window_, kMainTimer);
  killTimer(window_, kDeferredTimer);
  // The place and state must be read while the window still exists, as the reader receives them
  // for shutting down.
  const Rect outer = windowRect(window_);
  ExitWindowState state;
  state.minimised = isMinimized(window_);
  state.maximised = isMaximized(window_);
  state.place = {outer.left, outer.top, outer.width(), outer.height()};
  reader_->Shutdown(state);
  if (!tempFile_.empty()) plat::dos::removeFile(tempFile_);
}

// ---- the window procedure ---------------------------------------------------------

Result MainWindow::Proc(Window w, MessageId m, WParam wp, LParam lp) {
  if (m == msg::Create) {
    const auto* record = reinterpret_cast<const CreateRecord*>(lp);
    setWindowSlot(w, 0, record->param);
    if (MainWindow* self = windowOf(w)) {
      // createWindow has not returned yet, so the handle is stored here for OnCreate, which sets a
      // timer on it.
      self->window_ = w;
      self->OnCreate();
    }
    return 0;
  }
  MainWindow* self = windowOf(w);
  // Messages that arrive before Create or after Destroy find no object and get the default
  // treatment.
  if (!self) return defWindowProc(w, m, wp, lp);
  return self->Handle(m, wp, lp);
}

Result MainWindow::Handle(MessageId m, WParam wp, LParam lp) {
  switch (m) {
    case msg::Paint: {
      // Nothing is drawn here, since the children cover their own areas, but the pair of calls is
      // needed to mark the window as painted.
      const PaintScope ps = beginPaint(window_);
      endPaint(window_, ps);
      return 0;
    }
    case msg::Size:
      if (wp == sizekind::Minimized) {
        if (system_.nodelist) system_.nodelist->WindowMinimised();
      } else {
        if (system_.nodelist) system_.nodelist->WindowRestored();
        // The first Size messages can arrive during creation, before there are controls to place.
        if (isWindow(edit_)) LayOut();
      }
      return 0;
    case msg::Command:
      OnCommand(static_cast<std::uint16_t>(wp & 0xFFFF), lp);
      return 0;
    case msg::KeyDown:
      if (OnKeyDown(static_cast<std::uint16_t>(wp))) return 0;
      return defWindowProc(window_, m, wp, lp);
    case msg::LButtonDoubleClick:
    case msg::RButtonDoubleClick:
      OnDoubleClick(m, wp, lp);
      return 0;
    case msg::InitMenuPopup:
      OnInitMenuPopup(Menu{static_cast<std::uint16_t>(wp)}, loWord(lp));
      return 0;
    case msg::Timer:
      OnTimer(static_cast<std::uint16_t>(wp));
      return 0;
    case msg::Close:
      if (MayEndSession()) destroyWindow(window_);
      return 0;
    case msg::QueryEndSession:
      // An answer of 0 asks the system not to end the session, and 1 agrees to it.
      if (!MayEndSession()) return 0;
      RunExitSteps();
      return 1;
    case msg::EndSession:
      // A wp of 0 means the session goes on after all, and the window stays.
      if (wp != 0) destroyWindow(window_);
      return 0;
    case msg::Destroy:
      RunExitSteps();
      // Cleared after the exit steps, which still need the object; later messages then go to the
      // default procedure.
      setWindowSlot(window_, 0, 0);
      postQuitMessage(0);
      return 0;
    default:
      return defWindowProc(window_, m, wp, lp);
  }
}

}  // namespace velmora::reader
