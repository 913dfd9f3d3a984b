/*
 * Checks the service's screens and the directory parser against exact text. A rig parses CSV rows
 * into a directory, starts a service on it and types at it one character at a time; each typed
 * string returns its echo followed by the screens it produced. The screens form a sequence (login,
 * news, main menu, search prompts, results), so a test has to bring the service to the right
 * prompt first, mostly with loggedIn() and search(). No clock runs here: a dropped carrier shows
 * as a delay in milliseconds from carrierDrop().
 */
#include "service.h"

#include <gtest/gtest.h>

#include <cstring>

namespace peer {
namespace {

// L rows hold locality, county and neighbours; R rows locality, surname, first name, number,
// street, postcode and phone; B rows locality, heading, sub-heading, entry, number, street,
// postcode and phone. The sound search depends on Smyth in OTHERTON, and the expanded one on
// OTHERTON naming ANYTOWN as its neighbour.
constexpr const char* kCsv =
    "L,ANYTOWN,WESTSHIRE,OTHERTON\n"
    "L,OTHERTON,WESTSHIRE,ANYTOWN\n"
    "R,ANYTOWN,Smith,John,1,High Street,AB1 2CD,01234 600000\n"
    "R,ANYTOWN,Smith,Jane,2,Mill Lane,AB1 3CD,01234 600001\n"
    "R,OTHERTON,Smyth,Olive,3,Quay Street,AB4 1EF,01235 711111\n"
    "B,ANYTOWN,ACME PLUMBING LTD,,Head Office,1,Mill Lane,AB1 1AA,01234 500100\n"
    "B,ANYTOWN,ACME PLUMBING LTD,Emergency Service,Night Line,1,Mill Lane,AB1 1AA,01234 500199\n";

// A parse failure is recorded with its message and an empty directory returned, so the test can
// run on to its end.
Directory Parse(const std::string& csv) {
  std::string error;
  auto dir = ParseDirectory(csv, error);
  EXPECT_TRUE(dir) << error;
  return dir ? *dir : Directory{};
}

class ServiceRig {
 public:
  explicit ServiceRig(const std::string& csv = kCsv, ServiceOptions options = {})
      : dir(Parse(csv)), service(dir, options) {
    service.start();
    // Drops the opening text, so a test's first type() returns only what its own typing caused.
    service.takeOutput();
  }
  std::string type(std::string_view text) {
    for (char c : text) service.input(c);
    return service.takeOutput();
  }
  // Leaves the service at the main menu and returns that screen; the last CR answers the news
  // page.
  std::string loggedIn() {
    type("DEMO01\r");
    type("secret\r");
    return type("\r");
  }
  // Runs a search from the main menu; returns what the service shows after
  // the postcode.
  std::string search(const std::string& locality, const std::string& type_, const std::string& name,
                     const std::string& street = ".", const std::string& number = ".",
                     const std::string& postcode = ".") {
    // Works only from the main menu, and with a locality that leads straight to the next prompt: a
    // selection page or an error would consume the answers that follow. A dot leaves a field open.
    type("N\r");
    type(locality + "\r");
    type(type_ + "\r");
    type(name + "\r");
    type(street + "\r");
    type(number + "\r");
    return type(postcode + "\r");
  }
  // Must stay above service, which is constructed from it: members are initialised in declaration
  // order.
  Directory dir;
  Service service;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (true) {
    const auto end = text.find("\r\n", pos);
    if (end == std::string::npos) {
      // The text after the last CR LF is kept even when empty, so an open prompt is the last
      // element: "a\r\nb" gives a and b.
      lines.push_back(text.substr(pos));
      return lines;
    }
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
}

TEST(Service, LoginChecksTheCredentialsAndDropsAfterThreeFailures) {
  ServiceRig rig;
  EXPECT_EQ(rig.type("DEMO01\r"), "DEMO01\r\nPassword: ");
  EXPECT_EQ(rig.type("wrong\r"), "\r\nLogin incorrect\r\nLSDB login: ");
  rig.type("DEMO01\r");
  rig.type("wrong\r");
  // Two failures are not enough; the third sets the drop, with no delay.
  EXPECT_FALSE(rig.service.carrierDrop());
  rig.type("DEMO01\r");
  rig.type("again\r");
  ASSERT_TRUE(rig.service.carrierDrop());
  EXPECT_EQ(*rig.service.carrierDrop(), 0);
}

TEST(Service, GoodLoginLeadsThroughTheNewsToTheMainMenu) {
  ServiceRig rig;
  rig.type("DEMO01\r");
  const std::string news = rig.type("secret\r");
  EXPECT_EQ(news.substr(0, 2), "\r\n");  // the password is not echoed
  EXPECT_NE(news.find("NEWS\r\n"), std::string::npos);
  EXPECT_EQ(news.substr(news.size() - 25), "Press Return to continue.");
  const std::string menu = rig.type("\r");
  EXPECT_EQ(menu.substr(menu.size() - 33), "Type selection and press Return: ");
}

TEST(Service, ResultsPageFollowsTheLayoutTheDiallerParses) {
  ServiceRig rig;
  rig.loggedIn();
  // Typed in capitals, the name still matches Smith. Jane comes before John although the CSV lists
  // John first.
  const auto lines = Lines(rig.search("ANYTOWN", "r", "SMITH"));
  // echo of the postcode, empty, 2 entries, empty, heading, empty, prompt
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], ".");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "a Smith Jane, 2 Mill Lane, Anytown ................... 01234 600001. ");
  // High Street is two characters longer than Mill Lane, so the leader has two dots fewer and the
  // numbers line up.
  EXPECT_EQ(lines[3], "b Smith John, 1 High Street, Anytown ................. 01234 600000. ");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "2 OF 2 ENTRIES FOR SMITH IN ANYTOWN");
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[7], "Enter SECONDARY SEARCH COMMAND []: ");
}

TEST(Service, BusinessPagesHaveHeadingsSubHeadingsAndIndentedEntries) {
  ServiceRig rig;
  rig.loggedIn();
  const auto lines = Lines(rig.search("ANYTOWN", "b", "ACME"));
  ASSERT_GE(lines.size(), 6u);
  // The letters run on across the sub-heading: the entry under Emergency Service is b, not a
  // again.
  EXPECT_EQ(lines[2], "ACME PLUMBING LTD ");
  EXPECT_EQ(lines[3].substr(0, 4), "a   ");
  EXPECT_EQ(lines[4], "  Emergency Service ");
  EXPECT_EQ(lines[5].substr(0, 4), "b   ");
  EXPECT_EQ(lines[5].substr(lines[5].size() - 2), ". ");
}

TEST(Service, DetailsAreTwoLinesPerEntryWithTheLeaderAsTheOnlyDots) {
  ServiceRig rig;
  rig.loggedIn();
  rig.search("ANYTOWN", "r", "SMITH");
  // q with a letter shows that entry of the page, here John as b; q* shows them all in page order.
  EXPECT_EQ(rig.type("qb\r"),
            "qb\r\n"
            "Smith John  1 High Street\r\n"
            "Anytown  AB1 2CD .............................. 01234 600000\r\n"
            "\r\n\r\n"
            "Enter SECONDARY SEARCH COMMAND []: ");
  const std::string all = rig.type("q*\r");
  EXPECT_NE(all.find("Smith Jane  2 Mill Lane\r\nAnytown  AB1 3CD ...."), std::string::npos);
  EXPECT_NE(all.find("01234 600001\r\nSmith John  1 High Street\r\n"), std::string::npos);
}

TEST(Service, ErrorCodesAndTheScreensAfterThem) {
  ServiceRig rig;
  rig.loggedIn();
  rig.type("N\r");
  // The rejected text is offered again in the brackets.
  EXPECT_EQ(rig.type("NOWHERE\r"),
            "NOWHERE\r\nB202 LOCALITY NOT FOUND\r\nEnter LOCALITY [NOWHERE]: ");
  EXPECT_EQ(rig.type("\x7f"),
            "\r\n\r\nMAIN MENU\r\n\r\nN   NAME AND ADDRESS SEARCH\r\nE   END SESSION\r\n\r\n"
            "Type selection and press Return: ");
  // The number is refused only after the postcode has been typed, which is why the error is in
  // search()'s return value. The prompt is then LOCALITY, so DEL has to lead back to the menu
  // before the next search.
  EXPECT_EQ(rig.search("ANYTOWN", "r", "SMITH", ".", "12-3"),
            ".\r\nB050 BUILDING NUMBER NOT VALID\r\nEnter LOCALITY [ANYTOWN]: ");
  rig.type("\x7f");
  // 12A passes as a building number, so the postcode is what is refused.
  EXPECT_EQ(rig.search("ANYTOWN", "r", "SMITH", ".", "12A", "!!"),
            "!!\r\nB051 POSTAL CODE NOT VALID\r\nEnter LOCALITY [ANYTOWN]: ");
  rig.type("\x7f");
  EXPECT_EQ(rig.search("ANYTOWN", "r", "NOBODY"),
            ".\r\nB203 NAME NOT FOUND\r\n\r\nEnter SECONDARY SEARCH COMMAND []: ");
  EXPECT_EQ(rig.type("M\r").substr(0, 14), "M\r\n\r\nMAIN MENU");
  // The name exists here but the street does not fit, which gives a plain message, not a B code.
  EXPECT_EQ(
      rig.search("ANYTOWN", "r", "SMITH", "Nowhere Road"),
      ".\r\n\r\nNO ENTRIES MATCH THE DETAILS GIVEN\r\n\r\nEnter SECONDARY SEARCH COMMAND []: ");
}

TEST(Service, PhoneticAndExpandedSearchesFindMore) {
  ServiceRig rig;
  rig.loggedIn();
  // No SMITHE is listed; P repeats the search by sound and finds Smyth.
  EXPECT_NE(rig.search("OTHERTON", "r", "SMITHE").find("B203"), std::string::npos);
  EXPECT_NE(rig.type("P\r").find("1 OF 1 ENTRIES FOR SMITHE IN OTHERTON"), std::string::npos);
  rig.type("M\r");
  // OTHERTON has no Smith, and X adds its neighbour ANYTOWN, where John and Jane are. Smyth is not
  // counted, and the heading leaves out the typed semicolon.
  EXPECT_NE(rig.search("OTHERTON", "r", "SMITH;").find("B203"), std::string::npos);
  EXPECT_NE(rig.type("X\r").find("2 OF 2 ENTRIES FOR SMITH IN OTHERTON"), std::string::npos);
}

TEST(Service, EndingTheSessionDropsTheLineHalfASecondLater) {
  ServiceRig rig;
  rig.loggedIn();
  EXPECT_EQ(rig.type("E\r"), "E\r\n\r\nSession ended\r\n");
  ASSERT_TRUE(rig.service.carrierDrop());
  // The modem's idle test in modem_test.cpp waits the same 500 ms before NO CARRIER.
  EXPECT_EQ(*rig.service.carrierDrop(), 500);
}

TEST(Service, FailureSwitches) {
  ServiceOptions refuse;
  refuse.failLogin = true;
  ServiceRig refused(kCsv, refuse);
  refused.type("DEMO01\r");
  EXPECT_EQ(refused.type("secret\r"), "\r\nLogin incorrect\r\nLSDB login: ");

  ServiceOptions drop;
  drop.dropDuringDetails = true;
  ServiceRig dropping(kCsv, drop);
  dropping.loggedIn();
  dropping.search("ANYTOWN", "r", "SMITH");
  EXPECT_FALSE(dropping.service.carrierDrop());
  // The first details line arrives whole, the second only in part.
  EXPECT_EQ(dropping.type("qa\r"),
            "qa\r\nSmith Jane  2 Mill Lane\r\nAnytown  AB1 3CD .............");
  ASSERT_TRUE(dropping.service.carrierDrop());
  EXPECT_EQ(*dropping.service.carrierDrop(), 0);
  // After the drop, input brings not even an echo.
  EXPECT_EQ(dropping.type("M\r"), "");
}

TEST(Service, RuleBreakingSwitchesForNegativeTests) {
  ServiceOptions options;
  options.longLines = true;
  options.claimManyEntries = true;
  ServiceRig rig(kCsv, options);
  rig.type("DEMO01\r");
  EXPECT_NE(rig.type("secret\r").find(std::string(10000, 'W') + "\r\n"), std::string::npos);
  rig.type("\r");
  EXPECT_NE(
      rig.search("ANYTOWN", "r", "SMITH").find("\r\n500 OF 500 ENTRIES FOR SMITH IN ANYTOWN\r\n"),
      std::string::npos);
}

TEST(Service, AnIdleCallerIsToldTheSessionEnded) {
  ServiceRig rig;
  rig.loggedIn();
  rig.service.idleTimeout();
  EXPECT_EQ(rig.service.takeOutput(), "\r\nSession ended\r\n");
  ASSERT_TRUE(rig.service.carrierDrop());
  EXPECT_EQ(*rig.service.carrierDrop(), 500);
}

TEST(Service, DeleteAtTheResultsPromptReturnsToTheMainMenu) {
  ServiceRig rig;
  rig.loggedIn();
  rig.search("ANYTOWN", "r", "SMITH");
  const std::string menu = rig.type("\x7f");
  EXPECT_EQ(menu.substr(0, 15), "\r\n\r\nMAIN MENU\r\n");
  EXPECT_EQ(rig.type("E\r").find("Session ended"), 5u);
}

std::string ManyLocalities() {
  std::string csv;
  for (int i = 0; i < 100; ++i) {
    // Two letters count in base 26: 0 gives AA, 25 AZ, 26 BA, and 99 is 3 * 26 + 21, so DV. Brown
    // is listed in that hundredth locality.
    csv += "L,WICK" + std::string(1, static_cast<char>('A' + i / 26)) +
           std::string(1, static_cast<char>('A' + i % 26)) + ",NORTHSHIRE,\n";
  }
  return csv + "R,WICKDV,Brown,Mark,14,River Road,NB2 3LM,01555 200200\n";
}

TEST(Service, LocalityPagesHoldThirtyItemsNumberedRoundFrom99To1) {
  ServiceRig rig(ManyLocalities());
  rig.loggedIn();
  rig.type("N\r");
  const auto first = Lines(rig.type("WICK\r"));
  // echo, empty, 15 item lines, empty, heading, empty, prompt
  ASSERT_EQ(first.size(), 21u);
  EXPECT_EQ(first[2], "  1 WICKAA, NORTHSHIRE                   2 WICKAB, NORTHSHIRE");
  EXPECT_EQ(first[18], "LOCALITIES MATCHING WICK - PAGE 1");
  EXPECT_EQ(first[20], "Enter SELECTION []: ");
  // Typing + three times leads from page 1 to page 4, where ten items fill five lines.
  rig.type("+\r");
  rig.type("+\r");
  const auto fourth = Lines(rig.type("+\r"));
  // Items 91 to 100 are numbered 91 ... 99, 1.
  ASSERT_EQ(fourth.size(), 11u);
  EXPECT_EQ(fourth[2], " 91 WICKDM, NORTHSHIRE                  92 WICKDN, NORTHSHIRE");
  EXPECT_EQ(fourth[6], " 99 WICKDU, NORTHSHIRE                   1 WICKDV, NORTHSHIRE");
  EXPECT_EQ(fourth[8], "LOCALITIES MATCHING WICK - PAGE 4");
  // "+" past the last page shows it again; "1" picks the hundredth locality.
  EXPECT_EQ(Lines(rig.type("+\r"))[8], "LOCALITIES MATCHING WICK - PAGE 4");
  EXPECT_EQ(rig.type("1\r"), "1\r\nSearch RESIDENTIAL (r) or BUSINESS (b) [r]: ");
  rig.type("r\r");
  rig.type("BROWN\r");
  rig.type(".\r");
  rig.type(".\r");
  EXPECT_NE(rig.type(".\r").find("1 OF 1 ENTRIES FOR BROWN IN WICKDV"), std::string::npos);
}

TEST(Service, EveryScreenKeepsToTheLineRules) {
  ServiceRig rig(ManyLocalities() + kCsv);
  // Joining the outputs puts each prompt and the echo after it on one line, as a screen would, and
  // the limit of 79 covers that too.
  std::string all = rig.loggedIn();
  all += rig.search("ANYTOWN", "b", "ACME") + rig.type("q*\r") + rig.type("M\r");
  all += rig.type("N\r") + rig.type("WICK\r") + rig.type("+\r");
  for (const auto& line : Lines(all)) {
    EXPECT_LE(line.size(), 79u) << line;
    for (unsigned char c : line) {
      // Lines() removes only CR LF pairs, so a lone CR or LF also fails here.
      EXPECT_TRUE(c >= 32 && c < 127) << line;
    }
    EXPECT_EQ(line.find('\x1b'), std::string::npos);
  }
}

TEST(DirectoryData, RefusesRowsTheDiallerWouldMisread) {
  const char* bad[] = {
      "R,ANYTOWN,St. John,A,1,High Street,AB1 2CD,01234 600000\n",        // a dot
      "R,ANYTOWN,Smith,A,1,CONNECT Road,AB1 2CD,01234 600000\n",          // a modem result text
      "R,ANYTOWN,Smith,A,1,High  Street,AB1 2CD,01234 600000\n",          // a double blank
      "R,ANYTOWN,2Smith,A,1,High Street,AB1 2CD,01234 600000\n",          // starts with a digit
      "B,ANYTOWN,Acme Ltd,,Office,1,High Street,AB1 2CD,01234 600000\n",  // lower-case heading
      "R,ANYTOWN,Smith\n",                                                // too few fields
      "X,ANYTOWN\n",
      "L,ANYTOWN,WESTSHIRE,SPRING;St. Ives\n",  // a dot in a neighbour
      "L,ANYTOWN,WESTSHIRE,SPRING,Smith,A\n",   // too many fields
  };
  for (const char* row : bad) {
    std::string error;
    EXPECT_FALSE(ParseDirectory(row, error)) << row;
    EXPECT_EQ(error.substr(0, 7), "line 1:") << row;
  }
}

TEST(DirectoryData, SoundKeysMatchSimilarNames) {
  EXPECT_EQ(SoundKey("Smith"), SoundKey("Smyth"));
  EXPECT_EQ(SoundKey("SMITHE"), SoundKey("Smith"));
  // The Soundex code: R, then b = 1, r = 6 and t = 3, with the vowels skipped.
  EXPECT_EQ(SoundKey("Robert"), "R163");
  EXPECT_NE(SoundKey("Jones"), SoundKey("Smith"));
}

}  // namespace
}  // namespace peer

namespace peer {
namespace {

bool EndsWith(const std::string& text, std::string_view tail) {
  // The size test comes first because the subtraction would wrap round for a text shorter than the
  // tail.
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Each answer is echoed and ended with CR LF before anything else, and every
// prompt of a search is left open for the dialler to recognise.
TEST(Service, SearchPromptsComeInOrderAfterTheEchoOfEachAnswer) {
  struct Step {
    const char* typed;
    const char* prompt;
  };
  // The steps form one session, so their order matters: each prompt is what the next row answers.
  const Step residential[] = {
      {"N", "Enter LOCALITY []: "},
      {"ANYTOWN", "Search RESIDENTIAL (r) or BUSINESS (b) [r]: "},
      {"z", "Search RESIDENTIAL (r) or BUSINESS (b) [r]: "},  // not r or b: asked again
      {"r", "Enter NAME (SURNAME, FIRSTNAME MIDDLENAME) []: "},
      {"SMITH", "Enter STREET/BUILDING NAME []: "},
      {".", "Enter BUILDING NUMBER []: "},
      {".", "Enter POSTAL CODE []: "},
      {".", "Enter SECONDARY SEARCH COMMAND []: "},
      {"M", "Type selection and press Return: "},
      {"N", "Enter LOCALITY [ANYTOWN]: "},  // the previous locality is offered
      {"ANYTOWN", "Search RESIDENTIAL (r) or BUSINESS (b) [r]: "},
      {"b", "Enter BUSINESS NAME []: "},
      {"ACME", "Enter STREET/BUILDING NAME []: "},
  };
  ServiceRig rig;
  rig.loggedIn();
  for (const auto& step : residential) {
    const std::string out = rig.type(std::string(step.typed) + "\r");
    EXPECT_EQ(out.substr(0, std::strlen(step.typed) + 2), std::string(step.typed) + "\r\n")
        << step.typed;
    EXPECT_TRUE(EndsWith(out, step.prompt)) << step.typed << " -> " << out;
  }
}

TEST(Service, AnUnknownMenuChoiceShowsTheMenuAgain) {
  ServiceRig rig;
  rig.loggedIn();
  EXPECT_TRUE(
      EndsWith(rig.type("Q\r"), "E   END SESSION\r\n\r\nType selection and press Return: "));
}

// Results pages: the heading counts the entries shown so far, "CONTINUED"
// stands above it while more follow, letters restart on each page, and "+"
// past the last page shows that page again.
TEST(Service, ResultsPagesCountCumulativelyAndRepeatTheLastPage) {
  const std::string csv =
      "L,ANYTOWN,WESTSHIRE,\n"
      "R,ANYTOWN,Smith,Ann,1,High Street,AB1 2CD,01234 600001\n"
      "R,ANYTOWN,Smith,Bob,2,High Street,AB1 2CD,01234 600002\n"
      "R,ANYTOWN,Smith,Cat,3,High Street,AB1 2CD,01234 600003\n";
  ServiceOptions options;
  // Three entries at two a page make two pages, so the second heading reads 3 OF 3 with a single
  // entry above it.
  options.entriesPerPage = 2;
  ServiceRig rig(csv, options);
  rig.loggedIn();
  const auto first = Lines(rig.search("ANYTOWN", "r", "SMITH"));
  ASSERT_EQ(first.size(), 8u);
  EXPECT_EQ(first[1], "");
  EXPECT_EQ(first[2].substr(0, 14), "a Smith Ann, 1");
  EXPECT_EQ(first[3].substr(0, 14), "b Smith Bob, 2");
  EXPECT_EQ(first[4], "CONTINUED");
  EXPECT_EQ(first[5], "2 OF 3 ENTRIES FOR SMITH IN ANYTOWN");
  EXPECT_EQ(first[7], "Enter SECONDARY SEARCH COMMAND []: ");
  const auto second = Lines(rig.type("+\r"));
  ASSERT_EQ(second.size(), 7u);
  EXPECT_EQ(second[0], "+");
  EXPECT_EQ(second[1], "");
  EXPECT_EQ(second[2].substr(0, 14), "a Smith Cat, 3");
  EXPECT_EQ(second[3], "");
  EXPECT_EQ(second[4], "3 OF 3 ENTRIES FOR SMITH IN ANYTOWN");
  EXPECT_EQ(second[6], "Enter SECONDARY SEARCH COMMAND []: ");
  // The whole screen is the same, echo included, so neither the page nor the count has moved on.
  EXPECT_EQ(Lines(rig.type("+\r")), second);
}

}  // namespace
}  // namespace peer
