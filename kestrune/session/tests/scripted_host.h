/*
 * Stands in for the user interface and the database, so that an engine can run without either.
 * Calls that show something append to a list or overwrite the last state, and the test compares
 * these afterwards. A dialog call first logs its request, then takes the next answer from the
 * front of its own queue; with the queue empty it returns a fixed reply instead of waiting.
 */
#pragma once
// An EngineHost for tests: records what the engine shows and answers its dialogs
// from scripts queued by the test.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kestrune/session/engine_host.h"
#include "platform/dos/file.h"

namespace kestrune::session::testing {

// Clearing the status or result lines drops what was recorded before, while dialogue, titles and
// boxes keep their whole history in order.
class ScriptedHost : public EngineHost {
 public:
  void clearStatusLines() override { status.clear(); }
  void addStatusLine(std::string_view text) override { status.emplace_back(text); }
  void clearResultLines() override { results.clear(); }
  void addResultLine(std::string_view text) override { results.emplace_back(text); }
  void addDialogueLine(std::string_view text) override { dialogue.emplace_back(text); }
  void showResultsView() override { resultsShowing = true; }
  void showDialogueView() override { resultsShowing = false; }
  bool resultsViewShowing() const override { return resultsShowing; }
  // Keeps just the latest enquiry. The index is taken out of the batch now, as the table may have
  // moved on when the test looks.
  void showEnquiry(const BatchTable& batch, const EnquiryFields& fields) override {
    shownIndex = batch.currentIndex();
    shown = fields;
  }
  void focusEnquiryField(EnquiryField field) override { focused = field; }
  void setCallControlsEnabled(bool enabled) override { controlsEnabled = enabled; }
  void setTitle(std::string_view title) override { titles.emplace_back(title); }
  // Recorded as a marker among the titles, so a test can check that the restore came after the
  // titles set before it.
  void restoreModeTitle() override { titles.emplace_back("<mode>"); }
  void setBusyCursor(bool) override {}
  void beep() override { ++beeps; }
  void messageBox(std::string_view text, std::string_view caption) override {
    boxes.push_back(std::string(text) + "|" + std::string(caption));
  }
  LocalityChoice chooseLocality(const LocalityList& list) override {
    // ADD_FAILURE marks the test as failed but does not leave the method, so the engine still gets
    // an answer and runs on.
    if (dialogsForbidden) ADD_FAILURE() << "chooseLocality opened while nobody may be asked";
    localityLists.push_back(list);
    if (localityAnswers.empty()) return {};
    // Copied before pop_front, which destroys the element that front refers to.
    auto answer = localityAnswers.front();
    localityAnswers.pop_front();
    return answer;
  }
  NamesChoice chooseNames(const NamesList& list) override {
    if (dialogsForbidden) ADD_FAILURE() << "chooseNames opened while nobody may be asked";
    namesLists.push_back(list);
    if (namesAnswers.empty()) return {};
    auto answer = namesAnswers.front();
    namesAnswers.pop_front();
    return answer;
  }
  NotFoundChoice chooseNotFoundAction(const NotFoundDialog& dialog) override {
    if (dialogsForbidden) ADD_FAILURE() << "chooseNotFoundAction opened while nobody may be asked";
    notFoundDialogs.push_back(dialog);
    if (notFoundAnswers.empty()) return NotFoundChoice::NextEnquiry;
    auto answer = notFoundAnswers.front();
    notFoundAnswers.pop_front();
    return answer;
  }
  // fields is input and output: it is overwritten only when the queued answer holds a value.
  // Cancel and an empty queue both return false and leave it as it was.
  bool editEnquiry(EnquiryFields& fields) override {
    if (dialogsForbidden) ADD_FAILURE() << "editEnquiry opened while nobody may be asked";
    ++editDialogs;
    // Runs before the queue is looked at, so the hook may itself queue the answer to this dialog.
    if (duringDialog) duringDialog();
    if (editAnswers.empty()) return false;
    auto answer = editAnswers.front();
    editAnswers.pop_front();
    if (answer) fields = *answer;
    return answer.has_value();
  }
  void printResults(std::string_view path) override { printed.emplace_back(path); }
  void terminalShow(char c) override { terminal.push_back(c); }

  std::vector<std::string> status, results, dialogue, titles, boxes, printed;
  std::string terminal;
  bool resultsShowing = false;
  bool controlsEnabled = true;
  std::size_t shownIndex = 0;
  EnquiryFields shown;
  EnquiryField focused = EnquiryField::Postcode;
  int beeps = 0;
  int editDialogs = 0;
  std::vector<LocalityList> localityLists;
  std::vector<NamesList> namesLists;
  std::vector<NotFoundDialog> notFoundDialogs;
  std::deque<LocalityChoice> localityAnswers;
  std::deque<NamesChoice> namesAnswers;
  std::deque<NotFoundChoice> notFoundAnswers;
  std::deque<std::optional<EnquiryFields>> editAnswers;  // nullopt = Cancel
  // Every dialog fails the test while set: hands-off calls must never ask.
  bool dialogsForbidden = false;
  // Runs inside EDITDLG, as a nested event loop would.
  std::function<void()> duringDialog;
};

// Records what reaches the database.
class RecordingMerger : public RecordMerger {
 public:
  MergeOutcome mergeFile(std::string_view path) override {
    // The content is read during the call, so later changes to the file do not matter. An
    // unreadable file still adds an entry, which keeps one entry for each call.
    merged.push_back(plat::dos::readFile(path).value_or("<unreadable>"));
    // The second value is 1 or 0 by succeed alone; it is not counted from the file.
    return {succeed, succeed ? 1 : 0};
  }
  std::vector<std::string> merged;
  bool succeed = true;
};

}  // namespace kestrune::session::testing
