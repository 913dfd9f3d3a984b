/*
 * Checks the message index from the scanned area table to the finished file and back. BuildIndex
 * writes a version tag, a table of offsets and keys, and one run of 152-byte records per area; a
 * run is then located by its area's position, delivered record by record, or used to mark sysop
 * messages. IndexState carries validity and the last seen file times between calls, and
 * CheckIndexTimes uses it to tell whether somebody else changed the file. Areas must be scanned
 * before a build, since the build works from their message lists.
 */
#include "velmora/msgbase/message_index.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "temp_area.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/scripted_user_interface.h"

namespace velmora::msgbase {
namespace {

using testing::Exists;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;
using testing::WriteMessage;

// The area key worked out independently: ASCII upper case, signed bytes.
std::int32_t HandKey(std::string_view path) {
  std::int32_t sum = 0;
  for (char c : path) {
    char u = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    // Bytes are added with their sign, so 0x82 counts as -126 and not as 130. Capitals are made
    // for ASCII letters alone here; the national letters have their own test further down.
    sum += static_cast<signed char>(u);
  }
  return sum;
}

std::string Le32(std::int32_t v) {
  // Made unsigned first, because a key can be negative and its top bits must not be smeared by the
  // shifts.
  auto u = static_cast<std::uint32_t>(v);
  // The braces build the string from a list of characters, so zero bytes count towards its length
  // and the result is four bytes long for any value.
  return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
          static_cast<char>((u >> 16) & 0xFF), static_cast<char>(u >> 24)};
}
std::string Le16(std::uint16_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// 144 header bytes laid out from the three name fields.
std::string Names(std::string_view from, std::string_view to, std::string_view subject) {
  // Each replacement removes as many bytes as it puts in, so the block stays at 144 bytes and the
  // rest of each 36- or 72-byte field stays NUL.
  std::string b(144, '\0');
  b.replace(0, from.size(), from);
  b.replace(36, to.size(), to);
  b.replace(72, subject.size(), subject);
  return b;
}

// 4 bytes of key, 2 of number, 144 of names and 2 of flags make the 152 bytes that the offsets in
// these tests count with.
std::string Record(std::int32_t key, std::uint16_t number, const std::string& names,
                   std::uint16_t flags) {
  return Le32(key) + Le16(number) + names + Le16(flags);
}

MessageArea AreaAt(const std::string& dir, AreaKind kind) {
  MessageArea a;
  a.path = dir;
  a.kind = kind;
  return a;
}

// Gives each test three scanned areas, with the empty one in the middle, and a separate directory
// for the index. No index exists until a test builds one.
class IndexFixture : public ::testing::Test {
 protected:
  // Positions in the table, which must follow the order of the Add calls in SetUp. The netmail
  // area is 0.
  static constexpr std::size_t kEmpty = 1, kEcho = 2;
  void SetUp() override {
    net = tmp.sub("net");
    echo = tmp.sub("echo");
    empty = tmp.sub("empty");
    nodelist = tmp.sub("nodelist");
    WriteMessage(net, 3, "joe sysop", "Ann", "Hello");
    // Message 1 of the echo area does not reach the area's list: the tests below expect 2 and 4
    // there, and no record for 1.
    WriteMessage(echo, 1, "QMail", "", "");
    WriteMessage(echo, 2, "Bob", "SYSOP", "Question");
    // A message only 40 bytes long: its record is padded with zeros.
    WriteBytes(MessageFilePath(echo, 4), std::string("Ann\0Ann\0Ann\0", 12) + std::string(28, 'z'));
    table.Add(AreaAt(net, AreaKind::Netmail));
    table.Add(AreaAt(empty, AreaKind::Local));
    table.Add(AreaAt(echo, AreaKind::Echo));
    // The scan has to come after the files are written, because it fills the message lists. A test
    // that adds files later must call ScanArea itself before they are seen.
    RescanAllAreas(table);
    settings.nodelistDirectory = nodelist;
    settings.sysopName = "Joe Sysop";
  }

  std::string ExpectedIndex() const {
    // The length is given because the text contains NULs. The record keeps the raw bytes,
    // including those behind the first NUL, and is then filled up to 144.
    std::string names4 = std::string("Ann\0Ann\0Ann\0", 12) + std::string(28, 'z');
    names4.resize(144, '\0');
    // No run length is stored; a run ends where the next one starts, or at the end of the file.
    // The flags below are 0x8000 for a message from the sysop, where "joe sysop" matches the
    // configured name whatever its case, and 0x4000 for one to the sysop, where the plain word
    // "SYSOP" is enough.
    const std::int32_t keyNet = HandKey(net), keyEcho = HandKey(echo), keyEmpty = HandKey(empty);
    // 7 + 4 * 8 = 39: the first record. The empty area's run starts where the
    // echo area's starts, after the netmail record.
    return "Ver1.21" + Le32(39) + Le32(keyNet) + Le32(39 + 152) + Le32(keyEmpty) + Le32(39 + 152) +
           Le32(keyEcho) + std::string(8, '\0') +
           Record(keyNet, 3, Names("joe sysop", "Ann", "Hello"), 0x8000) +
           Record(keyEcho, 2, Names("Bob", "SYSOP", "Question"), 0x4000) +
           Record(keyEcho, 4, names4, 0);
  }

  TempDir tmp;
  std::string net, echo, empty, nodelist;
  AreaTable table;
  IndexSettings settings;
  IndexState state;
  ScriptedUserInterface ui;
};

TEST_F(IndexFixture, BuildWritesTheFormatByteForByte) {
  ASSERT_TRUE(BuildIndex(table, settings, state, ui));
  EXPECT_EQ(ReadBytes(nodelist + "Velmora.Idx"), ExpectedIndex());
  EXPECT_TRUE(state.valid);
  EXPECT_TRUE(ui.boxes.empty());
  // The interface is told once that building starts and once that it has ended.
  EXPECT_EQ(ui.indexBuildingChanges, (std::vector<bool>{true, false}));
  // Neither side file may be left in the directory after a successful build.
  EXPECT_FALSE(Exists(nodelist + "Velmora.Lck"));
  EXPECT_FALSE(Exists(nodelist + "Velmora.Id~"));
  // Building again gives the same bytes.
  ASSERT_TRUE(BuildIndex(table, settings, state, ui));
  EXPECT_EQ(ReadBytes(nodelist + "Velmora.Idx"), ExpectedIndex());
}

// Area paths are kept as written and matched case-insensitively; each file is
// read under the spelling its directory lists.
TEST(IndexHostNames, FilesAreReadUnderTheirListedSpelling) {
  TempDir tmp;
  const std::string host = tmp.sub("Echo");
  // The directory on disk is "Echo", the configured path says "ECHO/". Opening the path as written
  // would fail on a case-sensitive file system.
  const std::string written = tmp.dir() + "ECHO/";
  WriteBytes(host + "7.msg", Names("Lower", "", ""));
  // Number 8 exists under two spellings, which also needs a case-sensitive file system. "8.MSG"
  // must win; a record from "Second" would show that the wrong file was read.
  WriteBytes(host + "8.MSG", Names("Upper", "", ""));
  WriteBytes(host + "8.msg", Names("Second", "", ""));
  WriteBytes(host + "9.Msg", Names("Mixed", "", ""));
  // Listed by the caller but gone from the directory: no record.
  std::vector<IndexAreaSource> sources{{written, {7, 8, 9, 10}}};
  ASSERT_EQ(WriteIndexFile(sources, "Nobody", tmp.dir() + "Velmora.Idx"),
            IndexWriteResult::Written);
  const std::int32_t key = HandKey(written);
  // One area, so the records start at 7 + 2 * 8 = 23. "Nobody" matches none of the names, hence
  // the zero flags.
  EXPECT_EQ(ReadBytes(tmp.dir() + "Velmora.Idx"), "Ver1.21" + Le32(23) + Le32(key) +
                                                      std::string(8, '\0') +
                                                      Record(key, 7, Names("Lower", "", ""), 0) +
                                                      Record(key, 8, Names("Upper", "", ""), 0) +
                                                      Record(key, 9, Names("Mixed", "", ""), 0));
}

// Another builder's hold on "Velmora.Lck", as it takes it: an exclusive
// advisory lock on the open file.
class HeldLock {
 public:
  // An flock lock belongs to the open file, not to the process, so a second open of the same path
  // conflicts even within this test program.
  explicit HeldLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT, 0644)) {
    // LOCK_NB makes a taken lock an error and not a wait, so a failed attempt ends in held() being
    // false and the test does not hang.
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~HeldLock() { Release(); }
  // Two copies would close the same descriptor twice.
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  bool held() const { return fd_ >= 0; }
  void Release() {
    // Closing gives up the lock but leaves the file in place. The -1 afterwards makes a second
    // call harmless, so the destructor may follow an explicit Release.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

TEST_F(IndexFixture, AnotherBuilderHoldingTheLockMeansBusy) {
  HeldLock other(nodelist + "Velmora.Lck");
  ASSERT_TRUE(other.held());
  std::vector<IndexAreaSource> sources{{net, {3}}};
  // Busy comes back before the index or "Velmora.Id~" is created, so the other builder's files are
  // not disturbed.
  EXPECT_EQ(WriteIndexFile(sources, "x", nodelist + "Velmora.Idx"), IndexWriteResult::Busy);
  EXPECT_FALSE(Exists(nodelist + "Velmora.Idx"));
  EXPECT_FALSE(Exists(nodelist + "Velmora.Id~"));
  EXPECT_FALSE(BuildIndex(table, settings, state, ui));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Couldn't create index file " + nodelist + "Velmora.Idx!");

  // Once the other builder has let go, the file it left behind (as one that
  // died does) is no obstacle.
  other.Release();
  ASSERT_TRUE(Exists(nodelist + "Velmora.Lck"));
  EXPECT_EQ(WriteIndexFile(sources, "x", nodelist + "Velmora.Idx"), IndexWriteResult::Written);
  // The file was there before this build started, and the build still removes it when done.
  EXPECT_FALSE(Exists(nodelist + "Velmora.Lck"));
}

TEST_F(IndexFixture, FailedBuildLeavesTheOldIndex) {
  ASSERT_TRUE(BuildIndex(table, settings, state, ui));
  std::string before = ReadBytes(nodelist + "Velmora.Idx");
  IndexSettings nowhere = settings;
  // This directory does not exist, so nothing can be created in it and the build has to fail.
  nowhere.nodelistDirectory = tmp.dir() + "missing/";
  EXPECT_FALSE(BuildIndex(table, nowhere, state, ui));
  EXPECT_EQ(ReadBytes(nodelist + "Velmora.Idx"), before);
}

TEST_F(IndexFixture, RunsAreFoundByPositionAndDeliveredWhileListed) {
  ASSERT_TRUE(BuildIndex(table, settings, state, ui));
  auto run = OpenIndexForArea(table, kEcho, settings, state, ui);
  ASSERT_TRUE(run);
  ASSERT_EQ(run->records.size(), 2u);
  EXPECT_EQ(run->records[0].toName(), "SYSOP");

  // The tag is set in the area's list after the build, so the index does not know it. Delivery
  // joins both sources: 0x4000 from the record and TagB from the list entry.
  SetEntryFlags(table[kEcho].messages, 2, flag::TagB);
  std::vector<std::pair<std::uint16_t, std::uint16_t>> delivered;
  auto last = ReadIndexRecords(*run, table[kEcho], [&](const IndexRecord& r, std::uint16_t flags) {
    delivered.emplace_back(r.number, flags);
  });
  // The return value is the number of the last record delivered, not a count.
  EXPECT_EQ(last, 4);
  EXPECT_EQ(delivered, (std::vector<std::pair<std::uint16_t, std::uint16_t>>{
                           {2, 0x4000 | flag::TagB}, {4, 0}}));

  // A message deleted after the build is not delivered.
  std::filesystem::remove(MessageFilePath(echo, 4));
  // The run in memory still holds record 4. After the new scan the list does not, so 4 is skipped
  // and the last number falls back to 2.
  ScanArea(table[kEcho]);
  delivered.clear();
  EXPECT_EQ(ReadIndexRecords(*run, table[kEcho],
                             [&](const IndexRecord& r, std::uint16_t f) {
                               delivered.emplace_back(r.number, f);
                             }),
            2);
  EXPECT_EQ(delivered.size(), 1u);

  // An empty area gives a run without records, which is different from no run: the index is usable
  // and nobody is asked to build.
  auto none = OpenIndexForArea(table, kEmpty, settings, state, ui);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->records.empty());
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(IndexFixture, IndexForAnotherAreaSetIsIgnoredWithoutAQuestion) {
  ASSERT_TRUE(BuildIndex(table, settings, state, ui));
  table.Add(AreaAt(tmp.sub("new"), AreaKind::Local));
  // The file has entries for three areas, so its terminator stands where the fourth entry is now
  // expected. The version is right, and therefore no box offers a build.
  EXPECT_FALSE(OpenIndexForArea(table, 0, settings, state, ui));
  EXPECT_FALSE(ReadIndexRun(nodelist + "Velmora.Idx", table, 0));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(IndexFixture, MissingOrWrongVersionAsksToBuild) {
  ui.answers = {BoxAnswer::No};
  // Set beforehand so that the check below shows the refused build clearing it.
  state.valid = true;
  EXPECT_FALSE(OpenIndexForArea(table, 0, settings, state, ui));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Velmora.Idx missing - Create?");
  EXPECT_EQ(ui.boxes[0].icon, BoxIcon::Information);
  EXPECT_FALSE(state.valid);

  // The tag differs from "Ver1.21" in its last digit alone, which is enough to count as a wrong
  // version.
  WriteBytes(nodelist + "Velmora.Idx", "Ver1.20 and more");
  // With Yes the same call builds the index and opens the run, so the caller need not try again.
  ui.answers = {BoxAnswer::Yes};
  auto run = OpenIndexForArea(table, 0, settings, state, ui);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].text, "Incorrect index version - Create?");
  ASSERT_TRUE(run);
  EXPECT_EQ(run->records.size(), 1u);
  EXPECT_TRUE(state.valid);
  EXPECT_EQ(ReadBytes(nodelist + "Velmora.Idx"), ExpectedIndex());
}

TEST_F(IndexFixture, RunNoLongerMatchingItsFilesIsNotUsed) {
  ASSERT_TRUE(BuildIndex(table, settings, state, ui));
  // The last indexed message rewritten with another subject (a number used again).
  WriteMessage(echo, 4, "Eve", "All", "Something else");
  // The last record of the run is compared with its file before the run is used. The record still
  // has the old names of message 4, so the whole run is refused.
  EXPECT_FALSE(OpenIndexForArea(table, kEcho, settings, state, ui));
  // Nothing changed in the netmail files, so the mark by itself must be enough to refuse the run.
  table[0].indexStale = true;
  EXPECT_FALSE(OpenIndexForArea(table, 0, settings, state, ui));
}

TEST_F(IndexFixture, RebuildAfterRenumberingMakesTheRunUsableAgain) {
  ASSERT_TRUE(BuildIndex(table, settings, state, ui));
  RenumberArea(table[kEcho], nullptr);  // 2 and 4 become 2 and 3
  ASSERT_TRUE(table[kEcho].indexStale);
  EXPECT_FALSE(OpenIndexForArea(table, kEcho, settings, state, ui));

  // A build that fails leaves the old index, which still does not fit.
  IndexSettings nowhere = settings;
  nowhere.nodelistDirectory = tmp.dir() + "missing/";
  EXPECT_FALSE(BuildIndex(table, nowhere, state, ui));
  // The mark may go only when an index has really been written. Cleared too early, it would let
  // the old run deliver message 4 under a number that is now gone.
  EXPECT_TRUE(table[kEcho].indexStale);

  ASSERT_TRUE(BuildIndex(table, settings, state, ui));
  EXPECT_FALSE(table[kEcho].indexStale);
  auto run = OpenIndexForArea(table, kEcho, settings, state, ui);
  ASSERT_TRUE(run);
  ASSERT_EQ(run->records.size(), 2u);
  // The former message 4, found under its new number with its old sender.
  EXPECT_EQ(run->records[1].number, 3);
  EXPECT_EQ(run->records[1].fromName(), "Ann");
}

TEST(IndexRuns, AreasWithTheSameKeyKeepTheirOwnRecords) {
  TempDir tmp;
  std::string ab = tmp.sub("ab"), ba = tmp.sub("ba"), idx = tmp.sub("idx");
  // A sum does not depend on order, so "ab" and "ba" under the same parent get one key. Without
  // that the test would prove nothing, so it stops here if the keys differ.
  ASSERT_EQ(AreaKey(ab), AreaKey(ba));
  WriteMessage(ab, 1, "In AB");
  WriteMessage(ba, 1, "In BA");
  WriteMessage(ba, 2, "In BA too");
  AreaTable table;
  table.Add(AreaAt(ab, AreaKind::Local));
  table.Add(AreaAt(ba, AreaKind::Local));
  RescanAllAreas(table);
  IndexSettings settings{idx, "x"};
  IndexState state;
  ScriptedUserInterface ui;
  ASSERT_TRUE(BuildIndex(table, settings, state, ui));
  // Both entries carry the same key, so the position has to choose. A search by key would stop at
  // the first area and return "In AB".
  auto run = ReadIndexRun(IndexFilePath(settings), table, 1);
  ASSERT_TRUE(run);
  ASSERT_EQ(run->records.size(), 2u);
  EXPECT_EQ(run->records[0].fromName(), "In BA");
}

TEST(LocateAreaRun, RejectsBrokenTables) {
  auto entry = [](std::uint32_t offset, std::int32_t key) {
    return Le32(static_cast<std::int32_t>(offset)) + Le32(key);
  };
  // The bytes handed over begin after the 7-byte version tag, while the offsets inside them count
  // from the start of the file.
  auto bytes = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
  // Two areas: records start at 7 + 24 = 31.
  std::string good = entry(31, 100) + entry(31 + 152, 200) + std::string(8, '\0');
  // The file size is 31 + 3 * 152 = 487. The first run goes from 31 to 183, which is one record;
  // the second from 183 to 487, which is 304 bytes or two records.
  auto loc = LocateAreaRun(bytes(good), 2, 0, 100, 31 + 3 * 152);
  ASSERT_TRUE(loc);
  EXPECT_EQ(loc->offset, 31u);
  EXPECT_EQ(loc->records, 1u);
  loc = LocateAreaRun(bytes(good), 2, 1, 200, 31 + 3 * 152);
  ASSERT_TRUE(loc);
  EXPECT_EQ(loc->records, 2u);

  EXPECT_FALSE(LocateAreaRun(bytes(good), 2, 0, 101, 31 + 3 * 152));    // wrong key
  EXPECT_FALSE(LocateAreaRun(bytes(good), 2, 1, 200, 31 + 152 + 100));  // not whole records
  EXPECT_FALSE(LocateAreaRun(bytes(good), 2, 1, 200, 100));             // beyond the end
  EXPECT_FALSE(LocateAreaRun(bytes(good), 3, 0, 100, 31 + 3 * 152));    // no terminator
  // The first run would end before it starts, so its length would be negative.
  std::string backwards = entry(31 + 152, 100) + entry(31, 200) + std::string(8, '\0');
  EXPECT_FALSE(LocateAreaRun(bytes(backwards), 2, 0, 100, 31 + 3 * 152));
  // Offset 8 lies inside the table itself, before the first possible record at 31.
  std::string intoTable = entry(8, 100) + entry(31, 200) + std::string(8, '\0');
  EXPECT_FALSE(LocateAreaRun(bytes(intoTable), 2, 0, 100, 31 + 3 * 152));
  // 20 bytes cannot hold the 24 that two entries and the terminator need.
  EXPECT_FALSE(LocateAreaRun(bytes(good.substr(0, 20)), 2, 0, 100, 31 + 3 * 152));
}

// Record numbers that do not ascend (a repeated or a zero number) mean a
// damaged file: the run is not used.
TEST(IndexRuns, RecordsOutOfOrderAreNotUsed) {
  TempDir tmp;
  const std::string area = tmp.sub("area");
  AreaTable table;
  table.Add(AreaAt(area, AreaKind::Local));
  const std::int32_t key = HandKey(area);
  // One area: records start at 7 + 16 = 23.
  const std::string head = "Ver1.21" + Le32(23) + Le32(key) + std::string(8, '\0');
  const std::string two = Record(key, 2, Names("A", "", ""), 0),
                    three = Record(key, 3, Names("B", "", ""), 0);
  WriteBytes(tmp.dir() + "ok.idx", head + two + three);
  // The same head with records in order is accepted, so the refusals below come from the record
  // numbers and not from a wrong table.
  ASSERT_TRUE(ReadIndexRun(tmp.dir() + "ok.idx", table, 0));
  struct Case {
    const char* name;
    std::string records;
  };
  const Case cases[] = {
      {"repeated", two + two},
      {"descending", three + two},
      {"zero", Record(key, 0, Names("Z", "", ""), 0)},
  };
  for (const Case& c : cases) {
    WriteBytes(tmp.dir() + "bad.idx", head + c.records);
    EXPECT_FALSE(ReadIndexRun(tmp.dir() + "bad.idx", table, 0)) << c.name;
  }
}

TEST(ReadIndexRecords, DeliversListedNumbersWithTheirFlags) {
  MessageArea area;
  // Message 12 is listed but missing from the first case's run, so it is not delivered there:
  // delivery follows the run, and the list decides what is left out.
  area.messages = {{2, 0}, {3, flag::TagA}, {9, 0}, {12, flag::TagB}};
  auto run = [](std::vector<std::uint16_t> numbers) {
    IndexRun r;
    for (std::uint16_t n : numbers) {
      IndexRecord record;
      record.number = n;
      // Record 9 alone carries a sysop flag, which shows that flags from the record are added to
      // those of the list.
      record.sysopFlags = n == 9 ? kIndexToSysop : 0;
      r.records.push_back(record);
    }
    return r;
  };
  using Delivered = std::vector<std::pair<std::uint16_t, std::uint16_t>>;
  struct Case {
    const char* name;
    IndexRun run;
    Delivered expected;
    // Has no value when nothing was delivered, whether the run was empty or none of its numbers is
    // listed.
    std::optional<std::uint16_t> last;
  };
  // The second case has no ascending order, so walking run and list side by side would miss 3
  // after 9. Each number has to be looked up by itself, and the result is the last one delivered,
  // 2, not the highest, 12.
  const Case cases[] = {
      {"ascending, some deleted",
       run({1, 2, 3, 5, 9, 40}),
       {{2, 0}, {3, flag::TagA}, {9, kIndexToSysop}},
       9},
      {"out of order",
       run({9, 3, 12, 2}),
       {{9, kIndexToSysop}, {3, flag::TagA}, {12, flag::TagB}, {2, 0}},
       2},
      {"none listed", run({1, 4, 100}), {}, std::nullopt},
      {"empty run", run({}), {}, std::nullopt},
  };
  for (const Case& c : cases) {
    Delivered delivered;
    auto last = ReadIndexRecords(c.run, area, [&](const IndexRecord& r, std::uint16_t flags) {
      delivered.emplace_back(r.number, flags);
    });
    EXPECT_EQ(delivered, c.expected) << c.name;
    EXPECT_EQ(last, c.last) << c.name;
  }
}

TEST_F(IndexFixture, SysopMarksFromTheIndexThenFromNewerFiles) {
  ASSERT_TRUE(BuildIndex(table, settings, state, ui));
  // The index ends at message 4, so the marks for 5 to 7 have to come from the files themselves.
  WriteMessage(echo, 5, "JOE SYSOP", "All", "new");
  WriteMessage(echo, 6, "Ann", "joe sysop", "new");
  WriteMessage(echo, 7, "Ann", "Sysop", "new");  // the word does not count for newer files
  ScanArea(table[kEcho]);
  auto run = ReadIndexRun(IndexFilePath(settings), table, kEcho);
  auto result = MarkSysopMessages(table[kEcho], run, 6, settings.sysopName);
  EXPECT_TRUE(result.marked);
  std::vector<std::uint16_t> flags;
  for (const auto& e : table[kEcho].messages) flags.push_back(e.flags);
  // In list order these are messages 2, 4, 5, 6 and 7. Message 2 is marked through its index
  // record, where the word "SYSOP" counts; message 7 has the same word but is newer than the index
  // and stays unmarked.
  EXPECT_EQ(flags,
            (std::vector<std::uint16_t>{flag::ToSysop, 0, flag::FromSysop, flag::ToSysop, 0}));
  EXPECT_EQ(result.sysopCursor, 3u);
}

TEST_F(IndexFixture, SysopMarksReadNoNewerFilesWhenTheLastRecordNoLongerFitsItsFile) {
  ASSERT_TRUE(BuildIndex(table, settings, state, ui));
  // Message 4, the run's last record, was replaced by another program, so the
  // files above it cannot be told from those the index already holds.
  WriteMessage(echo, 4, "Ann", "Ann", "another subject");
  WriteMessage(echo, 5, "JOE SYSOP", "All", "new");
  ScanArea(table[kEcho]);
  auto run = ReadIndexRun(IndexFilePath(settings), table, kEcho);
  ASSERT_TRUE(run);
  EXPECT_TRUE(MarkSysopMessages(table[kEcho], run, 0, settings.sysopName).marked);
  std::vector<std::uint16_t> flags;
  for (const auto& e : table[kEcho].messages) flags.push_back(e.flags);
  // Message 2 keeps its mark from the index. Message 5 is from the configured sysop and still gets
  // none, since no file above the run was read.
  EXPECT_EQ(flags, (std::vector<std::uint16_t>{flag::ToSysop, 0, 0}));
}

TEST_F(IndexFixture, SysopMarksOfAStaleRunComeFromTheFiles) {
  ASSERT_TRUE(BuildIndex(table, settings, state, ui));
  // Renumbered since the build: message 2 is now another message.
  WriteMessage(echo, 2, "Ann", "Bob", "Question");
  table[kEcho].indexStale = true;
  // Reading the run directly succeeds in spite of the stale mark, unlike OpenIndexForArea, so
  // MarkSysopMessages has to look at the mark itself.
  auto run = ReadIndexRun(IndexFilePath(settings), table, kEcho);
  ASSERT_TRUE(run);
  ASSERT_EQ(run->records.front().sysopFlags, kIndexToSysop);  // what the old run says
  EXPECT_TRUE(MarkSysopMessages(table[kEcho], run, 0, settings.sysopName).marked);
  // Had the old record been used, message 2 would carry ToSysop. Zero shows that its file, now
  // from Ann to Bob, was read.
  for (const auto& e : table[kEcho].messages) EXPECT_EQ(e.flags, 0) << e.number;
}

TEST(AreaKeys, UpperCaseBytesAboveAsciiAsTheNationalTableDoes) {
  // CP437: 0x82 e-acute and 0x90 E-acute, 0x84 a-umlaut and 0x8E A-umlaut,
  // 0x87 c-cedilla and 0x80 C-cedilla; 0xE1 (sharp s) has no capital.
  EXPECT_EQ(AreaKey("c:\\\x82"
                    "cho\\"),
            AreaKey("C:\\\x90"
                    "CHO\\"));
  EXPECT_EQ(AreaKey("\x84\x87"), AreaKey("\x8E\x80"));
  // As signed bytes these are -114 and -128, so the key is -242.
  EXPECT_EQ(AreaKey("\x84\x87"), static_cast<std::int8_t>(0x8E) + static_cast<std::int8_t>(0x80));
  EXPECT_EQ(AreaKey("\xE1"), static_cast<std::int8_t>(0xE1));
}

TEST_F(IndexFixture, SysopMarksFallBackToTheFilesWithoutAnIndex) {
  // Without a run the marks come from the files: message 3 is from "joe sysop", which equals the
  // configured name apart from case.
  auto result = MarkSysopMessages(table[0], std::nullopt, 0, settings.sysopName);
  EXPECT_TRUE(result.marked);
  EXPECT_EQ(table[0].messages[0].flags, flag::FromSysop);
  table[kEcho].sysopMarked = true;
  EXPECT_TRUE(MarkSysopMessages(table[kEcho], std::nullopt, 0, settings.sysopName).marked);
  EXPECT_EQ(table[kEcho].messages[0].flags, 0);  // already marked: nothing read
}

TEST(SysopNames, EmptyConfiguredNameMatchesNothing) {
  EXPECT_FALSE(IsSysopName("", "", false));
  // The last argument lets the plain word "sysop" count in any case, even with no name configured.
  // An empty stored name still matches nothing, or each message with a blank sender would be
  // marked.
  EXPECT_TRUE(IsSysopName("sYsOp", "", true));
  EXPECT_FALSE(IsSysopName("sysop", "", false));
  EXPECT_TRUE(IsSysopName("JOE SYSOP", "Joe Sysop", false));
  // Blanks after the configured name do not count; a stored name compares as stored.
  EXPECT_TRUE(IsSysopName("Joe Sysop", "Joe Sysop  ", false));
  EXPECT_TRUE(IsSysopName("Joe Sysop", "Joe Sysop\t", false));
  EXPECT_FALSE(IsSysopName("Joe Sysop ", "Joe Sysop", false));
  EXPECT_FALSE(IsSysopName("", "   ", false));
  EXPECT_EQ(IndexSysopFlags("Joe Sysop", "All", "Joe Sysop "), kIndexFromSysop);
  EXPECT_EQ(IndexSysopFlags("", "", ""), 0);
}

TEST_F(IndexFixture, TimerRebuildsOnlyWhenTheFileChanged) {
  ASSERT_TRUE(BuildIndex(table, settings, state, ui));
  int reloads = 0;
  auto reload = [&] {
    ++reloads;
    // Reports that the nodelist could not be loaded, which is why nodelistNamesOff is expected
    // further down.
    return false;
  };
  // The build noted the file's time in state, so its own result does not look like somebody else's
  // change.
  auto r = CheckIndexTimes(table, settings, state, ui, true, reload);
  EXPECT_FALSE(r.indexRebuilt);
  EXPECT_FALSE(r.nodelistReloaded);

  WriteBytes(nodelist + "NODELIST.IDX", "abc");
  // This content fits no area table, so the check has to build again and not just take over the
  // new time.
  WriteBytes(nodelist + "Velmora.Idx", "changed by someone else");
  r = CheckIndexTimes(table, settings, state, ui, true, reload);
  EXPECT_TRUE(r.indexRebuilt);
  EXPECT_TRUE(r.nodelistReloaded);
  EXPECT_TRUE(r.nodelistNamesOff);
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(ReadBytes(nodelist + "Velmora.Idx"), ExpectedIndex());

  // The new times were noted by the check before, so neither the build nor the reload is repeated.
  r = CheckIndexTimes(table, settings, state, ui, true, reload);
  EXPECT_FALSE(r.indexRebuilt);
  EXPECT_EQ(reloads, 1);

  // Another builder renames a file of the same size into place within the
  // same second: the file is still another one.
  const std::string index = nodelist + "Velmora.Idx";
  const auto stamp = std::filesystem::last_write_time(index);
  WriteBytes(nodelist + "other.tmp", ReadBytes(index));
  // With content and time copied, neither size nor time gives the exchange away.
  std::filesystem::last_write_time(nodelist + "other.tmp", stamp);
  std::filesystem::rename(nodelist + "other.tmp", index);
  ASSERT_EQ(std::filesystem::last_write_time(index), stamp);
  // It fits the areas, so its time is taken instead of building again.
  EXPECT_FALSE(CheckIndexTimes(table, settings, state, ui, false, reload).indexRebuilt);
  // Taking over the signature settles the matter: the next check finds nothing changed.
  EXPECT_EQ(state.indexTime, SignatureOf(index));
  EXPECT_FALSE(CheckIndexTimes(table, settings, state, ui, false, reload).indexRebuilt);

  // While a build is under way the check leaves the file alone, even though its content is now
  // plainly wrong.
  state.building = true;
  WriteBytes(nodelist + "Velmora.Idx", "x");
  EXPECT_FALSE(CheckIndexTimes(table, settings, state, ui, true, reload).indexRebuilt);
}

TEST_F(IndexFixture, TwoEditorsDoNotRebuildAfterEachOther) {
  // Two states over the same files stand for two running editors. Both note the times before any
  // index exists, so the build below is news to the second one.
  IndexState first, second;
  ScriptedUserInterface otherUi;
  RecordIndexTimes(settings, first);
  RecordIndexTimes(settings, second);
  ASSERT_TRUE(BuildIndex(table, settings, first, ui));  // the first editor's command
  const auto built = SignatureOf(nodelist + "Velmora.Idx");
  // If one of them answered the other's file with a build of its own, that file would be new to
  // the first, and so on without end. Several rounds would bring this out.
  for (int tick = 0; tick < 3; ++tick) {
    EXPECT_FALSE(CheckIndexTimes(table, settings, second, otherUi, false, {}).indexRebuilt);
    EXPECT_FALSE(CheckIndexTimes(table, settings, first, ui, false, {}).indexRebuilt);
  }
  EXPECT_EQ(SignatureOf(nodelist + "Velmora.Idx"), built);
  // The second editor never built anything; it became valid by accepting an index that fits its
  // areas.
  EXPECT_TRUE(second.valid);
}

TEST_F(IndexFixture, AChangedIndexForOtherAreasIsRebuilt) {
  ASSERT_TRUE(BuildIndex(table, settings, state, ui));
  // Written by a builder that knew one area less.
  AreaTable fewer = table;
  // Drops the echo area, the last one added, so the other builder writes a two-area table into the
  // same directory.
  fewer.areas.pop_back();
  IndexState other;
  ASSERT_TRUE(BuildIndex(fewer, settings, other, ui));
  EXPECT_FALSE(IndexFitsTable(nodelist + "Velmora.Idx", table));
  // A changed file is accepted only if it fits this table. This one lacks an area, so it is
  // replaced by a full build, which the byte comparison below confirms.
  EXPECT_TRUE(CheckIndexTimes(table, settings, state, ui, false, {}).indexRebuilt);
  EXPECT_EQ(ReadBytes(nodelist + "Velmora.Idx"), ExpectedIndex());
}

}  // namespace
}  // namespace velmora::msgbase
