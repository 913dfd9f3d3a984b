/*
 * Drives the database through its public calls and compares both its state in memory and the exact
 * bytes of its files. Each fixture test has its own scratch directory, and a second Database on
 * the same directory stands for the next run of the program. The tests go from single edits,
 * overflow, compaction and search to repair on open, failed writes and commits killed part way. A
 * random sequence of operations, checked against a simple model, covers combinations that the
 * other tests do not spell out.
 */
#include "kestrune/database/database.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "kestrune/database/ascii_list.h"
#include "platform/testing/crash_points.h"
#include "test_support.h"

namespace kestrune::database {
namespace {

using testing::Entry;
using testing::Record;
using testing::ScratchDirectory;
using testing::U16;
using testing::Zeros;

// The index file of a database whose letters hold the given counts, every
// table at capacity 16, written out field by field.
std::string IndexBytes(std::map<int, int> counts) {
  int total = 0;
  for (auto [letter, n] : counts) total += n;
  std::string bytes = std::string(1, '\0') + U16(static_cast<unsigned>(total));
  // counts[k] adds a zero for a letter that is absent from the map, which is why the map is taken
  // by value.
  for (int k = 0; k < 27; ++k) bytes += U16(static_cast<unsigned>(counts[k])) + U16(16) + U16(0);
  return bytes;
}

class DatabaseTest : public ::testing::Test {
 protected:
  Database fresh() {
    Database db(scratch.dir(), "t");
    // Created also confirms that the test starts without files of an earlier database.
    EXPECT_EQ(db.open(), OpenResult::Created);
    return db;
  }
  ScratchDirectory scratch;
};

TEST_F(DatabaseTest, OpeningAMissingDatabaseCreatesTheIndexAndTwentySevenEmptyFiles) {
  struct TitleHost : DatabaseHost {
    std::vector<std::string> titles;
    void showTitle(std::string_view t) override { titles.emplace_back(t); }
  } host;
  Database db(scratch.dir(), "phonebook", &host);
  EXPECT_EQ(db.open(), OpenResult::Created);
  EXPECT_EQ(host.titles, std::vector<std::string>{"Please Wait... creating database"});
  EXPECT_EQ(scratch.read("phoneb00.dcf"), IndexBytes({}));
  for (const char* name : {"phoneb01.dat", "phoneb14.dat", "phoneb27.dat"}) {
    // A table of 16 entries of 6 bytes takes 96 bytes. An empty letter has only the end entry,
    // whose offset 96 is the first byte after the table; the other 15 entries are 90 zero bytes.
    EXPECT_EQ(scratch.read(name), Entry(96, 0) + Zeros(90)) << name;
  }
  // Data files are numbered 01 to 27, so a file 28 would mean one letter too many.
  EXPECT_FALSE(scratch.exists("phoneb28.dat"));
}

TEST_F(DatabaseTest, InsertWritesTheTextTableAndCounts) {
  Database db = fresh();
  ASSERT_EQ(db.insertRecord("  Smith J\n12 High Street  \n\n"), InsertOutcome::Stored);
  const std::string text = Record({"Smith J", "12 High Street"});  // 27 bytes
  // Letter 18 is stored in file 19. The text starts at 96 and is 27 bytes long, so the end entry
  // holds 96 + 27 = 123, and 14 unused entries leave 84 zero bytes.
  EXPECT_EQ(scratch.read("t19.dat"), Entry(96, 27) + Entry(123, 0) + Zeros(84) + text);
  EXPECT_EQ(scratch.read("t00.dcf"), IndexBytes({{18, 1}}));
  EXPECT_EQ(db.currentLetter(), 18);
  EXPECT_EQ(db.currentRecord(), 0);
  EXPECT_EQ(db.currentRecordText(), text);
}

TEST_F(DatabaseTest, RecordsStartingWithADigitOrPunctuationGoToLetter26) {
  Database db = fresh();
  ASSERT_EQ(db.insertRecord("1st Choice Taxis\r\n"), InsertOutcome::Stored);
  ASSERT_EQ(db.insertRecord("(Anytown) Council\r\n"), InsertOutcome::Stored);
  EXPECT_EQ(db.letterCount(26), 2);
  EXPECT_EQ(db.total(), 2);
  EXPECT_EQ(scratch.read("t00.dcf"), IndexBytes({{26, 2}}));
}

TEST_F(DatabaseTest, BlankTextIsNotInserted) {
  Database db = fresh();
  // Once blanks and control characters are stripped no line is left, so the text counts as empty
  // and the files stay as they were.
  EXPECT_EQ(db.insertRecord(" \r\n\t\r\n  \r\n"), InsertOutcome::Empty);
  EXPECT_EQ(db.total(), 0);
  EXPECT_EQ(scratch.read("t00.dcf"), IndexBytes({}));
}

TEST_F(DatabaseTest, TheTwoHundredFiftyFirstRecordGoesToTheOverflowList) {
  Database db = fresh();
  // Both overflowing records below fall into this one run and therefore share a list file; the
  // later insertRecord() is a run of its own and gets the next name.
  db.beginRun();
  for (int i = 0; i < 250; ++i)
    ASSERT_EQ(db.insert("S" + std::to_string(1000 + i)), InsertOutcome::Stored);
  // The table stops at 251 entries and one of them is the end entry, which leaves room for 250
  // records.
  EXPECT_EQ(db.insert("Smith J\nAnytown\n"), InsertOutcome::Overflowed);
  EXPECT_EQ(db.insert("Smyth K\n"), InsertOutcome::Overflowed);
  ASSERT_TRUE(db.commitRun());
  EXPECT_EQ(db.letterCount(18), 250);
  EXPECT_TRUE(db.overflow().happened);
  EXPECT_TRUE(db.overflow().letters[18]);
  EXPECT_FALSE(db.overflow().letters[0]);
  EXPECT_EQ(db.overflow().fileName, "EXCESS00.LST");
  EXPECT_EQ(scratch.read("EXCESS00.LST"), Record({"Smith J", "Anytown"}) + Record({"Smyth K"}));
  // The next run that overflows picks the next free name.
  ASSERT_EQ(db.insertRecord("Sam\n"), InsertOutcome::Overflowed);
  EXPECT_EQ(db.overflow().fileName, "EXCESS01.LST");
  Database reopened(scratch.dir(), "t");
  // Opened rather than Repaired: the index and the data file still agree after an overflow.
  EXPECT_EQ(reopened.open(), OpenResult::Opened);
  EXPECT_EQ(reopened.letterCount(18), 250);
}

TEST_F(DatabaseTest, AFullLetterIsCompactedOnceDeadTextOutweighsTheLiveRecords) {
  Database db = fresh();
  db.beginRun();
  for (int i = 0; i < 250; ++i) db.insert("P" + std::to_string(1000 + i));
  ASSERT_TRUE(db.commitRun());
  const auto fullSize = scratch.read("t16.dat").size();  // 251 * 6 + 250 * 9
  // Each text is 9 bytes: five characters, CR LF, and the empty line's CR LF.
  ASSERT_EQ(fullSize, 251u * 6 + 250u * 9);
  // Deleting 126 records leaves their texts in the file ...
  db.setCurrent(15, 0);
  // After 125 deletions the dead and the live text are equal at 125 * 9 = 1125 bytes, which is not
  // yet enough for a rewrite.
  for (int i = 0; i < 125; ++i) ASSERT_TRUE(db.deleteCurrentRecord());
  EXPECT_EQ(scratch.read("t16.dat").size(), fullSize);
  // ... until the dead text outweighs the live: then the file is rewritten.
  ASSERT_TRUE(db.deleteCurrentRecord());
  // Now 1134 dead bytes stand against 1116 live ones. The rewrite drops the dead text but keeps
  // the table at 251 entries.
  EXPECT_EQ(scratch.read("t16.dat").size(), 251u * 6 + 124u * 9);
  // Record 0 stays current after each deletion, so P1000 to P1125 went and P1126 is now the first.
  EXPECT_EQ(db.recordText(15, 0), Record({"P1126"}));
}

TEST_F(DatabaseTest, DeletingTheLastRecordMakesTheOneBeforeItCurrent) {
  Database db = fresh();
  for (const char* name : {"Adams", "Baker", "Brown", "Bryce"}) db.insertRecord(name);
  // Letter 1 holds Baker, Brown and Bryce in this order; Adams belongs to letter 0. Record 2 is
  // therefore the last of its letter.
  db.setCurrent(1, 2);
  ASSERT_EQ(db.currentRecordText(), Record({"Bryce"}));
  ASSERT_TRUE(db.deleteCurrentRecord());
  EXPECT_EQ(db.currentRecord(), 1);
  EXPECT_EQ(db.currentRecordText(), Record({"Brown"}));
  EXPECT_EQ(db.letterCount(1), 2);
  EXPECT_EQ(db.total(), 3);
  EXPECT_EQ(db.index().letters[1].deleted, 1);
  // The table shrinks; the deleted text stays in the file until compaction.
  const std::string baker = Record({"Baker"}), brown = Record({"Brown"}), bryce = Record({"Bryce"});
  // The end entry keeps 123, the end of the file, instead of 114, where the live text ends;
  // Bryce's 9 dead bytes lie between the two.
  EXPECT_EQ(scratch.read("t02.dat"),
            Entry(96, 9) + Entry(105, 9) + Entry(123, 0) + Zeros(78) + baker + brown + bryce);
}

TEST_F(DatabaseTest, SearchWrapsFromLetter26ToLetter0AndStopsAfterTheStartingLetter) {
  struct TitleHost : DatabaseHost {
    std::vector<std::string> titles;
    void showTitle(std::string_view t) override { titles.emplace_back(t); }
    void restoreTitle() override { titles.emplace_back("<mode>"); }
  } host;
  Database db(scratch.dir(), "t", &host);
  ASSERT_EQ(db.open(), OpenResult::Created);
  db.insertRecord("Archer\nAnytown\n");
  db.insertRecord("Mason\nAnytown\n");
  db.insertRecord("Mills\nOtherton\n");
  db.insertRecord("42 Club\nAnytown\n");
  db.setCurrent(12, 0);  // Mason
  // Drops the title shown while the database was created, so that only those of the search remain.
  host.titles.clear();
  // The search starts behind the current record: Mills does not match, so the next hit is "42
  // Club" in letter 26.
  ASSERT_TRUE(db.search("anytown"));
  EXPECT_EQ(host.titles, (std::vector<std::string>{"Searching for ANYTOWN", "<mode>"}));
  EXPECT_EQ(db.currentLetter(), 26);
  ASSERT_TRUE(db.search("ANYTOWN"));
  // From the last letter the search goes on at letter 0 and finds Archer, then comes back to Mason
  // in the next call.
  EXPECT_EQ(db.currentLetter(), 0);
  ASSERT_TRUE(db.search("anytown"));
  EXPECT_EQ(db.currentLetter(), 12);
  EXPECT_EQ(db.currentRecord(), 0);
  // Only one record holds "otherton": the search comes round to it again.
  ASSERT_TRUE(db.search("otherton"));
  EXPECT_EQ(db.currentRecord(), 1);
  // The record the search starts from is the last one it tries, so a single match is found again
  // instead of being reported as missing.
  ASSERT_TRUE(db.search("otherton"));
  EXPECT_EQ(db.currentRecord(), 1);
  // Nothing found: the current record stays.
  EXPECT_FALSE(db.search("nowhere"));
  EXPECT_EQ(db.currentLetter(), 12);
  EXPECT_EQ(db.currentRecord(), 1);
  // An empty search text finds nothing, although it is contained in any text.
  EXPECT_FALSE(db.search(""));
}

TEST_F(DatabaseTest, ReplacingARecordCanMoveItToAnotherLetter) {
  Database db = fresh();
  db.insertRecord("Smith J\nAnytown\n");
  // The new text starts with J, so the record leaves letter 18 for letter 9, and the current
  // position follows it.
  ASSERT_EQ(db.replaceCurrentRecord("Jones P\nAnytown\n"), InsertOutcome::Stored);
  EXPECT_EQ(db.letterCount(18), 0);
  EXPECT_EQ(db.letterCount(9), 1);
  EXPECT_EQ(db.currentLetter(), 9);
  EXPECT_EQ(db.currentRecordText(), Record({"Jones P", "Anytown"}));
  // A blank replacement must not cost the old record: the total stays at 1.
  EXPECT_EQ(db.replaceCurrentRecord("  \n"), InsertOutcome::Empty);
  EXPECT_EQ(db.total(), 1);
}

TEST_F(DatabaseTest, ResetEmptiesAndEraseRemovesTheFiles) {
  Database db = fresh();
  db.insertRecord("Smith\n");
  ASSERT_TRUE(db.reset());
  EXPECT_EQ(db.total(), 0);
  // A reset keeps the file but brings it back to the form of a new, empty letter, without the old
  // text.
  EXPECT_EQ(scratch.read("t19.dat"), Entry(96, 0) + Zeros(90));
  ASSERT_TRUE(db.erase());
  EXPECT_FALSE(scratch.exists("t00.dcf"));
  EXPECT_FALSE(scratch.exists("t01.dat"));
}

TEST_F(DatabaseTest, NamesAreLimitedToSixSafeCharacters) {
  EXPECT_EQ(DatabaseBaseName("directory"), "direct");
  EXPECT_EQ(DatabaseBaseName("../etc/x"), "etcx");
  // The colon and the backslash are dropped, not treated as the end of a drive or directory name.
  EXPECT_EQ(DatabaseBaseName("C:\\db"), "Cdb");
  EXPECT_EQ(DatabaseBaseName(""), "t");
  EXPECT_EQ(DatabaseBaseName("///"), "t");
  Database db(scratch.dir(), "../../escape");
  // Dots and slashes go before the cut to six characters, so all of "escape" is left.
  EXPECT_EQ(db.names().base, "escape");
}

TEST_F(DatabaseTest, AnIndexBehindItsDataFileIsRepairedOnOpen) {
  {
    Database db = fresh();
    db.insertRecord("Baker\n");
  }
  // This index counts one record in letter 1, while the data file will hold two after the next
  // insert.
  const std::string olderIndex = scratch.read("t00.dcf");
  {
    Database db(scratch.dir(), "t");
    ASSERT_EQ(db.open(), OpenResult::Opened);
    db.insertRecord("Brown\n");
  }
  // As after a crash between writing the data file and the index file.
  scratch.write("t00.dcf", olderIndex);
  Database db(scratch.dir(), "t");
  EXPECT_EQ(db.open(), OpenResult::Repaired);
  // The table in the data file decides, not the older count in the index.
  EXPECT_EQ(db.letterCount(1), 2);
  EXPECT_EQ(db.total(), 2);
  // The repair is also written back, so the file on disk agrees again.
  EXPECT_EQ(scratch.read("t00.dcf"), IndexBytes({{1, 2}}));
}

TEST_F(DatabaseTest, AMissingIndexIsRebuiltFromTheDataFiles) {
  {
    Database db = fresh();
    db.insertRecord("Baker\n");
    db.insertRecord("Carter\n");
  }
  std::filesystem::remove(scratch.file("t00.dcf"));
  Database db(scratch.dir(), "t");
  // With data files present a missing index means Repaired, not Created; treating it as a new
  // database would lose both records.
  EXPECT_EQ(db.open(), OpenResult::Repaired);
  EXPECT_EQ(db.total(), 2);
  EXPECT_EQ(scratch.read("t00.dcf"), IndexBytes({{1, 1}, {2, 1}}));
}

TEST_F(DatabaseTest, ADamagedDatabaseIsReportedAndLeftAlone) {
  {
    Database db = fresh();
    db.insertRecord("Baker\n");
  }
  // An empty bytes member means that the file is removed instead of overwritten.
  struct Damage {
    const char* name;
    std::string file;
    std::string bytes;
  };
  const std::string baker = Record({"Baker"});
  // The first case claims 900 bytes where only 9 follow the table. The second points to offset 6,
  // inside the 96-byte table. The third has 1 of 16 entries. In the last the index counts a record
  // whose file is gone.
  const Damage damages[] = {
      {"text length past the end", "t02.dat", Entry(96, 900) + Entry(996, 0) + Zeros(84) + baker},
      {"offset into the table", "t02.dat", Entry(6, 9) + Entry(15, 0) + Zeros(84) + baker},
      {"table cut short", "t02.dat", Entry(96, 9)},
      {"data file of a letter with records missing", "t02.dat", ""},
  };
  for (const auto& d : damages) {
    const std::string goodData = scratch.read(d.file);
    if (d.bytes.empty()) {
      std::filesystem::remove(scratch.file(d.file));
    } else {
      scratch.write(d.file, d.bytes);
    }
    const std::string indexBefore = scratch.read("t00.dcf");
    Database db(scratch.dir(), "t");
    EXPECT_EQ(db.open(), OpenResult::Damaged) << d.name;
    EXPECT_TRUE(db.isDamaged());
    // "Bell" would go into the damaged letter itself; the insert fails and, as checked below, the
    // index file is not touched.
    EXPECT_EQ(db.insertRecord("Bell\n"), InsertOutcome::Failed) << d.name;
    EXPECT_FALSE(db.search("baker"));
    EXPECT_FALSE(db.recordText(1, 0));
    EXPECT_EQ(scratch.read("t00.dcf"), indexBefore) << d.name;
    // Restoring the good file keeps the cases apart, so each one opens a database with a single
    // fault.
    scratch.write(d.file, goodData);
  }
}

TEST_F(DatabaseTest, AMissingFileOfAnEmptyLetterIsRecreated) {
  { fresh(); }
  std::filesystem::remove(scratch.file("t05.dat"));
  Database db(scratch.dir(), "t");
  // The index counts no record for letter 4, so a new empty file loses nothing. With records
  // counted, the same loss is reported as Damaged.
  EXPECT_EQ(db.open(), OpenResult::Repaired);
  EXPECT_EQ(scratch.read("t05.dat"), Entry(96, 0) + Zeros(90));
}

// Writes beyond a small file size limit fail (EFBIG) for every user, root too.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ ends the process. With the signal ignored, the write returns an error
    // that the database can handle.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit is lowered. The hard limit stays, so an ordinary user can raise the soft
    // one again in the destructor.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes back before the signal handler does; the other order would leave a moment in
  // which a large write could end the process.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  // A copy would put the saved limit and handler back a second time, at the end of its own life.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(DatabaseTest, AFailedWriteKeepsTheOldDatabase) {
  Database db = fresh();
  db.insertRecord("Baker\n");
  const std::string dataBefore = scratch.read("t02.dat");  // 96 + 9 bytes
  const std::string indexBefore = scratch.read("t00.dcf");
  {
    // The new letter file (96 + 18 bytes) cannot be written in full.
    FileSizeLimit limit(110);
    EXPECT_EQ(db.insertRecord("Brown\n"), InsertOutcome::Failed);
  }
  EXPECT_EQ(scratch.read("t02.dat"), dataBefore);
  EXPECT_EQ(scratch.read("t00.dcf"), indexBefore);
  // The counts in memory have to fall back too, or they would disagree with the unchanged files.
  EXPECT_EQ(db.letterCount(1), 1);
  EXPECT_EQ(db.total(), 1);
  // No temporary file is left behind.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(scratch.dir())) {
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
    ++files;
  }
  // 27 data files and the index.
  EXPECT_EQ(files, 28);
  Database reopened(scratch.dir(), "t");
  EXPECT_EQ(reopened.open(), OpenResult::Opened);
  EXPECT_EQ(reopened.letterCount(1), 1);
}

TEST_F(DatabaseTest, AnIndexThatCannotBeReplacedFailsTheWholeCommit) {
  Database db = fresh();
  db.insertRecord("Baker\n");
  const std::string dataBefore = scratch.read("t02.dat");
  // Something that cannot be replaced by a file stands where the index goes.
  std::filesystem::remove(scratch.file("t00.dcf"));
  // A file cannot be renamed over a directory, so this makes the index fail for root as well.
  std::filesystem::create_directory(scratch.file("t00.dcf"));
  EXPECT_EQ(db.insertRecord("Brown\n"), InsertOutcome::Failed);
  // After this failure the database closes itself, so the test goes on with a new object.
  EXPECT_FALSE(db.isOpen());
  // The data file was not replaced either: the commit is all or nothing.
  EXPECT_EQ(scratch.read("t02.dat"), dataBefore);
  std::filesystem::remove(scratch.file("t00.dcf"));
  Database reopened(scratch.dir(), "t");
  // The directory is gone and no index is there, so it is rebuilt from the data files.
  EXPECT_EQ(reopened.open(), OpenResult::Repaired);
  EXPECT_EQ(reopened.letterCount(1), 1);
  EXPECT_EQ(reopened.recordText(1, 0), Record({"Baker"}));
}

// Every record text of a database as the next run of the program finds it.
std::multiset<std::string> RecordsOnDisk(const std::string& directory) {
  // Opening also finishes or undoes an interrupted commit, so this function may change the
  // directory it reads.
  Database db(directory, "t");
  const OpenResult opened = db.open();
  EXPECT_TRUE(opened == OpenResult::Opened || opened == OpenResult::Repaired)
      << static_cast<int>(opened);
  // A multiset ignores the order of the records but still notices one that is stored twice.
  std::multiset<std::string> records;
  for (int k = 0; k < kLetterCount; ++k) {
    // value_or() returns a vector of its own that lives as long as the loop, so its texts can be
    // moved out. An unreadable letter adds no records and shows up as a difference in the caller.
    for (auto& text : db.letterTexts(k).value_or(std::vector<std::string>{})) {
      records.insert(std::move(text));
    }
  }
  return records;
}

// After an open, no journal and no temporary file of an interrupted commit.
void ExpectNothingLeftBehind(const std::string& directory) {
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    EXPECT_FALSE(name.ends_with(".tmp") || name.ends_with(".jnl")) << "left behind: " << name;
  }
}

TEST_F(DatabaseTest, AnEditKilledAtAnyFileChangeLeavesTheOldOrTheNewRecord) {
  const auto oldRecords =
      std::multiset<std::string>{Record({"Smith J", "Anytown"}), Record({"Able A"})};
  const auto newRecords =
      std::multiset<std::string>{Record({"Jones P", "Anytown"}), Record({"Able A"})};
  // The seed is built once and copied before each attempt, so every crash point starts from the
  // same files.
  const std::string seed = scratch.sub("seed");
  {
    Database db(seed, "t");
    ASSERT_EQ(db.open(), OpenResult::Created);
    db.insertRecord("Able A\n");
    db.insertRecord("Smith J\nAnytown\n");
  }
  const std::string work = scratch.dir() + "work/";
  int sawOld = 0, sawNew = 0;
  // The first callback restores the files, the second makes the edit that gets killed, and the
  // third judges what is left on disk.
  plat::testing::forEachCrashPoint(
      [&] {
        std::filesystem::remove_all(work);
        std::filesystem::copy(seed, work);
      },
      [&] {
        Database db(work, "t");
        if (db.open() != OpenResult::Opened) return;
        db.setCurrent(18, 0);
        // The first letter changes: two data files and the index in one commit.
        db.replaceCurrentRecord("Jones P\nAnytown\n");
      },
      [&](std::uint64_t) {
        // The records are read first because this opens the database and so runs the recovery;
        // only then can the check for leftover files hold.
        const auto now = RecordsOnDisk(work);
        EXPECT_TRUE(now == oldRecords || now == newRecords);
        sawOld += now == oldRecords;
        sawNew += now == newRecords;
        ExpectNothingLeftBehind(work);
      });
  // Both outcomes must occur. If only one did, the crash points would not lie on both sides of the
  // moment the commit takes effect.
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
}

TEST_F(DatabaseTest, AMergeKilledAtAnyFileChangeLeavesNoneOrAllOfItsRecords) {
  const std::string seed = scratch.sub("seed");
  {
    Database db(seed, "t");
    ASSERT_EQ(db.open(), OpenResult::Created);
    db.insertRecord("Able A\n");
  }
  // The four records go to letters 1, 2, 25 and 26, so one merge changes four data files and the
  // index.
  scratch.write("list.txt", "Baker B\r\n\r\nCooper C\r\n\r\nZeta Z\r\n\r\n9 Lives\r\n\r\n");
  const auto before = std::multiset<std::string>{Record({"Able A"})};
  const auto after =
      std::multiset<std::string>{Record({"Able A"}), Record({"Baker B"}), Record({"Cooper C"}),
                                 Record({"Zeta Z"}), Record({"9 Lives"})};
  const std::string work = scratch.dir() + "work/";
  int sawBefore = 0, sawAfter = 0;
  plat::testing::forEachCrashPoint(
      [&] {
        std::filesystem::remove_all(work);
        std::filesystem::copy(seed, work);
      },
      [&] {
        Database db(work, "t");
        // The merge opens the database itself, so that step is exposed to the crash points too.
        MergeFile(db, scratch.file("list.txt"));
      },
      [&](std::uint64_t) {
        const auto now = RecordsOnDisk(work);
        // The count is 1 before and 5 after the merge; a printed size in between points to a
        // partly applied merge.
        EXPECT_TRUE(now == before || now == after) << now.size();
        sawBefore += now == before;
        sawAfter += now == after;
        ExpectNothingLeftBehind(work);
      });
  EXPECT_GT(sawBefore, 0);
  EXPECT_GT(sawAfter, 0);
}

// Random inserts, deletes and searches against a plain model: every letter's
// records stay sorted, hold exactly the model's texts, and survive a reopen.
TEST_F(DatabaseTest, RandomOperationsAgreeWithAModel) {
  Database db = fresh();
  // The fixed seed gives the same sequence in each run, so a failure can be repeated.
  std::mt19937 rng(20261222);
  std::map<int, std::vector<std::string>> model;
  // Mixed case exercises the folding, and "9" supplies records for letter 26.
  const char* syllables[] = {"ab", "Ba", "cor", "DEN", "el", "fa", "Zo", "9", "qu", "mi"};
  auto randomText = [&] {
    std::string t;
    const int parts = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < parts; ++i) t += syllables[rng() % 10];
    return t;
  };
  // With 250 steps no letter can receive more than the 250 records it holds, so each insert below
  // can expect Stored.
  for (int step = 0; step < 250; ++step) {
    const unsigned op = rng() % 10;
    if (op < 6) {
      const std::string text = randomText() + "\n" + randomText() + "\n";
      ASSERT_EQ(db.insertRecord(text), InsertOutcome::Stored);
      const std::string stored = NormaliseRecordText(text);
      // The model keeps the normalised text, since that is the form the database returns.
      model[RecordLetter(stored)].push_back(stored);
    } else if (op < 8) {
      const int letter = static_cast<int>(rng() % 27);
      if (db.letterCount(letter) == 0) continue;
      db.setCurrent(letter,
                    static_cast<int>(rng() % static_cast<unsigned>(db.letterCount(letter))));
      // The text is copied before the deletion, which makes another record current.
      const std::string victim = *db.currentRecordText();
      ASSERT_TRUE(db.deleteCurrentRecord());
      auto& texts = model[letter];
      // The same text may occur several times; erasing the one position that find() returns
      // matches the deletion of a single record.
      texts.erase(std::find(texts.begin(), texts.end(), victim));
    } else {
      const std::string wanted = syllables[rng() % 10];
      bool inModel = false;
      std::string upper = wanted;
      // Upper-casing both the wanted text and the records makes the model's search ignore case, as
      // the database's does.
      for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      for (auto& [letter, texts] : model) {
        for (auto& t : texts) {
          std::string u = t;
          for (auto& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          inModel = inModel || u.find(upper) != std::string::npos;
        }
      }
      ASSERT_EQ(db.search(wanted), inModel) << wanted;
      if (inModel) {
        std::string found = *db.currentRecordText();
        for (auto& c : found) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The model keeps no search order, so the test asks only that the record found contains
        // the text, not which record it is.
        EXPECT_NE(found.find(upper), std::string::npos);
      }
    }
  }
  // Taking the database as a parameter lets the same check run on the live object and on the one
  // read back from disk.
  auto check = [&](const Database& d) {
    int total = 0;
    for (int k = 0; k < 27; ++k) {
      auto texts = d.letterTexts(k);
      ASSERT_TRUE(texts);
      // Only the order of the keys is checked here. They ignore case and have a limited length, so
      // different texts can share a key.
      EXPECT_TRUE(std::is_sorted(
          texts->begin(), texts->end(),
          [](const std::string& a, const std::string& b) { return CompareRecordKeys(a, b) < 0; }));
      // Records with equal keys may stand in another order than in the model, so both sides are
      // sorted by their full text before they are compared.
      auto sortedDb = *texts;
      auto sortedModel = model[k];
      std::sort(sortedDb.begin(), sortedDb.end());
      std::sort(sortedModel.begin(), sortedModel.end());
      EXPECT_EQ(sortedDb, sortedModel) << "letter " << k;
      total += static_cast<int>(texts->size());
    }
    EXPECT_EQ(d.total(), total);
  };
  check(db);
  Database reopened(scratch.dir(), "t");
  // Opened, not Repaired: after all these edits the index and the data files agree without help.
  ASSERT_EQ(reopened.open(), OpenResult::Opened);
  check(reopened);
}

TEST(LetterAfterDelete, PrefersTheNextLetterThenTheNearestBefore) {
  IndexFile index;
  index.letters[3].count = 1;
  index.letters[7].count = 2;
  // A letter that still has records is kept.
  EXPECT_EQ(LetterAfterDelete(index, 3), 3);
  EXPECT_EQ(LetterAfterDelete(index, 4), 7);
  // Nothing follows letter 10, so the nearest one before it is taken: 7, not 3.
  EXPECT_EQ(LetterAfterDelete(index, 10), 7);
  EXPECT_EQ(LetterAfterDelete(index, 0), 3);
  // With no records at all the result is letter 0, whatever the starting letter.
  EXPECT_EQ(LetterAfterDelete(IndexFile{}, 5), 0);
}

}  // namespace
}  // namespace kestrune::database
