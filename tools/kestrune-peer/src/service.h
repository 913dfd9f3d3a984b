#pragma once
// The directory service behind the modem: login, news, main menu, the enquiry
// prompts, locality pages, results pages, details and the error codes. It sees
// one byte at a time from the caller and produces the text to send back.
// Every screen keeps to what the dialler's recogniser needs: 7-bit text, CR LF
// line ends, lines of at most 79 characters, prompts left open after ": ".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "directory_data.h"

namespace peer {

struct ServiceOptions {
  std::string user = "DEMO01";
  std::string password = "secret";
  bool echo = true;                // echo typed input (never the password)
  bool failLogin = false;          // reject every login
  bool dropDuringDetails = false;  // lose the carrier in the middle of a details display
  bool longLines = false;          // a 10,000-character line in the news
  bool claimManyEntries = false;   // results headings claim 500 entries
  int localitiesPerPage = 30;
  int entriesPerPage = 20;
};

class Service {
 public:
  Service(const Directory& directory, ServiceOptions options);

  void start();        // the banner and the login prompt
  void input(char c);  // one byte from the caller
  std::string takeOutput();
  // Service events for the transcript ("prompt locality", "answer SMITH", ...).
  std::vector<std::string> takeEvents();
  // The service wants the line dropped: after `delayMs` (0 = now).
  std::optional<int> carrierDrop() const { return dropDelayMs_; }
  // The caller has been silent too long: the service ends the session.
  void idleTimeout();

 private:
  enum class State {
    Login,
    Password,
    Continue,
    Menu,
    Locality,
    Selection,
    Type,
    Name,
    BusinessName,
    Street,
    Number,
    Postcode,
    Secondary,
    Ended
  };
  struct Enquiry {
    std::string localityText;
    int locality = -1;  // index into the directory's localities
    bool business = false;
    std::string name, street, number, postcode;
    bool phonetic = false, expand = false;
  };

  void send(std::string_view text) { out_ += text; }
  void event(std::string text) { events_.push_back(std::move(text)); }
  void prompt(State state, std::string_view text);
  void handleLine(const std::string& line);
  void handleDelete();

  void showMenu();
  void askLocality();
  void askType();
  void askName();
  void chooseLocalityFromInput(const std::string& text);
  void showLocalityPage();
  void handleSelection(const std::string& text);
  void finishDetailsInput();
  void runSearch();
  void showResultsPage();
  void handleSecondary(const std::string& command);
  void showDetails(const std::vector<int>& pagePositions);
  void secondaryPrompt();
  void endSession();

  std::vector<int> matchingLocalities(const std::string& text) const;
  bool nameMatches(const Entry& e) const;
  bool detailsMatch(const Entry& e) const;
  std::vector<std::vector<int>> paginateResults() const;
  std::vector<std::string> resultLines(const std::vector<int>& page) const;

  const Directory& dir_;
  ServiceOptions opt_;
  State state_ = State::Login;
  std::string line_;
  std::string typedUser_;
  int loginFailures_ = 0;
  std::string out_;
  std::vector<std::string> events_;
  std::optional<int> dropDelayMs_;
  bool detailsDropDone_ = false;

  Enquiry enq_;
  std::string previousLocality_;
  std::vector<int> localityMatches_;
  int localityPage_ = 0;
  std::vector<int> results_;             // entry indexes, display order
  std::vector<std::vector<int>> pages_;  // positions into results_
  int resultsPage_ = 0;
};

}  // namespace peer
