/*
 * Plays a text directory service as a state machine fed one byte at a time. input() gathers a
 * line, handleLine() acts on it according to state_, and prompt() sends the next question and sets
 * the state that its answer belongs to. The answers fill enq_; runSearch() turns that into
 * results_ and pages_, which the secondary commands then browse, widen or show in detail. Replies
 * and events pile up until the owner takes them, and the end of a session is signalled through
 * dropDelayMs_.
 */
#include "service.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include "platform/dos/ascii.h"

namespace peer {
namespace {

constexpr std::size_t kMaxLine = 79;
// Bytes typed beyond this length are dropped without an echo until Return, Backspace or DEL makes
// room.
constexpr std::size_t kMaxInput = 200;
constexpr std::string_view kSecondaryPrompt = "Enter SECONDARY SEARCH COMMAND []: ";

// Only blanks are stripped; input() lets no tab or other control character into a line.
std::string Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// Text the caller typed, made safe to show inside brackets and headings.
std::string Displayable(std::string_view s, std::size_t limit) {
  std::string out;
  for (char c : s) {
    if (c == '.' || c == ':' || c == '[' || c == ']' || c == ';') continue;
    out += c;
  }
  // Trimming comes after the punctuation is gone, so that "SMITH ;" gives "SMITH" without a
  // trailing blank.
  out = UpperCase(Trim(out));
  if (out.size() > limit) out.resize(limit);
  return out;
}

// A lone "." counts as an empty answer, so in the optional address fields either one means that
// the field does not narrow the search.
bool NotGiven(std::string_view s) { return s.empty() || s == "."; }

// Accepts one to four digits and at most one letter after them: "12" and "1234A" pass, "12345",
// "A1" and "12AB" do not.
bool ValidBuildingNumber(std::string_view s) {
  if (NotGiven(s)) return true;
  std::size_t i = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  if (i == 0 || i > 4) return false;
  if (i == s.size()) return true;
  return i + 1 == s.size() && plat::dos::asciiIsAlpha(s[i]);
}

// This checks the shape only: two to eight letters, digits or blanks, with at least one letter and
// one digit. "A1 2BC" passes, "ABC" does not.
bool ValidPostcode(std::string_view s) {
  if (NotGiven(s)) return true;
  if (s.size() < 2 || s.size() > 8) return false;
  bool letter = false, digit = false;
  for (char c : s) {
    if (plat::dos::asciiIsAlpha(c))
      letter = true;
    else if (plat::dos::asciiIsDigit(c))
      digit = true;
    else if (c != ' ')
      return false;
  }
  return letter && digit;
}

// Gives postcodes one form for comparison, so "ab1 2cd" and "AB12CD" come out equal.
std::string WithoutBlanks(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c != ' ') out += plat::dos::asciiUpper(c);
  }
  return out;
}

std::string Address(const Entry& e) {
  return e.number.empty() ? e.street : e.number + " " + e.street;
}

// "<text> ........ <phone>. " fitted into one line, or split at a ", " onto an
// indented continuation line when too long. Only the last line ends in ". ".
std::vector<std::string> LeaderLines(std::string first, const std::string& phone) {
  auto withLeader = [&](const std::string& text) {
    // The 4 stands for the blanks on either side of the dots and the closing ". ".
    const std::size_t used = text.size() + phone.size() + 4;
    // Dots pad the line to 69 characters, with three as the minimum. A text of 30 and a phone of
    // 11 give used = 45, so 24 dots.
    const std::size_t dots = used + 3 <= kMaxLine - 10 ? kMaxLine - 10 - used : 3;
    std::string line = text + " " + std::string(dots, '.') + " " + phone + ". ";
    if (line.size() > kMaxLine) line = line.substr(0, kMaxLine - 2) + ". ";
    return line;
  };
  const std::string one = withLeader(first);
  // The 7 is the 4 fixed characters plus the three dots. With an 11-character phone a text of up
  // to 61 characters stays on one line.
  if (first.size() + phone.size() + 7 <= kMaxLine) return {one};
  // Takes the last ", " that leaves the head within 79 characters once its own ", " is put back. A
  // comma in the first four characters is passed over, as it would leave little more than the
  // entry's letter on the line.
  std::size_t cut = first.rfind(", ", kMaxLine - 2);
  if (cut == std::string::npos || cut < 4) cut = std::min(first.size(), kMaxLine - 2);
  std::string head = first.substr(0, cut) + ", ";
  std::string rest = "    " + Trim(first.substr(std::min(first.size(), cut + 1)));
  // With the text held to 50, a phone of up to 22 characters still fits: 50 + 22 + 7 is 79.
  if (rest.size() > 50) rest.resize(50);
  return {head.substr(0, kMaxLine), withLeader(rest)};
}

}  // namespace

// The directory is held by reference and must outlive the Service. The stored locality and entry
// numbers are indexes into its lists, so these must not change order during a session.
Service::Service(const Directory& directory, ServiceOptions options)
    : dir_(directory), opt_(std::move(options)) {}

// The exchange leaves the buffer empty, so text is handed over once.
std::string Service::takeOutput() { return std::exchange(out_, {}); }
std::vector<std::string> Service::takeEvents() { return std::exchange(events_, {}); }

void Service::start() {
  send("\r\nPHONEBASE DIRECTORY ENQUIRIES\r\n\r\n");
  prompt(State::Login, "LSDB login: ");
}

// Apart from endSession() this is the only place that changes state_, which keeps the question on
// the caller's screen and the meaning of the next answer in step. Clearing line_ discards anything
// half typed.
void Service::prompt(State state, std::string_view text) {
  state_ = state;
  line_.clear();
  event("prompt " + std::string(text));
  send(text);
}

void Service::idleTimeout() {
  // A session that has already ended must not say goodbye twice or have its drop delay replaced.
  if (state_ == State::Ended) return;
  event("idle timeout");
  send("\r\nSession ended\r\n");
  endSession();
  dropDelayMs_ = 500;
}

// Nothing is acted on before Return, except DEL, which takes effect at once. After the session has
// ended every byte is ignored.
void Service::input(char c) {
  if (state_ == State::Ended) return;
  const auto u = static_cast<unsigned char>(c);
  if (u == 127) {
    handleDelete();
    return;
  }
  if (c == '\r') {
    send("\r\n");
    // The line is moved out before it is handled, because prompt() clears line_ while handleLine()
    // still holds a reference to its text.
    const std::string line = std::exchange(line_, {});
    event("answer " + line);
    handleLine(line);
    return;
  }
  if (c == '\b') {
    if (!line_.empty()) line_.pop_back();
    return;
  }
  // Line feed falls under this test too, so a caller who sends CR LF gives one answer, not two.
  if (u < 32 || u > 126 || line_.size() >= kMaxInput) return;
  line_ += c;
  if (opt_.echo && state_ != State::Password) send(std::string_view(&c, 1));
}

// DEL abandons the current question: before login it goes back to the user name, later to the main
// menu. The count of failed logins is kept.
void Service::handleDelete() {
  line_.clear();
  send("\r\n");
  event("answer <DEL>");
  if (state_ == State::Login || state_ == State::Password) {
    prompt(State::Login, "LSDB login: ");
    return;
  }
  showMenu();
}

// Each case consumes one finished answer and, unless the session ends, leads to a new prompt. An
// answer that does not fit brings back its own question, the menu or the locality prompt.
void Service::handleLine(const std::string& line) {
  switch (state_) {
    case State::Login:
      // The name is not checked yet; a wrong name and a wrong password end in the same rejection
      // below.
      typedUser_ = line;
      prompt(State::Password, "Password: ");
      return;
    case State::Password:
      if (!opt_.failLogin && typedUser_ == opt_.user && line == opt_.password) {
        event("login ok");
        send("\r\nNEWS\r\n  THE SERVICE IS OPEN FROM SEVEN IN THE MORNING\r\n");
        if (opt_.longLines) send(std::string(10000, 'W') + "\r\n");
        send("\r\n");
        prompt(State::Continue, "Press Return to continue.");
        return;
      }
      event("login rejected");
      send("Login incorrect\r\n");
      // Failures one and two ask for the name again, and the third ends the session with an
      // immediate drop.
      if (++loginFailures_ >= 3) {
        endSession();
        dropDelayMs_ = 0;
        return;
      }
      prompt(State::Login, "LSDB login: ");
      return;
    case State::Continue:
      send("\r\n");
      showMenu();
      return;
    case State::Menu: {
      const std::string choice = UpperCase(Trim(line));
      if (choice == "N") {
        // Starts a fresh enquiry. previousLocality_ lies outside enq_, so the next prompt can
        // still show it.
        enq_ = {};
        askLocality();
      } else if (choice == "E") {
        send("\r\nSession ended\r\n");
        event("session ended");
        endSession();
        dropDelayMs_ = 500;
      } else {
        showMenu();
      }
      return;
    }
    case State::Locality:
      chooseLocalityFromInput(line);
      return;
    case State::Selection:
      handleSelection(line);
      return;
    case State::Type: {
      const std::string t = UpperCase(Trim(line));
      // An empty answer takes the [r] shown in the prompt and searches residential entries.
      if (t == "R" || t == "B" || t.empty()) {
        enq_.business = t == "B";
        askName();
      } else {
        askType();
      }
      return;
    }
    case State::Name:
    case State::BusinessName:
      // The details are stored as typed; number and postcode are checked only after the last
      // question, in finishDetailsInput().
      enq_.name = Trim(line);
      prompt(State::Street, "Enter STREET/BUILDING NAME []: ");
      return;
    case State::Street:
      enq_.street = Trim(line);
      prompt(State::Number, "Enter BUILDING NUMBER []: ");
      return;
    case State::Number:
      enq_.number = Trim(line);
      prompt(State::Postcode, "Enter POSTAL CODE []: ");
      return;
    case State::Postcode:
      enq_.postcode = Trim(line);
      finishDetailsInput();
      return;
    case State::Secondary:
      handleSecondary(Trim(line));
      return;
    case State::Ended:
      return;
  }
}

void Service::showMenu() {
  event("screen menu");
  send("\r\nMAIN MENU\r\n\r\nN   NAME AND ADDRESS SEARCH\r\nE   END SESSION\r\n\r\n");
  prompt(State::Menu, "Type selection and press Return: ");
}

void Service::askLocality() {
  prompt(State::Locality, "Enter LOCALITY [" + Displayable(previousLocality_, 30) + "]: ");
}

void Service::askType() { prompt(State::Type, "Search RESIDENTIAL (r) or BUSINESS (b) [r]: "); }

void Service::askName() {
  if (enq_.business) {
    prompt(State::BusinessName, "Enter BUSINESS NAME []: ");
  } else {
    prompt(State::Name, "Enter NAME (SURNAME, FIRSTNAME MIDDLENAME) []: ");
  }
}

// Returns directory indexes sorted by display text. A closing ";" asks for an exact match on the
// name or the display text, so "YORK;" leaves out places that merely begin with YORK. An empty
// answer, "." or ";" alone finds nothing.
std::vector<int> Service::matchingLocalities(const std::string& text) const {
  std::string wanted = Trim(text);
  const bool exact = !wanted.empty() && wanted.back() == ';';
  if (exact) wanted = Trim(wanted.substr(0, wanted.size() - 1));
  std::vector<int> found;
  if (NotGiven(wanted)) return found;
  for (int i = 0; i < static_cast<int>(dir_.localities.size()); ++i) {
    const auto& l = dir_.localities[static_cast<std::size_t>(i)];
    const bool hit = exact ? EqualsNoCase(l.name, wanted) || EqualsNoCase(l.display(), wanted)
                           : StartsWithNoCase(l.display(), wanted);
    if (hit) found.push_back(i);
  }
  std::sort(found.begin(), found.end(), [&](int a, int b) {
    return dir_.localities[static_cast<std::size_t>(a)].display() <
           dir_.localities[static_cast<std::size_t>(b)].display();
  });
  return found;
}

void Service::chooseLocalityFromInput(const std::string& text) {
  // The reset happens here as well as in the menu because B202, B050 and B051 lead straight back
  // to this question. It also clears the phonetic and expanded flags of the search before.
  enq_ = {};
  enq_.localityText = Trim(text);
  previousLocality_ = enq_.localityText;
  localityMatches_ = matchingLocalities(text);
  if (localityMatches_.empty()) {
    event("error B202");
    send("B202 LOCALITY NOT FOUND\r\n");
    askLocality();
    return;
  }
  // A single match skips the selection list.
  if (localityMatches_.size() == 1) {
    enq_.locality = localityMatches_.front();
    askType();
    return;
  }
  localityPage_ = 0;
  showLocalityPage();
}

void Service::showLocalityPage() {
  const int perPage = opt_.localitiesPerPage;
  const int first = localityPage_ * perPage;
  const int last = std::min<int>(first + perPage, static_cast<int>(localityMatches_.size()));
  event("screen locality-page " + std::to_string(localityPage_ + 1));
  send("\r\n");
  char buffer[128];
  // Fills the page two to a row, left to right. An odd last entry stands alone in the left column.
  for (int i = first; i < last; i += 2) {
    const auto& left =
        dir_.localities[static_cast<std::size_t>(localityMatches_[static_cast<std::size_t>(i)])];
    // Numbers run from 1 to 99 and start again: index 98 shows 99, index 99 shows 1. The left
    // column is 38 characters wide and the right at most 41, together the limit of 79.
    std::snprintf(buffer, sizeof buffer, "%3d %-34.34s", i % 99 + 1, left.display().c_str());
    std::string line = buffer;
    if (i + 1 < last) {
      const auto& right = dir_.localities[static_cast<std::size_t>(
          localityMatches_[static_cast<std::size_t>(i + 1)])];
      std::snprintf(buffer, sizeof buffer, " %3d %.36s", (i + 1) % 99 + 1, right.display().c_str());
      line += buffer;
    } else {
      while (!line.empty() && line.back() == ' ') line.pop_back();
    }
    send(line + "\r\n");
  }
  send("\r\nLOCALITIES MATCHING " + Displayable(enq_.localityText, 30) + " - PAGE " +
       std::to_string(localityPage_ + 1) + "\r\n\r\n");
  prompt(State::Selection, "Enter SELECTION []: ");
}

void Service::handleSelection(const std::string& text) {
  const std::string t = Trim(text);
  const int perPage = opt_.localitiesPerPage;
  // Rounds up, so 31 matches at 30 per page make 2 pages. localitiesPerPage must be above zero.
  const int pageCount = (static_cast<int>(localityMatches_.size()) + perPage - 1) / perPage;
  if (t == "+") {
    // On the last page "+" shows the same page again.
    if (localityPage_ + 1 < pageCount) ++localityPage_;
    showLocalityPage();
    return;
  }
  // Text that is not a number gives 0, which no row carries, so it ends at the repeated prompt.
  const int number = std::atoi(t.c_str());
  const int first = localityPage_ * perPage;
  const int last = std::min<int>(first + perPage, static_cast<int>(localityMatches_.size()));
  for (int i = first; i < last; ++i) {
    // Must use the same numbering as showLocalityPage(). Only the current page is searched, since
    // numbers repeat after 99 matches.
    if (i % 99 + 1 == number) {
      enq_.locality = localityMatches_[static_cast<std::size_t>(i)];
      event("locality " + dir_.localities[static_cast<std::size_t>(enq_.locality)].display());
      askType();
      return;
    }
  }
  prompt(State::Selection, "Enter SELECTION []: ");
}

// The number is checked first, so B050 alone is reported when both are wrong. Either error returns
// to the locality question, whose answer clears the enquiry, and all details have to be typed
// again.
void Service::finishDetailsInput() {
  if (!ValidBuildingNumber(enq_.number)) {
    event("error B050");
    send("B050 BUILDING NUMBER NOT VALID\r\n");
    askLocality();
    return;
  }
  if (!ValidPostcode(enq_.postcode)) {
    event("error B051");
    send("B051 POSTAL CODE NOT VALID\r\n");
    askLocality();
    return;
  }
  runSearch();
}

// An enquiry without a name matches nothing and therefore ends in B203. The closing ";" is removed
// before the split at the comma, so in "SMITH, J;" it makes the surname exact while J remains a
// prefix.
bool Service::nameMatches(const Entry& e) const {
  std::string wanted = Trim(enq_.name);
  const bool exact = !wanted.empty() && wanted.back() == ';';
  if (exact) wanted = Trim(wanted.substr(0, wanted.size() - 1));
  if (NotGiven(wanted)) return false;
  std::string first;
  if (!e.business) {
    if (auto comma = wanted.find(','); comma != std::string::npos) {
      first = Trim(wanted.substr(comma + 1));
      wanted = Trim(wanted.substr(0, comma));
    }
  }
  bool hit;
  if (enq_.phonetic) {
    // A phonetic search compares sound keys only, so the exact marker has no effect here.
    hit = SoundKey(e.name) == SoundKey(wanted);
  } else {
    hit = exact ? EqualsNoCase(e.name, wanted) : StartsWithNoCase(e.name, wanted);
  }
  if (hit && !first.empty()) {
    // Either side may be the shorter one: J finds JOHN, and JOHN finds an entry listed as J.
    hit = StartsWithNoCase(e.firstNames, first) || StartsWithNoCase(first, e.firstNames);
  }
  return hit;
}

// The street may match anywhere in the entry's street, the number must match whole, and the
// postcode matches from its start with blanks ignored. "AB1" thus finds "AB1 2CD" and also "AB12
// 3CD".
bool Service::detailsMatch(const Entry& e) const {
  if (!NotGiven(enq_.street) &&
      UpperCase(e.street).find(UpperCase(enq_.street)) == std::string::npos)
    return false;
  if (!NotGiven(enq_.number) && !EqualsNoCase(e.number, enq_.number)) return false;
  if (!NotGiven(enq_.postcode) &&
      WithoutBlanks(e.postcode).rfind(WithoutBlanks(enq_.postcode), 0) != 0)
    return false;
  return true;
}

// Works in two stages so that the caller can tell an unknown name (B203) from a known name whose
// address details rule out every entry. enq_.locality must already be a valid index. It runs again
// with the same enquiry after P or X.
void Service::runSearch() {
  std::vector<std::string> places;
  const auto& home = dir_.localities[static_cast<std::size_t>(enq_.locality)];
  places.push_back(home.name);
  if (enq_.expand) places.insert(places.end(), home.neighbours.begin(), home.neighbours.end());
  std::vector<int> named;
  for (int i = 0; i < static_cast<int>(dir_.entries.size()); ++i) {
    const auto& e = dir_.entries[static_cast<std::size_t>(i)];
    if (e.business != enq_.business) continue;
    if (std::find(places.begin(), places.end(), e.locality) == places.end()) continue;
    if (nameMatches(e)) named.push_back(i);
  }
  if (named.empty()) {
    event("error B203");
    send("B203 NAME NOT FOUND\r\n\r\n");
    results_.clear();
    // With no pages, handleSecondary() turns down "+" and the Q commands instead of reading an old
    // result.
    pages_.clear();
    prompt(State::Secondary, kSecondaryPrompt);
    return;
  }
  results_.clear();
  for (int i : named) {
    if (detailsMatch(dir_.entries[static_cast<std::size_t>(i)])) results_.push_back(i);
  }
  if (results_.empty()) {
    event("screen not-found");
    pages_.clear();
    send("\r\nNO ENTRIES MATCH THE DETAILS GIVEN\r\n\r\n");
    prompt(State::Secondary, kSecondaryPrompt);
    return;
  }
  // The order brings entries of one business and subheading together, which lets resultLines()
  // print each heading once. Entries equal in all three keep their directory order.
  std::stable_sort(results_.begin(), results_.end(), [&](int a, int b) {
    const auto& x = dir_.entries[static_cast<std::size_t>(a)];
    const auto& y = dir_.entries[static_cast<std::size_t>(b)];
    if (x.name != y.name) return x.name < y.name;
    if (x.subHeading != y.subHeading) return x.subHeading < y.subHeading;
    return x.firstNames < y.firstNames;
  });
  // Must follow the sort, because pages_ holds positions in results_.
  pages_ = paginateResults();
  resultsPage_ = 0;
  showResultsPage();
}

// Takes positions in results_ and letters them from a by their place on the page, which
// handleSecondary() turns back into a position. Headings are tracked per call, so a business that
// runs over to a new page has its heading repeated there.
std::vector<std::string> Service::resultLines(const std::vector<int>& page) const {
  std::vector<std::string> lines;
  std::string heading, sub;
  for (std::size_t pos = 0; pos < page.size(); ++pos) {
    const auto& e =
        dir_.entries[static_cast<std::size_t>(results_[static_cast<std::size_t>(page[pos])])];
    const std::string town = TitleCase(e.locality);
    const char letter = static_cast<char>('a' + pos);
    std::vector<std::string> entryLines;
    if (e.business) {
      if (e.name != heading) {
        heading = e.name;
        // Without this, a subheading shared by two businesses would be missing under the second.
        sub.clear();
        lines.push_back(heading.substr(0, 70) + " ");
      }
      if (e.subHeading != sub) {
        sub = e.subHeading;
        if (!sub.empty()) lines.push_back("  " + sub.substr(0, 70) + " ");
      }
      entryLines = LeaderLines(
          std::string(1, letter) + "   " + e.label + ", " + Address(e) + ", " + town, e.phone);
    } else {
      heading.clear();
      sub.clear();
      entryLines = LeaderLines(std::string(1, letter) + " " + e.name + " " + e.firstNames + ", " +
                                   Address(e) + ", " + town,
                               e.phone);
    }
    lines.insert(lines.end(), entryLines.begin(), entryLines.end());
  }
  return lines;
}

// Fills pages greedily and renders the whole trial page each time, since an entry may add heading
// or continuation lines. The 20-line limit also holds a page to 20 entries, so the letters end at
// t whatever entriesPerPage says.
std::vector<std::vector<int>> Service::paginateResults() const {
  std::vector<std::vector<int>> pages(1);
  for (int i = 0; i < static_cast<int>(results_.size()); ++i) {
    auto candidate = pages.back();
    candidate.push_back(i);
    const bool fits = static_cast<int>(candidate.size()) <= opt_.entriesPerPage &&
                      resultLines(candidate).size() <= 20;
    // An empty page takes its first entry even if that breaks a limit; otherwise an empty page
    // would be left behind.
    if (fits || pages.back().empty()) {
      pages.back() = std::move(candidate);
    } else {
      pages.push_back({i});
    }
  }
  return pages;
}

void Service::showResultsPage() {
  const auto& page = pages_[static_cast<std::size_t>(resultsPage_)];
  std::size_t shown = 0;
  // Counts up to the end of this page: with pages of 20 and 15 entries the second reads "35 OF
  // 35".
  for (int p = 0; p <= resultsPage_; ++p) shown += pages_[static_cast<std::size_t>(p)].size();
  event("screen results-page " + std::to_string(resultsPage_ + 1) + " entries " +
        std::to_string(page.size()));
  send("\r\n");
  for (const auto& line : resultLines(page)) send(line + "\r\n");
  const bool more = resultsPage_ + 1 < static_cast<int>(pages_.size());
  send(more ? "CONTINUED\r\n" : "\r\n");
  const std::size_t total = opt_.claimManyEntries ? 500 : results_.size();
  // Only the heading claims 500; the rows and the event keep the real entries.
  if (opt_.claimManyEntries) shown = 500;
  std::string heading = std::to_string(shown) + " OF " + std::to_string(total) + " ENTRIES FOR " +
                        Displayable(enq_.name, 24) + " IN " +
                        dir_.localities[static_cast<std::size_t>(enq_.locality)].name;
  if (heading.size() > kMaxLine) heading.resize(kMaxLine);
  send(heading + "\r\n\r\n");
  prompt(State::Secondary, kSecondaryPrompt);
}

void Service::secondaryPrompt() {
  send("\r\n\r\n");
  prompt(State::Secondary, kSecondaryPrompt);
}

// A command that is unknown, or that has nothing to work on, falls through to the prompt at the
// end.
void Service::handleSecondary(const std::string& command) {
  if (command.size() == 2 && (command[0] == 'q' || command[0] == 'Q') && !pages_.empty()) {
    const auto& page = pages_[static_cast<std::size_t>(resultsPage_)];
    if (command[1] == '*') {
      std::vector<int> all(page.size());
      for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
      showDetails(all);
      return;
    }
    // Reverses the lettering of resultLines(): c gives 2. A letter beyond the page is refused by
    // the range test below.
    const int pos = plat::dos::asciiLower(command[1]) - 'a';
    if (pos >= 0 && pos < static_cast<int>(page.size())) {
      showDetails({pos});
      return;
    }
  } else if (command == "+" && !pages_.empty()) {
    if (resultsPage_ + 1 < static_cast<int>(pages_.size())) ++resultsPage_;
    showResultsPage();
    return;
  } else if ((command == "P" || command == "p" || command == "X" || command == "x") &&
             enq_.locality >= 0) {
    // The flags stay set until the next enquiry, so P followed by X searches phonetically and in
    // the neighbouring places too.
    if (command == "P" || command == "p")
      enq_.phonetic = true;
    else
      enq_.expand = true;
    event(std::string("search ") + (enq_.phonetic ? "phonetic" : "") +
          (enq_.expand ? " expanded" : ""));
    runSearch();
    return;
  } else if (command == "M" || command == "m") {
    showMenu();
    return;
  }
  prompt(State::Secondary, kSecondaryPrompt);
}

// The positions count within the current page; each goes through pages_ and results_ to reach its
// directory entry.
void Service::showDetails(const std::vector<int>& positions) {
  const auto& page = pages_[static_cast<std::size_t>(resultsPage_)];
  event("screen details " + std::to_string(positions.size()));
  for (int pos : positions) {
    const auto& e = dir_.entries[static_cast<std::size_t>(
        results_[static_cast<std::size_t>(page[static_cast<std::size_t>(pos)])])];
    std::string first = e.business ? e.label : e.name + " " + e.firstNames;
    first += "  " + Address(e);
    if (first.size() > kMaxLine) first.resize(kMaxLine);
    std::string second = TitleCase(e.locality) + "  ";
    if (!e.postcode.empty()) second += e.postcode + " ";
    const std::size_t used = second.size() + e.phone.size() + 1;
    // Dots bring the line to 60 characters, with three as the minimum. A start of 20 and a phone
    // of 11 give used = 32, so 28 dots.
    second += std::string(used + 3 < 60 ? 60 - used : 3, '.') + " " + e.phone;
    if (second.size() > kMaxLine) second.resize(kMaxLine);
    send(first + "\r\n");
    if (opt_.dropDuringDetails && !detailsDropDone_) {
      detailsDropDone_ = true;
      // Half a line without a line end is what the caller sees when the carrier goes.
      send(second.substr(0, second.size() / 2));
      event("drop during details");
      endSession();
      dropDelayMs_ = 0;
      // Leaving here skips secondaryPrompt(), which would set state_ back from Ended and reopen
      // the session.
      return;
    }
    send(second + "\r\n");
  }
  secondaryPrompt();
}

// Does not ask for the drop itself: callers set dropDelayMs_ afterwards, 500 following a goodbye
// message, 0 for the third failed login and the forced drop.
void Service::endSession() {
  state_ = State::Ended;
  line_.clear();
}

}  // namespace peer
