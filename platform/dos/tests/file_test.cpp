/*
 * Exercises the DOS file calls against real files: open, create, rename, remove, file information,
 * atomic writes and temporary names. The fixture maps drive C: to the sandbox's c directory, so a
 * test prepares files through host paths, acts through DOS paths and then checks what is left on
 * disk. A failure shows in the return value, and lastError() gives the reason, so it is read
 * before another call can change it. Names are often asked for in a different case from the one on
 * disk, since lookups ignore case.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <ctime>
#include <regex>

#include "platform/dos/environment.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "platform/dos/path.h"
#include "sandbox.h"

namespace plat::dos {
namespace {

class FileTest : public testing::DosSandbox {
 protected:
  void SetUp() override {
    DosSandbox::SetUp();
    std::filesystem::create_directories(root / "c");
    // The tests depend on this mapping: "C:\X" and host("c/X") name the same place.
    setDriveMapping('C', root / "c");
  }
};

TEST_F(FileTest, ReadWriteSeekAndSize) {
  auto file = File::create("C:\\DATA.BIN");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->write(std::string_view("0123456789")), 10);
  EXPECT_EQ(file->size(), 10);
  EXPECT_EQ(file->seek(3, Origin::Begin), 3);
  char buffer[4] = {};
  EXPECT_EQ(file->read(std::span<char>(buffer)), 4);
  EXPECT_EQ(std::string_view(buffer, 4), "3456");
  // Two bytes before the end of 10 is position 8, so the 4-byte read returns only 2. The one after
  // it returns 0, which means end of file, while -1 means an error.
  EXPECT_EQ(file->seek(-2, Origin::End), 8);
  EXPECT_EQ(file->read(std::span<char>(buffer)), 2);
  EXPECT_EQ(file->read(std::span<char>(buffer)), 0);  // end of file
  EXPECT_EQ(file->seek(-1, Origin::Begin), -1);
  EXPECT_TRUE(file->close());
  EXPECT_FALSE(file->isOpen());
  EXPECT_EQ(file->read(std::span<char>(buffer)), -1);
  EXPECT_EQ(lastError(), DosError::InvalidHandle);
  EXPECT_EQ(readHost("c/DATA.BIN"), "0123456789");
}

TEST_F(FileTest, OpenDoesNotTruncateAndReportsDosErrors) {
  writeHost("c/Keep.Txt", "abcdef");
  {
    auto file = File::open("C:\\KEEP.TXT", Access::ReadWrite);
    ASSERT_TRUE(file);
    // Two bytes go over the start of "abcdef" and the rest stays, which gives "XYcdef".
    EXPECT_TRUE(file->writeAll("XY"));
    EXPECT_TRUE(file->close());
  }
  EXPECT_EQ(readHost("c/Keep.Txt"), "XYcdef");
  EXPECT_FALSE(File::open("C:\\MISSING.TXT", Access::Read));
  EXPECT_EQ(lastError(), DosError::FileNotFound);
  // A missing directory is told apart from a missing file in an existing directory.
  EXPECT_FALSE(File::open("C:\\NODIR\\X.TXT", Access::Read));
  EXPECT_EQ(lastError(), DosError::PathNotFound);
  std::filesystem::create_directories(root / "c/sub");
  // A plain host open() would accept a directory for reading, so this refusal has to be made
  // explicitly.
  EXPECT_FALSE(File::open("C:\\SUB", Access::Read));
  EXPECT_EQ(lastError(), DosError::AccessDenied);
}

TEST_F(FileTest, CreateReusesAnExistingSpellingAndNewFilesKeepTheirs) {
  writeHost("c/Velmora.Idx", "old");
  // The temporary File is destroyed at the end of this statement, before the contents are read
  // back.
  ASSERT_TRUE(File::create("C:\\VELMORA.IDX")->writeAll("new"));
  EXPECT_EQ(readHost("c/Velmora.Idx"), "new");
  EXPECT_EQ(entriesIn("c"), 1u);
  ASSERT_TRUE(File::create("C:\\Fresh.Msg"));
  EXPECT_TRUE(hostExists("c/Fresh.Msg"));
}

TEST_F(FileTest, ExclusiveCreateRefusesAnySpellingOfAnExistingFile) {
  writeHost("c/12.msg", "message");
  // On a case-sensitive host an exclusive create of "12.MSG" would succeed beside "12.msg", so the
  // check has to look for other spellings too.
  EXPECT_FALSE(File::createNew("C:\\12.MSG"));
  EXPECT_EQ(lastError(), DosError::FileExists);
  EXPECT_EQ(readHost("c/12.msg"), "message");
  auto fresh = File::createNew("C:\\13.MSG");
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(hostExists("c/13.MSG"));
}

// A named pipe where a message file is expected is refused at once rather than
// waited on; a device such as /dev/null still opens.
TEST_F(FileTest, PipesAreNotFilesAndNeverBlock) {
  // Nothing opens the other end, so a blocking open for reading or for writing alone would hang
  // the test.
  ASSERT_EQ(::mkfifo(host("c/1.msg").c_str(), 0600), 0);
  for (Access access : {Access::Read, Access::Write, Access::ReadWrite}) {
    // Cleared in each pass so that the error seen below was set by that pass.
    setLastError(DosError::None);
    EXPECT_FALSE(File::open("C:\\1.MSG", access));
    EXPECT_EQ(lastError(), DosError::AccessDenied);
  }
  EXPECT_FALSE(readFile("C:\\1.MSG"));
  EXPECT_FALSE(File::create("C:\\1.MSG"));
  EXPECT_FALSE(fileExists("C:\\1.MSG"));

  auto null = File::open("/dev/null", Access::Write);
  ASSERT_TRUE(null);
  EXPECT_TRUE(null->writeAll("discarded"));
  EXPECT_TRUE(null->close());
}

TEST_F(FileTest, RenameRefusesAnExistingTarget) {
  writeHost("c/a.msg", "A");
  writeHost("c/b.msg", "B");
  // The host's rename() would silently replace the target, so its presence has to be detected and
  // refused, with both files left intact.
  EXPECT_FALSE(renameFile("C:\\A.MSG", "C:\\B.MSG"));
  EXPECT_EQ(lastError(), DosError::FileExists);
  EXPECT_EQ(readHost("c/a.msg"), "A");
  EXPECT_EQ(readHost("c/b.msg"), "B");

  EXPECT_TRUE(renameFile("C:\\A.MSG", "C:\\3.MSG"));
  EXPECT_EQ(readHost("c/3.MSG"), "A");
  EXPECT_FALSE(hostExists("c/a.msg"));

  EXPECT_FALSE(renameFile("C:\\GONE.MSG", "C:\\4.MSG"));
  EXPECT_EQ(lastError(), DosError::FileNotFound);
  // Here the source exists and the target's directory does not, which gives PathNotFound; a
  // missing source gives FileNotFound.
  EXPECT_FALSE(renameFile("C:\\3.MSG", "C:\\NODIR\\3.MSG"));
  EXPECT_EQ(lastError(), DosError::PathNotFound);
  EXPECT_EQ(readHost("c/3.MSG"), "A");
}

TEST_F(FileTest, RenameMayChangeOnlyTheSpelling) {
  writeHost("c/old.txt", "x");
  // The target, matched without regard to case, is the source itself, so the refusal of existing
  // targets must not apply.
  EXPECT_TRUE(renameFile("C:\\old.txt", "C:\\OLD.TXT"));
  EXPECT_TRUE(hostExists("c/OLD.TXT"));
  EXPECT_EQ(entriesIn("c"), 1u);
}

TEST_F(FileTest, RemoveAndDirectories) {
  writeHost("c/x.tmp", "");
  EXPECT_TRUE(removeFile("C:\\X.TMP"));
  EXPECT_FALSE(removeFile("C:\\X.TMP"));
  EXPECT_EQ(lastError(), DosError::FileNotFound);

  EXPECT_TRUE(makeDirectory("C:\\Echo"));
  EXPECT_TRUE(directoryExists("C:\\ECHO"));
  // An existing directory gives AccessDenied, not the FileExists that createNew() reports for
  // files.
  EXPECT_FALSE(makeDirectory("C:\\ECHO"));
  EXPECT_EQ(lastError(), DosError::AccessDenied);
  // Missing parents are not created along the way.
  EXPECT_FALSE(makeDirectory("C:\\NO\\DEEPER"));
  EXPECT_EQ(lastError(), DosError::PathNotFound);
  EXPECT_FALSE(removeFile("C:\\ECHO"));  // not a file

  writeHost("c/Echo/1.msg", "");
  EXPECT_FALSE(removeDirectory("C:\\ECHO"));
  EXPECT_EQ(lastError(), DosError::AccessDenied);
  ASSERT_TRUE(setCurrentDirectory("C:\\ECHO"));
  // Once emptied, the directory can be refused only for being the current one, which has its own
  // error code. Moving to the root then lets the removal succeed.
  removeFile("C:\\ECHO\\1.MSG");
  EXPECT_FALSE(removeDirectory("C:\\ECHO"));
  EXPECT_EQ(lastError(), DosError::CurrentDirectory);
  ASSERT_TRUE(setCurrentDirectory("C:\\"));
  EXPECT_TRUE(removeDirectory("C:\\ECHO"));
}

TEST_F(FileTest, FileInfoGivesDosDateAndTime) {
  writeHost("c/STAMP.MSG", "12345");
  std::tm local{};
  // tm counts years from 1900 and months from 0, so 91 and 2 mean March 1991.
  local.tm_year = 91;
  local.tm_mon = 2;
  local.tm_mday = 5;
  local.tm_hour = 14;
  local.tm_min = 7;
  local.tm_sec = 9;
  // Lets mktime() work out daylight saving time, so that the local hour stays 14.
  local.tm_isdst = -1;
  timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, host("c/STAMP.MSG").c_str(), times, 0), 0);

  auto info = fileInfo("C:\\stamp.msg");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->size, 5u);
  // 5 March 1991: 5 | 3 << 5 | 11 << 9; 14:07:09 keeps 2-second steps: 4 | 7 << 5 | 14 << 11.
  EXPECT_EQ(info->dosDate, 5733);
  // The date counts years from 1980, hence 11 for 1991, and sums to 5 + 96 + 5632 = 5733. Seconds
  // are stored halved, so 9 becomes 4, and the time is 4 + 224 + 28672 = 28900.
  EXPECT_EQ(info->dosTime, 28900);
  EXPECT_FALSE(info->isDirectory);
  EXPECT_FALSE(fileInfo("C:\\NONE.MSG"));
  EXPECT_TRUE(fileExists("C:\\STAMP.MSG"));
  // fileExists() is false for a directory, whereas fileInfo() describes one.
  EXPECT_FALSE(fileExists("C:\\"));
  auto dir = fileInfo("C:\\");
  ASSERT_TRUE(dir);
  EXPECT_TRUE(dir->isDirectory);
}

TEST_F(FileTest, ReadFileHonoursTheLimit) {
  writeHost("c/big.txt", "0123456789");
  EXPECT_EQ(readFile("C:\\BIG.TXT"), "0123456789");
  // A file longer than the limit is cut to its first bytes and does not count as a failure.
  EXPECT_EQ(readFile("C:\\BIG.TXT", 4), "0123");
  EXPECT_FALSE(readFile("C:\\NONE.TXT"));
}

TEST_F(FileTest, AtomicWriteReplacesAndLeavesNoTemporary) {
  writeHost("c/Velmora.Ini", "old contents");
  // Replacing a file by way of a temporary yields a new file, so the old permissions must be
  // carried over to it.
  ASSERT_EQ(::chmod(host("c/Velmora.Ini").c_str(), 0640), 0);
  EXPECT_TRUE(writeFileAtomic("C:\\VELMORA.INI", "new"));
  EXPECT_EQ(readHost("c/Velmora.Ini"), "new");
  EXPECT_EQ(entriesIn("c"), 1u);
  EXPECT_EQ(std::filesystem::status(host("c/Velmora.Ini")).permissions(),
            std::filesystem::perms(0640));
  EXPECT_FALSE(writeFileAtomic("C:\\NODIR\\X.INI", "x"));
}

TEST_F(FileTest, AtomicWriteLeavesTheOldFileWhenTheWriteFails) {
  writeHost("c/Velmora.Idx", "the old index");
  // Make the write itself fail: a file size limit below the new contents.
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Only the soft limit is lowered, so the saved value can be restored without privileges. With
  // the signal ignored, a write beyond 16 bytes fails with an error instead of ending the process.
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool written = writeFileAtomic("C:\\VELMORA.IDX", std::string(100, 'x'));
  // Saved at once, and the limit lifted before anything is checked, because it applies to every
  // file this process writes and later calls could change the error.
  DosError error = lastError();
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);

  EXPECT_FALSE(written);
  EXPECT_EQ(error, DosError::DiskFull);
  EXPECT_EQ(readHost("c/Velmora.Idx"), "the old index");
  EXPECT_EQ(entriesIn("c"), 1u);  // the temporary is gone
}

TEST_F(FileTest, NewFileAtomicNeverReplaces) {
  writeHost("c/win.ini", "mine");
  EXPECT_FALSE(writeNewFileAtomic("C:\\WIN.INI", "other"));
  EXPECT_EQ(lastError(), DosError::FileExists);
  // The existing file is protected under any spelling, just as with createNew().
  EXPECT_EQ(readHost("c/win.ini"), "mine");
  EXPECT_TRUE(writeNewFileAtomic("C:\\NEW.INI", "fresh"));
  EXPECT_EQ(readHost("c/NEW.INI"), "fresh");
}

TEST_F(FileTest, TempFilesAreUniqueEightThreeNamesInTheTemporaryDirectory) {
  ::setenv("DOS_TEMP", "C:\\", 1);
  // DOS_TEMP names the root of C:, so the files should land in the sandbox's c directory.
  auto first = createTempFile("~Msg");
  auto second = createTempFile("~Msg");
  ::unsetenv("DOS_TEMP");
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  for (const auto& path : {*first, *second}) {
    std::filesystem::path p(path);
    EXPECT_EQ(p.parent_path(), root / "c");
    // The four characters of the prefix and four hex digits fill the eight allowed before the
    // extension.
    EXPECT_TRUE(std::regex_match(p.filename().string(), std::regex("~Msg[0-9A-F]{4}\\.TMP")));
    // The files already exist, empty, so each name is taken as soon as it is returned.
    EXPECT_EQ(std::filesystem::file_size(p), 0u);
  }
  // A prefix containing a path could place the file outside the temporary directory.
  EXPECT_FALSE(createTempFile("..\\x"));
}

}  // namespace
}  // namespace plat::dos
