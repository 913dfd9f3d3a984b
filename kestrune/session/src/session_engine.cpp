/*
 * Runs an enquiry call over the modem, from dialling to merging what was captured. Outside
 * terminal mode PollPort passes received bytes to FeedCharacter, which builds screen lines for the
 * capture and matches the prompt buffer against PromptTable; answerPrompt then replies from
 * fields_, the working copy of the current batch record. NextEnquiry moves the batch on and leaves
 * a pending action for a later prompt to carry out. StartSession opens the port and resets the
 * state before dialling, and EndSession counts, hangs up and stores. While busy_ is set, no
 * received byte is taken in.
 */
#include "kestrune/session/session_engine.h"

#include <algorithm>
#include <array>

#include "kestrune/session/text_helpers.h"
#include "platform/dos/clock.h"
#include "platform/dos/file.h"
#include "platform/dos/textfile.h"

namespace kestrune::session {
namespace {

constexpr char kDel = 127;
constexpr std::string_view kWriteFailure = " Write To File Failure ";

// Marks the engine busy for a scope and restores the previous state, so that a
// nested event loop inside a dialog or a wait cannot feed the engine again.
class BusyScope {
 public:
  explicit BusyScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  // Scopes nest: EndSession called from FeedCharacter ends its own scope with the flag still set,
  // because that is how it found it.
  ~BusyScope() { flag_ = was_; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& flag_;
  bool was_;
};

bool isPrintable(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // Byte 127 counts as printable, so it can take up a column and a place in the prompt buffer.
  return byte >= 32 && byte <= 127;
}

// Fields are the pieces of a line separated by two or more blanks; a field ended
// by a double blank keeps one trailing blank.
std::vector<std::string> splitFields(std::string_view line) {
  // "Smith J  12 High St" gives "Smith J " and "12 High St"; blanks before a field are skipped.
  std::vector<std::string> fields;
  std::string field;
  for (char c : line) {
    if (c != ' ') {
      field.push_back(c);
    } else if (field.empty()) {
      continue;
    } else if (field.back() == ' ') {
      fields.push_back(std::move(field));
      field.clear();
    } else {
      field.push_back(c);
    }
  }
  if (!field.empty()) fields.push_back(std::move(field));
  return fields;
}

// An empty field is answered with a dot.
std::string fieldOrDot(const std::string& text) { return text.empty() ? std::string(".") : text; }

// A 1-3 byte name or locality is sent as an exact match.
void markShortText(std::string& text) {
  // A second pass changes nothing: "Ely" becomes "Ely;", which is too long for the test, and "Ay;"
  // already ends in the mark.
  if (!text.empty() && text.size() <= 3 && text.back() != ';') text.push_back(';');
}

}  // namespace

SessionEngine::SessionEngine(Port& port, const Settings& settings, BatchTable& batch,
                             EngineHost& host, RecordMerger& merger)
    : modem_(port, settings, host),
      settings_(settings),
      batch_(batch),
      host_(host),
      merger_(merger) {
  if (!batch_.atEnd()) fields_ = batch_.load(batch_.currentIndex());
}

void SessionEngine::storeFields() {
  ClampFields(fields_);
  if (!batch_.atEnd()) batch_.store(batch_.currentIndex(), fields_);
}

// ---- receiving ---------------------------------------------------------------

void SessionEngine::PollPort() {
  if (busy_ || !modem_.isOpen()) return;
  Port& port = modem_.port();
  // Read even when nothing is waiting: only the read reports a line that has
  // gone away.
  std::array<char, kReadChunkBytes> buffer{};
  const int waiting = port.waiting();
  const std::size_t wanted =
      waiting <= 0 ? buffer.size()
                   : std::min<std::size_t>(buffer.size(), static_cast<std::size_t>(waiting));
  const PortRead read = port.read(std::span<char>(buffer.data(), wanted));
  if (read.error) {
    port.clearError();
    if (read.lineLost) {
      // A vanished device fails every read: say so once and treat it as the
      // carrier going away.
      if (!lineLostReported_) host_.messageBox("Error", "Comm Read Error");
      lineLostReported_ = true;
      // EndSession closes the port itself; without a session, as in terminal mode, it must be
      // closed here.
      if (sessionRunning()) {
        EndSession();
      } else {
        modem_.ClosePort();
      }
      return;
    }
    // An error with the line still up gives up this read but not the call.
    host_.messageBox("Error", "Comm Read Error");
    return;
  }
  const auto count =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(read.count, 0)), wanted);
  for (std::size_t i = 0; i < count; ++i) {
    // In terminal mode the bytes go straight to the window: no line is captured and no prompt
    // answered.
    if (terminalMode_) {
      host_.terminalShow(buffer[i]);
    } else {
      FeedCharacter(buffer[i]);
    }
    // Nothing more is fed once the session has closed the port.
    if (!modem_.isOpen()) break;
  }
}

// The character is used twice: first for the screen line and its capture, then for the prompt
// buffer. A completed line is therefore handled before a prompt that ends with the same character.
void SessionEngine::FeedCharacter(char c) {
  if (busy_) return;
  BusyScope busy(busy_);

  bool completed = false;
  if (isPrintable(c)) {
    completed = screen_.addPrintable(c);
  } else if (c == '\n') {
    screen_.completeLine();
    completed = true;
  }
  if (completed) {
    const std::string line(screen_.lastCompleted());
    // A carrier lost in the middle of a details display ends the capture; the
    // modem's text is not an entry's field.
    if (state_.capturing && line == PromptTable[static_cast<int>(Prompt::NoCarrier)]) {
      state_.capturing = false;
      state_.skipNextLine = false;
      host_.addDialogueLine(line);
      EndSession();
      return;
    }
    onLineCompleted(line);
  }
  // Entry text must not be taken for a prompt. The blank line that ends a capture has cleared the
  // flag by now, so its line feed goes on to empty the prompt buffer.
  if (state_.capturing) return;

  if (isPrintable(c)) {
    // A refused character stands inside brackets and gives nothing new to match.
    if (!prompt_.add(c)) return;
    // Modem failures count only between dialling and connecting; later the same words may be part
    // of the service's text.
    if (state_.dialling && !state_.connected) {
      for (std::string_view failure : ModemFailureTable) {
        if (prompt_.contains(failure)) {
          host_.addStatusLine(failure);
          prompt_.clear();
          EndSession();
          return;
        }
      }
    }
  }
  if (state_.awaitingEchoEnd && (c == '\r' || c == '\n')) {
    // The echo of an answer ends at its line end, CR or LF: a service that
    // echoes with CR alone prompts on the same line.
    state_.awaitingEchoEnd = false;
    prompt_.clear();
    return;
  }
  if (c == '\r' || c == ':' || c == '.') {
    // At this point c is ':' or '.', still inside the echo of an answer; "St. Ives" must not be
    // matched halfway.
    if (state_.awaitingEchoEnd) return;
    // The first match wins, so the order of PromptTable decides when the buffer holds two prompts.
    for (std::size_t i = 0; i < PromptTable.size(); ++i) {
      if (prompt_.contains(PromptTable[i])) {
        prompt_.clear();
        answerPrompt(static_cast<Prompt>(i));
        prompt_.clear();
        return;
      }
    }
  } else if (c == '\n') {
    prompt_.clear();
  }
}

void SessionEngine::onLineCompleted(std::string_view line) {
  // Once an entry is complete the dialogue comes back to the front, if the settings ask for it.
  if (host_.resultsViewShowing() && !state_.capturing && sessionRunning() &&
      settings_.viewDialogue) {
    host_.showDialogueView();
  }
  host_.addDialogueLine(line);
  // Set by startCapture: the first line after the request is shown in the dialogue but is not part
  // of the entry.
  if (state_.skipNextLine) {
    state_.skipNextLine = false;
    return;
  }
  if (state_.capturing) captureLine(line);
}

// Dots in a line mark the end of an entry, so the line after it opens the next one, and a line
// that is empty without its dots ends the capture. With three entries sent at once,
// AnswerResultsPage counts the first and two such openings add the others; the empty line returns
// before it can count a fourth.
void SessionEngine::captureLine(std::string_view line) {
  std::string copy(line);
  state_.prevLineHadDots = state_.lineHadDots;
  state_.lineHadDots = StripDots(copy);
  if (copy.empty()) {
    state_.capturing = false;
    host_.addResultLine("");
    appendCapture("\r\n");
    return;
  }
  if (state_.prevLineHadDots) {
    ++state_.recordsCaptured;
    host_.addResultLine("");
    appendCapture("\r\n");
    state_.prevLineHadDots = false;
    // With all entries chosen the index steps on through the page; otherwise the header is that of
    // the entry asked for last.
    state_.entryIndex = state_.allChosen ? state_.entryIndex + 1 : lastTaken_;
    writeHeader(state_.entryIndex);
  }
  host_.showResultsView();
  for (const auto& field : splitFields(copy)) {
    host_.addResultLine(field);
    appendCapture(field + "\r\n");
  }
}

void SessionEngine::writeHeader(std::size_t entryIndex) {
  // An index past the headers or an empty header writes nothing.
  if (entryIndex >= entryHeaders_.size() || entryHeaders_[entryIndex].empty()) return;
  const std::string& header = entryHeaders_[entryIndex];
  host_.showResultsView();
  host_.addResultLine(header);
  appendCapture(header + "\r\n");
}

void SessionEngine::appendCapture(std::string_view bytes) {
  if (plat::dos::appendToFile(kCaptureFileName, bytes)) return;
  // One message per session is enough; StartSession clears the flag. While it is set EndSession
  // keeps the capture file, even if the merge reports success.
  if (!captureWriteFailed_) host_.messageBox(kWriteFailure, "");
  captureWriteFailed_ = true;
}

// ---- answers -------------------------------------------------------------------

void SessionEngine::send(std::string_view text) { modem_.SendText(text); }

// Replies to prompts go through here so that FeedCharacter finds no prompt in their echo; the dial
// command goes through send instead, so the modem's replies are matched at once.
void SessionEngine::sendAnswer(std::string_view text) {
  send(text);
  state_.awaitingEchoEnd = true;
}

// Shows an error line for the current enquiry, with a blank line after it, in
// the results.
void SessionEngine::reportEnquiryError(std::string_view text) {
  host_.showResultsView();
  host_.addResultLine("Error : " + std::string(text));
  host_.addResultLine("");
}

// Leaves a results page without taking an entry: on to the next enquiry, or out
// of the search when the batch is done.
void SessionEngine::leaveResultsForNextEnquiry() {
  // Must come first: it sets the pending action that picks the reply. Clearing the action
  // afterwards keeps it from answering the next enquiry's results page.
  NextEnquiry();
  sendAnswer(state_.pendingAction == PendingAction::Finished ? std::string(1, kDel) : "M\r");
  state_.pendingAction = PendingAction::None;
}

// Leaves a locality list without choosing: DEL takes the service back to its
// main menu, where the next enquiry starts (or the session ends).
void SessionEngine::leaveLocalityListForNextEnquiry() {
  NextEnquiry();
  sendAnswer(std::string(1, kDel));
  // Finished stays, so that a locality prompt is answered with DEL again.
  if (state_.pendingAction != PendingAction::Finished) state_.pendingAction = PendingAction::None;
}

// In hands-off mode nobody is there to answer a dialog, and a call left waiting
// for one keeps costing: the enquiry is passed over instead, and the results say
// why. The caller moves the service on.
void SessionEngine::passOver(std::string_view why) {
  // Names the enquiry from fields_, so it has to run before NextEnquiry loads the next record.
  reportEnquiryError(fields_.name + ", " + fields_.locality + " - " + std::string(why));
}

void SessionEngine::answerPrompt(Prompt prompt) {
  switch (prompt) {
    case Prompt::Login:
      sendAnswer(fieldOrDot(settings_.userId) + "\r");
      break;
    case Prompt::Password:
      sendAnswer(fieldOrDot(settings_.password) + "\r");
      host_.addStatusLine("* Logged On");
      break;
    case Prompt::ReturnToContinue:
      sendAnswer("\r");
      break;
    case Prompt::MainMenu:
      // NextEnquiry sets this after the last record; E is then the last answer before the line is
      // hung up.
      if (state_.finishing) {
        sendAnswer("E\r");
        EndSession();
      } else {
        sendAnswer("N\r");
      }
      break;
    case Prompt::Locality:
      if (state_.pendingAction == PendingAction::Finished) {
        sendAnswer(std::string(1, kDel));
      } else {
        sendAnswer(fieldOrDot(fields_.locality) + "\r");
      }
      break;
    case Prompt::EnquiryType:
      sendAnswer(fields_.type == EnquiryType::Residential ? "r\r" : "b\r");
      break;
    case Prompt::Name:
    case Prompt::BusinessName:
      sendAnswer(fieldOrDot(fields_.name) + "\r");
      break;
    case Prompt::BuildingNumber:
      sendAnswer(fieldOrDot(fields_.buildingNumber) + "\r");
      break;
    case Prompt::Street:
      sendAnswer(fieldOrDot(fields_.street) + "\r");
      break;
    case Prompt::Postcode:
      sendAnswer(fieldOrDot(fields_.postcode) + "\r");
      break;
    case Prompt::Selection:
      AnswerLocalityPage();
      break;
    case Prompt::SecondarySearch:
      AnswerResultsPage();
      break;
    case Prompt::SessionEnded:
      EndSession();
      break;
    case Prompt::NoCarrier:
      if (sessionRunning()) EndSession();
      break;
    case Prompt::LocationNotFound:
      locationNotFound();
      break;
    case Prompt::Connect:
      // The band is chosen once, when the call is made.
      if (state_.dialling && !state_.connected) {
        // From here OnSecondTick counts time, and modem failure texts are no longer looked for.
        state_.connected = true;
        host_.addStatusLine("* Connected to Phonebase");
        band_ = ChooseRateBand(plat::dos::localTime());
      }
      break;
    case Prompt::NameNotFound:
      nameNotFound();
      break;
    case Prompt::BuildingNumberRejected:
    case Prompt::PostcodeRejected:
      detailsRejected(prompt);
      break;
    case Prompt::LoginIncorrect:
      // The call ends before the dialog opens, so no line is held while the message waits to be
      // read.
      EndSession();
      host_.messageBox("Check that your user ID and password are set correctly", "Log-in error");
      break;
  }
}

// ---- pages ---------------------------------------------------------------------

void SessionEngine::AnswerLocalityPage() {
  const LocalityPage page = ParseLocalityPage(screen_);
  state_.firstItemNumber = page.firstItemNumber;
  if (page.items.empty()) {
    reportEnquiryError(fields_.locality + " - no locality list");
    leaveLocalityListForNextEnquiry();
    return;
  }
  if (settings_.handsOff) {
    passOver("locality list passed over");
    leaveLocalityListForNextEnquiry();
    return;
  }
  AlarmBeep();
  LocalityList list;
  list.items = page.items;
  list.heading = page.caption;
  list.pageNumber = state_.pageCounter + 1;
  // A full page is taken as a sign that more may follow.
  list.nextPageOffered = page.items.size() == kPageEntryLimit;
  const LocalityChoice choice = host_.chooseLocality(list);
  if (choice.nextPage && list.nextPageOffered) {
    sendAnswer("+\r");
    ++state_.pageCounter;
    host_.addStatusLine("* Searching ...");
    return;
  }
  // An index past the end takes the last item; the list is known not to be empty here.
  const std::size_t index = std::min(choice.index, page.items.size() - 1);
  sendAnswer(std::to_string(LocalityAnswerNumber(index, page.firstItemNumber)) + "\r");
  state_.pageCounter = 0;
}

void SessionEngine::startCapture(std::size_t entryIndex) {
  state_.skipNextLine = true;
  state_.capturing = true;
  state_.entryIndex = entryIndex;
  // Dots left from an earlier entry would make the first new line look like another entry and
  // count it twice.
  state_.lineHadDots = state_.prevLineHadDots = false;
}

// A page is worked through over several calls, one for each return of the results prompt. With
// entries 1 and 3 of four chosen, this call sends "qb", the next "qd", and the one after that
// carries out the pending action, such as "M" for the next enquiry.
void SessionEngine::AnswerResultsPage() {
  // A. Chosen entries still waiting to be displayed.
  if (!selectionQueue_.empty()) {
    ++state_.recordsCaptured;
    const std::size_t index = selectionQueue_.front();
    selectionQueue_.pop_front();
    lastTaken_ = index;
    sendAnswer(std::string("q") + static_cast<char>('a' + index) + "\r");
    writeHeader(index);
    startCapture(index);
    if (state_.viewNextPage) state_.pendingAction = PendingAction::NextPage;
    return;
  }
  // B. An action is pending.
  switch (state_.pendingAction) {
    case PendingAction::None:
      break;
    case PendingAction::NextEnquiry:
      sendAnswer("M\r");
      state_.pendingAction = PendingAction::None;
      return;
    case PendingAction::Finished:
      // The action is left set, unlike the others here, because the locality prompt tests it as
      // well.
      sendAnswer(std::string(1, kDel));
      return;
    case PendingAction::Phonetic:
      sendAnswer("P\r");
      host_.addStatusLine("* Searching ...");
      state_.pendingAction = PendingAction::None;
      return;
    case PendingAction::ExpandLocality:
      sendAnswer("X\r");
      host_.addStatusLine("* Searching ...");
      state_.pendingAction = PendingAction::None;
      return;
    case PendingAction::NextPage:
      sendAnswer("+\r");
      ++state_.pageCounter;
      state_.pendingAction = PendingAction::None;
      return;
  }
  // C. A new page.
  entryHeaders_ = {};
  const std::string_view heading = screen_.lineAbove(2);
  const std::int64_t expected = ReadNumber(heading);
  // Two equal numbers in the heading are taken to mean that nothing follows this page; 8 and 20
  // mean that more does.
  state_.morePages = ReadSecondNumber(heading) != expected;
  if (expected == -1) {
    reportEnquiryError(fields_.name + "- entry not found");
    leaveResultsForNextEnquiry();
    return;
  }
  ResultsPage page = ParseResultsPage(screen_, expected);
  entryHeaders_ = page.headers;
  bool chosen = false;
  selectionQueue_.clear();
  if (page.entries.empty()) {
    // A heading that claims no entries (or a page with none that can be read)
    // offers nothing to choose.
    state_.allChosen = false;
    state_.viewNextPage = false;
  } else if (page.entries.size() > 1 && settings_.handsOff) {
    passOver("names list passed over");
    state_.allChosen = false;
    state_.viewNextPage = false;
  } else if (page.entries.size() > 1) {
    AlarmBeep();
    NamesList list;
    list.entries = page.entries;
    list.heading = page.caption;
    list.pageNumber = state_.pageCounter + 1;
    list.morePages = state_.morePages;
    list.viewNextPage = state_.morePages && state_.pageCounter != 0;
    const NamesChoice choice = host_.chooseNames(list);
    for (std::size_t index : choice.selected) {
      // Indexes past the page, repeats and those beyond the queue's limit are dropped.
      if (index < page.entries.size() && selectionQueue_.size() < kSelectionQueueLimit &&
          std::find(selectionQueue_.begin(), selectionQueue_.end(), index) ==
              selectionQueue_.end()) {
        selectionQueue_.push_back(index);
      }
    }
    // Entries are asked for in page order, whatever order they were picked in.
    std::sort(selectionQueue_.begin(), selectionQueue_.end());
    chosen = !selectionQueue_.empty();
    state_.allChosen = selectionQueue_.size() == page.entries.size();
    state_.viewNextPage = state_.morePages && choice.viewNextPage;
  } else {
    // A single entry is taken without asking, in hands-off mode too.
    selectionQueue_.push_back(0);
    chosen = true;
    state_.allChosen = false;
    state_.viewNextPage = false;
  }

  if (!chosen) {
    if (state_.viewNextPage) {
      sendAnswer("+\r");
      ++state_.pageCounter;
      host_.addStatusLine("* Searching ...");
    } else {
      leaveResultsForNextEnquiry();
    }
    return;
  }

  // Counts the entry asked for now; with "q*" captureLine counts the rest as they arrive.
  ++state_.recordsCaptured;
  std::size_t entryIndex = 0;
  if (state_.allChosen) {
    sendAnswer("q*\r");
    // One answer fetches them all, so none may stay queued for the next call.
    selectionQueue_.clear();
  } else {
    entryIndex = selectionQueue_.front();
    selectionQueue_.pop_front();
    lastTaken_ = entryIndex;
    sendAnswer(std::string("q") + static_cast<char>('a' + entryIndex) + "\r");
  }
  startCapture(entryIndex);
  if (state_.viewNextPage) state_.pendingAction = PendingAction::NextPage;
  writeHeader(entryIndex);
  // The batch moves on while this entry is still to arrive. Entries left in the queue are served
  // before the pending action, and with a next page wanted the enquiry stays current.
  if (state_.pendingAction != PendingAction::NextPage) NextEnquiry();
}

// ---- error codes ---------------------------------------------------------------

bool SessionEngine::editEnquiry() {
  // Works on a copy, so a cancelled dialog stores nothing. False means the batch has moved on and
  // the caller must keep the pending action that NextEnquiry set.
  EnquiryFields edited = fields_;
  if (!host_.editEnquiry(edited)) {
    NextEnquiry();
    return false;
  }
  fields_ = edited;
  storeFields();
  host_.showEnquiry(batch_, fields_);
  return true;
}

// Sends nothing: the edited or next locality goes out when the service prompts for it.
void SessionEngine::locationNotFound() {
  reportEnquiryError(fields_.locality + " - location not found");
  if (settings_.handsOff) {
    NextEnquiry();
    return;
  }
  AlarmBeep();
  if (editEnquiry()) state_.pendingAction = PendingAction::None;
}

void SessionEngine::nameNotFound() {
  reportEnquiryError(fields_.name + ", " + fields_.locality + " - name not found");
  if (settings_.handsOff) {
    NextEnquiry();
    return;
  }
  AlarmBeep();
  NotFoundDialog dialog;
  dialog.phoneticUsed = state_.phoneticUsed;
  dialog.expandUsed = state_.expandUsed;
  dialog.lastEnquiry = batch_.currentIndex() + 1 >= batch_.count();
  NotFoundChoice choice = host_.chooseNotFoundAction(dialog);
  // A greyed choice cannot be taken.
  if ((choice == NotFoundChoice::SearchPhonetically && state_.phoneticUsed) ||
      (choice == NotFoundChoice::ExpandLocality && state_.expandUsed)) {
    choice = NotFoundChoice::NextEnquiry;
  }
  // The choice is only noted here; AnswerResultsPage sends the matching answer, such as "P" or
  // "X", when the results prompt comes.
  switch (choice) {
    case NotFoundChoice::SearchPhonetically:
      state_.pendingAction = PendingAction::Phonetic;
      state_.phoneticUsed = true;
      break;
    case NotFoundChoice::ExpandLocality:
      state_.pendingAction = PendingAction::ExpandLocality;
      state_.expandUsed = true;
      break;
    case NotFoundChoice::ChangeCallDetails:
      state_.phoneticUsed = state_.expandUsed = false;
      // Set before the edit: if the edit is cancelled, NextEnquiry replaces it; if not, the
      // results page is left with "M" while the batch still stands at this record.
      state_.pendingAction = PendingAction::NextEnquiry;
      editEnquiry();
      break;
    case NotFoundChoice::NextEnquiry:
      state_.phoneticUsed = state_.expandUsed = false;
      NextEnquiry();
      break;
  }
}

void SessionEngine::detailsRejected(Prompt code) {
  if (settings_.handsOff) {
    passOver(code == Prompt::BuildingNumberRejected ? "building number rejected, passed over"
                                                    : "postcode rejected, passed over");
    // The service asks for a locality again: the next enquiry starts there, and
    // nothing is left pending to answer its results page in its place.
    NextEnquiry();
    if (state_.pendingAction != PendingAction::Finished) state_.pendingAction = PendingAction::None;
    return;
  }
  AlarmBeep();
  if (editEnquiry()) state_.pendingAction = PendingAction::None;
}

// ---- batch and session ---------------------------------------------------------

void SessionEngine::loadCurrent() {
  if (batch_.atEnd()) return;
  fields_ = batch_.load(batch_.currentIndex());
  host_.showEnquiry(batch_, fields_);
}

void SessionEngine::NextEnquiry() {
  batch_.setCurrent(batch_.currentIndex() + 1);
  state_.phoneticUsed = state_.expandUsed = false;
  // Every enquiry's lists count their pages from the first.
  state_.pageCounter = 0;
  if (!batch_.atEnd()) {
    state_.pendingAction = PendingAction::NextEnquiry;
    loadCurrent();
  } else {
    // After the last record finishing makes the main menu prompt answer "E", and Finished steers
    // the prompts before it with DEL.
    state_.finishing = true;
    state_.pendingAction = PendingAction::Finished;
  }
}

void SessionEngine::AlarmBeep() {
  if (!settings_.alarm) return;
  for (int i = 0; i < 4; ++i) host_.beep();
}

void SessionEngine::StartSession() {
  if (sessionRunning()) return;
  BusyScope busy(busy_);
  // The batch is what is dialled: the windows store every change of the fields
  // into it as it is made.
  for (std::size_t i = 0; i < batch_.count(); ++i) {
    // The whole batch is checked before the port is opened, so a missing name or locality costs no
    // call.
    EnquiryFields record = batch_.load(i);
    const EnquiryFields before = record;
    markShortText(record.name);
    markShortText(record.locality);
    if (!(record == before)) {
      batch_.store(i, record);
      if (i == batch_.currentIndex()) {
        fields_ = batch_.load(i);
        host_.showEnquiry(batch_, fields_);
      }
    }
    if (record.name.empty() || record.locality.empty()) {
      AlarmBeep();
      std::string text;
      if (record.name.empty()) text += "Error : no name supplied\r";
      if (record.locality.empty()) text += "Error : no locality supplied\r";
      text += "Please enter more data";
      host_.messageBox(text, "Data Error");
      batch_.setCurrent(i);
      loadCurrent();
      host_.focusEnquiryField(record.locality.empty() ? EnquiryField::Locality
                                                      : EnquiryField::Name);
      return;
    }
  }
  if (!modem_.OpenPort()) {
    host_.beep();
    return;
  }
  lineLostReported_ = false;
  captureWriteFailed_ = false;
  connectedSeconds_ = 0;
  // Reset after the port has opened, so a failed open leaves the last session's figures and
  // results in place.
  state_ = SessionState{};
  state_.dialling = true;
  screen_.clear();
  prompt_.clear();
  selectionQueue_.clear();
  entryHeaders_ = {};
  host_.clearStatusLines();
  host_.addStatusLine("* Dialling ");
  host_.clearResultLines();
  if (host_.resultsViewShowing() && settings_.viewDialogue) host_.showDialogueView();
  batch_.setCurrent(0);
  loadCurrent();
  host_.setCallControlsEnabled(false);
  // Sent last, when state, buffers and batch are ready for the reply.
  send(settings_.dialCommand + settings_.numberToDial + "\r");
  state_.finishing = false;
}

void SessionEngine::hangUpAndRewind() {
  modem_.HangUp();
  batch_.setCurrent(0);
  loadCurrent();
}

// Returns false without a session, which tells HangUpCommand to hang up the bare line itself.
bool SessionEngine::EndSession() {
  if (!sessionRunning()) return false;
  BusyScope busy(busy_);
  host_.setBusyCursor(true);
  state_.capturing = false;
  const bool captured = state_.recordsCaptured > 0;
  if (state_.connected) {
    if (captured) appendCapture("\r\n\r\n");
    // Every connected call is paid for, so every one is counted, even when it
    // captured nothing.
    const int units = UnitsFor(connectedSeconds_, SecondsPerUnit(settings_, band_));
    const bool counted = AppendStatistics(
        settings_.statsFileName, StatisticsLine(units, static_cast<int>(batch_.count()),
                                                state_.recordsCaptured, connectedSeconds_));
    if (!counted) host_.messageBox(kWriteFailure, "");
  }
  // Read before hangUpAndRewind sets the index back to 0, which would make a finished batch look
  // aborted.
  host_.addStatusLine(batch_.currentIndex() < batch_.count() ? "* Session Aborted"
                                                             : "* Session Complete");
  hangUpAndRewind();
  state_.dialling = state_.connected = false;
  state_.awaitingEchoEnd = false;
  selectionQueue_.clear();
  host_.setCallControlsEnabled(true);
  AlarmBeep();
  if (!host_.resultsViewShowing() && captured) host_.showResultsView();
  // Printed before the merge, which may be followed by the removal of the file.
  if (settings_.printResults && captured) host_.printResults(kCaptureFileName);
  host_.setBusyCursor(false);
  // The port is closed before the merge, so the line is not held while records are stored.
  modem_.ClosePort();
  if (captured) {
    host_.setBusyCursor(true);
    host_.setTitle("Please wait, merging new records into database");
    const MergeOutcome outcome = merger_.mergeFile(kCaptureFileName);
    host_.restoreModeTitle();
    host_.setBusyCursor(false);
    // The capture file holds entries that were paid for: it goes only once they
    // are all in the database.
    if (outcome.complete && !captureWriteFailed_) {
      plat::dos::removeFile(kCaptureFileName);
    } else {
      host_.messageBox("Not every entry could be stored in the database; they are kept in dir.tmp",
                       "Kestrune");
    }
  }
  return true;
}

void SessionEngine::HangUpCommand() {
  BusyScope busy(busy_);
  if (!EndSession()) hangUpAndRewind();
}

void SessionEngine::OnSecondTick() {
  // A very long call stays at 65535 seconds in the cost and the statistics.
  if (state_.connected && connectedSeconds_ < 65535) ++connectedSeconds_;
}

CallCost SessionEngine::UpdateCallCost() const {
  CallCost cost;
  cost.seconds = connectedSeconds_;
  cost.band = band_;
  // The same sum as in EndSession, so units shown during the call agree with those in the
  // statistics.
  cost.units = UnitsFor(connectedSeconds_, SecondsPerUnit(settings_, band_));
  cost.pence = cost.units * settings_.pencePerUnit;
  cost.line = CostLine(cost.seconds, cost.units, cost.pence);
  return cost;
}

bool SessionEngine::openTerminalPort() {
  if (!modem_.OpenPort()) return false;
  // A newly opened line may be lost in its turn, and PollPort must report it again.
  lineLostReported_ = false;
  return true;
}

void SessionEngine::closeTerminalPort() { modem_.ClosePort(); }

}  // namespace kestrune::session
