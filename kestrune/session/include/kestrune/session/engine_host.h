#pragma once
// How the session engine reaches the user. The program's windows implement this;
// tests implement it with scripted answers. Every call returns before the engine
// goes on, and none of them may call back into the engine.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kestrune/session/batch.h"

namespace kestrune::session {

// What PLISTDLG shows: the locality page's items (empty rows where the numbering
// has gaps), the caption text, the page number, and whether "Next page" is offered.
struct LocalityList {
  std::vector<std::string> items;
  std::string heading;
  int pageNumber = 1;
  bool nextPageOffered = false;
};
struct LocalityChoice {
  bool nextPage = false;  // "Next page" was pressed
  std::size_t index = 0;  // otherwise the chosen row
};

// What LISTDLG shows. viewNextPage is the radio buttons' starting state; they are
// offered only when morePages.
struct NamesList {
  std::vector<std::string> entries;
  std::string heading;
  int pageNumber = 1;
  bool morePages = false;
  bool viewNextPage = false;
};
// Ok with rows selected: their indexes and the radio buttons' state. Ok with no
// row selected: nothing chosen, and viewNextPage says whether the next page is
// wanted ("+"). Cancel: nothing chosen and viewNextPage false.
struct NamesChoice {
  std::vector<std::size_t> selected;  // row indexes; out-of-range and repeated ones are ignored
  bool viewNextPage = false;
};

// SEARCHDLG's choices, in the order of its radio buttons.
enum class NotFoundChoice { SearchPhonetically, ExpandLocality, ChangeCallDetails, NextEnquiry };
struct NotFoundDialog {
  bool phoneticUsed = false;  // "Search phonetically" greyed
  bool expandUsed = false;    // "Expand locality" greyed
  bool lastEnquiry = false;   // the last choice reads "End Enquiry"
};

class EngineHost {
 public:
  virtual ~EngineHost() = default;

  // Call status list (135).
  virtual void clearStatusLines() = 0;
  virtual void addStatusLine(std::string_view text) = 0;
  // Results list (113) and dialogue list (118); the lists keep their own limits.
  virtual void clearResultLines() = 0;
  virtual void addResultLine(std::string_view text) = 0;
  virtual void addDialogueLine(std::string_view text) = 0;
  virtual void showResultsView() = 0;
  virtual void showDialogueView() = 0;
  virtual bool resultsViewShowing() const = 0;

  // The current enquiry changed: show it in the enquiry fields, select its row
  // in the batch list and repaint the batch header.
  virtual void showEnquiry(const BatchTable& batch, const EnquiryFields& fields) = 0;
  virtual void focusEnquiryField(EnquiryField field) = 0;
  // Enables or disables the enquiry fields, batch controls and settings and mode
  // menu items for the length of a call.
  virtual void setCallControlsEnabled(bool enabled) = 0;
  // "Please wait, ..." texts; restoreModeTitle puts the mode's title back.
  virtual void setTitle(std::string_view title) = 0;
  virtual void restoreModeTitle() = 0;
  virtual void setBusyCursor(bool busy) = 0;
  virtual void beep() = 0;
  // A message box with an OK button.
  virtual void messageBox(std::string_view text, std::string_view caption) = 0;

  virtual LocalityChoice chooseLocality(const LocalityList& list) = 0;
  virtual NamesChoice chooseNames(const NamesList& list) = 0;
  virtual NotFoundChoice chooseNotFoundAction(const NotFoundDialog& dialog) = 0;
  // EDITDLG over a copy of the enquiry; true (OK) keeps the edited fields.
  virtual bool editEnquiry(EnquiryFields& fields) = 0;
  // Prints the capture file.
  virtual void printResults(std::string_view capturePath) = 0;
  // A received byte while in terminal mode.
  virtual void terminalShow(char c) = 0;
};

// Merges the capture file into the directory database at the end of a call.
struct MergeOutcome {
  bool complete = false;  // every record was read and stored (or sent to an overflow list)
  int stored = 0;
};
class RecordMerger {
 public:
  virtual ~RecordMerger() = default;
  virtual MergeOutcome mergeFile(std::string_view path) = 0;
};

}  // namespace kestrune::session
