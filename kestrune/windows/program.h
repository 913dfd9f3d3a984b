#pragma once
// The kestrune program: its state, the main window and its six child windows,
// the modes, and the parts the windows share (settings, batch, engine,
// database). One Program exists while the program runs; the window procedures
// reach it through Program::current().
#include <array>
#include <memory>
#include <string>

#include "kestrune/database/database.h"
#include "kestrune/database/file_selection.h"
#include "kestrune/session/batch.h"
#include "kestrune/session/engine_host.h"
#include "kestrune/session/port.h"
#include "kestrune/session/program_mode.h"
#include "kestrune/session/session_engine.h"
#include "kestrune/session/settings.h"
#include "layout.h"
#include "platform/win/handles.h"
#include "terminal_line.h"

namespace plat::dos {
class CredentialStore;
}

namespace kestrune::windows {

class WindowHost;

// The database end of a call: the capture file is merged into the directory.
class DatabaseMerger : public session::RecordMerger {
 public:
  explicit DatabaseMerger(class Program& program) : program_(program) {}
  session::MergeOutcome mergeFile(std::string_view path) override;

 private:
  Program& program_;
};

class Program {
 public:
  Program(plat::Module module, std::unique_ptr<session::Port> port,
          plat::dos::CredentialStore& credentials);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  static Program* current();

  // Start-up: the class, the main window, the children and controls, the
  // settings, the batch and the start mode. False when the window class cannot
  // be registered or a window cannot be made.
  bool create();
  // The idle branch of the message loop: the port is read only when no dialog,
  // message box or wait of the engine runs.
  void idle();
  // At exit: the start-mode file.
  void finish();

  // ---- modes
  session::ProgramMode mode() const { return mode_; }
  void setMode(session::ProgramMode mode);
  void updateMenuAndTitle();
  void setTitle(std::string_view title);
  void restoreModeTitle();
  void setCallControlsEnabled(bool enabled);

  // ---- windows
  plat::Window mainWindow() const { return main_; }
  plat::Window child(ChildWindow which) const {
    return children_[static_cast<std::size_t>(which) - 1];
  }
  plat::Window control(ChildWindow which, std::uint16_t id) const;
  const Layout& layout() const { return layout_; }
  plat::Module module() const { return module_; }
  plat::Accels accelerators() const { return accels_; }

  // ---- the call-mode windows
  void showEnquiry();       // fields into the edit controls
  void rebuildBatchRow();   // the current row of list 144
  void refreshBatchList();  // every row, the selection, the header
  void addListLine(plat::Window list, std::string_view text, int keep);
  void toggleView();
  bool dialogueShowing() const { return dialogueShowing_; }
  bool suppressFieldEvents = false;

  // ---- the parts
  session::Settings& settings() { return settings_; }
  session::BatchTable& batch() { return batch_; }
  session::SessionEngine& engine() { return *engine_; }
  session::Port& port() { return *port_; }
  database::Database& database() { return *database_; }
  WindowHost& host() { return *host_; }
  TerminalLine& terminal() { return terminal_; }
  // Where the terminal window draws the next character.
  plat::Point& terminalPosition() { return terminalPosition_; }
  plat::dos::CredentialStore& credentials() { return credentials_; }
  // The file selection's pattern and path, kept between uses for the program's run.
  database::FileSelection& fileSelection() { return fileSelection_; }
  std::string& passwordLeftInFile() { return passwordLeftInFile_; }
  // Opens (or creates) the database under the current name; damage is reported.
  bool openDatabase();
  // Rewrites the settings file after an accepted settings dialog.
  void writeSettings();
  // The database name changed in System Settings: offers to erase the old
  // database, then opens (or creates) the new one.
  void changeDatabase(std::string_view oldName);
  database::DatabaseHost* databaseHost();

 private:
  // Shows the mode's windows, sets the title and menu, opens what it needs.
  void applyMode(session::ProgramMode mode);
  bool createChildren();
  void createControls();
  void measure();

  plat::Module module_;
  std::unique_ptr<session::Port> port_;
  plat::dos::CredentialStore& credentials_;
  session::Settings settings_;
  std::string passwordLeftInFile_;
  session::BatchTable batch_;
  std::unique_ptr<WindowHost> host_;
  DatabaseMerger merger_{*this};
  std::unique_ptr<database::Database> database_;
  std::unique_ptr<session::SessionEngine> engine_;
  TerminalLine terminal_;
  database::FileSelection fileSelection_;
  plat::Point terminalPosition_;

  Layout layout_;
  plat::Window main_;
  std::array<plat::Window, kChildWindowCount> children_{};
  plat::Accels accels_;
  session::ProgramMode mode_ = session::ProgramMode::Call;
  bool dialogueShowing_ = true;
  std::string className_ = "Element";
};

// Gives an enquiry edit field the Tab / Return / arrow navigation.
void setFieldNavigation(plat::Window edit);

// The window procedures.
plat::Result mainWindowProc(plat::Window, plat::MessageId, plat::WParam, plat::LParam);
plat::Result enquiryWindowProc(plat::Window, plat::MessageId, plat::WParam, plat::LParam);
plat::Result fieldNavigationProc(plat::Window, plat::MessageId, plat::WParam, plat::LParam);
plat::Result statusWindowProc(plat::Window, plat::MessageId, plat::WParam, plat::LParam);
plat::Result dialogueWindowProc(plat::Window, plat::MessageId, plat::WParam, plat::LParam);
plat::Result batchWindowProc(plat::Window, plat::MessageId, plat::WParam, plat::LParam);
plat::Result directoryWindowProc(plat::Window, plat::MessageId, plat::WParam, plat::LParam);
plat::Result terminalWindowProc(plat::Window, plat::MessageId, plat::WParam, plat::LParam);

// A header bar: lh + 4 high, filled in the header colour, framed in black, the
// title in white centred on centreX.
void paintHeaderBar(plat::Dc dc, plat::Rect bar, int centreX, std::string_view title);

}  // namespace kestrune::windows
