#pragma once
// The windows' side of the session engine: status, results and dialogue lines,
// the enquiry fields, the call controls, the title and the four dialogs the
// engine opens during a call.
#include "kestrune/session/engine_host.h"

namespace kestrune::windows {

class Program;

class WindowHost : public session::EngineHost {
 public:
  explicit WindowHost(Program& program) : program_(program) {}

  void clearStatusLines() override;
  void addStatusLine(std::string_view text) override;
  void clearResultLines() override;
  void addResultLine(std::string_view text) override;
  void addDialogueLine(std::string_view text) override;
  void showResultsView() override;
  void showDialogueView() override;
  bool resultsViewShowing() const override;
  void showEnquiry(const session::BatchTable& batch, const session::EnquiryFields& fields) override;
  void focusEnquiryField(session::EnquiryField field) override;
  void setCallControlsEnabled(bool enabled) override;
  void setTitle(std::string_view title) override;
  void restoreModeTitle() override;
  void setBusyCursor(bool busy) override;
  void beep() override;
  void messageBox(std::string_view text, std::string_view caption) override;
  session::LocalityChoice chooseLocality(const session::LocalityList& list) override;
  session::NamesChoice chooseNames(const session::NamesList& list) override;
  session::NotFoundChoice chooseNotFoundAction(const session::NotFoundDialog& dialog) override;
  bool editEnquiry(session::EnquiryFields& fields) override;
  void printResults(std::string_view capturePath) override;
  void terminalShow(char c) override;

  // The overflow warning after a merge that sent records to an overflow list.
  void reportOverflow();
  // The directory window shows the current letter again.
  void showDirectory();
  // Terminal mode starts at the top left.
  void resetTerminalPosition();

 private:
  Program& program_;
};

}  // namespace kestrune::windows
