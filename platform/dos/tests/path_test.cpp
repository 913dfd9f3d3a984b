#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <set>
#include <span>

#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "platform/dos/path.h"
#include "sandbox.h"

namespace plat::dos {
namespace {

struct Resolution {
  const char* dosPath;
  const char* expected;  // relative to the sandbox; nullptr = refused
};

class PathTest : public testing::DosSandbox {
 protected:
  void expectResolutions(std::span<const Resolution> cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.dosPath);
      auto resolved = toHostPath(c.dosPath);
      if (c.expected == nullptr) {
        EXPECT_FALSE(resolved.has_value());
      } else {
        ASSERT_TRUE(resolved.has_value());
        EXPECT_EQ(resolved->string(), host(c.expected));
      }
    }
  }
  void SetUp() override {
    DosSandbox::SetUp();
    writeHost("fido/Velmora.Idx", "idx");
    writeHost("fido/NetMail/1.msg", "m");
    std::filesystem::create_directories(root / "d");
    setDriveMapping('C', root / "fido");
    setDriveMapping('d', root / "d");
    ASSERT_TRUE(setCurrentDirectory("C:\\NETMAIL"));
  }
};

TEST_F(PathTest, ResolvesDosAndHostForms) {
  const Resolution cases[] = {
      {"C:\\VELMORA.IDX", "fido/Velmora.Idx"},           // case-insensitive match
      {"c:/netmail/1.MSG", "fido/NetMail/1.msg"},        // either separator, either case
      {"C:\\NETMAIL\\New.Msg", "fido/NetMail/New.Msg"},  // a new name keeps its spelling
      {"C:\\Nope\\Sub\\X.TXT", "fido/Nope/Sub/X.TXT"},   // below a missing directory too
      {"C:\\NETMAIL\\..\\VELMORA.IDX", "fido/Velmora.Idx"},
      {"C:\\..\\..\\VELMORA.IDX", "fido/Velmora.Idx"},  // never above the drive root
      {"C:\\NETMAIL\\.\\1.MSG", "fido/NetMail/1.msg"},
      {"C:\\NETMAIL\\\\1.MSG", "fido/NetMail/1.msg"},  // repeated separators
      {"C:\\VELMORA.IDX.", "fido/Velmora.Idx"},        // trailing dot: no extension
      {"C:\\NETMAIL\\", "fido/NetMail"},
      {"C:\\", "fido"},
      {"C:", "fido/NetMail"},  // the current directory of C:
      {"C:1.MSG", "fido/NetMail/1.msg"},
      {"D:FILE", "d/FILE"},             // not current on D: -> its root
      {"1.msg", "fido/NetMail/1.msg"},  // relative to the current directory
      {"..\\velmora.idx", "fido/Velmora.Idx"},
      {"\\VELMORA.IDX", "fido/Velmora.Idx"},  // root of the current drive
      {"", nullptr},
      {"\\\\server\\share\\x", nullptr},  // no network paths
      {"E:\\X", nullptr},                 // unmapped drive
  };
  expectResolutions(cases);
}

// Opening by any spelling reaches the one file on disk, whichever components
// differ in case; creating through a differently spelled directory puts the
// new file, spelled as asked, in the existing directory.
TEST_F(PathTest, MixedCaseRequestsFindTheFileAndCreatedFilesKeepTheAskedSpelling) {
  writeHost("fido/Echo/Tech/Area.Dat", "tech");
  for (const char* spelling : {"C:\\Echo\\Tech\\Area.Dat", "C:\\Echo\\Tech\\AREA.DAT",
                               "C:\\ECHO\\tech\\Area.Dat", "c:\\echo\\TECH\\area.dat"}) {
    SCOPED_TRACE(spelling);
    auto file = File::open(spelling, Access::Read);
    ASSERT_TRUE(file);
    std::array<char, 8> buffer{};
    EXPECT_EQ(file->read(std::span<char>(buffer)), 4);
    EXPECT_EQ(std::string(buffer.data(), 4), "tech");
  }

  for (const char* created : {"C:\\ECHO\\TECH\\Reply.Msg", "C:\\Echo\\Tech\\NEW.MSG"}) {
    auto file = File::create(created);
    ASSERT_TRUE(file) << created;
    ASSERT_TRUE(file->writeAll("x"));
    ASSERT_TRUE(file->close());
  }
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(root / "fido/Echo/Tech")) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"Area.Dat", "NEW.MSG", "Reply.Msg"}));
  EXPECT_EQ(entriesIn("fido"), 3u);  // Echo, NetMail, Velmora.Idx: no second "ECHO"
  EXPECT_EQ(entriesIn("fido/Echo"), 1u);
}

// Odd forms from configuration files and messages: each resolves to a place
// inside the drive or is refused, and opening it fails cleanly.
TEST_F(PathTest, OddFormsResolveInsideTheDriveOrAreRefused) {
  const Resolution cases[] = {
      {"C:.", "fido/NetMail"},
      {"C:..", "fido"},
      {".", "fido/NetMail"},
      {"..", "fido"},
      {"...", "fido/NetMail"},  // only dots: the same directory
      {"C:\\NETMAIL\\...\\1.MSG", "fido/NetMail/1.msg"},
      {"C:/../../../../etc/passwd", "fido/etc/passwd"},  // ".." stops at the drive root
      {"C:\\NETMAIL\\..\\..\\..", "fido"},
      {"\\", "fido"},
      {"/\\server\\share", nullptr},
      {"\\/server", nullptr},
      {"\\\\", nullptr},
      {"1:\\X", "fido/NetMail/1:/X"},  // not a drive letter: a name
  };
  expectResolutions(cases);

  const std::string tooLongName = "C:\\" + std::string(300, 'A') + ".MSG";
  const std::string tooLongPath = "C:" + std::string(5000, '\\');
  const std::string withNul = std::string("C:\\1.MSG\0X", 10);
  const std::string highBytes = "C:\\\x80\xFF\x01\x7F.MSG";
  for (const std::string& odd : {tooLongName, tooLongPath, withNul, highBytes}) {
    setLastError(DosError::None);
    EXPECT_FALSE(File::open(odd, Access::Read));
    EXPECT_NE(lastError(), DosError::None);
  }
  EXPECT_FALSE(toHostPath(tooLongPath));
  EXPECT_FALSE(toHostPath(withNul));
  auto created = File::create(tooLongName);
  EXPECT_FALSE(created);
  EXPECT_EQ(lastError(), DosError::PathNotFound);
}

TEST_F(PathTest, HostAbsolutePathsAreMatchedCaseInsensitivelyToo) {
  auto resolved = toHostPath(root.string() + "/FIDO/netmail/1.MSG");
  ASSERT_TRUE(resolved);
  EXPECT_EQ(resolved->string(), host("fido/NetMail/1.msg"));
}

TEST_F(PathTest, ErrorsTellInvalidDriveFromBadPath) {
  EXPECT_FALSE(toHostPath("Q:\\X"));
  EXPECT_EQ(lastError(), DosError::InvalidDrive);
  EXPECT_FALSE(toHostPath(""));
  EXPECT_EQ(lastError(), DosError::PathNotFound);
}

TEST_F(PathTest, ExactSpellingWinsAndOtherwiseTheChoiceIsStable) {
  writeHost("fido/dup.txt", "lower");
  writeHost("fido/DUP.TXT", "upper");
  EXPECT_EQ(toHostPath("C:\\dup.txt")->string(), host("fido/dup.txt"));
  EXPECT_EQ(toHostPath("C:\\Dup.Txt")->string(), host("fido/DUP.TXT"));
}

TEST_F(PathTest, LookupsSeeEveryChangeToTheDirectory) {
  writeHost("fido/Area/1.msg", "");
  EXPECT_EQ(toHostPath("C:\\AREA\\1.MSG")->string(), host("fido/Area/1.msg"));
  writeHost("fido/Area/2.msg", "");
  EXPECT_EQ(toHostPath("C:\\AREA\\2.MSG")->string(), host("fido/Area/2.msg"));
  std::filesystem::remove(root / "fido/Area/1.msg");
  writeHost("fido/Area/1.Msg", "");
  EXPECT_EQ(toHostPath("C:\\AREA\\1.MSG")->string(), host("fido/Area/1.Msg"));

  // A directory untouched for long: misses are remembered until it changes.
  timespec old[2] = {{660000000, 0}, {660000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, host("fido/Area").c_str(), old, 0), 0);
  EXPECT_EQ(toHostPath("C:\\AREA\\9.MSG")->string(), host("fido/Area/9.MSG"));
  writeHost("fido/Area/9.msg", "");
  EXPECT_EQ(toHostPath("C:\\AREA\\9.MSG")->string(), host("fido/Area/9.msg"));
}

// A directory reached under another spelling is remembered; the memory must
// follow renames and replacements of that directory and yield to the exact
// spelling once it exists.
TEST_F(PathTest, DirectoriesReachedUnderAnotherSpellingFollowChanges) {
  writeHost("fido/Area/1.msg", "one");
  EXPECT_EQ(toHostPath("C:\\AREA\\1.MSG")->string(), host("fido/Area/1.msg"));
  EXPECT_EQ(toHostPath("C:\\AREA\\2.MSG")->string(), host("fido/Area/2.MSG"));

  std::filesystem::rename(root / "fido/Area", root / "fido/aREA");
  EXPECT_EQ(toHostPath("C:\\AREA\\1.MSG")->string(), host("fido/aREA/1.msg"));

  std::filesystem::remove_all(root / "fido/aREA");
  writeHost("fido/area/1.Msg", "new");
  EXPECT_EQ(toHostPath("C:\\AREA\\1.MSG")->string(), host("fido/area/1.Msg"));

  writeHost("fido/AREA/other", "");
  EXPECT_EQ(toHostPath("C:\\AREA\\1.MSG")->string(), host("fido/AREA/1.MSG"));

  std::filesystem::remove_all(root / "fido/AREA");
  std::filesystem::remove_all(root / "fido/area");
  EXPECT_EQ(toHostPath("C:\\AREA\\1.MSG")->string(), host("fido/AREA/1.MSG"));
}

TEST_F(PathTest, DriveMapComesFromTheEnvironment) {
  ::setenv("DOS_DRIVE_Q", host("d").c_str(), 1);
  resetDriveMappings();
  EXPECT_EQ(driveMapping('q'), std::filesystem::path(host("d")));
  EXPECT_FALSE(driveMapping('C'));  // test mappings are forgotten
  ::unsetenv("DOS_DRIVE_Q");
  setDriveMapping('Q', {});
  EXPECT_FALSE(driveMapping('Q'));
}

TEST_F(PathTest, CurrentDirectoryMustExist) {
  EXPECT_FALSE(setCurrentDirectory("C:\\MISSING"));
  EXPECT_EQ(lastError(), DosError::PathNotFound);
  EXPECT_EQ(currentDirectory(), host("fido/NetMail") + "/");
  EXPECT_TRUE(setCurrentDirectory(".."));
  EXPECT_EQ(currentDirectory(), host("fido") + "/");
}

TEST_F(PathTest, EachDriveKeepsItsOwnCurrentDirectory) {
  std::filesystem::create_directories(root / "d/Sub");
  EXPECT_EQ(currentDrive(), 'C');
  EXPECT_EQ(currentDosDirectory(), "C:\\NetMail\\");
  ASSERT_TRUE(setCurrentDirectory("D:\\SUB"));
  EXPECT_EQ(currentDrive(), 'D');
  EXPECT_EQ(currentDosDirectory(), "D:\\Sub\\");
  EXPECT_EQ(toHostPath("C:1.MSG")->string(), host("fido/NetMail/1.msg"));  // C: remembers
  EXPECT_EQ(toHostPath("X.TXT")->string(), host("d/Sub/X.TXT"));
  EXPECT_EQ(toHostPath("\\X.TXT")->string(), host("d/X.TXT"));
  ASSERT_TRUE(setCurrentDrive('c'));
  EXPECT_EQ(currentDirectory(), host("fido/NetMail") + "/");
  EXPECT_FALSE(setCurrentDrive('E'));
  EXPECT_EQ(lastError(), DosError::InvalidDrive);
  resetCurrentDirectory();
  EXPECT_FALSE(currentDrive());  // the host's working directory is on no drive
}

TEST_F(PathTest, ResolveInsideAcceptsOnlyBareNames) {
  auto found = resolveInside("C:\\NETMAIL\\", "1.MSG");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->string(), host("fido/NetMail/1.msg"));
  EXPECT_EQ(resolveInside("C:\\NETMAIL\\", "NEW.TXT")->string(), host("fido/NetMail/NEW.TXT"));
  for (const char* bad : {"", ".", "..", "..\\X", "a/b", "a\\b", "C:X", "x\x01y", "x\x7f", "..."}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(resolveInside("C:\\NETMAIL\\", bad));
  }
}

TEST(PathText, SplitsAndJoins) {
  EXPECT_EQ(fileNamePart("C:\\A\\B\\FILE.TXT"), "FILE.TXT");
  EXPECT_EQ(fileNamePart("C:\\A\\"), "");
  EXPECT_EQ(fileNamePart("C:FILE"), "FILE");
  EXPECT_EQ(fileNamePart("/srv/x.msg"), "x.msg");
  EXPECT_EQ(directoryPart("C:\\A\\B\\FILE.TXT"), "C:\\A\\B\\");
  EXPECT_EQ(directoryPart("C:FILE"), "C:");
  EXPECT_EQ(directoryPart("FILE"), "");
  EXPECT_EQ(withTrailingSeparator("C:\\MAIL"), "C:\\MAIL\\");
  EXPECT_EQ(withTrailingSeparator("C:\\MAIL\\"), "C:\\MAIL\\");
  EXPECT_EQ(withTrailingSeparator("/srv/"), "/srv/");
  EXPECT_EQ(withTrailingSeparator(""), "");
}

}  // namespace
}  // namespace plat::dos
