/*
 * Carries out what a call session asks of its user interface on the windows of the Program it
 * refers to. Requests come in session terms, such as a line of text, a field or a list to choose
 * from, and are turned into control numbers, list messages or dialogs. Choices made in dialogs go
 * back to the caller as return values. The host keeps no view state of its own: which list is
 * showing is asked of the Program each time. The overflow report is the exception to direct
 * passing, as its texts reach the dialog through a variable of this file.
 */
#include "window_host.h"

#include "directory_window.h"
#include "engine_dialogs.h"
#include "kestrune/database/record_text.h"
#include "kestrune_resources.h"
#include "platform/win/winapi.h"
#include "program.h"
#include "terminal_view.h"

namespace kestrune::windows {
namespace {

// Passed to addListLine with each line for the results and the dialogue; status lines pass 0
// instead.
constexpr int kResultLines = 21;
constexpr int kDialogueLines = 26;

// The numbers are those of the edit controls in the enquiry window and do not follow screen order.
// There is no default case, so a compiler can warn when a new field is left out; the return after
// the switch covers values outside the enumeration.
std::uint16_t fieldControl(session::EnquiryField field) {
  switch (field) {
    case session::EnquiryField::Locality:
      return 16;
    case session::EnquiryField::BuildingNumber:
      return 30;
    case session::EnquiryField::Street:
      return 19;
    case session::EnquiryField::Name:
      return 22;
    case session::EnquiryField::Postcode:
      return 23;
  }
  return 16;
}

// The letters and the overflow list's name for DWARNDLG.
std::pair<std::string, std::string> overflowTexts;

// Fills in the two texts when the dialog opens and closes it on any command, whichever control
// sent it. Returning 0 leaves other messages to the default handling.
plat::Result overflowProc(plat::Window d, plat::MessageId m, plat::WParam, plat::LParam) {
  if (m == plat::msg::InitDialog) {
    plat::setDialogItemText(d, 100, overflowTexts.first);
    plat::setDialogItemText(d, 101, overflowTexts.second);
    return 1;
  }
  if (m == plat::msg::Command) {
    plat::endDialog(d, plat::id::Ok);
    return 1;
  }
  return 0;
}

}  // namespace

void WindowHost::clearStatusLines() {
  plat::sendMessage(program_.control(ChildWindow::CallStatus, 135), plat::list::ResetContent);
}

void WindowHost::addStatusLine(std::string_view text) {
  program_.addListLine(program_.control(ChildWindow::CallStatus, 135), text, 0);
  // The cost box appears with the connection and goes with the call.
  plat::invalidateRect(program_.child(ChildWindow::CallStatus), std::nullopt, false);
}

void WindowHost::clearResultLines() {
  plat::sendMessage(program_.control(ChildWindow::Dialogue, 113), plat::list::ResetContent);
}

// Lines go into list 113 whether or not it is showing, so the results are complete when the user
// switches to them. The dialogue list 118 works the same way.
void WindowHost::addResultLine(std::string_view text) {
  program_.addListLine(program_.control(ChildWindow::Dialogue, 113), text, kResultLines);
}

void WindowHost::addDialogueLine(std::string_view text) {
  program_.addListLine(program_.control(ChildWindow::Dialogue, 118), text, kDialogueLines);
}

void WindowHost::showResultsView() {
  // toggleView flips the view, so without this test a second request for the results would bring
  // the dialogue back.
  if (program_.dialogueShowing()) program_.toggleView();
}

void WindowHost::showDialogueView() {
  if (!program_.dialogueShowing()) program_.toggleView();
}

bool WindowHost::resultsViewShowing() const { return !program_.dialogueShowing(); }

// Both arguments are ignored because the Program shows the current enquiry from its own batch. The
// batch list is refreshed as well, so its row agrees with the fields.
void WindowHost::showEnquiry(const session::BatchTable&, const session::EnquiryFields&) {
  program_.showEnquiry();
  program_.refreshBatchList();
}

void WindowHost::focusEnquiryField(session::EnquiryField field) {
  plat::setFocus(program_.control(ChildWindow::EnquiryDetails, fieldControl(field)));
}

void WindowHost::setCallControlsEnabled(bool enabled) { program_.setCallControlsEnabled(enabled); }

void WindowHost::setTitle(std::string_view title) { program_.setTitle(title); }

void WindowHost::restoreModeTitle() { program_.restoreModeTitle(); }

void WindowHost::setBusyCursor(bool busy) {
  plat::setCursor(busy ? plat::Cursor::Wait : plat::Cursor::Arrow);
}

void WindowHost::beep() { plat::messageBeep(0); }

void WindowHost::messageBox(std::string_view text, std::string_view caption) {
  plat::messageBox(program_.mainWindow(), text, caption, plat::mb::Ok);
}

session::LocalityChoice WindowHost::chooseLocality(const session::LocalityList& list) {
  return runLocalityDialog(program_, list);
}

session::NamesChoice WindowHost::chooseNames(const session::NamesList& list) {
  return runNamesDialog(program_, list);
}

session::NotFoundChoice WindowHost::chooseNotFoundAction(const session::NotFoundDialog& dialog) {
  return runNotFoundDialog(program_, dialog);
}

// The fields are handed on by reference, so the dialog works on the caller's own copy; the result
// is the dialog's answer.
bool WindowHost::editEnquiry(session::EnquiryFields& fields) {
  return runEditEnquiryDialog(program_, fields);
}

void WindowHost::printResults(std::string_view capturePath) {
  printCaptureFile(program_, capturePath);
}

void WindowHost::terminalShow(char c) { showTerminalCharacter(program_, c); }

void WindowHost::reportOverflow() {
  const auto& overflow = program_.database().overflow();
  // Without an overflow no dialog opens, so the call can be made unconditionally. The flag is only
  // read here, not cleared.
  if (!overflow.happened) return;
  std::string letters;
  for (int i = 0; i < static_cast<int>(overflow.letters.size()); ++i) {
    // The position in the table identifies the letter. Each flagged one adds its symbol and a
    // space, so two flagged letters make a text of four characters, the last a space.
    if (!overflow.letters[static_cast<std::size_t>(i)]) continue;
    letters.push_back(database::LetterSymbol(i));
    letters.push_back(' ');
  }
  // Must be set before the dialog opens, because overflowProc reads it while handling InitDialog.
  overflowTexts = {letters, overflow.fileName};
  plat::dialogBox(program_.module(), std::string(resources::kOverflowDialog), program_.mainWindow(),
                  overflowProc);
}

void WindowHost::showDirectory() { refreshDirectory(program_); }

void WindowHost::resetTerminalPosition() { resetTerminalView(program_); }

}  // namespace kestrune::windows
