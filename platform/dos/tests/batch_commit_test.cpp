// Multi-file commits: all old or all new after a crash anywhere, completed by
// the next opener from the journal.
#include "platform/dos/batch_commit.h"

#include <gtest/gtest.h>

#include "../src/batch_journal.h"
#include "platform/dos/error.h"
#include "platform/dos/file_faults.h"
#include "platform/testing/crash_points.h"
#include "sandbox.h"

namespace plat::dos {
namespace {

constexpr std::string_view Journal = ".DIR.JNL";

// Maps drive D to the sandbox directory `db` and describes one batch by its old and new states,
// which the tests compare after failures and crashes.
class BatchCommitTest : public testing::DosSandbox {
 protected:
  void SetUp() override {
    DosSandbox::SetUp();
    std::filesystem::create_directories(root / "db");
    setDriveMapping('D', root / "db");
  }
  void TearDown() override {
    disarmFileFault();
    DosSandbox::TearDown();
  }
  // Deletes the whole directory first, so that a journal or temporary from an earlier round cannot
  // affect the next one. The old state has four files, and so has the new one: GONE.LST goes and
  // NEW.LST comes.
  void layOutOldState() {
    std::filesystem::remove_all(root / "db");
    std::filesystem::create_directories(root / "db");
    writeHost("db/t01.dat", "old A");
    writeHost("db/t02.dat", "old B");
    writeHost("db/GONE.LST", "old list");
    writeHost("db/dir.idx", "old index");
  }
  // The three files of the state, or "mixed".
  std::string state() {
    std::string a = readHost("db/t01.dat"), b = readHost("db/t02.dat"),
                index = readHost("db/dir.idx");
    bool gone = !hostExists("db/GONE.LST");
    bool added = hostExists("db/NEW.LST");
    // Every file has to agree before the state counts as old or new; one file out of step gives
    // the "mixed" text, which shows in the failure message which one it was.
    if (a == "old A" && b == "old B" && index == "old index" && !gone && !added) return "old";
    if (a == "new A" && b == "new B" && index == "new index" && gone &&
        readHost("db/NEW.LST") == "new list")
      return "new";
    return "mixed: " + a + "|" + b + "|" + index + "|" + (gone ? "gone" : "kept") +
           (added ? "|added" : "");
  }
  // Stages three replacements, one creation and one removal, then commits. Names are given bare,
  // with a full DOS path and in a case other than the one on disk. The chain stops at the first
  // refused step, so `commit` is not reached and the batch is dropped.
  bool commitNewState() {
    auto batch = BatchCommit::begin("D:\\", Journal);
    if (!batch) return false;
    return batch->replace("t01.dat", "new A") && batch->replace("D:\\T02.DAT", "new B") &&
           batch->create("NEW.LST", "new list") && batch->remove("gone.lst") &&
           batch->replace("DIR.IDX", "new index") && batch->commit();
  }
};

TEST_F(BatchCommitTest, CommitsEveryFileAndLeavesNothingBehind) {
  layOutOldState();
  ASSERT_TRUE(commitNewState());
  EXPECT_EQ(state(), "new");
  // The four are t01.dat, t02.dat, dir.idx and NEW.LST.
  EXPECT_EQ(entriesIn("db"), 4u);  // no journal, no temporary file
  EXPECT_EQ(completeBatch("D:\\", Journal), BatchRecovery::NothingToDo);
}

TEST_F(BatchCommitTest, ACrashAtAnyStepLeavesTheOldOrTheNewState) {
  // Counts both outcomes, so that the test cannot pass with every crash landing on the same side
  // of the commit.
  int sawOld = 0, sawNew = 0;
  const auto calls = plat::testing::forEachCrashPoint(
      [&] { layOutOldState(); }, [&] { commitNewState(); },
      [&](std::uint64_t) {
        // The next opener completes the batch, then clears its temporaries.
        EXPECT_NE(completeBatch("D:\\", Journal), BatchRecovery::Failed);
        // Must come after `completeBatch`: the journal's renames still need the temporaries, and
        // clearing them first would lose the new contents. The filter accepts any target name.
        removeStaleTemporaries("D:\\", [](std::string_view) { return true; });
        const std::string now = state();
        EXPECT_TRUE(now == "old" || now == "new") << now;
        sawOld += now == "old";
        sawNew += now == "new";
        EXPECT_EQ(entriesIn("db"), 4u);  // no journal, no temporary file
      });
  // A floor on the number of changes, so that a run which hardly touched the disk does not pass.
  EXPECT_GT(calls, 12u);
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
}

TEST_F(BatchCommitTest, AFailedStepBeforeTheJournalChangesNothing) {
  layOutOldState();
  resetFileChangeCount();
  // Run once without a fault to learn how many changes the batch makes; the loop then fails each
  // of them in turn.
  ASSERT_TRUE(commitNewState());
  const auto calls = fileChangeCount();
  for (std::uint64_t n = 1; n <= calls; ++n) {
    SCOPED_TRACE(n);
    layOutOldState();
    armFileFault(n, FileFaultMode::FailOne);
    const bool committed = commitNewState();
    // Disarmed before recovery, so that `completeBatch` runs without a fault.
    disarmFileFault();
    // Noted before `completeBatch` runs, because a completed batch no longer has its journal.
    const bool journalLeft = hostExists("db/.DIR.JNL");
    // A failure once the journal is written is finished by the next opener.
    if (journalLeft) {
      EXPECT_EQ(completeBatch("D:\\", Journal), BatchRecovery::Completed);
    }
    const std::string now = state();
    // A reported success must show the new state. A reported failure may show the old state, or
    // the new one if the journal was there to finish it or if just the last change failed, when
    // the work was already done.
    EXPECT_TRUE(committed ? now == "new" : now == "old" || journalLeft || n == calls) << now;
    EXPECT_TRUE(now == "old" || now == "new") << now;
  }
}

TEST_F(BatchCommitTest, BeginCompletesAJournalLeftBehind) {
  layOutOldState();
  // A crash right after the journal: find its change number and stop there.
  resetFileChangeCount();
  ASSERT_TRUE(commitNewState());
  layOutOldState();
  const std::uint64_t calls = fileChangeCount();
  for (std::uint64_t n = 1; n <= calls; ++n) {
    layOutOldState();
    armFileFault(n, FileFaultMode::Crash);
    commitNewState();
    disarmFileFault();
    // The END line is written last, so finding it means the journal is whole. Stopping here leaves
    // the directory exactly as that crash left it.
    if (readHost("db/.DIR.JNL").find("END ") != std::string::npos) break;
  }
  // Fails the test if the loop ran out without finding such a crash.
  ASSERT_NE(readHost("db/.DIR.JNL").find("END "), std::string::npos);
  auto batch = BatchCommit::begin("D:\\", Journal);
  ASSERT_TRUE(batch);
  // Nothing was staged in this batch, so the new state comes from `begin` carrying out the old
  // journal.
  EXPECT_EQ(state(), "new");
  EXPECT_FALSE(hostExists("db/.DIR.JNL"));
}

TEST_F(BatchCommitTest, CreateRefusesAnExistingFileAndChangesNothing) {
  layOutOldState();
  // Differs from the batch's "NEW.LST" in case alone, so the refusal has to come from a lookup
  // that ignores case.
  writeHost("db/new.lst", "someone else's");
  EXPECT_FALSE(commitNewState());
  EXPECT_EQ(lastError(), DosError::FileExists);
  EXPECT_EQ(readHost("db/new.lst"), "someone else's");
  EXPECT_EQ(readHost("db/t01.dat"), "old A");
  // The four old files and new.lst: the temporaries staged before the refusal are gone too.
  EXPECT_EQ(entriesIn("db"), 5u);
}

TEST_F(BatchCommitTest, RefusesFilesOutsideItsDirectory) {
  std::filesystem::create_directories(root / "other");
  auto batch = BatchCommit::begin("D:\\", Journal);
  ASSERT_TRUE(batch);
  EXPECT_FALSE(batch->replace(host("other/x.dat"), "x"));
  // The journal's own name is refused as a target, since the batch needs that file for itself.
  EXPECT_FALSE(batch->replace(std::string(Journal), "x"));
  EXPECT_FALSE(batch->commit());
  EXPECT_FALSE(hostExists("other/x.dat"));
}

TEST_F(BatchCommitTest, AJournalThatBreaksTheRulesIsNeverCarriedOut) {
  writeHost("db/t01.dat", "keep");
  writeHost("victim", "precious");
  // Each text has an END line, so it counts as a whole journal and is reported as Failed, unlike
  // one cut short. Several contain a valid "D t01.dat", so the file surviving shows that the text
  // is checked in full before any line is carried out.
  const char* journals[] = {
      "BATCH 1\r\nD ../victim\r\nEND 1\r\n",                       // outside the directory
      "BATCH 1\r\nR .t01.dat.abcdefgh.tmp t02.dat\r\nEND 1\r\n",   // not its own target
      "BATCH 1\r\nD t01.dat\r\nEND 2\r\n",                         // wrong count
      "BATCH 2\r\nD t01.dat\r\nEND 1\r\n",                         // unknown version
      "BATCH 1\r\nD t01.dat\r\nR .x.abcdefgh.tmp x\r\nEND 2\r\n",  // rename after removal
  };
  for (const char* text : journals) {
    SCOPED_TRACE(text);
    writeHost("db/.DIR.JNL", text);
    EXPECT_EQ(completeBatch("D:\\", Journal), BatchRecovery::Failed);
    EXPECT_EQ(readHost("db/t01.dat"), "keep");
    EXPECT_EQ(readHost("victim"), "precious");
  }
}

TEST_F(BatchCommitTest, AJournalCutShortIsDroppedWithItsBatch) {
  writeHost("db/t01.dat", "keep");
  // Cut after a whole line, in the middle of a name, and before the first byte. Without END the
  // batch had not reached the point of changing its targets, so dropping the journal keeps the old
  // state.
  for (const char* text : {"BATCH 1\r\nD t01.dat\r\n", "BATCH 1\r\nD t0", ""}) {
    SCOPED_TRACE(text);
    writeHost("db/.DIR.JNL", text);
    EXPECT_EQ(completeBatch("D:\\", Journal), BatchRecovery::NothingToDo);
    EXPECT_FALSE(hostExists("db/.DIR.JNL"));
    EXPECT_EQ(readHost("db/t01.dat"), "keep");
  }
}

TEST(BatchJournalTest, RoundTrips) {
  detail::BatchJournal journal;
  journal.renames.push_back({".t01.dat.abcdefgh.tmp", "t01.dat"});
  journal.renames.push_back({".dir.idx.01234567.tmp", "dir.idx"});
  journal.removals.push_back("EXCESS00.LST");
  const std::string text = detail::formatJournal(journal);
  // Renames come before removals whatever was added first, and END carries their total: two
  // renames and one removal give 3.
  EXPECT_EQ(text,
            "BATCH 1\r\nR .t01.dat.abcdefgh.tmp t01.dat\r\nR .dir.idx.01234567.tmp dir.idx\r\n"
            "D EXCESS00.LST\r\nEND 3\r\n");
  auto parsed = detail::parseJournal(text);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(detail::formatJournal(*parsed), text);
}

}  // namespace
}  // namespace plat::dos
