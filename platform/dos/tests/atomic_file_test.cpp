// Atomic replacement, exclusive creation and the clean-up of stale temporaries.
#include "platform/dos/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "platform/dos/file_faults.h"
#include "platform/testing/crash_points.h"
#include "sandbox.h"

namespace plat::dos {
namespace {

// Maps drive C to the sandbox directory `c`, so that DOS paths and host paths in the tests name
// the same files.
class AtomicFileTest : public testing::DosSandbox {
 protected:
  void SetUp() override {
    DosSandbox::SetUp();
    std::filesystem::create_directories(root / "c");
    setDriveMapping('C', root / "c");
  }
  void TearDown() override {
    // A test that an ASSERT ends early may leave its fault armed, which would then hit a later
    // test.
    disarmFileFault();
    DosSandbox::TearDown();
  }
};

TEST_F(AtomicFileTest, StreamsSeeksAndReplacesOnlyOnCommit) {
  writeHost("c/Velmora.Idx", "old");
  auto file = AtomicFile::create("C:\\VELMORA.IDX");
  ASSERT_TRUE(file);
  // The target takes the spelling already on disk. With the DOS spelling, a case-sensitive host
  // would end up with two files, which the entry count below would show.
  EXPECT_EQ(file->targetPath(), host("c/Velmora.Idx"));
  // The four dots hold a place for a header written last: seeking to 0 and writing "head" turns
  // "....tail" into "headtail".
  ASSERT_TRUE(file->write("....tail"));
  ASSERT_EQ(file->file().seek(0, Origin::Begin), 0);
  ASSERT_TRUE(file->write("head"));
  EXPECT_EQ(readHost("c/Velmora.Idx"), "old");  // untouched until the commit
  ASSERT_TRUE(file->commit());
  EXPECT_EQ(readHost("c/Velmora.Idx"), "headtail");
  EXPECT_EQ(entriesIn("c"), 1u);
}

TEST_F(AtomicFileTest, AnUncommittedFileLeavesNothingBehind) {
  writeHost("c/A.TXT", "old");
  {
    // The inner block destroys the file without a commit, so its destructor has to remove the
    // temporary.
    auto file = AtomicFile::create("C:\\A.TXT");
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->write("new"));
  }
  EXPECT_EQ(readHost("c/A.TXT"), "old");
  EXPECT_EQ(entriesIn("c"), 1u);
}

TEST_F(AtomicFileTest, KeepsThePermissionsOfTheReplacedFile) {
  writeHost("c/SECRET.CFG", "old");
  ::chmod(host("c/SECRET.CFG").c_str(), 0600);
  ASSERT_TRUE(writeFileAtomic("C:\\SECRET.CFG", "new"));
  struct stat info {};
  ASSERT_EQ(::stat(host("c/SECRET.CFG").c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions. A replacement file made with
  // default permissions would open the contents to other users.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(AtomicFileTest, CommitNewNeverReplacesAnySpelling) {
  writeHost("c/12.msg", "someone else's");
  auto file = AtomicFile::create("C:\\12.MSG");
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->write("mine"));
  // The host has "12.msg" and the target is "12.MSG". A case-sensitive host sees two different
  // names, so an exclusive create on the exact name would not notice the clash.
  EXPECT_FALSE(file->commitNew());
  EXPECT_EQ(lastError(), DosError::FileExists);
  EXPECT_EQ(readHost("c/12.msg"), "someone else's");
  // `file` is still alive here, so the refused commit has already removed its own temporary.
  EXPECT_EQ(entriesIn("c"), 1u);

  auto next = AtomicFile::create("C:\\13.MSG");
  ASSERT_TRUE(next && next->write("mine"));
  EXPECT_TRUE(next->commitNew());
  EXPECT_EQ(readHost("c/13.MSG"), "mine");
}

TEST_F(AtomicFileTest, ATemporaryNamePlantedAsASymlinkIsNeverFollowed) {
  // Whatever a planted link points at stays as it is: the temporary file is
  // created exclusively under a fresh name.
  writeHost("victim", "precious");
  // Likely names for a temporary, the last one in the real pattern with an eight-character middle.
  // Opening any of them for writing in the ordinary way would overwrite `victim`.
  for (const char* name : {"c/.INDEX.BIN.tmp", "c/INDEX.BI~", "c/.INDEX.BIN.00000000.tmp"}) {
    ASSERT_EQ(::symlink(host("victim").c_str(), host(name).c_str()), 0);
  }
  ASSERT_TRUE(writeFileAtomic("C:\\INDEX.BIN", "index"));
  EXPECT_EQ(readHost("victim"), "precious");
  EXPECT_EQ(readHost("c/INDEX.BIN"), "index");
}

TEST_F(AtomicFileTest, AFailedStepKeepsTheOldFile) {
  writeHost("c/A.TXT", "old");
  resetFileChangeCount();
  // An undisturbed run counts the file changes; the loop then repeats the same write and fails
  // change 1, 2 and so on up to that count.
  ASSERT_TRUE(writeFileAtomic("C:\\A.TXT", "new"));
  const std::uint64_t calls = fileChangeCount();
  EXPECT_GE(calls, 4u);  // create, write, sync, rename, directory sync
  for (std::uint64_t n = 1; n <= calls; ++n) {
    SCOPED_TRACE(n);
    // Puts the old contents back, since an earlier round may have ended with "new".
    writeHost("c/A.TXT", "old");
    armFileFault(n, FileFaultMode::FailOne);
    const bool written = writeFileAtomic("C:\\A.TXT", "new");
    disarmFileFault();
    // Only the last step, the directory sync, fails after the rename.
    EXPECT_EQ(readHost("c/A.TXT"), written || n == calls ? "new" : "old");
    EXPECT_EQ(entriesIn("c"), 1u);  // no temporary file left
  }
}

TEST_F(AtomicFileTest, ACrashAtAnyStepLeavesTheOldOrTheNewFile) {
  // The three callbacks lay out the old file, run the write that gets cut off, and check what is
  // left. The result of the write is ignored, because a crashed run has nobody to report to.
  plat::testing::forEachCrashPoint([&] { writeHost("c/A.TXT", "old"); },
                                   [&] { writeFileAtomic("C:\\A.TXT", "new contents"); },
                                   [&](std::uint64_t) {
                                     std::string now = readHost("c/A.TXT");
                                     EXPECT_TRUE(now == "old" || now == "new contents") << now;
                                     // After a crash the temporary can still be there, so the
                                     // entry count holds only once the stale ones are cleared.
                                     removeStaleTemporariesOf("C:\\A.TXT");
                                     EXPECT_EQ(entriesIn("c"), 1u);
                                   });
}

TEST_F(AtomicFileTest, StaleTemporariesAreRemovedByTheirOwnerOnly) {
  // The part before ".tmp" must be eight characters, with no capitals: "ab12cd34" and "zz99zz99"
  // count, "short" is too short and "ABCDEFGH" is upper case. The target name itself matches in
  // any case, so two of the six files go and four stay.
  writeHost("c/Velmora.Ini", "x");
  writeHost("c/.Velmora.Ini.ab12cd34.tmp", "stale");
  writeHost("c/.VELMORA.INI.zz99zz99.tmp", "stale");
  writeHost("c/.kestrune.cfg.ab12cd34.tmp", "another owner's");
  writeHost("c/.Velmora.Ini.short.tmp", "not our pattern");
  writeHost("c/.Velmora.Ini.ABCDEFGH.tmp", "not our pattern");
  EXPECT_EQ(removeStaleTemporariesOf("C:\\VELMORA.INI"), 2);
  EXPECT_TRUE(hostExists("c/.kestrune.cfg.ab12cd34.tmp"));
  EXPECT_TRUE(hostExists("c/.Velmora.Ini.short.tmp"));
  EXPECT_TRUE(hostExists("c/.Velmora.Ini.ABCDEFGH.tmp"));
  EXPECT_EQ(entriesIn("c"), 4u);
}

TEST_F(AtomicFileTest, AWriteInProgressKeepsItsTemporaryFile) {
  auto file = AtomicFile::create("C:\\A.TXT");
  ASSERT_TRUE(file && file->write("new"));
  // The temporary has the right name but belongs to an open file, so the clean-up must leave it;
  // otherwise the commit below would have nothing to rename.
  EXPECT_EQ(removeStaleTemporariesOf("C:\\A.TXT"), 0);
  EXPECT_TRUE(file->commit());
  EXPECT_EQ(readHost("c/A.TXT"), "new");
}

TEST(TemporaryNameTest, NamesItsTarget) {
  // A temporary is a dot, the target name, a dot, eight characters and ".tmp". The target may
  // contain dots itself, so the fixed-length tail decides where it ends.
  EXPECT_EQ(temporaryTargetName(".Velmora.Ini.ab12cd34.tmp"), "Velmora.Ini");
  EXPECT_EQ(temporaryTargetName(".x.00000000.tmp"), "x");
  // Taking off the leading dot and the tail leaves an empty target, which is refused.
  EXPECT_EQ(temporaryTargetName("..00000000.tmp"), std::nullopt);
  EXPECT_EQ(temporaryTargetName("Velmora.Ini.ab12cd34.tmp"), std::nullopt);
  EXPECT_EQ(temporaryTargetName(".Velmora.Ini-ab12cd34.tmp"), std::nullopt);
  EXPECT_EQ(temporaryTargetName(".Velmora.Ini.ab12cd34.TMP"), std::nullopt);
}

}  // namespace
}  // namespace plat::dos
