// Arbitrary service bytes through the dialogue engine, in every state: dialling,
// connected, answering pages with dialogs that choose anything, capturing, and
// after the session ended. The page parsers also run on every screen the bytes
// leave behind.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "kestrune/session/fake_port.h"
#include "kestrune/session/pages.h"
#include "kestrune/session/session_engine.h"
#include "kestrune/session/text_helpers.h"
#include "platform/dos/clock.h"
#include "platform/dos/file.h"
#include "scratch_directory.h"

using namespace kestrune::session;

namespace {

// Dialog answers drawn from a small generator seeded by the input.
class FuzzHost : public EngineHost {
 public:
  // Setting the low bit keeps the state nonzero, because a xorshift generator started at zero
  // yields zero for ever. Seeds 4 and 5 therefore give the same answers.
  explicit FuzzHost(std::uint32_t seed) : state_(seed | 1u) {}
  void clearStatusLines() override {}
  void addStatusLine(std::string_view) override {}
  void clearResultLines() override {}
  void addResultLine(std::string_view text) override { check(text, 255); }
  void addDialogueLine(std::string_view text) override { check(text, 80); }
  void showResultsView() override { results_ = true; }
  void showDialogueView() override { results_ = false; }
  bool resultsViewShowing() const override { return results_; }
  void showEnquiry(const BatchTable&, const EnquiryFields&) override {}
  void focusEnquiryField(EnquiryField) override {}
  void setCallControlsEnabled(bool) override {}
  void setTitle(std::string_view) override {}
  void restoreModeTitle() override {}
  void setBusyCursor(bool) override {}
  void beep() override {}
  void messageBox(std::string_view, std::string_view) override {}
  LocalityChoice chooseLocality(const LocalityList& list) override {
    if (list.items.empty() || list.items.size() > kPageEntryLimit) std::abort();
    // The row can be up to one past the row count: with 3 items the index is 0 to 4, and 3 and 4
    // name no row. The engine has to cope with both.
    return {list.nextPageOffered && next() % 3 == 0, next() % (list.items.size() + 2)};
  }
  NamesChoice chooseNames(const NamesList& list) override {
    if (list.entries.size() > kResultsEntryLimit) std::abort();
    NamesChoice choice;
    // Mode 0 selects every row, mode 1 tosses a coin for each, and modes 2 and 3 select none. The
    // loop runs two past the end, so the selection can hold indexes that match no entry.
    const auto mode = next() % 4;
    for (std::size_t i = 0; i < list.entries.size() + 2; ++i) {
      if (mode == 0 || (mode == 1 && next() % 2 == 0)) choice.selected.push_back(i);
    }
    choice.viewNextPage = next() % 2 == 0;
    return choice;
  }
  NotFoundChoice chooseNotFoundAction(const NotFoundDialog&) override {
    return static_cast<NotFoundChoice>(next() % 4);
  }
  bool editEnquiry(EnquiryFields& fields) override {
    if (next() % 2 == 0) return false;
    // Lengths run from 0 to 39, past the 31 byte field limit and the 15 byte postcode limit, so
    // edited fields reach the engine uncut.
    fields.locality = std::string(next() % 40, 'L');
    fields.postcode = std::string(next() % 40, 'P');
    return true;
  }
  void printResults(std::string_view) override {}
  void terminalShow(char) override {}

 private:
  static void check(std::string_view text, std::size_t limit) {
    if (text.size() > limit) std::abort();
  }
  // One 32-bit xorshift step. The answers depend only on the seed and the order of calls, so a
  // failing input replays the same way.
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  std::uint32_t state_;
  bool results_ = false;
};

class NullMerger : public RecordMerger {
 public:
  // Reports a complete merge of no records without opening the file, which keeps the database out
  // of this target.
  MergeOutcome mergeFile(std::string_view) override { return {true, 0}; }
};

void parsePages(const ScreenLines& screen) {
  const LocalityPage locality = ParseLocalityPage(screen);
  if (locality.items.size() > kPageEntryLimit) std::abort();
  for (const auto& item : locality.items) {
    if (item.size() > kPageEntryBytes) std::abort();
  }
  // The expected count comes from the screen itself, so the results parser also meets numbers that
  // do not fit the page.
  const std::int64_t expected = ReadNumber(screen.lineAbove(2));
  const ResultsPage results = ParseResultsPage(screen, expected);
  if (results.entries.size() > kResultsEntryLimit) std::abort();
  for (const auto& entry : results.entries) {
    if (entry.size() > kPageEntryBytes) std::abort();
  }
  for (const auto& header : results.headers) {
    if (header.size() > kEntryHeaderBytes) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Four bytes steer the run: flags, two for the seed and one for the batch size. The rest is what
  // the service sends.
  if (size < 4) return 0;
  kestrune::fuzzing::useScratchDirectory("fuzz-feed-character");
  plat::dos::FakeClock clock;
  // WaitTicks busy-waits for 1200 ms on the program clock, so the fake clock has to advance by
  // itself or a hang-up would never finish.
  clock.autoStep = 700;
  plat::dos::setClock(&clock);

  const std::uint8_t flags = data[0];
  FuzzHost host(static_cast<std::uint32_t>(data[1]) << 8 | data[2]);
  Settings settings;
  settings.userId = "USER";
  settings.password = "PASS";
  settings.handsOff = flags & 1;
  settings.viewDialogue = flags & 2;
  settings.alarm = flags & 4;
  settings.printResults = flags & 8;
  BatchTable batch;
  // Gives 1 to 3 enquiries; a byte of 5 gives 1 + 2 = 3. The table already holds one record, so
  // only later rounds append.
  const int enquiries = 1 + data[3] % 3;
  for (int i = 0; i < enquiries; ++i) {
    if (i > 0) batch.addRecord(i % 2 ? EnquiryType::Business : EnquiryType::Residential);
    EnquiryFields fields;
    fields.locality = "ANYTOWN";
    fields.name = i == 1 ? "NG" : "SMITH";
    batch.store(static_cast<std::size_t>(i), fields);
  }
  // Each appended record became the current one, so the batch is put back to its start before the
  // session begins.
  batch.setCurrent(0);
  FakePort port;
  NullMerger merger;
  SessionEngine engine(port, settings, batch, host, merger);
  engine.StartSession();
  // With this bit set the modem's answer comes first, so the input is spent on the connected
  // states instead of on dialling.
  if (flags & 16) {
    for (char c : std::string_view("\r\nCONNECT 2400\r\n")) engine.FeedCharacter(c);
  }
  const bool throughThePort = flags & 32;
  const bool restart = flags & 64;

  const std::string_view bytes(reinterpret_cast<const char*>(data) + 4, size - 4);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (throughThePort) {
      port.receive(bytes.substr(i, 1));
      // Bytes queue up and are polled after every seventh and after the last, so one read can find
      // several waiting. Polling stops once the port closes, as the queue might then never empty.
      if (i % 7 == 6 || i + 1 == bytes.size()) {
        while (port.isOpen() && !port.input.empty()) engine.PollPort();
      }
    } else {
      engine.FeedCharacter(bytes[i]);
    }
    if (bytes[i] == '\n') parsePages(engine.screen());
    // Without the restart bit, the remaining bytes go to an engine whose session is over.
    if (!engine.sessionRunning() && restart) engine.StartSession();
  }
  parsePages(engine.screen());
  engine.EndSession();
  // The run's own files, removed by their host names: no lookup through the
  // DOS path layer for files that are usually not there.
  std::error_code ignored;
  std::filesystem::remove(kestrune::fuzzing::scratchDirectoryPath() / kCaptureFileName, ignored);
  std::filesystem::remove(kestrune::fuzzing::scratchDirectoryPath() / settings.statsFileName,
                          ignored);
  // The clock is a local object, so the program must let go of its pointer before this function
  // returns.
  plat::dos::setClock(nullptr);
  return 0;
}
