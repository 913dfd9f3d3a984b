// The "Database Functions" menu: merge an ASCII list, save the database to one,
// reset it, copy the current record to the clipboard; and the file selection
// dialog the first two use.
#include "dialogs.h"
#include "directory_window.h"
#include "kestrune/database/ascii_list.h"
#include "kestrune/database/file_selection.h"
#include "kestrune/database/record_text.h"
#include "kestrune_resources.h"
#include "platform/dos/file.h"
#include "platform/win/winapi.h"
#include "program.h"
#include "window_host.h"

namespace kestrune::windows {
namespace {

constexpr std::uint16_t kFiles = 100, kName = 101, kPattern = 102, kNameLabel = 103;

// The dialog procedure gets no Program argument, so the selection is reached through the current
// program, which must exist while the dialog is open.
database::FileSelection& selection() { return Program::current()->fileSelection(); }

// True while fillFiles writes the pattern; fileProc then ignores the Change notification that the
// write causes.
bool refilling = false;

// Brings the dialog in line with the selection object: file names, selected row and pattern. It
// runs at the start and again when OK leads to a new list.
void fillFiles(plat::Window d) {
  database::FileSelection& s = selection();
  const plat::Window list = plat::dialogItem(d, kFiles);
  plat::sendMessage(list, plat::list::ResetContent);
  for (const auto& name : s.names()) {
    plat::sendMessage(list, plat::list::AddString, 0, reinterpret_cast<plat::LParam>(name.c_str()));
  }
  if (s.selectedRow()) {
    plat::sendMessage(list, plat::list::SetCurSel, static_cast<plat::WParam>(*s.selectedRow()));
  }
  // The program's own writing of the pattern is no change by the user.
  refilling = true;
  plat::setDialogItemText(d, kPattern, s.pattern());
  refilling = false;
}

// Passes what the user does on to the FileSelection object, which holds the state and decides what
// OK means. Returns 1 for a message it has handled and 0 to leave it to the default processing.
plat::Result fileProc(plat::Window d, plat::MessageId m, plat::WParam wp, plat::LParam lp) {
  database::FileSelection& s = selection();
  if (m == plat::msg::InitDialog) {
    const bool save = s.form() == database::FileSelection::Form::Save;
    plat::setWindowText(d, save ? database::kSaveDialogCaption : database::kMergeDialogCaption);
    for (std::uint16_t id : {kName, kPattern}) {
      plat::sendDialogItemMessage(d, id, plat::edit::LimitText, database::kFileFieldLimit);
    }
    // A merge takes a file from the list, so the name field and its label are hidden.
    if (!save) {
      plat::showWindow(plat::dialogItem(d, kName), plat::sw::Hide);
      plat::showWindow(plat::dialogItem(d, kNameLabel), plat::sw::Hide);
    }
    fillFiles(d);
    return 1;
  }
  if (m != plat::msg::Command) return 0;
  const std::uint16_t note = plat::hiWord(lp);
  switch (wp) {
    case kFiles: {
      const plat::Result row = plat::sendDialogItemMessage(d, kFiles, plat::list::GetCurSel);
      // The row is recorded on any notification from the list, so it is up to date before a double
      // click is turned into OK.
      if (row >= 0) s.selectRow(static_cast<std::size_t>(row));
      // Posted, not sent, so the list finishes its own notification before the dialog may close.
      if (note == plat::list::DoubleClick) plat::postMessage(d, plat::msg::Command, plat::id::Ok);
      return 1;
    }
    case kName:
      if (note == plat::edit::KillFocus) s.nameFieldLostFocus();
      if (note == plat::edit::Change) s.setNameField(plat::dialogItemText(d, kName, 32));
      return 1;
    case kPattern:
      if (note == plat::edit::Change && !refilling) {
        s.setPatternField(plat::dialogItemText(d, kPattern, 32));
      }
      return 1;
    case plat::id::Ok:
      if (s.form() == database::FileSelection::Form::Save) {
        s.setNameField(plat::dialogItemText(d, kName, 32));
      }
      // OK may only have produced a new list, for which the dialog stays open; otherwise it ends.
      if (s.pressOk() == database::FileSelection::OkResult::Refilled) {
        fillFiles(d);
        return 1;
      }
      plat::endDialog(d, plat::id::Ok);
      return 1;
    case plat::id::Cancel:
      plat::endDialog(d, plat::id::Cancel);
      return 1;
    default:
      return 0;
  }
}

std::optional<std::string> chooseFile(Program& p, database::FileSelection::Form form) {
  // The form must be set before the dialog opens, because InitDialog reads it to choose the
  // caption and fields.
  selection().begin(form);
  if (plat::dialogBox(p.module(), std::string(resources::kFileDialog), p.mainWindow(), fileProc) !=
      plat::id::Ok) {
    return std::nullopt;
  }
  // An OK without a path counts as a cancel.
  if (selection().path().empty()) return std::nullopt;
  return selection().path();
}

// The database's own files, the capture file and the settings are never a list.
bool refuseReserved(Program& p, const std::string& path) {
  if (!database::IsReservedListPath(p.database(), path)) return false;
  plat::messageBox(p.mainWindow(),
                   path +
                       " is one of the program's own files (the database, dir.tmp or the "
                       "settings) and cannot be used as a list",
                   "Kestrune", plat::mb::Ok | plat::mb::IconExclamation);
  return true;
}

}  // namespace

// Merges the chosen list and, if all went in, offers to erase it. The checks run in order: a
// source that could not be read, then records that could not be stored, then the question. The
// file is removed only after a Yes.
void mergeAsciiFile(Program& p) {
  if (!p.openDatabase()) return;
  const auto path = chooseFile(p, database::FileSelection::Form::Merge);
  if (!path || refuseReserved(p, *path)) return;
  // Declared outside the block so that the wait cursor is gone before a message box asks for an
  // answer.
  database::MergeResult result;
  {
    plat::WaitCursor wait;
    p.setTitle(std::string(database::kMergeTitlePrefix) + *path +
               std::string(database::kMergeTitleSuffix));
    result = database::MergeFile(p.database(), *path);
    p.restoreModeTitle();
  }
  p.host().reportOverflow();
  // Done before the result is checked, since a merge that stopped short may still have stored some
  // records.
  refreshDirectory(p);
  if (!result.sourceRead) {
    plat::messageBox(p.mainWindow(), *path + " could not be read", "Merged Ascii File",
                     plat::mb::Ok | plat::mb::IconExclamation);
    return;
  }
  if (!result.complete()) {
    plat::messageBox(p.mainWindow(),
                     "Not every record of " + *path + " could be stored; the file is kept",
                     "Merged Ascii File", plat::mb::Ok | plat::mb::IconExclamation);
    return;
  }
  // Erasing is offered only once every record is stored.
  const std::string question = std::string(database::kEraseQuestionPrefix) + *path +
                               std::string(database::kEraseQuestionSuffix);
  if (plat::messageBox(p.mainWindow(), question, database::kEraseCaption, plat::mb::YesNo) ==
      plat::id::Yes) {
    if (!plat::dos::removeFile(*path)) {
      plat::messageBox(p.mainWindow(), *path + " could not be erased", "Merged Ascii File",
                       plat::mb::Ok | plat::mb::IconExclamation);
    }
  }
}

// The reserved names are refused before the question about replacing, so a Yes there cannot
// overwrite one of the program's own files.
void saveDatabaseToFile(Program& p) {
  if (!p.openDatabase()) return;
  const auto path = chooseFile(p, database::FileSelection::Form::Save);
  if (!path || refuseReserved(p, *path)) return;
  // An existing file is left alone on any answer but Yes.
  if (plat::dos::fileExists(*path) &&
      plat::messageBox(p.mainWindow(), *path + " already exists. Do you want to replace it ?",
                       "Save Database", plat::mb::YesNo) != plat::id::Yes) {
    return;
  }
  bool saved = false;
  {
    plat::WaitCursor wait;
    p.setTitle(std::string(database::kSaveTitlePrefix) + *path);
    saved = database::SaveDatabase(p.database(), *path);
    p.restoreModeTitle();
  }
  if (!saved) plat::messageBox(p.mainWindow(), " Write To File Failure ", "", plat::mb::Ok);
}

void resetDatabase(Program& p) {
  // The second question appears only after a Yes to the first, and either refusal leaves the
  // database as it is.
  if (plat::messageBox(p.mainWindow(), database::kResetQuestion, database::kResetCaption,
                       plat::mb::YesNo) != plat::id::Yes ||
      plat::messageBox(p.mainWindow(), database::kResetSecondQuestion, database::kResetCaption,
                       plat::mb::YesNo) != plat::id::Yes) {
    return;
  }
  {
    plat::WaitCursor wait;
    p.setTitle(database::kResettingTitle);
    if (!p.database().reset()) {
      plat::messageBox(p.mainWindow(), " Write To File Failure ", "", plat::mb::Ok);
    }
    p.restoreModeTitle();
  }
  // The directory is shown again after a failed reset too, so that it follows whatever the
  // database now holds.
  refreshDirectory(p);
}

void copyRecordToClipboard(Program& p) {
  const auto text = p.database().currentRecordText();
  // With no current record the clipboard is not opened and keeps its contents.
  if (!text) return;
  if (!plat::clipboard::open(p.mainWindow())) return;
  // Windows wants the clipboard opened and emptied before new data is set; emptying also makes
  // this program its owner.
  plat::clipboard::empty();
  const bool copied = plat::clipboard::setText(database::ClipboardText(*text));
  // Closed whether or not the text was set, as other programs cannot use the clipboard while it is
  // open.
  plat::clipboard::close();
  if (copied) {
    plat::messageBox(p.mainWindow(), database::kCopiedText, database::kCopiedCaption, plat::mb::Ok);
  }
}

// The settings must already hold the new name, which is used for the new database; the old one is
// known only from oldName.
void Program::changeDatabase(std::string_view oldName) {
  if (plat::messageBox(main_,
                       "The database name has changed. Do you want to erase the old database ?",
                       "System Settings", plat::mb::YesNo) == plat::id::Yes &&
      plat::messageBox(main_, "Are you sure ?", "Erase database", plat::mb::YesNo) ==
          plat::id::Yes) {
    // The old files are named from the old setting now, whether or not it was opened.
    database::Database old("", oldName);
    if (!old.erase()) {
      plat::messageBox(main_, "The old database could not be erased", "Erase database",
                       plat::mb::Ok | plat::mb::IconExclamation);
    }
  }
  // The new database takes the old one's place even if erasing was declined or failed.
  database_ = std::make_unique<database::Database>("", settings_.databaseName, databaseHost());
  // The directory is refreshed only if the new database opens and Database mode is on; the menu
  // and title are updated in any case.
  if (openDatabase() && mode_ == session::ProgramMode::Database) refreshDirectory(*this);
  updateMenuAndTitle();
}

}  // namespace kestrune::windows
