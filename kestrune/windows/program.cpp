/*
 * Builds the windows from the layout, connects them to the settings, database and session engine,
 * and switches between the Call, Database and Terminal modes. create() must succeed before the
 * rest is used: it measures the main window, makes the child windows and controls, reads the
 * settings, and only then builds the database and engine that need them. Later mode changes go
 * through setMode, which refuses some of them, and applyMode, which shows and hides the windows.
 */
#include "program.h"

#include "kestrune/database/ascii_list.h"
#include "kestrune_resources.h"
#include "platform/win/winapi.h"
#include "window_host.h"

namespace kestrune::windows {
namespace {

// Set by the constructor and cleared by the destructor. Window procedures receive only a window
// handle, so they reach the program through current() and must expect null.
Program* currentProgram = nullptr;

using session::ProgramMode;
namespace cmd = session::command;

// The enquiry details, batch and menu items that are off while a call runs.
constexpr std::uint16_t kCallControls[] = {31, 25, 22, 19, 30, 16, 23, 20, 21};
constexpr std::uint16_t kBatchControls[] = {144, 145, 146};
constexpr std::uint16_t kCallMenuItems[] = {26, 115, 161, 32, 35};

// The return after the switch covers a value outside the enum.
std::string_view kindClass(ControlKind kind) {
  switch (kind) {
    case ControlKind::Static:
      return plat::controls::Static;
    case ControlKind::Button:
      return plat::controls::Button;
    case ControlKind::Edit:
      return plat::controls::Edit;
    case ControlKind::List:
      return plat::controls::ListBox;
  }
  return plat::controls::Static;
}

// Passes the database's title changes to the main window. It looks the program up on each call
// instead of keeping a pointer, because the single static object outlives any Program; with none
// current the call does nothing.
class DatabaseTitles : public database::DatabaseHost {
 public:
  void showTitle(std::string_view title) override {
    if (Program* p = Program::current()) p->setTitle(title);
  }
  void restoreTitle() override {
    if (Program* p = Program::current()) p->restoreModeTitle();
  }
};
DatabaseTitles databaseTitles;

}  // namespace

// The overflow report comes after the merge has ended and before the outcome goes back to the
// caller.
session::MergeOutcome DatabaseMerger::mergeFile(std::string_view path) {
  const database::MergeResult result = database::MergeFile(program_.database(), path);
  program_.host().reportOverflow();
  return {result.complete(), result.stored};
}

// Only stores what it is given and makes the host; settings, database and engine do not exist
// until create(). currentProgram has to be set before the main window is created, or
// mainWindowProc would give its messages default handling.
Program::Program(plat::Module module, std::unique_ptr<session::Port> port,
                 plat::dos::CredentialStore& credentials)
    : module_(module), port_(std::move(port)), credentials_(credentials) {
  currentProgram = this;
  host_ = std::make_unique<WindowHost>(*this);
}

// The engine goes first, since it was built over the port, settings, batch, host and merger owned
// here. Closing the main window normally has destroyed it already, hence the isWindow test. The
// class can be unregistered only when its windows are gone, and currentProgram is cleared last so
// that procedures running during destroyWindow still find this object.
Program::~Program() {
  engine_.reset();
  if (main_ && plat::isWindow(main_)) plat::destroyWindow(main_);
  if (accels_) plat::destroyAccelerators(accels_);
  plat::unregisterClass(className_, module_);
  if (currentProgram == this) currentProgram = nullptr;
}

Program* Program::current() { return currentProgram; }

database::DatabaseHost* Program::databaseHost() { return &databaseTitles; }

plat::Window Program::control(ChildWindow which, std::uint16_t id) const {
  return plat::childById(child(which), id);
}

// Takes the sizes that the whole layout is computed from, so it must run after the window is
// maximised and before any child is made. The floor of 8 keeps half() and quarter() at 4 and 2 or
// more: a font of height 6 with leading 1 gives 8, one of 13 with 0 gives 13.
void Program::measure() {
  const plat::Rect client = plat::clientRect(main_);
  layout_.width = client.width();
  layout_.height = client.height();
  const plat::Dc dc = plat::getDc(main_);
  const plat::gdi::TextMetrics metrics = plat::gdi::textMetrics(dc);
  plat::releaseDc(main_, dc);
  layout_.lineHeight = std::max(8, metrics.height + metrics.externalLeading);
}

// Returns false when the class, the main window or a child window cannot be made; the destructor
// then clears up whatever exists.
bool Program::create() {
  if (auto name = plat::loadString(module_, resources::kClassNameString, 10)) className_ = *name;
  plat::WindowClass cls;
  cls.name = className_;
  cls.proc = mainWindowProc;
  cls.icon = "ELEMENT";
  cls.module = module_;
  if (!plat::registerClass(cls)) return false;

  plat::CreateParams params;
  params.cls = className_;
  params.title = session::ModeTitle(ProgramMode::Call);
  // ClipChildren keeps the main window's white background from being painted over the child
  // windows.
  params.style = plat::ws::OverlappedWindow | plat::ws::ClipChildren;
  params.menu = plat::loadMenu(module_, std::string(resources::kMainMenu));
  params.module = module_;
  main_ = plat::createWindow(params);
  if (!main_) return false;
  plat::showWindow(main_, plat::sw::ShowMaximized);
  // The host's window manager has its say on the maximised size first.
  plat::pumpPending();
  measure();
  if (!createChildren()) return false;
  accels_ = plat::loadAccelerators(module_, std::string(resources::kAccelerators));
  // The timer belongs to the call status window, which already has its own procedure by now, so
  // the ticks arrive in statusWindowProc once a second.
  plat::setTimer(child(ChildWindow::CallStatus), 1, 1000);
  createControls();
  const plat::Menu system = plat::systemMenu(main_);
  plat::appendItem(system, plat::mf::Separator, 0, "");
  plat::appendItem(system, 0, cmd::About, "A&bout Kestrune");

  // Must come before the two objects below: the database takes its name from the settings and the
  // engine is built with them.
  session::LoadedSettings loaded = session::ReadSettings(session::kSettingsFileName, credentials_);
  settings_ = loaded.settings;
  passwordLeftInFile_ = loaded.passwordLeftInFile;
  database_ = std::make_unique<database::Database>("", settings_.databaseName, databaseHost());
  engine_ = std::make_unique<session::SessionEngine>(*port_, settings_, batch_, *host_, merger_);
  // The control table starts with the results list hidden, which is the dialogue view, so one
  // toggle gives the other view.
  if (!settings_.viewDialogue) toggleView();

  // The batch starts as one empty residential enquiry.
  batch_ = session::BatchTable{};
  engine_->fields() = batch_.load(0);
  refreshBatchList();
  showEnquiry();
  if (!passwordLeftInFile_.empty()) {
    plat::messageBox(main_,
                     "The password could not be kept in the credential store; it stays in "
                     "kestrune.cfg",
                     "System Settings", plat::mb::Ok | plat::mb::IconExclamation);
  }
  // Calls applyMode directly because setMode returns early when Call or Database is already the
  // mode, and the child windows, created without the visible style, would stay hidden.
  applyMode(session::ReadStartMode());
  return true;
}

// kProcs follows the order of ChildWindow, whose values start at 1: index 3 is CallStatus (4) and
// gets statusWindowProc. A new child window needs its entry at the matching place.
bool Program::createChildren() {
  static constexpr plat::WindowProc kProcs[] = {directoryWindowProc, terminalWindowProc,
                                                enquiryWindowProc,   statusWindowProc,
                                                dialogueWindowProc,  batchWindowProc};
  for (int i = 0; i < kChildWindowCount; ++i) {
    const auto which = static_cast<ChildWindow>(i + 1);
    const plat::Rect r = childWindowRect(layout_, which);
    plat::CreateParams params;
    params.cls = className_;
    params.style = plat::ws::Child;
    params.x = r.left;
    params.y = r.top;
    params.width = r.width();
    params.height = r.height();
    params.parent = main_;
    params.id = static_cast<std::uint16_t>(which);
    params.module = module_;
    const plat::Window w = plat::createWindow(params);
    if (!w) return false;
    // The children share the main window's class, so until this call their messages reach
    // mainWindowProc, which hands them to the default procedure. Messages sent during creation
    // therefore never reach the child's own procedure.
    plat::subclassWindow(w, kProcs[i]);
    children_[static_cast<std::size_t>(i)] = w;
  }
  return true;
}

void Program::createControls() {
  for (const ControlPlacement& c : controlTable(layout_)) {
    plat::CreateParams params;
    params.cls = kindClass(c.kind);
    params.title = c.text;
    // The table marks only the exceptions, so visible is added unless hidden is set, and disabled
    // only on request.
    params.style = plat::ws::Child | c.style | (c.hidden ? 0u : plat::ws::Visible) |
                   (c.disabled ? plat::ws::Disabled : 0u);
    params.x = c.rect.left;
    params.y = c.rect.top;
    params.width = c.rect.width();
    params.height = c.rect.height();
    params.parent = child(c.window);
    params.id = c.id;
    params.module = module_;
    const plat::Window w = plat::createWindow(params);
    // Applies to the five enquiry fields; the directory's search field, 178, gets neither a limit
    // nor field navigation. Field 23 has the postcode limit, the other four the general one.
    if (c.kind == ControlKind::Edit && c.window == ChildWindow::EnquiryDetails) {
      plat::sendMessage(w, plat::edit::LimitText,
                        c.id == 23 ? session::kPostcodeLimit : session::kEnquiryTextLimit);
      setFieldNavigation(w);
    }
  }
}

// Called by both message loop functions. The port is left alone while a modal window is open and
// before create() has built the engine.
void Program::idle() {
  if (plat::modalDepth() == 0 && engine_) engine_->PollPort();
}

// Saves the mode that create() reads back at the next start.
void Program::finish() { session::WriteStartMode(mode_); }

// ---- modes ---------------------------------------------------------------------

void Program::setTitle(std::string_view title) { plat::setWindowText(main_, title); }
void Program::restoreModeTitle() { setTitle(session::ModeTitle(mode_)); }

void Program::updateMenuAndTitle() {
  const plat::Menu menu = plat::menuOf(main_);
  auto check = [&](std::uint16_t item, bool on) {
    plat::checkItem(menu, item, plat::mf::ByCommand | (on ? plat::mf::Checked : 0));
  };
  auto enable = [&](std::uint16_t item, bool on) {
    plat::enableItem(menu, item, plat::mf::ByCommand | (on ? plat::mf::Enabled : plat::mf::Grayed));
  };
  check(cmd::CallMode, mode_ == ProgramMode::Call);
  check(cmd::DatabaseMode, mode_ == ProgramMode::Database);
  check(cmd::TerminalMode, mode_ == ProgramMode::Terminal);
  const bool database = mode_ == ProgramMode::Database;
  // Each test guards the next, so this may run before the database object exists or is open.
  // Saving, copying, resetting and dialling need at least one record; merging needs only Database
  // mode, so an empty database can be filled.
  const bool records = database && database_ && database_->isOpen() && database_->total() > 0;
  enable(cmd::MergeFile, database);
  enable(cmd::SaveDatabase, records);
  enable(cmd::CopyRecord, records);
  enable(cmd::ResetDatabase, records);
  if (const plat::Window dial = control(ChildWindow::Directory, cmd::DialNumber)) {
    plat::enableWindow(dial, records);
  }
  plat::drawMenuBar(main_);
  restoreModeTitle();
}

// Ignores a request for Call or Database when that mode is already on, and refuses Database and
// Terminal while a session runs.
void Program::setMode(ProgramMode mode) {
  const bool running = engine_ && engine_->sessionRunning();
  if (mode == ProgramMode::Database && (mode_ == ProgramMode::Database || running)) return;
  if (mode == ProgramMode::Call && mode_ == ProgramMode::Call) return;
  if (mode == ProgramMode::Terminal && running) return;
  if (mode_ == ProgramMode::Terminal && mode != ProgramMode::Terminal) {
    // Leaving Terminal gives the port up before applyMode changes the mode, undoing what its
    // Terminal case set up.
    engine_->setTerminalMode(false);
    engine_->closeTerminalPort();
  }
  applyMode(mode);
}

// Makes the switch without asking whether it is allowed; setMode does that. In each case the focus
// is set after the window that receives it has been shown.
void Program::applyMode(ProgramMode mode) {
  plat::setCursor(plat::Cursor::Arrow);
  mode_ = mode;
  static constexpr ChildWindow kCallWindows[] = {ChildWindow::EnquiryDetails,
                                                 ChildWindow::CallStatus, ChildWindow::Dialogue,
                                                 ChildWindow::Batch};
  auto show = [&](ChildWindow w, bool on) {
    plat::showWindow(child(w), on ? plat::sw::Show : plat::sw::Hide);
  };
  switch (mode) {
    case ProgramMode::Database:
      updateMenuAndTitle();
      // The result is not used: after a failure and its message box the directory is shown all the
      // same, and the next switch to Database tries again if the database is still closed.
      openDatabase();
      host_->showDirectory();
      for (ChildWindow w : kCallWindows) show(w, false);
      show(ChildWindow::Terminal, false);
      show(ChildWindow::Directory, true);
      plat::setFocus(control(ChildWindow::Directory, 176));
      // Repeated because the first call ran before the database was opened; only now can the items
      // that need records be enabled.
      updateMenuAndTitle();
      break;
    case ProgramMode::Call:
      updateMenuAndTitle();
      show(ChildWindow::Directory, false);
      show(ChildWindow::Terminal, false);
      for (ChildWindow w : kCallWindows) show(w, true);
      plat::setFocus(control(ChildWindow::EnquiryDetails, 16));
      break;
    case ProgramMode::Terminal:
      // The old screen contents and position are cleared before the window is shown and the port
      // opened, so each entry starts with an empty terminal.
      terminal_.reset();
      host_->resetTerminalPosition();
      updateMenuAndTitle();
      for (ChildWindow w : kCallWindows) show(w, false);
      show(ChildWindow::Directory, false);
      show(ChildWindow::Terminal, true);
      plat::invalidateRect(child(ChildWindow::Terminal), std::nullopt, true);
      plat::setFocus(child(ChildWindow::Terminal));
      engine_->setTerminalMode(true);
      engine_->openTerminalPort();
      break;
  }
}

// Hang Up (116) is the one enquiry details button missing from kCallControls, so it stays usable
// during a call. Graying the menu items also stops their accelerators, since onCommand drops
// commands whose item is grayed.
void Program::setCallControlsEnabled(bool enabled) {
  for (std::uint16_t id : kCallControls) {
    plat::enableWindow(control(ChildWindow::EnquiryDetails, id), enabled);
  }
  for (std::uint16_t id : kBatchControls) {
    plat::enableWindow(control(ChildWindow::Batch, id), enabled);
  }
  if (enabled && batch_.count() < 2) {
    // After a call "Delete (Alt-Del)" is offered again; with one enquiry it only beeps.
    plat::enableWindow(control(ChildWindow::Batch, cmd::DeleteEnquiry), true);
  }
  const plat::Menu menu = plat::menuOf(main_);
  for (std::uint16_t item : kCallMenuItems) {
    plat::enableItem(menu, item,
                     plat::mf::ByCommand | (enabled ? plat::mf::Enabled : plat::mf::Grayed));
  }
  plat::drawMenuBar(main_);
}

// ---- the database ------------------------------------------------------------------

bool Program::openDatabase() {
  // An open database is kept as it is, so switching modes back and forth does not open it again.
  if (database_->isOpen()) return true;
  const database::OpenResult result = database_->open();
  if (result == database::OpenResult::Damaged) {
    plat::messageBox(main_, "The database files are damaged; the database is not shown", "Kestrune",
                     plat::mb::Ok | plat::mb::IconExclamation);
    return false;
  }
  if (result == database::OpenResult::Failed) {
    plat::messageBox(main_, "The database could not be opened or created", "Kestrune",
                     plat::mb::Ok | plat::mb::IconExclamation);
    return false;
  }
  return true;
}

// Returns nothing to the caller: a failed write and a password that could not be kept each show
// their own message, and any other result passes silently.
void Program::writeSettings() {
  const auto result = session::WriteSettings(session::kSettingsFileName, settings_, credentials_,
                                             passwordLeftInFile_);
  if (result == session::WriteSettingsResult::Failed) {
    plat::messageBox(main_, " Write To File Failure ", "", plat::mb::Ok);
  } else if (result == session::WriteSettingsResult::WrittenPasswordNotKept) {
    plat::messageBox(main_,
                     "The password could not be kept in the credential store; it is used for "
                     "this run only",
                     "System Settings", plat::mb::Ok | plat::mb::IconExclamation);
  }
}

}  // namespace kestrune::windows
