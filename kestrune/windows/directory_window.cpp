/*
 * Runs the directory window and its modal record editor. Commands enter through
 * directoryWindowProc and are sorted by onDirectoryCommand, which changes the database or its
 * current position and then redraws. The database holds the current letter and record, and the
 * controls are filled from it: showLetter sets the position and ends in showRecord, which reads it
 * back. After an insert, edit or delete, refreshLetterButtons runs before showLetter so that the
 * counts are up to date too. The editor passes its text through a file-level pointer that is valid
 * only while its dialog runs.
 */
#include "directory_window.h"

#include "erase_white.h"
#include "kestrune/database/record_text.h"
#include "kestrune_resources.h"
#include "list_fill.h"
#include "platform/win/winapi.h"
#include "program.h"
#include "window_host.h"

namespace kestrune::windows {
namespace {

namespace cmd = session::command;
constexpr std::uint16_t kLetterList = 176, kRecordLines = 177, kSearchText = 178;
constexpr std::uint16_t kPositionLabel = 181, kTotalLabel = 184, kSearchResult = 186;
constexpr std::uint16_t kEditorText = 100, kEditorOk = 101;
constexpr std::size_t kLineLimit = 80;
constexpr std::size_t kSearchLimit = 99;

plat::Window item(Program& p, std::uint16_t id) { return p.control(ChildWindow::Directory, id); }

// The record's lines as list 177 shows them: split at CR, characters below the
// blank left out, at most 80 of a line, empty lines not added.
std::vector<std::string> recordLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\r', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line;
    // The limit counts the characters kept, not those read. What remains of a long line is
    // skipped, since the next start is taken from end.
    for (std::size_t i = start; i < end && line.size() < kLineLimit; ++i) {
      // The cast matters where char is signed: characters from 128 up would compare as negative
      // and be lost. The test also drops the line feed after a CR, so "AB\r\nC" gives "AB" and
      // "C".
      if (static_cast<unsigned char>(text[i]) >= 32) line.push_back(text[i]);
    }
    if (!line.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// With the database closed, the counts are taken as 0, which disables all the letter buttons. Call
// it after anything that changes the number of records.
void refreshLetterButtons(Program& p) {
  database::Database& db = p.database();
  for (int letter = 0; letter < database::kLetterCount; ++letter) {
    const int count = db.isOpen() ? db.letterCount(letter) : 0;
    const plat::Window button = item(p, static_cast<std::uint16_t>(cmd::FirstLetter + letter));
    plat::setWindowText(
        button, std::string(1, database::LetterSymbol(letter)) + " : " + std::to_string(count));
    plat::enableWindow(button, count > 0);
  }
  p.updateMenuAndTitle();
}

// Draws the record that the database holds as current, so setCurrent has to come first. A closed
// database and an empty one are shown alike.
void showRecord(Program& p) {
  database::Database& db = p.database();
  const plat::Window lines = item(p, kRecordLines);
  const bool any = db.isOpen() && db.total() > 0;
  {
    // The inner block ends the ListFill before the rows are counted and one is selected.
    ListFill fill(lines);
    if (any) fill.addAll(recordLines(db.currentRecordText().value_or("")));
  }
  if (any) {
    const plat::Result count = plat::sendMessage(lines, plat::list::GetCount);
    // Selects the last line, which Windows scrolls into view, so a record longer than the list
    // shows its end.
    if (count > 0)
      plat::sendMessage(lines, plat::list::SetCurSel, static_cast<plat::WParam>(count - 1));
    const int letter = db.currentLetter();
    // Records are numbered from 0 inside and from 1 on screen: record 0 of 5 reads "1 of 5".
    plat::setWindowText(item(p, kPositionLabel),
                        std::string(1, database::LetterSymbol(letter)) + " : " +
                            std::to_string(db.currentRecord() + 1) + " of " +
                            std::to_string(db.letterCount(letter)));
    plat::setWindowText(item(p, kTotalLabel), "Total : " + std::to_string(db.total()));
  } else {
    plat::setWindowText(item(p, kPositionLabel), "Empty Database");
    plat::setWindowText(item(p, kTotalLabel), "");
  }
  // More than appearance: editRecord and deleteRecord test whether their buttons are enabled
  // before they act.
  for (std::uint16_t id : {cmd::EditRecord, cmd::DeleteRecord, cmd::Search, kSearchText}) {
    plat::enableWindow(item(p, id), any);
  }
}

// Lists the first line of each record of a letter, makes the given record current and shows it.
// The arguments are wishes: an empty letter is replaced and the record number is brought into
// range, so callers may pass a position that a deletion has made stale.
void showLetter(Program& p, int letter, int record) {
  database::Database& db = p.database();
  const plat::Window list = item(p, kLetterList);
  ListFill fill(list);
  if (db.isOpen()) {
    if (db.letterCount(letter) == 0) {
      // Falls back to the first letter that has records. If none has, letter stays 0 and the list
      // stays empty.
      letter = 0;
      for (int l = 0; l < database::kLetterCount; ++l) {
        if (db.letterCount(l) > 0) {
          letter = l;
          break;
        }
      }
    }
    const auto texts = db.letterTexts(letter);
    if (!texts) {
      plat::messageBox(p.mainWindow(), "The database files are damaged", "Kestrune",
                       plat::mb::Ok | plat::mb::IconExclamation);
    } else {
      for (const std::string& text : *texts) fill.add(database::FirstLine(text, kLineLimit));
    }
    const int count = db.letterCount(letter);
    // With 3 records left, a request for record 3 gives 2. The inner max keeps the upper bound at
    // 0 for an empty letter, as std::clamp must not get an upper bound below the lower one.
    const int current = std::clamp(record, 0, std::max(count - 1, 0));
    db.setCurrent(letter, current);
    if (count > 0)
      plat::sendMessage(list, plat::list::SetCurSel, static_cast<plat::WParam>(current));
  }
  showRecord(p);
}

// ---- the record editor ---------------------------------------------------------------

struct EditorState {
  std::string caption;
  std::string text;
};
// Points at a local of runRecordEditor and is null when no editor is open. It carries the text in
// and the result out.
EditorState* editorState = nullptr;
plat::WindowProc editorTextProc = nullptr;

// Replaces the text control's own procedure so that Return breaks the line and F1 means Ok. Other
// messages go on to the saved procedure.
plat::Result recordTextProc(plat::Window w, plat::MessageId m, plat::WParam wp, plat::LParam lp) {
  // Without this answer the dialog manager would take Return for itself and the control would not
  // see the key.
  if (m == plat::msg::GetDialogCode) return plat::dlgc::WantAllKeys;
  if (m == plat::msg::KeyDown && wp == plat::vk::Return) {
    plat::sendMessage(w, plat::edit::ReplaceSel, 0, reinterpret_cast<plat::LParam>("\r\n"));
    return 0;
  }
  // The key-down above has already inserted the break. The '\r' character that Windows makes from
  // the same key must be swallowed, or a second break would follow.
  if (m == plat::msg::Char && wp == '\r') return 0;
  if (m == plat::msg::KeyDown && wp == plat::vk::F1) {
    // Posted, not sent, so this key message is finished before the dialog handles Ok.
    plat::postMessage(plat::parentOf(w), plat::msg::Command, kEditorOk, 0);
    return 0;
  }
  return plat::callWindowProc(editorTextProc, w, m, wp, lp);
}

// F1 on the editor's buttons also means "Ok (F1)".
plat::WindowProc editorButtonProcs[2] = {};
plat::Result editorButtonProc(plat::Window w, plat::MessageId m, plat::WParam wp, plat::LParam lp) {
  // The two buttons share this procedure, and the slot finds the one each had before: 0 for Ok, 1
  // for Cancel. The order must match the one used in recordEditorProc.
  const std::size_t slot = plat::idOf(w) == kEditorOk ? 0 : 1;
  if (m == plat::msg::KeyDown && wp == plat::vk::F1) {
    plat::postMessage(plat::parentOf(w), plat::msg::Command, kEditorOk, 0);
    return 0;
  }
  return plat::callWindowProc(editorButtonProcs[slot], w, m, wp, lp);
}

// Counts ASCII letters and digits only. For "  -Bob" it sets first to 3; when it returns false,
// first is left unchanged.
bool hasLetterOrDigit(std::string_view text, std::size_t* first) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      *first = i;
      return true;
    }
  }
  return false;
}

plat::Result recordEditorProc(plat::Window d, plat::MessageId m, plat::WParam wp, plat::LParam) {
  if (m == plat::msg::InitDialog) {
    plat::setWindowText(d, editorState->caption);
    const plat::Window text = plat::dialogItem(d, kEditorText);
    editorTextProc = plat::subclassWindow(text, recordTextProc);
    editorButtonProcs[0] = plat::subclassWindow(plat::dialogItem(d, kEditorOk), editorButtonProc);
    editorButtonProcs[1] =
        plat::subclassWindow(plat::dialogItem(d, plat::id::Cancel), editorButtonProc);
    plat::sendMessage(text, plat::edit::LimitText, database::kMaxRecordLength);
    plat::setWindowText(text, editorState->text);
    plat::setFocus(text);
    // Zero tells the dialog manager to leave the focus where it was just set.
    return 0;
  }
  if (m != plat::msg::Command) return 0;
  switch (wp) {
    case kEditorOk: {
      const std::string text = plat::dialogItemText(d, kEditorText, database::kMaxRecordLength + 1);
      std::size_t first = 0;
      if (!hasLetterOrDigit(text, &first)) {
        // A text without a letter or digit is treated as a cancel, so the callers store nothing.
        plat::endDialog(d, plat::id::Cancel);
        return 1;
      }
      // Drops whatever precedes the first letter or digit: "--Smith" is returned as "Smith".
      editorState->text = text.substr(first);
      plat::endDialog(d, plat::id::Ok);
      return 1;
    }
    case plat::id::Cancel:
      plat::endDialog(d, plat::id::Cancel);
      return 1;
    case plat::id::Ok: {
      // Return reaching the dialog itself starts a new line at the end.
      const plat::Window text = plat::dialogItem(d, kEditorText);
      plat::setWindowText(text, plat::windowText(text) + "\r\n");
      return 1;
    }
    default:
      return 0;
  }
}

// Returns the text only when the dialog ended with Ok; any other result gives nullopt, and the
// callers then leave the database alone.
std::optional<std::string> runRecordEditor(Program& p, std::string caption, std::string text) {
  EditorState state{std::move(caption), std::move(text)};
  editorState = &state;
  const plat::Result result = plat::dialogBox(p.module(), std::string(resources::kRecordDialog),
                                              p.mainWindow(), recordEditorProc);
  editorState = nullptr;
  if (result != plat::id::Ok) return std::nullopt;
  return state.text;
}

// Shared ending of New and Edit. A stored record is shown under the letter worked out from its
// normalised text; after any other outcome the view goes to the first record of the current
// letter.
void afterInsert(Program& p, database::InsertOutcome outcome, std::string_view text) {
  p.host().reportOverflow();
  if (outcome == database::InsertOutcome::Failed) {
    plat::messageBox(p.mainWindow(), " Write To File Failure ", "", plat::mb::Ok);
  }
  refreshLetterButtons(p);
  const int letter = database::RecordLetter(database::NormaliseRecordText(text));
  showLetter(p, outcome == database::InsertOutcome::Stored ? letter : p.database().currentLetter(),
             outcome == database::InsertOutcome::Stored ? p.database().currentRecord() : 0);
}

void newRecord(Program& p) {
  if (!p.openDatabase()) return;
  const auto text = runRecordEditor(p, "New Database Record", "");
  if (!text) return;
  // Created after the editor has closed, so the wait cursor covers the database work and redrawing
  // but not the typing.
  plat::WaitCursor wait;
  afterInsert(p, p.database().insertRecord(*text), *text);
}

void editRecord(Program& p) {
  if (!plat::isEnabled(item(p, cmd::EditRecord))) return;
  const auto current = p.database().currentRecordText();
  if (!current) return;
  const auto text = runRecordEditor(p, "Edit Database Record", *current);
  if (!text) return;
  plat::WaitCursor wait;
  afterInsert(p, p.database().replaceCurrentRecord(*text), *text);
}

void deleteRecord(Program& p) {
  // DeleteEnquiry leads here as well, so the button's state is the common test for both commands.
  if (!plat::isEnabled(item(p, cmd::DeleteRecord))) return;
  database::Database& db = p.database();
  const auto current = db.currentRecordText();
  if (!current) return;
  const std::string question = "Ok to delete " + database::FirstLine(*current, 64) + " ?";
  if (plat::messageBox(p.mainWindow(), question, "Kestrune", plat::mb::YesNo) != plat::id::Yes) {
    return;
  }
  plat::WaitCursor wait;
  // Read before the deletion, which may move the current position. The same number afterwards
  // means the record that followed, or the new last one once showLetter has clamped it.
  const int letter = db.currentLetter();
  const int record = db.currentRecord();
  if (!db.deleteCurrentRecord()) {
    plat::messageBox(p.mainWindow(), " Write To File Failure ", "", plat::mb::Ok);
  }
  refreshLetterButtons(p);
  if (db.letterCount(letter) > 0) {
    showLetter(p, letter, record);
  } else {
    showLetter(p, database::LetterAfterDelete(db.index(), letter), 0);
  }
}

void search(Program& p) {
  plat::WaitCursor wait;
  plat::setWindowText(item(p, kSearchResult), "");
  const std::string text = plat::windowText(item(p, kSearchText), kSearchLimit + 1);
  if (text.empty()) {
    plat::setFocus(item(p, kSearchText));
    return;
  }
  if (p.database().search(text)) {
    // The search has moved the database's current position to the match, so showing that position
    // is enough.
    showLetter(p, p.database().currentLetter(), p.database().currentRecord());
    return;
  }
  plat::messageBeep(0);
  plat::setFocus(item(p, kSearchText));
  plat::setWindowText(item(p, kSearchResult), "Text not found");
}

// Branches that break end with the focus on the letter list, ready for the arrow keys. Search
// returns instead, because it places the focus itself when nothing is found.
void onDirectoryCommand(Program& p, std::uint16_t id, std::uint16_t note) {
  database::Database& db = p.database();
  if (id == kLetterList) {
    if (note != plat::list::SelChange) return;
    const plat::Result row = plat::sendMessage(item(p, kLetterList), plat::list::GetCurSel);
    // A negative row means that nothing is selected, and the current record is then kept.
    if (row >= 0) db.setCurrent(db.currentLetter(), static_cast<int>(row));
    showRecord(p);
    return;
  }
  if (id >= cmd::FirstLetter && id <= cmd::LastLetter) {
    const int letter = id - cmd::FirstLetter;
    // A click on the letter already shown, or on an empty one, leaves the list alone and just
    // moves the focus.
    if (db.isOpen() && letter != db.currentLetter() && db.letterCount(letter) > 0) {
      showLetter(p, letter, 0);
    }
  } else {
    switch (id) {
      case cmd::NewRecord:
        newRecord(p);
        break;
      case cmd::EditRecord:
        editRecord(p);
        break;
      case cmd::DeleteRecord:
      case cmd::DeleteEnquiry:
        deleteRecord(p);
        break;
      case cmd::Search:
        search(p);
        return;
      case cmd::DialNumber:
        p.engine().modem().DialNumberForVoice(db.currentRecordText());
        return;
      default:
        return;
    }
  }
  plat::setFocus(item(p, kLetterList));
}

}  // namespace

void refreshDirectory(Program& p) {
  refreshLetterButtons(p);
  showLetter(p, p.database().currentLetter(), p.database().currentRecord());
}

plat::Result directoryWindowProc(plat::Window w, plat::MessageId m, plat::WParam wp,
                                 plat::LParam lp) {
  Program* p = Program::current();
  // Messages can arrive while no Program is current; they get the default handling.
  if (!p) return plat::defWindowProc(w, m, wp, lp);
  switch (m) {
    case plat::msg::EraseBackground:
      return eraseWhite(w, wp);
    case plat::msg::Command:
      // Uses the 16-bit Windows layout of a command: the control id in wParam and the notification
      // code in the high word of lParam.
      onDirectoryCommand(*p, static_cast<std::uint16_t>(wp), plat::hiWord(lp));
      return 0;
    default:
      return plat::defWindowProc(w, m, wp, lp);
  }
}

}  // namespace kestrune::windows
