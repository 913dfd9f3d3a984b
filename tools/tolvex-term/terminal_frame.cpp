/*
 * Builds and runs the terminal's window around one library session, which the text window, caret,
 * history and screen calls all share. create() makes the windows and buffers in a fixed order and
 * starts two timers; from then on frameProc finds the Terminal in a window slot and hands it each
 * message. The fast timer moves received bytes from the line through feed() into the library,
 * while typed characters go the other way to the line. The one-second timer refreshes the clock,
 * the connection state and the lights.
 */
#include "terminal_frame.h"

#include "history_text.h"
#include "selection_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/win/winapi.h"
#include "settings_dialog.h"

namespace term {
namespace {

constexpr std::string_view kFrameClass = "TolvexTermFrame";
// frameProc compares only with kPollTimer and takes any other id for the clock, so a third timer
// needs its own case there.
constexpr std::uint16_t kPollTimer = 1, kClockTimer = 2;

// Commands of the buttons, and the texts the status bar shows for them.
enum : std::uint16_t { CmdClear = 101, CmdTop, CmdLive, CmdPrint, CmdSetup, CmdError };
struct ButtonInfo {
  std::uint16_t command;
  const char* label;
  const char* help;
};
// The table's order is the order on the button bar, and showHelp() looks its texts up here, so a
// new button needs a row here and a case in command().
constexpr ButtonInfo kButtons[] = {
    {CmdClear, "Clear", "Clear the screen and the history"},
    {CmdTop, "Top", "Show the oldest line of the history"},
    {CmdLive, "Live", "Back to the live screen"},
    {CmdPrint, "Print", "Print the history (PDF)"},
    {CmdSetup, "Setup", "Change the terminal settings"},
    {CmdError, "About", "About this terminal"},
};

// String resources of the program: the info bar's sample widths and the about text.
enum : std::uint16_t { IdsState = 1, IdsClock, IdsConnected, IdsAbout };

// An info bar field holds 31 bytes of text: a longer one is shortened visibly.
std::string fieldText(const std::string& text) {
  // 31 bytes stay as they are; 32 bytes become the first 28 plus three dots, which is 31 again.
  return text.size() <= 31 ? text : text.substr(0, 28) + "...";
}

// Null until create() has filled slot 1; frameProc leaves messages to the default handling until
// then.
Terminal* terminalOf(plat::Window w) { return reinterpret_cast<Terminal*>(plat::windowSlot(w, 1)); }

plat::Result frameProc(plat::Window w, plat::MessageId message, plat::WParam wp, plat::LParam lp) {
  Terminal* t = terminalOf(w);
  if (!t) return plat::defWindowProc(w, message, wp, lp);
  switch (message) {
    case plat::msg::Size:
      // The low word of the parameter is the new client width, the high word the height.
      t->layout(plat::loWord(lp), plat::hiWord(lp));
      return 0;
    case plat::msg::KeyDown:
      t->key(static_cast<std::uint16_t>(wp));
      return 0;
    case plat::msg::Char:
      t->character(static_cast<std::uint8_t>(wp));
      return 0;
    case plat::msg::Timer:
      if (wp == kPollTimer)
        t->poll();
      else
        t->tick();
      return 0;
    case plat::msg::Command:
      t->command(static_cast<std::uint16_t>(wp));
      return 0;
    case plat::msg::MenuSelect:
      t->showHelp(static_cast<std::uint16_t>(wp));
      return 0;
    case plat::msg::SetFocus:
      // The flag is raised before the caret is shown and lowered after it is hidden, so it is 1
      // during both library calls.
      t->session().caretWanted = 1;
      CARETSUPPORT(CARET_SHOW, &t->session(), 0, 0, 0);
      return 0;
    case plat::msg::KillFocus:
      CARETSUPPORT(CARET_HIDE, &t->session(), 0, 0, 0);
      t->session().caretWanted = 0;
      return 0;
    case TXM_SELCHANGED:
      t->selectionChanged();
      return 0;
    case TXM_HISTORYCLEARED:
      t->session().historyEnabled = 1;  // the user cleared it; keep scrolling back allowed
      return 0;
    case plat::msg::Destroy:
      plat::killTimer(w, kPollTimer);
      plat::killTimer(w, kClockTimer);
      // Ends the message loop, so destroying the frame ends the program's run.
      plat::postQuitMessage(0);
      return 0;
    default:
      return plat::defWindowProc(w, message, wp, lp);
  }
}

}  // namespace

// create() undoes nothing when it fails halfway, so the caret, screen and history it did make are
// released here too.
Terminal::~Terminal() {
  CARETSUPPORT(CARET_DESTROY, &session_, 0, 0, 0);
  BLKSCRMGR(SCR_FREE, &session_, 0, nullptr);
  BUFMGR(HIST_FREE, &session_, 0, nullptr);
}

plat::Module registerTerminalModule(const std::string& lineName) {
  const std::string field = fieldText(lineName);
  plat::ResourceSet strings;
  // The sample must also be wide enough for "Offline", which tick() shows without a line. That
  // word has 7 bytes, so a shorter name such as "Shell" is replaced by it, while a longer one sets
  // the width itself.
  strings.strings = {{IdsState, field.size() >= 7 ? field : std::string("Offline")},
                     {IdsClock, "12:00 PM"},
                     {IdsConnected, "000:00:00"},
                     {IdsAbout, "tolvex-term: a terminal on the tolvex library."}};
  return plat::registerModule("tolvex-term", std::move(strings));
}

bool Terminal::create(plat::Module module, const std::string& title) {
  // The class is registered once per program; a second Terminal finds it and goes straight to
  // creating its window.
  if (!plat::classExists(kFrameClass)) {
    plat::WindowClass request;
    request.name = std::string(kFrameClass);
    request.style = plat::cs::HRedraw | plat::cs::VRedraw;
    request.proc = frameProc;
    request.extraSlots = 2;  // 0: the session (the library reads it), 1: this terminal
    request.background = plat::gdi::stockBrush({0, 0, 0});
    request.module = module;
    if (!plat::registerClass(request)) return false;
  }
  // The session keeps these counts in 16 bits, so the options must not exceed 32767. They are set
  // before HIST_CREATE and SCR_CREATE, which are given this session.
  session_.historyLines = static_cast<int16_t>(options_.history);
  session_.terminalColumns = static_cast<int16_t>(options_.cols);
  session_.ansiColors = 1;
  session_.historyEnabled = 1;
  session_.soundOn = 1;
  session_.autoWrap = 1;
  session_.caretShape = CARET_UNDERLINE;
  session_.displayMode = DISPLAY_ANSI;
  session_.defaultTextColor = TOLVEX_RGB(192, 192, 192);
  session_.defaultBackColor = TOLVEX_RGB(0, 0, 0);
  SETINTL(&session_);

  plat::CreateParams request;
  request.cls = kFrameClass;
  request.title = title;
  request.style = plat::ws::OverlappedWindow | plat::ws::ClipChildren;
  request.x = 40;
  request.y = 40;
  // A provisional size: the real one depends on the font's cell, which can only be measured with a
  // device context of the existing window.
  request.width = 200;
  request.height = 100;
  request.module = module;
  frame_ = plat::createWindow(request);
  if (!frame_) return false;
  // The cell size comes from the OEM fixed font, which shows bytes as code page 437.
  const plat::Gdi font = plat::gdi::stockFont(plat::gdi::StockFont::OemFixed);
  const plat::Dc dc = plat::getDc(frame_);
  plat::gdi::selectObject(dc, font);
  const plat::gdi::TextMetrics metrics = plat::gdi::textMetrics(dc);
  plat::releaseDc(frame_, dc);
  session_.font = font.v;
  // A font that reports 0 still gives a cell of one pixel, so sizes computed from it stay
  // positive.
  session_.charWidth = static_cast<int16_t>(std::max(1, metrics.averageWidth));
  session_.charHeight = static_cast<int16_t>(std::max(1, metrics.height));
  // Room for the columns, the half-cell margin and the scroll bars.
  const plat::Rect outer = plat::windowRect(frame_), inner = plat::clientRect(frame_);
  // With 8 by 16 cells and 80 by 25 characters the text takes 81 * 8 = 648 by 400 pixels. The
  // difference between the outer and inner rectangles then adds the caption and borders.
  const int bars = plat::gdi::systemMetric(plat::gdi::Metric::VScrollWidth) + 4;
  const int width = (options_.cols + 1) * session_.charWidth + bars + outer.width() - inner.width();
  const int height = options_.rows * session_.charHeight + bars + outer.height() - inner.height();
  // Slot 1 is not filled yet, so a size message caused by this move does not reach layout(); it is
  // called directly further down, once the bars exist.
  plat::moveWindow(frame_, outer.left, outer.top, width, height, false);
  // The slots hold plain addresses of this object and its session, so the Terminal must live as
  // long as the frame receives messages. They are filled before the first library window is
  // created, because the library reads the session from slot 0.
  plat::setWindowSlot(frame_, 0, reinterpret_cast<plat::LParam>(&session_));
  plat::setWindowSlot(frame_, 1, reinterpret_cast<plat::LParam>(this));
  session_.frameWindow = frame_.v;
  session_.textWindow = CREATETXTWINDOW(frame_.v);
  if (!session_.textWindow) return false;
  if (BUFMGR(HIST_CREATE, &session_, 0, nullptr) != 0) return false;
  if (BLKSCRMGR(SCR_CREATE, &session_, 0, TOLVEX_SIZE(options_.rows, options_.cols)) != 0)
    return false;
  CARETSUPPORT(CARET_CREATE, &session_, 0, 0, 0);
  createBars(module);
  const plat::Rect client = plat::clientRect(frame_);
  // The text window must be laid out between the bars before its height is measured below.
  layout(client.width(), client.height());
  // Grow the frame so the bars leave the text window its 25 rows.
  const plat::Rect text = plat::clientRect(textWindow());
  // For example, 25 rows of 16 pixels need 400. If the text window is 330 high and the scroll bar
  // takes 16, 314 are usable and 86 are missing, so the frame grows by 90. The size message of
  // that move lays everything out again.
  const int missing = options_.rows * session_.charHeight -
                      (text.height() - plat::gdi::systemMetric(plat::gdi::Metric::HScrollHeight));
  if (missing > 0) {
    const plat::Rect outer = plat::windowRect(frame_);
    plat::moveWindow(frame_, outer.left, outer.top, outer.width(), outer.height() + missing + 4,
                     false);
  }
  plat::setTimer(frame_, kPollTimer, 15);
  plat::setTimer(frame_, kClockTimer, 1000);
  // Fills the fields at once instead of leaving them empty for the first second.
  tick();
  return true;
}

// The info bar is a child of the status bar, so the status bar has to be created first.
void Terminal::createBars(plat::Module module) {
  buttonBar_ = plat::Window{CREATEBUTTONBAR(frame_.v)};
  lightsBar_ = plat::Window{CREATELIGHTSBAR(frame_.v)};
  statusBar_ = plat::Window{CREATESTATUSBAR(frame_.v)};
  infoBar_ =
      plat::Window{CREATEINFOBAR(statusBar_.v)};  // its fields sit at the right of the status line
  for (int i = 0; i < static_cast<int>(std::size(kButtons)); ++i)
    addButton(i, kButtons[i].command, kButtons[i].label);
  // tick() writes the state, the clock and the connected time to fields 0, 1 and 2, in this same
  // order.
  for (std::uint16_t id : {IdsState, IdsClock, IdsConnected})
    plat::sendMessage(infoBar_, BAR_ADD, 0, TOLVEX_MAKELONG(module.v, id));
  plat::sendMessage(statusBar_, BAR_SETTEXT, 0, reinterpret_cast<plat::LParam>("Ready"));
  SETLIGHTS(lightsBar_.v, 8, 1);  // terminal ready
}

// A picture for a button: its label on the button face.
void Terminal::addButton(int position, std::uint16_t id, const char* label) {
  const plat::Dc screen = plat::getDc(frame_);
  const plat::Gdi picture = plat::gdi::createCompatibleBitmap(screen, 54, 34);
  const plat::Dc memory = plat::gdi::createCompatibleDc(screen);
  const plat::Gdi old = plat::gdi::selectObject(memory, picture);
  plat::gdi::fillRect(memory, {0, 0, 54, 34}, plat::gdi::stockBrush({192, 192, 192}));
  plat::gdi::setBackColor(memory, {192, 192, 192});
  plat::gdi::setTextColor(memory, {0, 0, 128});
  plat::gdi::drawText(memory, label, {0, 0, 54, 34},
                      plat::gdi::DtCenter | plat::gdi::DtVCenter | plat::gdi::DtSingleLine);
  // The bitmap is taken out of the memory context before that is deleted, so that it is free to be
  // used elsewhere. It is not deleted here, because its handle goes to the button bar in the
  // descriptor.
  plat::gdi::selectObject(memory, old);
  plat::gdi::deleteDc(memory);
  plat::releaseDc(frame_, screen);
  const ButtonDesc desc{frame_.v, id, 0, picture.v, 1};
  plat::sendMessage(buttonBar_, BAR_ADD, static_cast<plat::WParam>(position),
                    reinterpret_cast<plat::LParam>(&desc));
}

// Asks each bar for its height and gives the text window what remains. With a height of 480,
// buttons of 40, a status line of 20 and lights of 18, the lights start at 442 and the text window
// covers 40 to 442. Does nothing before the text window exists.
void Terminal::layout(int width, int height) {
  if (!session_.textWindow) return;
  const int top = static_cast<int>(
      plat::sendMessage(buttonBar_, BAR_LAYOUT, 0, TOLVEX_MAKELONG(width, height)));
  const int status = static_cast<int>(
      plat::sendMessage(statusBar_, BAR_LAYOUT, 0, TOLVEX_MAKELONG(width, height)));
  plat::sendMessage(infoBar_, BAR_LAYOUT, 0, TOLVEX_MAKELONG(width, 0));
  const int lightsTop = height - status;
  const int lights = static_cast<int>(
      plat::sendMessage(lightsBar_, BAR_LAYOUT, 0, TOLVEX_MAKELONG(width, lightsTop)));
  // One pixel hangs over on each side, which puts the left and right edges of the lights bar
  // outside the client area.
  plat::moveWindow(lightsBar_, -1, lightsTop - lights, width + 2, lights, true);
  // In a frame too low for its bars the height would be negative, so it stops at 0.
  plat::moveWindow(textWindow(), 0, top, width, std::max(0, lightsTop - lights - top), true);
}

void Terminal::command(std::uint16_t id) {
  switch (id) {
    case CmdClear:
      // 12, 36 and 35 are the Windows key codes of Clear, Home and End, so these three buttons do
      // the same as those keys do through key().
      VKKEY(&session_, 12);
      break;
    case CmdTop:
      VKKEY(&session_, 36);
      break;
    case CmdLive:
      VKKEY(&session_, 35);
      break;
    case CmdPrint:
      printHistory();
      break;
    case CmdSetup:
      if (editSettings(frame_, settings_)) {
        const std::string text = "Settings of \"" + settings_.title + "\" kept";
        plat::sendMessage(statusBar_, BAR_SETTEXT, 0, reinterpret_cast<plat::LParam>(text.c_str()));
      }
      break;
    case CmdError:
      ERRORBOX(frame_.v, plat::findModule("tolvex-term").v, IdsAbout);
      break;
    default:
      break;
  }
}

void Terminal::showHelp(std::uint16_t id) {
  // An id that belongs to no button keeps this text, which is how the help disappears again.
  const char* text = "Ready";
  for (const ButtonInfo& b : kButtons)
    if (b.command == id) text = b.help;
  plat::sendMessage(statusBar_, BAR_SETTEXT, 0, reinterpret_cast<plat::LParam>(text));
}

void Terminal::tick() {
  char text[TOLVEX_MIN_TIME_TEXT];
  const std::string state = fieldText(line_ ? line_->describe() : std::string("Offline"));
  plat::sendMessage(infoBar_, BAR_SETTEXT, 0, reinterpret_cast<plat::LParam>(state.c_str()));
  if (FORMATCURRENTTIME(&session_, text))
    plat::sendMessage(infoBar_, BAR_SETTEXT, 1, reinterpret_cast<plat::LParam>(text));
  if (line_) {
    FORMATCONNECTEDTIME(&session_, text);
    plat::sendMessage(infoBar_, BAR_SETTEXT, 2, reinterpret_cast<plat::LParam>(text));
  }
  // Light 4 goes out when the line has finished, even though the line object is still held.
  SETLIGHTS(lightsBar_.v, 4, line_ && !line_->finished() ? 1 : 0);  // carrier
  SETLIGHTS(lightsBar_.v, 6, received_ ? 1 : 0);
  SETLIGHTS(lightsBar_.v, 7, sent_ ? 1 : 0);
  // poll() and character() only raise these flags. Clearing them after the lights are set keeps a
  // light on until the next tick, however short the traffic was.
  received_ = sent_ = false;
}

void Terminal::attach(std::unique_ptr<Line> line) {
  // A line attached earlier is destroyed here; a null one puts the terminal back to "Offline".
  line_ = std::move(line);
  TimeOfDay now{};
  GETTIME(&now);
  // Set before tick(), so the connected time it shows counts from this line.
  session_.connectTime = CONVERTTIMETOLONG(&now);
  tick();
}

void Terminal::feed(const std::uint8_t* bytes, std::size_t size) {
  // PROCESSDISPLAY takes a 16-bit length: a larger block would wrap to nothing.
  const std::size_t block = std::clamp<std::size_t>(options_.blockSize, 1, 32767);
  // With blocks of 4096, 10000 bytes go out as 4096, 4096 and 1808. The lower limit of 1 on the
  // block matters too: with 0 the loop would never advance.
  for (std::size_t at = 0; at < size; at += block) {
    const std::size_t n = std::min(block, size - at);
    PROCESSDISPLAY(&session_, bytes + at, static_cast<int16_t>(n));
  }
}

// The selection is copied once the drag that made it has ended (the text window
// clears selTracking on the button's release); a new or removed selection re-arms it.
void Terminal::selectionChanged() { selectionCopied_ = false; }

void Terminal::copyFinishedSelection() {
  // Called on every poll, so it must do nothing when the selection was already copied, is gone or
  // is still being dragged.
  if (selectionCopied_ || !session_.selectionShown || session_.selTracking) return;
  // Set before the copy, so a clipboard that could not be opened is not tried again every 15 ms.
  selectionCopied_ = true;
  copySelection();
}

void Terminal::poll() {
  // Comes before the test for a line, so that selecting and copying also work offline.
  copyFinishedSelection();
  if (!line_) return;
  const std::vector<std::uint8_t> bytes = line_->receive();
  if (!bytes.empty()) {
    received_ = true;
    feed(bytes.data(), bytes.size());
  }
}

void Terminal::key(std::uint16_t vk) {
  // F2 is caught here and never reaches the F1 to F16 range below. Ordinary keys fall through
  // unused, since their bytes arrive as character messages.
  switch (vk) {
    case plat::vk::Escape:
      CLEANUPRECTQ(&session_);
      return;
    case plat::vk::F2:
      printHistory();
      return;
    case plat::vk::Clear:
    case plat::vk::PageUp:
    case plat::vk::PageDown:
    case plat::vk::End:
    case plat::vk::Home:
    case plat::vk::Left:
    case plat::vk::Up:
    case plat::vk::Right:
    case plat::vk::Down:
      VKKEY(&session_, static_cast<int16_t>(vk));
      return;
    default:
      if (vk >= plat::vk::F1 && vk <= plat::vk::F16) VKKEY(&session_, static_cast<int16_t>(vk));
      return;
  }
}

void Terminal::character(std::uint8_t byte) {
  if (line_) {
    sent_ = true;
    // The explicit length of 1 makes a zero byte go out like any other.
    line_->send(std::string(1, static_cast<char>(byte)));
  }
}

// The selected text, rebuilt from the end points and the lines on the rows they cross.
void Terminal::copySelection() {
  const std::string text =
      selectedText(session_.selAnchor, session_.selPoint, session_.charWidth, session_.charHeight,
                   session_.visibleRows, [this](int row, std::uint8_t* cells) {
                     return EXTRACTLINE(&session_, EXTRACT_CELLS, static_cast<int16_t>(row), cells);
                   });
  // The text is complete before the clipboard is opened, so it is held only briefly. If opening
  // fails, the old contents stay.
  if (plat::clipboard::open(frame_)) {
    plat::clipboard::empty();
    plat::clipboard::setText(text);
    plat::clipboard::close();
  }
}

// Prints the history and the screen to the printer (a PDF file).
void Terminal::printHistory() {
  // Zeroed so that printerDC tells afterwards whether a failed open got as far as the printer.
  PrintJob job{};
  std::strcpy(job.device, "PDF");
  std::strcpy(job.driver, "PDF.DRV");
  std::strcpy(job.output, "FILE:");
  std::strcpy(job.document, "Terminal history");
  if (PRINTSUPPORT(PRINT_OPEN, &job, 0, nullptr) != 0) {
    // An open that failed after the printer was reached still holds it.
    if (job.printerDC != 0) PRINTSUPPORT(PRINT_CLOSE, &job, 1, nullptr);
    GENERATESOUND(&session_, SOUND_WARNING);
    return;
  }
  auto printLine = [&](const std::string& line) {
    PRINTSUPPORT(PRINT_LINE, &job, static_cast<int16_t>(line.size()), line.c_str());
  };
  // The history goes first and the screen rows after it, so the paper reads from oldest to newest.
  forEachHistoryLine(session_, printLine);
  std::array<std::uint8_t, TOLVEX_MAX_LINE_BYTES> bytes{};
  auto printCells = [&](int n) {
    std::string line;
    // A cell has three bytes with the character last: cell 0 is read at index 2, cell 1 at index
    // 5.
    for (int i = 0; i < n; ++i) line += static_cast<char>(bytes[3 * i + 2]);
    printLine(line);
  };
  // Rows count from 1. The row is copied into the buffer while the argument is evaluated, so
  // printCells() already finds its cells there.
  for (int row = 1; row <= session_.rowsUsed; ++row)
    printCells(BLKSCRMGR(SCR_COPY_ROW, &session_, static_cast<int16_t>(row), bytes.data()));
  PRINTSUPPORT(PRINT_CLOSE, &job, 0, nullptr);
}

}  // namespace term
