// Listing a directory, opening files relative to it, and the lock file.
#include "platform/dos/directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/dos/error.h"
#include "platform/dos/file_lock.h"
#include "sandbox.h"

namespace plat::dos {
namespace {

// Maps drive C to the sandbox directory `fido`, so that C:\NETMAIL finds the lower-case `netmail`.
class DirectoryTest : public testing::DosSandbox {
 protected:
  void SetUp() override {
    DosSandbox::SetUp();
    std::filesystem::create_directories(root / "fido/netmail/sub");
    setDriveMapping('C', root / "fido");
  }
};

TEST_F(DirectoryTest, ListsRegularFilesOnce) {
  writeHost("fido/netmail/1.msg", "one");
  writeHost("fido/netmail/2.MSG", "two");
  writeHost("fido/netmail/.hidden", "h");
  // The pipe, like the subdirectory `sub`, must be left out of the listing. The link below is
  // kept, because it leads to a regular file.
  ASSERT_EQ(::mkfifo(host("fido/netmail/pipe").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("1.msg", host("fido/netmail/link").c_str()), 0);
  auto dir = Directory::open("C:\\NETMAIL");
  ASSERT_TRUE(dir);
  EXPECT_EQ(dir->hostPath(), host("fido/netmail") + "/");
  std::vector<std::string> names;
  ASSERT_TRUE(dir->forEachFileName([&](std::string_view name) { names.emplace_back(name); }));
  // The order of a listing depends on the host file system, so the names are sorted before
  // comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".hidden", "1.msg", "2.MSG", "link"}));

  EXPECT_FALSE(Directory::open("C:\\MISSING"));
  EXPECT_EQ(lastError(), DosError::PathNotFound);
}

TEST_F(DirectoryTest, OpensFilesInAnyCaseAndRefusesWhatIsNoFile) {
  writeHost("fido/netmail/12.msg", "twelve");
  auto dir = Directory::open("C:\\NETMAIL\\");
  ASSERT_TRUE(dir);
  // The names are ignored; the call is there so that the lookups below run after a listing.
  dir->forEachFileName([](std::string_view) {});
  auto file = dir->openFile("12.MSG", Access::Read);
  ASSERT_TRUE(file);
  char buffer[16] = {};
  EXPECT_EQ(file->read(std::span<char>(buffer)), 6);
  std::array<std::uint8_t, 4> start{};
  // Reads no more than the array holds, here the first four of six bytes.
  EXPECT_EQ(dir->readStart("12.Msg", start), 4u);
  EXPECT_EQ(std::string(start.begin(), start.end()), "twel");
  // Lookups also work without a listing first, and through the path layer.
  writeHost("fido/netmail/13.msg", "x");
  EXPECT_TRUE(dir->openFile("13.MSG", Access::Read));
  EXPECT_TRUE(File::open("C:\\NETMAIL\\13.MSG", Access::Read));

  ASSERT_EQ(::mkfifo(host("fido/netmail/pipe").c_str(), 0600), 0);
  EXPECT_FALSE(dir->openFile("pipe", Access::Read));  // refused, not waited on
  EXPECT_EQ(lastError(), DosError::AccessDenied);
  EXPECT_EQ(dir->readStart("pipe", start), 0u);
  EXPECT_FALSE(dir->openFile("sub", Access::Read));
  // This path leads to an existing file, but a name with a directory part is refused.
  EXPECT_FALSE(dir->openFile("../netmail/12.msg", Access::Read));
  EXPECT_FALSE(dir->openFile("99.MSG", Access::Read));
  // Belongs to the line just above: a missing file in an existing directory is FileNotFound, while
  // a missing directory is PathNotFound.
  EXPECT_EQ(lastError(), DosError::FileNotFound);
}

TEST_F(DirectoryTest, ANewFileIsFoundAfterTheListing) {
  auto dir = Directory::open("C:\\NETMAIL");
  ASSERT_TRUE(dir);
  dir->forEachFileName([](std::string_view) {});
  writeHost("fido/netmail/7.msg", "new");  // after the listing
  // Names remembered from a listing cannot be taken as complete: a file that arrived later still
  // has to be found.
  EXPECT_TRUE(dir->openFile("7.MSG", Access::Read));
}

TEST_F(DirectoryTest, OneLockHolderAtATime) {
  FileLock::Refusal refusal{};
  {
    // The inner block limits the life of the lock, so that the checks after it see what its
    // destructor did.
    auto lock = FileLock::acquire("C:\\VELMORA.LCK", refusal);
    ASSERT_TRUE(lock);
    EXPECT_TRUE(hostExists("fido/VELMORA.LCK"));
    // The other spelling must reach the same lock file, or two programs could each hold "the" lock
    // on a case-sensitive host.
    EXPECT_FALSE(FileLock::acquire("C:\\velmora.lck", refusal));
    EXPECT_EQ(refusal, FileLock::Refusal::Busy);
  }
  EXPECT_FALSE(hostExists("fido/VELMORA.LCK"));  // removed when let go
  EXPECT_TRUE(FileLock::acquire("C:\\VELMORA.LCK", refusal));

  writeHost("victim", "precious");
  ASSERT_EQ(::symlink(host("victim").c_str(), host("fido/PLANTED.LCK").c_str()), 0);
  EXPECT_FALSE(FileLock::acquire("C:\\PLANTED.LCK", refusal));
  // Failed, not Busy: nobody holds this lock, so a caller that waits for Busy to pass would wait
  // for nothing.
  EXPECT_EQ(refusal, FileLock::Refusal::Failed);
  EXPECT_EQ(readHost("victim"), "precious");
}

}  // namespace
}  // namespace plat::dos
