/*
 * Plays the modem and the service to a session engine and checks what it sends back, what it shows
 * the host and what it leaves in the statistics file. A typical test sets the batch, connects, and
 * then either feeds characters straight to the engine or queues them in the fake port and polls.
 * The batch has to be set before the call starts, because starting checks its records. Reading the
 * sent text also consumes it, so each check covers just the step before it and the order of checks
 * matters.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace kestrune::session::testing {
namespace {

// Sent without a carriage return to back out of a prompt when the batch is finished.
const std::string kDel(1, '\x7f');

class Prompts : public EngineTest {};

TEST_F(Prompts, EachPromptIsAnsweredFromTheEnquiry) {
  BatchRecord r = enquiry("ANYTOWN", "SMITH");
  r.street = "HIGH STREET";
  r.postcode = "AB1 2CD";
  setBatch({r});
  connect();
  struct Case {
    std::string_view service;
    std::string_view answer;
  };
  // All the cases run in one call, in this order. The name field answers both the residential and
  // the business name prompt.
  const Case cases[] = {
      {"LSDB login: ", "USER\r"},
      {"Password: ", "PASS\r"},
      {"Press Return to continue.", "\r"},
      {"Type selection and press Return: ", "N\r"},
      {"Enter LOCALITY [SOMEWHERE]: ", "ANYTOWN\r"},
      {"Search RESIDENTIAL (r) or BUSINESS (b) [r]: ", "r\r"},
      {"Enter NAME (SURNAME, FIRSTNAME MIDDLENAME) []: ", "SMITH\r"},
      {"Enter STREET/BUILDING NAME []: ", "HIGH STREET\r"},
      {"Enter BUILDING NUMBER []: ", ".\r"},  // an empty field is answered "."
      {"Enter POSTAL CODE []: ", "AB1 2CD\r"},
      {"Enter BUSINESS NAME []: ", "SMITH\r"},
  };
  for (const auto& c : cases) {
    feed(c.service);
    EXPECT_EQ(sent(), c.answer) << c.service;
    // The line end closes the echo before the next prompt arrives, and the empty result below
    // shows that the echo draws no answer of its own.
    feed("echo\r\n");  // the service's echo and line end
    EXPECT_EQ(sent(), "") << c.service;
  }
  EXPECT_EQ(host.status,
            (std::vector<std::string>{"* Dialling ", "* Connected to Phonebase", "* Logged On"}));
}

TEST_F(Prompts, BusinessEnquiriesAnswerB) {
  setBatch({enquiry("ANYTOWN", "ACME", EnquiryType::Business)});
  connect();
  feed("Search RESIDENTIAL (r) or BUSINESS (b) []: ");
  EXPECT_EQ(sent(), "b\r");
}

// The text up to the bracket already identifies the prompt, but an answer sent then would come
// before the service has finished asking. The bracket and the space draw nothing; the colon does.
TEST_F(Prompts, RecognisedOnlyAtCarriageReturnColonOrDot) {
  setBatch({enquiry("ANYTOWN", "SMITH")});
  connect();
  feed("Enter LOCALITY []");
  EXPECT_EQ(sent(), "");
  feed(" ");
  EXPECT_EQ(sent(), "");
  feed(":");
  EXPECT_EQ(sent(), "ANYTOWN\r");
}

// The break falls inside a word, so the engine has to keep the partial prompt from one poll to the
// next.
TEST_F(Prompts, SplitOverTwoReads) {
  setBatch({enquiry("ANYTOWN", "SMITH")});
  connect();
  port.receive("LSDB lo");
  engine->PollPort();
  EXPECT_EQ(sent(), "");
  port.receive("gin: ");
  engine->PollPort();
  EXPECT_EQ(sent(), "USER\r");
}

TEST_F(Prompts, MoreThanEightyWaitingBytesAreReadOverSeveralPolls) {
  setBatch({enquiry("ANYTOWN", "SMITH")});
  connect();
  port.receive(std::string(100, 'x') + "\r\nLSDB login: ");
  engine->PollPort();
  // 114 bytes are queued and one poll takes 80, which leaves 34: the last 20 x's, the line end and
  // the 12-character prompt.
  EXPECT_EQ(port.input.size(), 100u + 2 + 12 - 80);
  EXPECT_EQ(sent(), "");
  engine->PollPort();
  EXPECT_EQ(sent(), "USER\r");
  // The 100 x's are broken into dialogue lines of at most 80 characters, so the last line holds
  // the remaining 20.
  EXPECT_EQ(host.dialogue.back(), std::string(20, 'x'));
}

// The postcode starts with the same four characters as the B202 error code, and the name equals a
// modem result. The echo must trigger neither, while a real B202 line straight after it must still
// be recognised.
TEST_F(Prompts, TheEchoOfAnAnswerIsNotTakenForServiceText) {
  BatchRecord r = enquiry("ANYTOWN", "CONNECT");
  r.postcode = "B202AA";
  setBatch({r});
  connect();
  feed("Enter POSTAL CODE []: ");
  EXPECT_EQ(sent(), "B202AA\r");
  feed("B202AA\r\n");
  EXPECT_TRUE(host.results.empty());
  EXPECT_EQ(host.editDialogs, 0);
  feed("B202 LOCALITY NOT FOUND\r\n");
  EXPECT_EQ(host.results.front(), "Error : ANYTOWN - location not found");
}

// If the engine waited for a line feed before listening again, it would miss a prompt that follows
// the echo on the same line.
TEST_F(Prompts, AnEchoEndedByCarriageReturnAloneLetsTheNextPromptThrough) {
  BatchRecord r = enquiry("ANYTOWN", "SMITH");
  r.postcode = "B202AA";
  setBatch({r});
  connect();
  feed("Enter NAME (SURNAME, FIRSTNAME MIDDLENAME) []: ");
  EXPECT_EQ(sent(), "SMITH\r");
  // The echo ends with CR only and the next prompt follows on the same line.
  feed("SMITH\rEnter POSTAL CODE []: ");
  EXPECT_EQ(sent(), "B202AA\r");
  // The echoed answer itself is still not taken for service text.
  feed("B202AA\rEnter BUILDING NUMBER []: ");
  EXPECT_TRUE(host.results.empty());
  EXPECT_EQ(sent(), ".\r");
}

// The semicolon is written into the batch record when the session starts, before any prompt is
// seen. Longer values such as ANYTOWN go out unchanged in the other tests.
TEST_F(Prompts, ShortNamesAndLocalitiesAreSentAsExactMatches) {
  setBatch({enquiry("ABC", "NG")});
  engine->StartSession();
  EXPECT_EQ(batch.record(0).locality, "ABC;");
  EXPECT_EQ(batch.record(0).name, "NG;");
}

TEST_F(Prompts, AMissingNameOrLocalityStopsTheCall) {
  struct Case {
    BatchRecord second;
    std::string_view box;
    EnquiryField focus;
  };
  const Case cases[] = {
      {enquiry("", "JONES"), "Error : no locality supplied\rPlease enter more data|Data Error",
       EnquiryField::Locality},
      {enquiry("OTHERTON", ""), "Error : no name supplied\rPlease enter more data|Data Error",
       EnquiryField::Name},
      {enquiry("", ""),
       "Error : no name supplied\rError : no locality supplied\rPlease enter more data|Data Error",
       EnquiryField::Locality},
  };
  for (const auto& c : cases) {
    // Assigning in place clears the boxes and beeps for each case while the engine keeps the same
    // host object. The port is not reset, so its open count staying at 0 covers the earlier cases
    // too.
    host = ScriptedHost{};
    setBatch({enquiry("ANYTOWN", "SMITH"), c.second, enquiry("", "")});
    settings.alarm = true;
    engine->StartSession();
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.opens, 0);
    // The check stops at the first record that lacks a field.
    EXPECT_EQ(host.boxes, (std::vector<std::string>{std::string(c.box)}));
    EXPECT_EQ(batch.currentIndex(), 1u);
    // When both fields are missing the box names the name first, yet the focus goes to the
    // locality.
    EXPECT_EQ(host.focused, c.focus);
    EXPECT_EQ(host.beeps, 4);
  }
}

class ModemFailures : public EngineTest, public ::testing::WithParamInterface<std::string_view> {};

TEST_P(ModemFailures, WhileDiallingEndTheCall) {
  setBatch({enquiry("ANYTOWN", "SMITH")});
  engine->StartSession();
  // Discards the init and dial commands, so that the later check sees only the hang-up string.
  sent();
  feed("ATDT0123456789\r\r\n");
  feed(std::string(GetParam()) + "\r\n");
  EXPECT_FALSE(engine->sessionRunning());
  EXPECT_FALSE(port.isOpen());
  EXPECT_EQ(host.status, (std::vector<std::string>{"* Dialling ", std::string(GetParam()),
                                                   "* Session Aborted"}));
  EXPECT_EQ(sent(), "+++ATH0\r");
  // The call never connected, so there is nothing to charge and no statistics file is written.
  EXPECT_EQ(statsFile(), "<none>");
  EXPECT_TRUE(merger.merged.empty());
  EXPECT_TRUE(host.controlsEnabled);
}

INSTANTIATE_TEST_SUITE_P(All, ModemFailures,
                         ::testing::Values("NO CARRIER", "BLACKLISTED", "BUSY", "ERROR",
                                           "NO ANSWER", "NO DIALTONE"));

TEST_F(EngineTest, AFailedOpenBeepsAndMakesNoCall) {
  setBatch({enquiry("ANYTOWN", "SMITH")});
  port.failOpen = true;
  engine->StartSession();
  EXPECT_FALSE(engine->sessionRunning());
  EXPECT_EQ(host.boxes, (std::vector<std::string>{"Error Opening Comms Device|"}));
  EXPECT_EQ(host.beeps, 1);
}

TEST_F(EngineTest, NoCarrierAfterConnectEndsTheCallAndCountsIt) {
  setBatch({enquiry("ANYTOWN", "SMITH")});
  connect();
  // Each tick is one second of the call. 40 / 23.25 is about 1.72, and a part-used unit is charged
  // whole, hence 2 units.
  for (int i = 0; i < 40; ++i) engine->OnSecondTick();
  feed("\r\nNO CARRIER\r\n");
  EXPECT_FALSE(engine->sessionRunning());
  EXPECT_EQ(host.status.back(), "* Session Aborted");
  // 40 s at peak rate (23.25 s a unit): 2 units; nothing captured, no merge.
  EXPECT_EQ(statsFile(), "c2 e1 n0 d40\r\n");
  EXPECT_TRUE(merger.merged.empty());
  EXPECT_EQ(captureFile(), "<none>");
}

TEST_F(EngineTest, LoginIncorrectEndsTheCallAndSaysWhy) {
  setBatch({enquiry("ANYTOWN", "SMITH")});
  connect();
  feed("LSDB login: ");
  EXPECT_EQ(sent(), "USER\r");
  feed("USER\r\nPassword: ");
  EXPECT_EQ(sent(), "PASS\r");
  // One read holding the refusal and the next login prompt: nothing is answered
  // into the closed port.
  port.receive("\r\nLogin incorrect\r\nLSDB login: ");
  engine->PollPort();
  EXPECT_FALSE(engine->sessionRunning());
  EXPECT_FALSE(port.isOpen());
  EXPECT_EQ(sent(), "+++ATH0\r");
  EXPECT_EQ(port.writtenWhileClosed, "");
  EXPECT_EQ(host.boxes.back(),
            "Check that your user ID and password are set correctly|Log-in error");
}

TEST_F(EngineTest, ALostLineIsReportedOnceAndEndsTheCall) {
  setBatch({enquiry("ANYTOWN", "SMITH")});
  connect();
  port.lineLost = true;
  engine->PollPort();
  // The second poll shows that a loss already reported does not open another box.
  engine->PollPort();
  EXPECT_FALSE(engine->sessionRunning());
  EXPECT_EQ(host.boxes, (std::vector<std::string>{"Error|Comm Read Error"}));
  // A call of 0 seconds is still charged one unit.
  EXPECT_EQ(statsFile(), "c1 e1 n0 d0\r\n");
}

TEST_F(EngineTest, AReadErrorDropsThatRead) {
  setBatch({enquiry("ANYTOWN", "SMITH")});
  connect();
  port.receive("LSDB login: ");
  port.failNextRead = true;
  engine->PollPort();
  EXPECT_EQ(host.boxes, (std::vector<std::string>{"Error|Comm Read Error"}));
  EXPECT_TRUE(engine->sessionRunning());
  // The failed read left the bytes in the queue and the session running, so this poll finds the
  // prompt and answers it. Only a lost line ends the call.
  engine->PollPort();
  EXPECT_EQ(sent(), "USER\r");
}

TEST_F(EngineTest, NothingIsFedWhileAnEngineDialogIsOpen) {
  setBatch({enquiry("NOWHERE", "SMITH")});
  connect();
  // Polls from inside the edit dialog, while the engine is still handling the B202 line. The
  // prompt must stay queued in the port, since answering it then would send details the user is
  // still editing.
  host.duringDialog = [&] {
    port.receive("LSDB login: ");
    engine->PollPort();
  };
  port.receive("B202 LOCALITY NOT FOUND\r\n");
  engine->PollPort();
  EXPECT_EQ(host.editDialogs, 1);
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(port.input, "LSDB login: ");  // held in the queue meanwhile
  host.duringDialog = nullptr;
  engine->PollPort();
  EXPECT_EQ(sent(), "USER\r");
}

TEST_F(EngineTest, HostileServiceBytesAreSurvivedAndPassedOver) {
  setBatch({enquiry("ANYTOWN", "SMITH")});
  connect();
  feed(std::string(10000, 'x'));                  // a line that never ends
  // The length is given because the leading NUL would otherwise end the string and leave it empty.
  feed(std::string("\0\xff\x80\x1b[2J\x07", 8));  // NUL, 0xFF, an ANSI sequence's "["...
  feed("\r\n");                                   // ... whose bracket the line feed closes
  for (const auto& line : host.dialogue) EXPECT_LE(line.size(), 80u);
  // The prompt buffer stays bounded even after 10,000 characters without a line end.
  EXPECT_LE(engine->promptBuffer().text().size(), 255u);
  feed(std::string("LSDB\0 lo\xffgin: ", 14));  // bytes outside 32-127 vanish
  EXPECT_EQ(sent(), "USER\r");
}

TEST_F(EngineTest, TheRateBandIsChosenAtConnectionAndKept) {
  clock.time.weekday = 2;  // Tuesday 12:59: peak
  clock.time.hour = 12;
  clock.time.minute = 59;
  setBatch({enquiry("ANYTOWN", "SMITH")});
  connect();
  EXPECT_EQ(engine->UpdateCallCost().line, "0:00 = 1 unit = 5.17p    ");
  // The clock passes 13:00 during the call, yet the band chosen at connection stays. The duration
  // comes from the 75 ticks and not from the clock, which has moved on by six minutes. 75 / 23.25
  // is about 3.23, so 4 units, and 4 * 5.17p = 20.68p is shown as 20.7p.
  clock.time.hour = 13;
  clock.time.minute = 5;
  for (int i = 0; i < 75; ++i) engine->OnSecondTick();
  const CallCost cost = engine->UpdateCallCost();
  EXPECT_EQ(cost.band, RateBand::Peak);
  // 75 s at 23.25 s a unit: 4 units.
  EXPECT_EQ(cost.line, "1:15 = 4 units = 20.7p    ");
  feed("\r\nNO CARRIER\r\n");
  EXPECT_EQ(statsFile(), "c4 e1 n0 d75\r\n");
}

// The session has only dialled here; without a CONNECT line the tick is not counted.
TEST_F(EngineTest, SecondsCountOnlyWhileConnected) {
  setBatch({enquiry("ANYTOWN", "SMITH")});
  engine->StartSession();
  engine->OnSecondTick();
  EXPECT_EQ(engine->UpdateCallCost().seconds, 0);
}

TEST_F(EngineTest, TerminalModeHandsTheBytesToTheTerminal) {
  ASSERT_TRUE(engine->openTerminalPort());
  engine->setTerminalMode(true);
  port.receive("OK\r\nLSDB login: ");
  engine->PollPort();
  EXPECT_EQ(host.terminal, "OK\r\nLSDB login: ");
  // Opening for the terminal sends the init command but does not dial, and the login prompt goes
  // to the screen unanswered.
  EXPECT_EQ(port.written, "ATS26=10\r");     // nothing answered
  EXPECT_FALSE(engine->openTerminalPort());  // already open
  EXPECT_EQ(host.boxes, (std::vector<std::string>{"Error Opening Comms Device|"}));
}

// Starts each test connected, with NOWHERE current and ANYTOWN next, so an answer of ANYTOWN shows
// that the batch has moved on.
class ErrorCodes : public EngineTest {
 protected:
  void SetUp() override {
    // Must come first: it creates the engine that setBatch() and connect() use.
    EngineTest::SetUp();
    setBatch({enquiry("NOWHERE", "SMITH"), enquiry("ANYTOWN", "JONES")});
    connect();
  }
};

TEST_F(ErrorCodes, LocationNotFoundInHandsOffModeMovesOn) {
  settings.handsOff = true;
  feed("B202 LOCALITY NOT FOUND\r\n");
  EXPECT_EQ(host.results, (std::vector<std::string>{"Error : NOWHERE - location not found", ""}));
  EXPECT_EQ(host.editDialogs, 0);
  EXPECT_EQ(sent(), "");
  // The error line itself sends nothing. The move is held as a pending action until the service
  // prompts for a locality, which is then answered from the second record.
  EXPECT_EQ(engine->state().pendingAction, PendingAction::NextEnquiry);
  feed("Enter LOCALITY [NOWHERE]: ");
  EXPECT_EQ(sent(), "ANYTOWN\r");
}

TEST_F(ErrorCodes, LocationNotFoundAsksForNewDetails) {
  BatchRecord edited = enquiry("SOMEWHERE", "SMITH");
  // Queued before the feed, because the dialog opens and takes its answer while the error line is
  // being fed.
  host.editAnswers.push_back(edited);
  feed("B202 LOCALITY NOT FOUND\r\n");
  EXPECT_EQ(host.editDialogs, 1);
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(batch.record(0).locality, "SOMEWHERE");
  // Nothing is pending because the same enquiry is tried again: the edited record replaces record
  // 0 and answers the next locality prompt.
  EXPECT_EQ(engine->state().pendingAction, PendingAction::None);
  feed("Enter LOCALITY [NOWHERE]: ");
  EXPECT_EQ(sent(), "SOMEWHERE\r");
}

TEST_F(ErrorCodes, LocationNotFoundCancelledMovesOn) {
  // An empty optional stands for a cancelled dialog, which skips the enquiry just as hands-off
  // mode does.
  host.editAnswers.push_back(std::nullopt);
  feed("B202 LOCALITY NOT FOUND\r\n");
  EXPECT_EQ(batch.currentIndex(), 1u);
  feed("Enter LOCALITY []: ");
  EXPECT_EQ(sent(), "ANYTOWN\r");
}

TEST_F(ErrorCodes, NameNotFoundInHandsOffModeMovesOn) {
  settings.handsOff = true;
  feed("B203 NAME NOT FOUND\r\n\r\n");
  EXPECT_EQ(host.results,
            (std::vector<std::string>{"Error : SMITH, NOWHERE - name not found", ""}));
  EXPECT_TRUE(host.notFoundDialogs.empty());
  feed("Enter SECONDARY SEARCH COMMAND []: ");
  EXPECT_EQ(sent(), "M\r");
}

TEST_F(ErrorCodes, NameNotFoundSearchPhoneticallyOnce) {
  // One choice is used up by each dialog, in order. The phonetic search repeats the same enquiry,
  // and the second dialog is told that it has been used; only the second choice moves the batch
  // on.
  host.notFoundAnswers = {NotFoundChoice::SearchPhonetically, NotFoundChoice::NextEnquiry};
  feed("B203 NAME NOT FOUND\r\n\r\nEnter SECONDARY SEARCH COMMAND []: ");
  EXPECT_EQ(sent(), "P\r");
  EXPECT_EQ(host.status.back(), "* Searching ...");
  ASSERT_EQ(host.notFoundDialogs.size(), 1u);
  EXPECT_FALSE(host.notFoundDialogs[0].phoneticUsed);
  EXPECT_FALSE(host.notFoundDialogs[0].lastEnquiry);
  feed("P\r\nB203 NAME NOT FOUND\r\n\r\nEnter SECONDARY SEARCH COMMAND []: ");
  ASSERT_EQ(host.notFoundDialogs.size(), 2u);
  EXPECT_TRUE(host.notFoundDialogs[1].phoneticUsed);
  EXPECT_EQ(sent(), "M\r");  // "Next enquiry"
  EXPECT_EQ(batch.currentIndex(), 1u);
}

TEST_F(ErrorCodes, NameNotFoundOnTheLastEnquiryEnds) {
  host.notFoundAnswers = {NotFoundChoice::NextEnquiry, NotFoundChoice::NextEnquiry};
  feed("B203 NAME NOT FOUND\r\n\r\nEnter SECONDARY SEARCH COMMAND []: ");
  EXPECT_EQ(sent(), "M\r");
  feed("M\r\nB203 NAME NOT FOUND\r\n\r\n");
  // The dialog has already opened at the blank line after the error; its choice is sent only when
  // the secondary search prompt arrives.
  EXPECT_TRUE(host.notFoundDialogs.back().lastEnquiry);
  feed("Enter SECONDARY SEARCH COMMAND []: ");
  EXPECT_EQ(sent(), kDel);
  feed("\r\nEnter LOCALITY []: ");
  EXPECT_EQ(sent(), kDel);
  feed("\r\nType selection and press Return: ");
  // With no enquiry left the engine backs out level by level: the delete byte at the search
  // prompt, again at the locality prompt, then E at the menu, followed at once by the hang-up.
  EXPECT_EQ(sent(), "E\r+++ATH0\r");
  EXPECT_FALSE(engine->sessionRunning());
  EXPECT_EQ(host.status.back(), "* Session Complete");
}

TEST_F(ErrorCodes, DetailsRejectedAskForNewDetails) {
  for (std::string_view code :
       {"B050 BUILDING NUMBER NOT VALID\r\n", "B051 POSTAL CODE NOT VALID\r\n"}) {
    BatchRecord edited = enquiry("NOWHERE", "SMITH");
    edited.postcode = "ZZ9";
    host.editAnswers.push_back(edited);
    feed(code);
    EXPECT_EQ(sent(), "") << code;
    EXPECT_EQ(batch.record(0).postcode, "ZZ9");
    EXPECT_EQ(engine->state().pendingAction, PendingAction::None);
  }
  EXPECT_EQ(host.editDialogs, 2);
  // Unlike a B202 error, a rejected detail leaves no line in the results; the corrected record is
  // simply stored for another try.
  EXPECT_TRUE(host.results.empty());
}

}  // namespace
}  // namespace kestrune::session::testing
