// The engine on the platform's serial line against kestrune-peer, over TCP and
// over a pseudo-terminal: the answers the peer received (its transcript), the
// capture file as merged, the statistics line and, where the database library is
// built, the database files after the merge.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "../scripted_host.h"
#include "../temp_directory.h"
#include "expected_database.h"
#include "kestrune/session/comm_port.h"
#include "kestrune/session/session_engine.h"
#include "platform/dos/clock.h"
#include "platform/dos/file.h"
#include "platform/testing/child_process.h"
#include "transcript.h"

#if KESTRUNE_E2E_DATABASE
#include "kestrune/session/database_merger.h"
#endif

namespace kestrune::session::testing {
namespace {

using plat::testing::ChildProcess;

const std::string kDel(1, '\x7f');
// What the peer receives up to the end of the login. The user ID and password must match both the
// settings in SetUp and the arguments given to the peer in call(); the telephone number is not set
// by the fixture and comes from the defaults of Settings.
const std::string kDialAndLogIn = "ATS26=10\rATDT0123456789\rDEMO01\rsecret\r";
const std::string kHangUp = "+++ATH0\r";

// Generous bounds for a loaded machine: none of them is waited out on a
// passing run, each only stops a run that has gone wrong.
constexpr std::chrono::seconds kStartTimeout(30);  // the peer prints where it listens
constexpr std::chrono::seconds kCallTimeout(90);   // one whole call
constexpr std::chrono::seconds kExitTimeout(15);   // the peer leaves once the line closes

// TcpNoisy: the peer splits its output into random pieces and mixes in bytes the
// engine must pass over (NUL, BEL, 0x80, 0xFF, Ctrl-Z, 0x9B).
enum class Transport { Tcp, Pty, TcpNoisy };
// GoogleTest finds this by argument-dependent lookup and prints the name instead of raw bytes, so
// it must stay in the same namespace as Transport.
void PrintTo(Transport t, std::ostream* os) {
  *os << (t == Transport::Tcp ? "Tcp" : t == Transport::Pty ? "Pty" : "TcpNoisy");
}

// Keeps what the capture file held when it was merged, then merges it.
class CapturingMerger : public RecordMerger {
 public:
  explicit CapturingMerger(RecordMerger* inner) : inner_(inner) {}
  MergeOutcome mergeFile(std::string_view path) override {
    // The file has to be read before the merge, because the engine deletes it after a successful
    // one.
    merged.push_back(plat::dos::readFile(path).value_or("<unreadable>"));
    // With no inner merger the outcome reports success, so the engine goes on to delete dir.tmp
    // just as after a real merge.
    return inner_ ? inner_->mergeFile(path) : MergeOutcome{true, 1};
  }
  std::vector<std::string> merged;

 private:
  // Not owned, and null when the tests are built without the database.
  RecordMerger* inner_;
};

// Fields not given here stay empty, and an empty field goes out to the service as ".".
BatchRecord enquiry(std::string_view locality, std::string_view name,
                    EnquiryType type = EnquiryType::Residential) {
  BatchRecord r;
  r.type = type;
  r.locality = std::string(locality);
  r.name = std::string(name);
  return r;
}

// The capture of one residential entry as the peer shows it.
std::string residentialBlock(std::string_view nameAndFirst, std::string_view address,
                             std::string_view town, std::string_view postcode,
                             std::string_view phone) {
  // Name, town and postcode keep a space where the service had a wider gap or a dotted leader. The
  // blank line that ends a record is left to the caller.
  return std::string(nameAndFirst) + " \r\n" + std::string(address) + "\r\n" + std::string(town) +
         " \r\n" + std::string(postcode) + " \r\n" + std::string(phone) + "\r\n";
}

class PeerCall : public ::testing::Test {
 protected:
  void SetUp() override {
    clock.autoStep = 100;    // the guard waits pass at once; the peer runs with --guard-ms 0
    clock.time.weekday = 6;  // a Saturday: cheap rate
    // The platform keeps a pointer to this member, so TearDown must take it back before the
    // fixture goes away.
    plat::dos::setClock(&clock);
    settings.userId = "DEMO01";
    settings.password = "secret";
    settings.alarm = false;
    settings.printResults = false;
#if KESTRUNE_E2E_DATABASE
    database.emplace("", settings.databaseName);
    databaseMerger.emplace(*database);
    merger.emplace(&*databaseMerger);
#else
    merger.emplace(nullptr);
#endif
    // The engine refers to these objects and does not copy them. That is why a test can still
    // change settings, for example handsOff, after SetUp has built the engine.
    engine = std::make_unique<SessionEngine>(port, settings, batch, host, *merger);
  }
  void TearDown() override {
    // The engine goes first, while the port, the merger and the clock it works with still exist.
    engine.reset();
    plat::dos::setClock(nullptr);
    ::unsetenv("DOS_COM2");
  }

  void setBatch(std::initializer_list<BatchRecord> records) {
    std::size_t i = 0;
    for (const auto& r : records) {
      // The table already has its first record, so only the later ones are added. Three enquiries
      // mean two calls of addRecord and three of store.
      if (i > 0) batch.addRecord(r.type);
      batch.store(i++, r);
    }
    batch.setCurrent(0);
    // The engine's entry fields are filled as well, so that the table, the current index and the
    // fields agree before the session starts.
    engine->fields() = batch.load(0);
  }

  // One call: the peer started with the extra arguments, the engine dialling it
  // until the session ends.
  void call(Transport transport, std::vector<std::string> peerArguments = {}) {
    const std::string transcriptPath = dir.file("transcript.jsonl");
    std::vector<std::string> args = {KESTRUNE_PEER_PATH};
    if (transport == Transport::Pty) {
      args.push_back("--pty");
    } else {
      // Port 0 lets the system pick a free one, so runs side by side do not collide. The peer
      // prints the port it was given.
      args.insert(args.end(), {"--tcp", "0"});
    }
    if (transport == Transport::TcpNoisy) {
      // The fixed seed keeps the random pieces and noise the same from run to run, so a failure
      // can be repeated.
      args.insert(args.end(), {"--fragment", "1,9", "--noise", "--seed", "7"});
    }
    args.insert(args.end(),
                {"--data", KESTRUNE_E2E_DIRECTORY, "--transcript", transcriptPath, "--guard-ms",
                 "0", "--dial-delay", "0", "--once", "--user", "DEMO01", "--password", "secret"});
    args.insert(args.end(), peerArguments.begin(), peerArguments.end());
    auto peer = ChildProcess::start(args);
    // A failed ASSERT leaves only this function. The test itself goes on, and its checks then fail
    // on an empty transcript.
    ASSERT_TRUE(peer);
    // The peer must be listening before the engine dials, and this line also tells where.
    const auto ready = peer->readLine(kStartTimeout);
    ASSERT_TRUE(ready && ready->starts_with("LISTENING ")) << ready.value_or("<nothing>");
    // "LISTENING " is ten characters long, which leaves "tcp:" or "pty:" and the address. For a
    // terminal the prefix is removed too, leaving the bare device path, while a TCP target keeps
    // its prefix.
    std::string target = ready->substr(10);
    if (target.starts_with("pty:")) target = target.substr(4);
    ::setenv("DOS_COM2", target.c_str(), 1);

    // The session opens the port, so DOS_COM2 must be set by now.
    engine->StartSession();
    ASSERT_TRUE(engine->sessionRunning());
    // Measured with the real steady clock, because the fake clock runs ahead by itself and says
    // nothing about how long the peer has taken.
    const auto deadline = std::chrono::steady_clock::now() + kCallTimeout;
    while (engine->sessionRunning() && std::chrono::steady_clock::now() < deadline) {
      // Nothing drives the engine in the background; the call moves on only through these polls.
      // The short sleep leaves the processor to the peer.
      engine->PollPort();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(engine->sessionRunning()) << "the call did not end";
    // Hanging up after a timeout closes the line, so the peer can leave and write its transcript
    // for the failure report.
    if (engine->sessionRunning()) engine->HangUpCommand();
    // The peer leaves when the line closes (--once); it is stopped if it does not.
    if (!peer->waitForExit(kExitTimeout)) peer->stop();
    // Read only once the peer has ended, when nothing more can be added to the transcript.
    transcript = ReadTranscript(transcriptPath);
  }

  std::string statsFile() { return plat::dos::readFile("kestrune.sta").value_or("<none>"); }

  // Members are destroyed in reverse order, so the directory goes last, after the port and the
  // database that may have files in it. The database, its merger and the capturing merger likewise
  // stand in the order in which each needs the one before.
  TempDirectory dir;
  plat::dos::FakeClock clock;
  CommPort port;
  Settings settings;
  BatchTable batch;
  ScriptedHost host;
#if KESTRUNE_E2E_DATABASE
  std::optional<database::Database> database;
  std::optional<DatabaseMerger> databaseMerger;
#endif
  std::optional<CapturingMerger> merger;
  std::unique_ptr<SessionEngine> engine;
  Transcript transcript;
};

class BatchOfThree : public PeerCall, public ::testing::WithParamInterface<Transport> {};

// A locality list, a names list over two pages and a business page chosen whole.
TEST_P(BatchOfThree, LocalityListNamesOverTwoPagesAndABusiness) {
  setBatch({enquiry("SPRING", "BROWN"), enquiry("ANYTOWN", "SMITH"),
            enquiry("ANYTOWN", "ACME", EnquiryType::Business)});
  host.localityAnswers.push_back(LocalityChoice{false, 1});  // SPRINGFIELD
  host.namesAnswers.push_back(NamesChoice{{0, 1}, true});    // page 1: a, b, then the next page
  host.namesAnswers.push_back(NamesChoice{{0, 1}, false});   // page 2: both
  host.namesAnswers.push_back(NamesChoice{{0, 1}, false});   // the business: both
  call(GetParam());

  // BROWN is a single entry and is taken with "qa" unasked. On SMITH's first page two of twenty
  // entries are chosen, so they are asked for one by one and "+" follows; on page 2 both of two
  // give "q*". The type goes out as r or b, and each "." is an empty field. DEL replaces M after
  // the last enquiry.
  EXPECT_EQ(transcript.received, kDialAndLogIn + "\rN\r" +
                                     "SPRING\r2\rr\rBROWN\r.\r.\r.\rqa\rM\rN\r" +
                                     "ANYTOWN\rr\rSMITH\r.\r.\r.\rqa\rqb\r+\rq*\rM\rN\r" +
                                     "ANYTOWN\rb\rACME\r.\r.\r.\rq*\r" + kDel + "E\r" + kHangUp);

  ASSERT_EQ(host.localityLists.size(), 1u);
  EXPECT_EQ(host.localityLists[0].items.size(), 3u);
  EXPECT_EQ(host.localityLists[0].heading, "LOCALITIES MATCHING SPRING - PAGE 1");
  // Two pages for SMITH and one for ACME; BROWN's single entry opens no list.
  ASSERT_EQ(host.namesLists.size(), 3u);
  EXPECT_EQ(host.namesLists[0].entries.size(), 20u);
  EXPECT_TRUE(host.namesLists[0].morePages);
  EXPECT_EQ(host.namesLists[1].entries.size(), 2u);
  EXPECT_EQ(host.namesLists[1].pageNumber, 2);
  EXPECT_FALSE(host.namesLists[1].morePages);

  const std::string expectedCapture =
      residentialBlock("BROWN Alan", "4 Mill Lane", "Springfield", "SP1 4AA", "01555 100104") +
      "\r\n" + residentialBlock("SMITH A", "1 High Street", "Anytown", "AB1 1AA", "01234 600001") +
      "\r\n" + residentialBlock("SMITH B", "2 High Street", "Anytown", "AB1 1AB", "01234 600002") +
      "\r\n" + residentialBlock("SMITH U", "21 High Street", "Anytown", "AB1 1AU", "01234 600021") +
      "\r\n" + residentialBlock("SMITH V", "22 High Street", "Anytown", "AB1 1AV", "01234 600022") +
      "\r\n" + "ACME PLUMBING LTD \r\n" +
      residentialBlock("Head Office", "1 Mill Lane", "Anytown", "AB1 2AA", "01234 500100") +
      "\r\n" + "ACME PLUMBING LTD Emergency Service \r\n" +
      residentialBlock("Night Line", "2 Mill Lane", "Anytown", "AB1 2AB", "01234 500199") + "\r\n" +
      "\r\n\r\n";
  ASSERT_EQ(merger->merged.size(), 1u);
  EXPECT_EQ(merger->merged[0], expectedCapture);
  EXPECT_FALSE(plat::dos::fileExists("dir.tmp"));
  // Seven names: one BROWN, two SMITH entries from each of two pages, and two for ACME.
  EXPECT_EQ(statsFile(), "c1 e3 n7 d0\r\n");
  EXPECT_EQ(host.status.back(), "* Session Complete");

#if KESTRUNE_E2E_DATABASE
  // Compares the files byte by byte with ones built from the layout alone, so a mistake in the
  // library cannot hide by being made in both writing and reading.
  batchOfThreeDatabase().expectFiles("t");
#endif
}

// The expectations are the same for the three transports, so split output and noise bytes must
// leave no trace in the answers or the captured text.
INSTANTIATE_TEST_SUITE_P(Transports, BatchOfThree,
                         ::testing::Values(Transport::Tcp, Transport::Pty, Transport::TcpNoisy),
                         [](const auto& info) {
                           switch (info.param) {
                             case Transport::Tcp:
                               return std::string("Tcp");
                             case Transport::Pty:
                               return std::string("Pty");
                             case Transport::TcpNoisy:
                               return std::string("TcpNoisy");
                           }
                           // Not reached for the three values above; it only makes sure that the
                           // function returns something on every path.
                           return std::string("Unknown");
                         });

TEST_F(PeerCall, NotFoundInHandsOffModeMovesOnWithoutAsking) {
  settings.handsOff = true;
  setBatch({enquiry("NOWHERE", "SMITH"), enquiry("ANYTOWN", "ZED"), enquiry("OTHERTON", "JONES")});
  call(Transport::Tcp);
  // An unknown locality leaves the service at its locality prompt, so ANYTOWN follows NOWHERE
  // directly. After a name that is not found the results page has to be left first, with M and
  // then N.
  EXPECT_EQ(transcript.received, kDialAndLogIn + "\rN\rNOWHERE\r" +
                                     "ANYTOWN\rr\rZED;\r.\r.\r.\rM\rN\r" +
                                     "OTHERTON\rr\rJONES\r.\r.\r.\rqa\r" + kDel + "E\r" + kHangUp);
  EXPECT_EQ(host.editDialogs, 0);
  EXPECT_TRUE(host.notFoundDialogs.empty());
  ASSERT_GE(host.results.size(), 4u);
  EXPECT_EQ(host.results[0], "Error : NOWHERE - location not found");
  // Index 2 and not 1, because a blank line follows each error in the results.
  EXPECT_EQ(host.results[2], "Error : ZED;, ANYTOWN - name not found");
  ASSERT_EQ(merger->merged.size(), 1u);
  EXPECT_EQ(merger->merged[0],
            residentialBlock("JONES Carol", "7 Low Road", "Otherton", "OT1 7CC", "01444 700007") +
                "\r\n\r\n\r\n");
  // Enquiries that found nothing still count in e; n counts only the captured entry.
  EXPECT_EQ(statsFile(), "c1 e3 n1 d0\r\n");
}

TEST_F(PeerCall, HandsOffPassesOverListsAndRejectedDetailsWithoutAsking) {
  settings.handsOff = true;
  host.dialogsForbidden = true;
  BatchRecord badPostcode = enquiry("ANYTOWN", "SMITH");
  badPostcode.postcode = "XX";
  setBatch({enquiry("SPRING", "BROWN"), badPostcode, enquiry("ANYTOWN", "SMITH"),
            enquiry("OTHERTON", "JONES")});
  call(Transport::Tcp);
  // Three ways of passing over: DEL and N leave the locality list, nothing is needed after the
  // rejected postcode because the service asks for a locality again, and M and N leave the names
  // list.
  EXPECT_EQ(transcript.received, kDialAndLogIn + "\rN\rSPRING\r" + kDel + "N\r" +
                                     "ANYTOWN\rr\rSMITH\r.\r.\rXX\r" +
                                     "ANYTOWN\rr\rSMITH\r.\r.\r.\rM\rN\r" +
                                     "OTHERTON\rr\rJONES\r.\r.\r.\rqa\r" + kDel + "E\r" + kHangUp);
  ASSERT_GE(host.results.size(), 6u);
  EXPECT_EQ(host.results[0], "Error : BROWN, SPRING - locality list passed over");
  EXPECT_EQ(host.results[2], "Error : SMITH, ANYTOWN - postcode rejected, passed over");
  EXPECT_EQ(host.results[4], "Error : SMITH, ANYTOWN - names list passed over");
  ASSERT_EQ(merger->merged.size(), 1u);
  EXPECT_EQ(merger->merged[0],
            residentialBlock("JONES Carol", "7 Low Road", "Otherton", "OT1 7CC", "01444 700007") +
                "\r\n\r\n\r\n");
  EXPECT_EQ(statsFile(), "c1 e4 n1 d0\r\n");
}

TEST_F(PeerCall, NotFoundAsksTheUser) {
  setBatch({enquiry("NOWHERE", "SMITH"), enquiry("ANYTOWN", "ZED")});
  // This answers the edit dialog opened for NOWHERE. The two answers below belong to the other
  // dialog, which opens twice for ZED.
  host.editAnswers.push_back(enquiry("OTHERTON", "JONES"));
  // "ZED" goes out as "ZED;", an exact match, being three letters long.
  host.notFoundAnswers = {NotFoundChoice::ExpandLocality, NotFoundChoice::NextEnquiry};
  call(Transport::Tcp);
  // The X after ZED's fields is the expanded search that the first answer asked for. It finds
  // nothing either, and since this is the last enquiry, moving to the next one means DEL and E.
  EXPECT_EQ(transcript.received, kDialAndLogIn + "\rN\rNOWHERE\r" +
                                     "OTHERTON\rr\rJONES\r.\r.\r.\rqa\rM\rN\r" +
                                     "ANYTOWN\rr\rZED;\r.\r.\r.\rX\r" + kDel + "E\r" + kHangUp);
  EXPECT_EQ(host.editDialogs, 1);
  ASSERT_EQ(host.notFoundDialogs.size(), 2u);
  EXPECT_FALSE(host.notFoundDialogs[0].expandUsed);
  // The second dialog must know that the search was already expanded, so that the same step is not
  // offered as if it were new.
  EXPECT_TRUE(host.notFoundDialogs[1].expandUsed);
  EXPECT_TRUE(host.notFoundDialogs[1].lastEnquiry);
  // The correction is stored back in the batch, replacing NOWHERE, and is not just used for this
  // one search.
  EXPECT_EQ(batch.record(0).locality, "OTHERTON");
  ASSERT_EQ(merger->merged.size(), 1u);
  EXPECT_EQ(merger->merged[0],
            residentialBlock("JONES Carol", "7 Low Road", "Otherton", "OT1 7CC", "01444 700007") +
                "\r\n\r\n\r\n");
  EXPECT_EQ(statsFile(), "c1 e2 n1 d0\r\n");
}

TEST_F(PeerCall, RejectedDetailsAreCorrectedAndAskedAgain) {
  BatchRecord bad = enquiry("ANYTOWN", "SMITH");
  bad.postcode = "XX";
  setBatch({bad});
  BatchRecord corrected = bad;
  corrected.postcode = "AB1 1AA";
  host.editAnswers.push_back(corrected);
  call(Transport::Tcp);
  // The service starts over after a rejected postcode, so the whole enquiry is typed again from
  // the locality and not only the corrected field.
  EXPECT_EQ(transcript.received, kDialAndLogIn + "\rN\rANYTOWN\rr\rSMITH\r.\r.\rXX\r" +
                                     "ANYTOWN\rr\rSMITH\r.\r.\rAB1 1AA\rqa\r" + kDel + "E\r" +
                                     kHangUp);
  EXPECT_EQ(host.editDialogs, 1);
  EXPECT_EQ(batch.record(0).postcode, "AB1 1AA");
  ASSERT_EQ(merger->merged.size(), 1u);
  EXPECT_EQ(merger->merged[0],
            residentialBlock("SMITH A", "1 High Street", "Anytown", "AB1 1AA", "01234 600001") +
                "\r\n\r\n\r\n");
}

TEST_F(PeerCall, LoginIncorrectEndsTheCall) {
  setBatch({enquiry("ANYTOWN", "SMITH")});
  call(Transport::Tcp, {"--fail", "login"});
  // No menu follows a refused login, so the engine hangs up without sending DEL or E.
  EXPECT_EQ(transcript.received, kDialAndLogIn + kHangUp);
  EXPECT_EQ(host.boxes.back(),
            "Check that your user ID and password are set correctly|Log-in error");
  EXPECT_TRUE(merger->merged.empty());
  EXPECT_EQ(statsFile(), "c1 e1 n0 d0\r\n");  // the call was connected, and paid for
}

// The option is what the peer is told to simulate; the text is the line the engine must show as
// its status.
struct DialFailure {
  const char* option;
  const char* text;
  friend void PrintTo(const DialFailure& f, std::ostream* os) { *os << f.option; }
};
class DialFailures : public PeerCall, public ::testing::WithParamInterface<DialFailure> {};

// Every failure the modem reports while dialling ends the call at once, "NO
// DIALTONE" included: no login, no statistics, no merge.
TEST_P(DialFailures, EndTheCallWhileDialling) {
  setBatch({enquiry("ANYTOWN", "SMITH")});
  call(Transport::Tcp, {"--fail", GetParam().option});
  // The hang-up follows the dial command directly: the user ID and password must not be sent to a
  // modem that has no connection.
  EXPECT_EQ(transcript.received, "ATS26=10\rATDT0123456789\r" + kHangUp);
  EXPECT_EQ(host.status,
            (std::vector<std::string>{"* Dialling ", GetParam().text, "* Session Aborted"}));
  EXPECT_TRUE(merger->merged.empty());
  // Nothing was connected, so no call is counted. A refused login, by contrast, does leave a line.
  EXPECT_EQ(statsFile(), "<none>");
  EXPECT_FALSE(port.isOpen());
}

INSTANTIATE_TEST_SUITE_P(Modem, DialFailures,
                         ::testing::Values(DialFailure{"busy", "BUSY"},
                                           DialFailure{"no-answer", "NO ANSWER"},
                                           DialFailure{"no-carrier", "NO CARRIER"},
                                           DialFailure{"error", "ERROR"},
                                           DialFailure{"blacklisted", "BLACKLISTED"},
                                           DialFailure{"no-dialtone", "NO DIALTONE"}),
                         [](const auto& info) {
                           std::string name;
                           for (const char* c = info.param.option; *c; ++c) {
                             // GoogleTest allows no dashes in test names, so "no-dialtone" becomes
                             // "nodialtone".
                             if (*c != '-') name.push_back(*c);
                           }
                           return name;
                         });

TEST_F(PeerCall, CarrierLostDuringTheDetailsKeepsWhatArrived) {
  setBatch({enquiry("OTHERTON", "JONES")});
  call(Transport::Tcp, {"--fail", "drop-during-details"});
  EXPECT_EQ(transcript.received,
            kDialAndLogIn + "\rN\rOTHERTON\rr\rJONES\r.\r.\r.\rqa\r" + kHangUp);
  // The second line was cut in its dotted leader; the modem's NO CARRIER is no field.
  ASSERT_EQ(merger->merged.size(), 1u);
  // The postcode stands before the dotted leader and so arrived whole. With no telephone number
  // the record gets no blank line of its own, only the two added at the end of the session.
  EXPECT_EQ(merger->merged[0], "JONES Carol \r\n7 Low Road\r\nOtherton \r\nOT1 7CC \r\n\r\n\r\n");
  EXPECT_EQ(statsFile(), "c1 e1 n1 d0\r\n");
}

TEST_F(PeerCall, VoiceDialHandsTheCallToTheHandset) {
  settings.localCode = "01234";
  // Uses the modem directly on the fixture's port; the engine is built but starts no session, so
  // there is no polling loop here.
  ModemLine line(port, settings, host);
  auto peer = ChildProcess::start({KESTRUNE_PEER_PATH, "--tcp", "0", "--data",
                                   KESTRUNE_E2E_DIRECTORY, "--transcript", dir.file("voice.jsonl"),
                                   "--guard-ms", "0", "--dial-delay", "0", "--once"});
  ASSERT_TRUE(peer);
  const auto ready = peer->readLine(kStartTimeout);
  ASSERT_TRUE(ready && ready->starts_with("LISTENING tcp:"));
  ::setenv("DOS_COM2", ready->substr(10).c_str(), 1);
  // The number is picked out of the record's text, from the line after the postcode. Its code
  // equals localCode, so "01234 600001" is dialled as 600001.
  line.DialNumberForVoice(
      std::string("SMITH A\r\n1 High Street\r\nAnytown\r\nAB1 1AA\r\n"
                  "01234 600001\r\n\r\n"));
  EXPECT_FALSE(port.isOpen());
  if (!peer->waitForExit(kExitTimeout)) peer->stop();
  const Transcript voice = ReadTranscript(dir.file("voice.jsonl"));
  // The semicolon keeps the modem in command mode after dialling, so it can still take the ATZ
  // that resets it once the handset has the call.
  EXPECT_EQ(voice.received, "ATS26=10\rATDT600001;\rATZ\r");
  EXPECT_NE(std::find(voice.events.begin(), voice.events.end(), "voice-dial 600001"),
            voice.events.end());
  EXPECT_NE(std::find(voice.events.begin(), voice.events.end(), "voice-handover"),
            voice.events.end());
  // The title shows the full number although the code was left out when dialling.
  EXPECT_EQ(host.titles, (std::vector<std::string>{"Dialling 01234 600001, Local Call", "<mode>"}));
}

}  // namespace
}  // namespace kestrune::session::testing
