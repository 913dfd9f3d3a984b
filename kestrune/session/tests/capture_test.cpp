/*
 * Plays the directory service to the session engine as text and checks what the engine types back,
 * which lists it opens, and what ends up in dir.tmp, the merger and the statistics file. A test
 * sets up a batch, connects, queues the user's answers and then feeds pages; an answer has to be
 * queued before its page, because the list opens while the page is being fed. Each check of sent()
 * expects just the text since the check before. The last group runs one table of pages with
 * hands-off mode on and off, so both modes are held to the same input.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "engine_fixture.h"
#include "locality_page_sample.h"

namespace kestrune::session::testing {
namespace {

const std::string kDel(1, '\x7f');

// The entry is printed with the letter c but is asked for as "qa", so the reply does not repeat
// the letter shown on the page.
const char kSingleEntryPage[] =
    "\r\n"
    "c Smith J, 12 High Street, Anytown ............ 01234 611111. \r\n"
    "\r\n"
    "1 OF 1 ENTRIES FOR SMITH IN ANYTOWN\r\n"
    "\r\n"
    "Enter SECONDARY SEARCH COMMAND []: ";

// Two spaces part the fields within a line and a run of dots comes before the telephone number.
// The two blank lines at the end are what stops the capture.
const char kSmithDetails[] =
    "Smith J  12 High Street\r\n"
    "Anytown  AB1 2CD ..................... 01234 611111\r\n"
    "\r\n"
    "\r\n";

// The lines without a letter are captions for the entries below them. The indented one is added to
// the caption above it, so entry b is captured under "ACME PLUMBING LTD Emergency Service" and
// entry a under "ACME PLUMBING LTD" alone.
const char kAcmePage[] =
    "\r\n"
    "ACME PLUMBING LTD \r\n"
    "a   Head Office, 1 Mill Lane, Anytown ......... 01234 500100. \r\n"
    "  Emergency Service \r\n"
    "b   24 Hour Line, Anytown ..................... 01234 500199. \r\n"
    "\r\n"
    "2 OF 2 ENTRIES FOR ACME IN ANYTOWN\r\n"
    "\r\n"
    "Enter SECONDARY SEARCH COMMAND []: ";

// No blank line parts the two entries. The dotted line with the telephone number is the only sign
// that one record ends and the next begins.
const char kAcmeDetailsBoth[] =
    "ACME PLUMBING LTD  Head Office  1 Mill Lane\r\n"
    "Anytown  AB1 1AA ............... 01234 500100\r\n"
    "ACME PLUMBING LTD  24 Hour Line\r\n"
    "Anytown  AB1 1AB ............... 01234 500199\r\n"
    "\r\n"
    "\r\n";

class Capture : public EngineTest {};

TEST_F(Capture, ASingleEntryIsAskedForWithoutAListAndCapturedIntoDirTmp) {
  settings.printResults = true;
  setBatch({enquiry("ANYTOWN", "SMITH")});
  connect();
  feed(kSingleEntryPage);
  EXPECT_EQ(sent(), "qa\r");
  EXPECT_TRUE(host.namesLists.empty());
  EXPECT_TRUE(engine->state().capturing);
  feed("qa\r\n");  // the prompt line and its echo are skipped
  feed(kSmithDetails);
  EXPECT_FALSE(engine->state().capturing);
  // One of the two parting spaces stays at the end of a field, hence "Smith J " with a space but
  // "12 High Street" without. The blank line closes the record.
  EXPECT_EQ(captureFile(),
            "Smith J \r\n12 High Street\r\nAnytown \r\nAB1 2CD \r\n01234 611111\r\n\r\n");
  EXPECT_EQ(host.results, (std::vector<std::string>{"Smith J ", "12 High Street", "Anytown ",
                                                    "AB1 2CD ", "01234 611111", ""}));
  // The batch is done: DEL at the results prompt, "E" at the main menu.
  feed("Enter SECONDARY SEARCH COMMAND []: ");
  EXPECT_EQ(sent(), kDel);
  feed("\r\nType selection and press Return: ");
  EXPECT_EQ(sent(), "E\r+++ATH0\r");
  EXPECT_FALSE(engine->sessionRunning());
  ASSERT_EQ(merger.merged.size(), 1u);
  // Ending the session adds two more blank lines to the file before it is merged, so a complete
  // last record is followed by three.
  EXPECT_EQ(merger.merged[0],
            "Smith J \r\n12 High Street\r\nAnytown \r\nAB1 2CD \r\n01234 611111\r\n\r\n\r\n\r\n");
  EXPECT_EQ(host.printed, (std::vector<std::string>{"dir.tmp"}));
  EXPECT_EQ(captureFile(), "<none>");  // merged, then deleted
  // The call lasted no time on the test's clock, yet it costs one unit, because units start at
  // one.
  EXPECT_EQ(statsFile(), "c1 e1 n1 d0\r\n");
  EXPECT_EQ(host.status.back(), "* Session Complete");
  EXPECT_EQ(host.titles,
            (std::vector<std::string>{"Please wait, merging new records into database", "<mode>"}));
}

TEST_F(Capture, AllEntriesChosenAreAskedForWithQStarAndSplitAtTheDottedLines) {
  setBatch({enquiry("ANYTOWN", "ACME", EnquiryType::Business)});
  connect();
  // The numbers are positions in the list counted from 0, and the flag asks for the next page.
  // Choosing both of two entries is what turns the request into the single "q*".
  host.namesAnswers.push_back(NamesChoice{{0, 1}, false});
  feed(kAcmePage);
  ASSERT_EQ(host.namesLists.size(), 1u);
  EXPECT_EQ(host.namesLists[0].entries.size(), 2u);
  EXPECT_FALSE(host.namesLists[0].morePages);
  EXPECT_EQ(host.namesLists[0].heading, "2 OF 2 ENTRIES FOR ACME IN ANYTOWN");
  EXPECT_EQ(sent(), "q*\r");
  feed("q*\r\n");
  feed(kAcmeDetailsBoth);
  // Each record is led by its caption from the names page, and the company name then appears again
  // because the details text repeats it.
  EXPECT_EQ(captureFile(),
            "ACME PLUMBING LTD \r\n"
            "ACME PLUMBING LTD \r\nHead Office \r\n1 Mill Lane\r\nAnytown \r\nAB1 1AA \r\n01234 "
            "500100\r\n"
            "\r\n"
            "ACME PLUMBING LTD Emergency Service \r\n"
            "ACME PLUMBING LTD \r\n24 Hour Line\r\nAnytown \r\nAB1 1AB \r\n01234 500199\r\n"
            "\r\n");
  EXPECT_EQ(engine->state().recordsCaptured, 2);
}

TEST_F(Capture, ChosenEntriesAreAskedForOneByOne) {
  setBatch({enquiry("ANYTOWN", "ACME", EnquiryType::Business), enquiry("ANYTOWN", "SMITH")});
  connect();
  // Position 1 is the second entry, which gives "qb". One out of two is not the whole page, so
  // "q*" must not be used.
  host.namesAnswers.push_back(NamesChoice{{1}, false});
  feed(kAcmePage);
  EXPECT_EQ(sent(), "qb\r");
  // The next enquiry is loaded at once; the service is moved on to it later.
  EXPECT_EQ(batch.currentIndex(), 1u);
  // The echo, the details and the closing blank lines come in one piece, and there is no postcode,
  // so the record is one field shorter instead of holding an empty line.
  feed("qb\r\nACME PLUMBING LTD  24 Hour Line\r\nAnytown ...... 01234 500199\r\n\r\n\r\n");
  EXPECT_EQ(captureFile(),
            "ACME PLUMBING LTD Emergency Service \r\n"
            "ACME PLUMBING LTD \r\n24 Hour Line\r\nAnytown \r\n01234 500199\r\n\r\n");
  feed("Enter SECONDARY SEARCH COMMAND []: ");
  // Moving on takes three steps, each waiting for its own prompt: M leaves the results, N at the
  // main menu starts a new enquiry, and then the locality is typed.
  EXPECT_EQ(sent(), "M\r");
  feed("M\r\n\r\nType selection and press Return: ");
  EXPECT_EQ(sent(), "N\r");
  feed("N\r\nEnter LOCALITY [ANYTOWN]: ");
  EXPECT_EQ(sent(), "ANYTOWN\r");
}

TEST_F(Capture, NothingChosenMovesToTheNextEnquiry) {
  settings.printResults = true;
  setBatch({enquiry("ANYTOWN", "ACME", EnquiryType::Business)});
  connect();
  host.namesAnswers.push_back(NamesChoice{});
  feed(kAcmePage);
  EXPECT_EQ(sent(), kDel);  // the batch had one enquiry
  EXPECT_FALSE(engine->state().capturing);
  feed("\r\nType selection and press Return: ");
  EXPECT_FALSE(engine->sessionRunning());
  // Nothing captured: nothing printed or merged, but the call is counted.
  EXPECT_TRUE(host.printed.empty());
  EXPECT_TRUE(merger.merged.empty());
  EXPECT_EQ(statsFile(), "c1 e1 n0 d0\r\n");
}

TEST_F(Capture, CarrierLostInTheMiddleOfTheDetailsEndsTheCall) {
  setBatch({enquiry("ANYTOWN", "SMITH")});
  connect();
  feed(kSingleEntryPage);
  // The line breaks off inside the address with no line end. The part received is still written as
  // a field when the carrier goes.
  feed("qa\r\nSmith J  12 High St");
  feed("\r\nNO CARRIER\r\n");
  EXPECT_FALSE(engine->sessionRunning());
  // The modem's text is not written as a field; what arrived is merged.
  ASSERT_EQ(merger.merged.size(), 1u);
  // Only the two closing blank lines follow the cut field. The record's own blank line is absent
  // because its telephone number never came.
  EXPECT_EQ(merger.merged[0], "Smith J \r\n12 High St\r\n\r\n\r\n");
  EXPECT_EQ(statsFile(), "c1 e1 n1 d0\r\n");
}

TEST_F(Capture, AFailedMergeKeepsTheCaptureFile) {
  setBatch({enquiry("ANYTOWN", "SMITH")});
  // The merge is made to fail, so dir.tmp is the only copy of the captured records and must not be
  // deleted as it is after a good merge.
  merger.succeed = false;
  connect();
  feed(kSingleEntryPage);
  feed("qa\r\n");
  feed(kSmithDetails);
  engine->HangUpCommand();
  EXPECT_FALSE(engine->sessionRunning());
  EXPECT_EQ(captureFile(),
            "Smith J \r\n12 High Street\r\nAnytown \r\nAB1 2CD \r\n01234 611111\r\n\r\n\r\n\r\n");
  EXPECT_EQ(host.boxes.back(),
            "Not every entry could be stored in the database; they are kept in dir.tmp|Kestrune");
}

TEST_F(Capture, AStatisticsLineThatCannotBeWrittenIsReported) {
  // The directory does not exist, so the append fails. The session must still end, with the
  // failure reported and not stopping the hang-up.
  settings.statsFileName = "missing-directory/kestrune.sta";
  setBatch({enquiry("ANYTOWN", "SMITH")});
  connect();
  engine->HangUpCommand();
  EXPECT_FALSE(engine->sessionRunning());
  ASSERT_FALSE(host.boxes.empty());
  EXPECT_EQ(host.boxes.back(), " Write To File Failure |");
}

TEST_F(Capture, APageWithoutANumberIsAnEntryNotFound) {
  setBatch({enquiry("ANYTOWN", "SMITH"), enquiry("ANYTOWN", "JONES")});
  connect();
  // The text contains the word ENTRIES but no "n OF m" count, and the missing number is what makes
  // it a failed search.
  feed("\r\nNO ENTRIES MATCH THE DETAILS GIVEN\r\n\r\nEnter SECONDARY SEARCH COMMAND []: ");
  EXPECT_EQ(sent(), "M\r");
  EXPECT_EQ(host.results, (std::vector<std::string>{"Error : SMITH- entry not found", ""}));
  EXPECT_EQ(batch.currentIndex(), 1u);
  EXPECT_EQ(engine->state().pendingAction, PendingAction::None);
}

TEST_F(Capture, AHeadingThatClaimsNoEntriesOffersNothingToChoose) {
  setBatch({enquiry("ANYTOWN", "SMITH"), enquiry("ANYTOWN", "JONES")});
  connect();
  // Here a count is present but is zero. Without a check for that, an empty list would be opened
  // or a capture started for an entry that does not exist.
  feed("\r\n0 OF 0 ENTRIES FOR SMITH IN ANYTOWN\r\n\r\nEnter SECONDARY SEARCH COMMAND []: ");
  EXPECT_EQ(sent(), "M\r");
  EXPECT_TRUE(host.namesLists.empty());
  EXPECT_FALSE(engine->state().capturing);
  EXPECT_EQ(engine->state().recordsCaptured, 0);
  EXPECT_EQ(batch.currentIndex(), 1u);
}

// The CONTINUED line is what tells the engine that another page can be asked for. The test feeds
// this same text as page 2 as well, so the page number it checks has to come from the engine's own
// count.
const char kJonesPageOneOfTwo[] =
    "\r\n"
    "a Jones A, 1 Road, Anytown ...... 01234 1. \r\n"
    "b Jones B, 2 Road, Anytown ...... 01234 2. \r\n"
    "CONTINUED\r\n"
    "2 OF 4 ENTRIES FOR JONES IN ANYTOWN\r\n"
    "\r\n"
    "Enter SECONDARY SEARCH COMMAND []: ";

TEST_F(Capture, EveryEnquirysListsStartAtPageOne) {
  setBatch({enquiry("ANYTOWN", "JONES"), enquiry("ANYTOWN", "JONES"), enquiry("ANYTOWN", "SMITH")});
  connect();
  // Nothing chosen, the next page asked for.
  host.namesAnswers.push_back(NamesChoice{{}, true});
  feed(kJonesPageOneOfTwo);
  EXPECT_EQ(sent(), "+\r");
  // Nothing chosen on page 2 either, and no further page: on to the next enquiry.
  host.namesAnswers.push_back(NamesChoice{{}, false});
  feed("+\r\n");
  feed(kJonesPageOneOfTwo);
  ASSERT_EQ(host.namesLists.size(), 2u);
  EXPECT_EQ(host.namesLists[1].pageNumber, 2);
  // The choice to view the next page is carried over to the next list of the same enquiry. The
  // third list below shows that a new enquiry clears it and puts the page number back to 1.
  EXPECT_TRUE(host.namesLists[1].viewNextPage);
  EXPECT_EQ(sent(), "M\r");
  EXPECT_EQ(batch.currentIndex(), 1u);
  // The next enquiry's first list is page 1 with "View this page only" checked.
  host.namesAnswers.push_back(NamesChoice{{}, false});
  // The menu and the prompts in between are left out; the results page alone is enough to open the
  // next enquiry's list.
  feed("M\r\n");
  feed(kJonesPageOneOfTwo);
  ASSERT_EQ(host.namesLists.size(), 3u);
  EXPECT_EQ(host.namesLists[2].pageNumber, 1);
  EXPECT_FALSE(host.namesLists[2].viewNextPage);
  EXPECT_EQ(sent(), "M\r");
}

TEST_F(Capture, ViewNextPageAsksForItAfterTheChosenEntries) {
  setBatch({enquiry("ANYTOWN", "ACME", EnquiryType::Business)});
  connect();
  host.namesAnswers.push_back(NamesChoice{{0}, true});
  feed(
      "\r\n"
      "a Acme A, 1 Road, Anytown ...... 01234 1. \r\n"
      "b Acme B, 2 Road, Anytown ...... 01234 2. \r\n"
      "CONTINUED\r\n"
      "2 OF 3 ENTRIES FOR ACME IN ANYTOWN\r\n"
      "\r\n"
      "Enter SECONDARY SEARCH COMMAND []: ");
  ASSERT_EQ(host.namesLists.size(), 1u);
  EXPECT_TRUE(host.namesLists[0].morePages);
  EXPECT_FALSE(host.namesLists[0].viewNextPage);
  EXPECT_EQ(sent(), "qa\r");
  feed(
      "qa\r\nAcme A  1 Road\r\nAnytown ...... 01234 1\r\n\r\n\r\nEnter SECONDARY SEARCH COMMAND "
      "[]: ");
  // The "+" waits until the details are captured and the search prompt is back. Sent together with
  // "qa", it would reach the service in the middle of the details.
  EXPECT_EQ(sent(), "+\r");
  // Page two is the last one.
  host.namesAnswers.push_back(NamesChoice{});
  feed(
      "+\r\n\r\n"
      "a Acme C, 3 Road, Anytown ...... 01234 3. \r\n"
      "b Acme D, 4 Road, Anytown ...... 01234 4. \r\n"
      "\r\n"
      "3 OF 3 ENTRIES FOR ACME IN ANYTOWN\r\n"
      "\r\n"
      "Enter SECONDARY SEARCH COMMAND []: ");
  ASSERT_EQ(host.namesLists.size(), 2u);
  // The service starts its letters at a again on page two, so a position holds only for the page
  // it was chosen on.
  EXPECT_EQ(host.namesLists[1].pageNumber, 2);
  EXPECT_FALSE(host.namesLists[1].morePages);
  EXPECT_EQ(sent(), kDel);
}

TEST_F(Capture, LocalityListAnswersTheItemNumber) {
  setBatch({enquiry("SPRING", "SMITH")});
  connect();
  // Position 6 in the list is the item the service numbers 2. The number printed on the page is
  // sent, not the position plus one.
  host.localityAnswers.push_back(LocalityChoice{false, 6});
  feed(kSpringLocalityPage);
  EXPECT_EQ(sent(), "2\r");
  ASSERT_EQ(host.localityLists.size(), 1u);
  EXPECT_FALSE(host.localityLists[0].nextPageOffered);
  EXPECT_EQ(host.localityLists[0].pageNumber, 1);
}

// Builds a page with two items to a line. An odd count leaves the last item alone on its line: 29
// gives 14 pairs and then item 29. The heading reads PAGE 1 whatever page the text is used for.
std::string fullLocalityPage(int items) {
  std::string text = "\r\n";
  for (int n = 1; n <= items; n += 2) {
    char line[100];
    if (n + 1 <= items) {
      std::snprintf(line, sizeof line, "%3d %-34.34s %3d PLACE%d\r\n", n,
                    ("PLACE" + std::to_string(n)).c_str(), n + 1, n + 1);
    } else {
      std::snprintf(line, sizeof line, "%3d PLACE%d\r\n", n, n);
    }
    text += line;
  }
  return text + "\r\nLOCALITIES MATCHING PLACE - PAGE 1\r\n\r\nEnter SELECTION []: ";
}

TEST_F(Capture, AFullLocalityPageOffersTheNextOne) {
  setBatch({enquiry("PLACE", "SMITH")});
  connect();
  // The first answer asks for the next page, so its 0 picks nothing. In the second, position 28 is
  // item 29, the last on that page.
  host.localityAnswers = {LocalityChoice{true, 0}, LocalityChoice{false, 28}};
  feed(fullLocalityPage(30));
  // 30 items make a full page and offer the next one; 29, fed below, do not. The count decides it,
  // as the text carries no CONTINUED line.
  EXPECT_TRUE(host.localityLists[0].nextPageOffered);
  EXPECT_EQ(sent(), "+\r");
  EXPECT_EQ(host.status.back(), "* Searching ...");
  feed("+\r\n");
  feed(fullLocalityPage(29));
  ASSERT_EQ(host.localityLists.size(), 2u);
  EXPECT_FALSE(host.localityLists[1].nextPageOffered);
  EXPECT_EQ(host.localityLists[1].pageNumber, 2);
  EXPECT_EQ(sent(), "29\r");
}

TEST_F(Capture, ALocalityPageWithoutItemsMovesOn) {
  setBatch({enquiry("SPRING", "SMITH"), enquiry("ANYTOWN", "JONES")});
  connect();
  // The heading and prompt are there but no item is, so there is nothing to choose. DEL leaves the
  // list and the batch goes on.
  feed("\r\n\r\n\r\nLOCALITIES\r\n\r\nEnter SELECTION []: ");
  EXPECT_EQ(sent(), kDel);
  EXPECT_EQ(host.results, (std::vector<std::string>{"Error : SPRING - no locality list", ""}));
  EXPECT_EQ(engine->state().pendingAction, PendingAction::None);
  EXPECT_EQ(batch.currentIndex(), 1u);
}

// Each service text ends where the engine would open a dialog: EDITDLG for a
// rejected building number or postcode, PLISTDLG for a locality page, LISTDLG
// for a results page of several entries.
struct AskingCase {
  std::string_view what;
  BatchRecord first;
  std::string service;
  std::string answer;      // what hands-off mode sends at once
  std::string passedOver;  // its result line
  std::string onwards;     // the service moving on to the next enquiry
  std::string onwardAnswer;
  std::array<std::size_t, 3> asked;  // without hands-off: EDITDLG, PLISTDLG, LISTDLG
};

BatchRecord record(std::string_view locality, std::string_view name,
                   EnquiryType type = EnquiryType::Residential, std::string_view postcode = "") {
  BatchRecord r;
  r.type = type;
  r.locality = std::string(locality);
  r.name = std::string(name);
  r.postcode = std::string(postcode);
  return r;
}

// After a rejected detail the service itself goes back to the locality prompt, so nothing is sent
// and the next locality follows directly. The lists have to be left first, by DEL or M, and then N
// is needed at the menu. The table copies kDel, so it must stay below it in this file.
const AskingCase kAskingCases[] = {
    {"building number rejected",
     record("ANYTOWN", "SMITH"),
     "B050 BUILDING NUMBER NOT VALID\r\n",
     "",
     "Error : SMITH, ANYTOWN - building number rejected, passed over",
     "Enter LOCALITY [ANYTOWN]: ",
     "OTHERTON\r",
     {1, 0, 0}},
    {"postcode rejected",
     record("ANYTOWN", "SMITH", EnquiryType::Residential, "ZZ"),
     "B051 POSTAL CODE NOT VALID\r\n",
     "",
     "Error : SMITH, ANYTOWN - postcode rejected, passed over",
     "Enter LOCALITY [ANYTOWN]: ",
     "OTHERTON\r",
     {1, 0, 0}},
    {"locality list",
     record("SPRING", "SMITH"),
     kSpringLocalityPage,
     kDel,
     "Error : SMITH, SPRING - locality list passed over",
     "\r\nType selection and press Return: N\r\nEnter LOCALITY [SPRING]: ",
     "N\rOTHERTON\r",
     {0, 1, 0}},
    {"names list",
     record("ANYTOWN", "ACME", EnquiryType::Business),
     kAcmePage,
     "M\r",
     "Error : ACME, ANYTOWN - names list passed over",
     "M\r\n\r\nType selection and press Return: N\r\nEnter LOCALITY [ANYTOWN]: ",
     "N\rOTHERTON\r",
     {0, 0, 1}},
};

class HandsOff : public EngineTest {};

TEST_F(HandsOff, AnEnquiryThatWouldAskIsPassedOverWithoutADialog) {
  for (const auto& c : kAskingCases) {
    SCOPED_TRACE(c.what);
    // Clears the results, beeps and lists of the case before; otherwise the checks would see them
    // added up.
    host = ScriptedHost{};
    host.dialogsForbidden = true;
    settings.handsOff = true;
    // The alarm is switched on to show that hands-off mode silences it: the same cases give four
    // beeps when hands-off is off.
    settings.alarm = true;
    setBatch({c.first, enquiry("OTHERTON", "JONES")});
    connect();
    feed(c.service);
    EXPECT_EQ(sent(), c.answer);
    EXPECT_EQ(host.results, (std::vector<std::string>{c.passedOver, ""}));
    EXPECT_EQ(batch.currentIndex(), 1u);
    EXPECT_EQ(host.shown.locality, "OTHERTON");
    // Nothing pending: the next enquiry's own pages are looked at.
    EXPECT_EQ(engine->state().pendingAction, PendingAction::None);
    EXPECT_FALSE(engine->state().capturing);
    EXPECT_EQ(host.beeps, 0);  // nobody to warn
    feed(c.onwards);
    EXPECT_EQ(sent(), c.onwardAnswer);
    engine->HangUpCommand();
    sent();
    // Nothing was taken, so nothing is captured or merged.
    EXPECT_TRUE(merger.merged.empty());
    EXPECT_EQ(captureFile(), "<none>");
  }
}

TEST_F(HandsOff, PassingOverTheLastEnquiryEndsTheCall) {
  for (const auto& c : kAskingCases) {
    SCOPED_TRACE(c.what);
    host = ScriptedHost{};
    host.dialogsForbidden = true;
    settings.handsOff = true;
    setBatch({c.first});
    connect();
    feed(c.service);
    EXPECT_TRUE(engine->state().finishing);
    // Drops the DEL or M that some cases send, so that the next check sees only what the main menu
    // brings.
    sent();
    feed("\r\nType selection and press Return: ");
    EXPECT_EQ(sent(), "E\r+++ATH0\r");
    EXPECT_FALSE(engine->sessionRunning());
    EXPECT_EQ(host.status.back(), "* Session Complete");
  }
}

TEST_F(HandsOff, WithoutItTheSameEnquiriesAsk) {
  for (const auto& c : kAskingCases) {
    SCOPED_TRACE(c.what);
    host = ScriptedHost{};
    settings.handsOff = false;
    settings.alarm = true;
    setBatch({c.first, enquiry("OTHERTON", "JONES")});
    connect();
    feed(c.service);
    // The order must match the asked field of the table: edit dialogs, locality lists, names
    // lists.
    const std::array<std::size_t, 3> asked = {static_cast<std::size_t>(host.editDialogs),
                                              host.localityLists.size(), host.namesLists.size()};
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(host.beeps, 4);
    for (const auto& line : host.results) EXPECT_EQ(line.find("passed over"), std::string::npos);
    engine->HangUpCommand();
    sent();
  }
}

}  // namespace
}  // namespace kestrune::session::testing
