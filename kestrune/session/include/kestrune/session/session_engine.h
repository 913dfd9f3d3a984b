#pragma once
// The dialogue with the directory service: every received byte goes through
// FeedCharacter, which keeps the screen ring, recognises the service's prompts
// and the modem's results, answers them from the current enquiry, and copies the
// chosen entries' details into the capture file "dir.tmp".
//
// dir.tmp (CR LF lines, appended one write at a time):
//   entry chosen                        header line CR LF (when the entry has one)
//   a line after a dotted line          CR LF, then the next entry's header CR LF
//   each field of a captured line       field CR LF
//   capture ends (an empty line)        CR LF
//   session ends with entries captured  CR LF CR LF
// so every entry is a block of non-empty lines ended by an empty line.
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "kestrune/session/batch.h"
#include "kestrune/session/call_cost.h"
#include "kestrune/session/engine_host.h"
#include "kestrune/session/modem_line.h"
#include "kestrune/session/pages.h"
#include "kestrune/session/prompt_tables.h"
#include "kestrune/session/screen_lines.h"
#include "kestrune/session/settings.h"

namespace kestrune::session {

inline constexpr std::string_view kCaptureFileName = "dir.tmp";
inline constexpr std::size_t kSelectionQueueLimit = 50;

enum class PendingAction { None, NextEnquiry, Finished, Phonetic, ExpandLocality, NextPage };

struct SessionState {
  bool dialling = false;
  bool connected = false;
  bool capturing = false;
  bool skipNextLine = false;
  bool lineHadDots = false;
  bool prevLineHadDots = false;
  std::size_t entryIndex = 0;
  int recordsCaptured = 0;
  bool finishing = false;
  PendingAction pendingAction = PendingAction::None;
  int pageCounter = 0;
  bool morePages = false;
  bool viewNextPage = false;
  bool allChosen = false;
  bool phoneticUsed = false;
  bool expandUsed = false;
  std::int64_t firstItemNumber = -1;
  // An answer was sent: prompt texts are not matched again until the CR or LF
  // that ends its echo, so an echoed "B202AA" or "CONNECT" is not taken for the
  // service's own text.
  bool awaitingEchoEnd = false;
};

struct CallCost {
  int seconds = 0;
  int units = 1;
  double pence = 0.0;
  RateBand band = RateBand::Cheap;
  std::string line;  // "0:05 = 1 unit = 5.17p    "
};

class SessionEngine {
 public:
  SessionEngine(Port& port, const Settings& settings, BatchTable& batch, EngineHost& host,
                RecordMerger& merger);

  void FeedCharacter(char c);
  // Reads at most 80 waiting bytes and hands them on in order.
  void PollPort();
  void StartSession();
  bool EndSession();
  void NextEnquiry();
  // "Hang Up (F4)": ends the session, or hangs the modem up when none runs.
  void HangUpCommand();
  // The call status window's one-second timer.
  void OnSecondTick();
  // Units and cost of the call so far and the cost line the call status window
  // draws; called on every tick and repaint while connected.
  CallCost UpdateCallCost() const;

  // Terminal mode: received bytes go to the host's terminal.
  bool openTerminalPort();
  void closeTerminalPort();
  void setTerminalMode(bool on) { terminalMode_ = on; }

  // The enquiry shown in the enquiry fields. The windows edit it and call
  // storeFields (StoreRecord) after every change, so the batch stays equal to it.
  EnquiryFields& fields() { return fields_; }
  void storeFields();

  const SessionState& state() const { return state_; }
  const ScreenLines& screen() const { return screen_; }
  const PromptBuffer& promptBuffer() const { return prompt_; }
  ModemLine& modem() { return modem_; }
  bool sessionRunning() const { return state_.dialling || state_.connected; }

 private:
  void onLineCompleted(std::string_view line);
  void captureLine(std::string_view line);
  void answerPrompt(Prompt prompt);
  void AnswerLocalityPage();
  void AnswerResultsPage();
  void startCapture(std::size_t entryIndex);
  void locationNotFound();
  void nameNotFound();
  void detailsRejected(Prompt code);
  bool editEnquiry();
  void hangUpAndRewind();
  void loadCurrent();
  void AlarmBeep();
  void send(std::string_view text);
  void sendAnswer(std::string_view text);
  void reportEnquiryError(std::string_view text);
  void leaveResultsForNextEnquiry();
  void leaveLocalityListForNextEnquiry();
  void passOver(std::string_view why);
  void appendCapture(std::string_view bytes);
  void writeHeader(std::size_t entryIndex);

  ModemLine modem_;
  const Settings& settings_;
  BatchTable& batch_;
  EngineHost& host_;
  RecordMerger& merger_;

  ScreenLines screen_;
  PromptBuffer prompt_;
  SessionState state_;
  EnquiryFields fields_;
  std::array<std::string, kResultsEntryLimit> entryHeaders_{};
  std::deque<std::size_t> selectionQueue_;
  std::size_t lastTaken_ = 0;
  int connectedSeconds_ = 0;
  RateBand band_ = RateBand::Cheap;
  bool terminalMode_ = false;
  bool busy_ = false;  // inside FeedCharacter: a nested poll must not feed
  bool lineLostReported_ = false;
  bool captureWriteFailed_ = false;
};

}  // namespace kestrune::session
