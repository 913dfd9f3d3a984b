/*
 * Checks DOS wildcard matching, first on bare names and then through directory searches. The
 * fixture fills one directory with normal files, dot files and a subdirectory whose name looks
 * like a message, so a search has to filter by kind as well as by pattern. Results are compared as
 * sorted names, and lastError() tells why a search ended or found nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dos/error.h"
#include "platform/dos/find.h"
#include "sandbox.h"

namespace plat::dos {
namespace {

struct WildcardCase {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(Wildcard, DosSemantics) {
  // Name and extension are matched separately. "12.msg.bak" has the extension "bak", so "*.MSG"
  // refuses it. "?" may match nothing at the end of a part, but in "*.M?G" against "a.MG" it takes
  // the "G" and leaves none for the pattern's last letter.
  const WildcardCase cases[] = {
      {"*.MSG", "12.msg", true},
      {"*.MSG", "12.MSGX", false},
      {"*.MSG", "12", false},
      {"*.MSG", "12.msg.bak", false},
      {"~Msg*.TMP", "~MSG1A2B.TMP", true},
      {"~Msg*.TMP", "Msg1.TMP", false},
      {"EXCESS?.LST", "EXCESS1.LST", true},
      {"EXCESS?.LST", "excess.lst", true},  // "?" also matches the end of the name
      {"EXCESS?.LST", "EXCESS12.LST", false},
      {"?.MSG", "12.MSG", false},
      {"??.MSG", "1.MSG", true},
      {"*.M?G", "a.MSG", true},
      {"*.M?G", "a.MG", false},
      {"A*B.TXT", "AXYZ.TXT", true},  // DOS ignores what follows "*" in a part
      {"*", "README", true},
      {"*", "a.b", true},
      {"*.*", "noext", true},
      {"*.", "noext", true},
      {"*.", "a.txt", false},
      {"FOO", "foo", true},
      {"FOO", "foo.txt", false},
      {"*.TXT", "archive.tar.txt", true},  // long names: the extension follows the last "."
      {"*.TAR", "archive.tar.txt", false},
      {"LongHost*.Msg", "longhostnamefile.MSG", true},
      {"*.*", "..", true},
      {"*.MSG", "..", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
    EXPECT_EQ(matchesWildcard(c.pattern, c.name), c.matches);
  }
}

class FinderTest : public testing::DosSandbox {
 protected:
  void SetUp() override {
    DosSandbox::SetUp();
    writeHost("c/NetMail/1.msg", "one");
    writeHost("c/NetMail/2.MSG", "two!");
    writeHost("c/NetMail/notes.txt", "");
    writeHost("c/NetMail/.Velmora.Idx.x1.tmp", "");
    // A leading dot makes a file hidden, so it appears only when attr::Hidden is given.
    writeHost("c/NetMail/.hidden.msg", "");
    // The name fits "*.MSG", so only its kind keeps it out of a normal search.
    std::filesystem::create_directories(root / "c/NetMail/sub.msg");
    setDriveMapping('C', root / "c");
  }
  static std::vector<std::string> names(const std::vector<DirEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.name);
    // The host lists a directory in no fixed order, so the names are sorted before they are
    // compared.
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(FinderTest, FindsNormalFilesCaseInsensitively) {
  auto found = findFiles("C:\\NETMAIL\\*.MSG");
  EXPECT_EQ(names(found), (std::vector<std::string>{"1.msg", "2.MSG"}));
  for (const auto& entry : found) {
    EXPECT_EQ(entry.attributes & attr::Directory, 0u);
    EXPECT_EQ(entry.size, entry.name == "1.msg" ? 3u : 4u);
    EXPECT_NE(entry.dosDate, 0);
  }
}

TEST_F(FinderTest, DirectoriesAndHiddenFilesOnlyWhenAsked) {
  // attr::Directory adds directories to the normal files; it does not select directories alone.
  // Hidden files stay out.
  EXPECT_EQ(names(findFiles("C:\\NETMAIL\\*.*", attr::Directory)),
            (std::vector<std::string>{".", "..", "1.msg", "2.MSG", "notes.txt", "sub.msg"}));
  EXPECT_EQ(names(findFiles("C:\\NETMAIL\\*.MSG", attr::Hidden)),
            (std::vector<std::string>{".hidden.msg", "1.msg", "2.MSG"}));
  // A drive's root shows no "." and "..".
  EXPECT_EQ(names(findFiles("C:\\*.*", attr::Directory)), (std::vector<std::string>{"NetMail"}));
}

TEST_F(FinderTest, ReadOnlyFilesAreMarked) {
  std::filesystem::permissions(root / "c/NetMail/notes.txt", std::filesystem::perms::owner_read);
  auto found = findFiles("C:\\NETMAIL\\NOTES.TXT");
  ASSERT_EQ(found.size(), 1u);
  // A normal file carries Archive as well, while the directory below has Directory alone.
  EXPECT_EQ(found[0].attributes, attr::Archive | attr::ReadOnly);
  auto dirs = findFiles("C:\\NETMAIL\\SUB.MSG", attr::Directory);
  ASSERT_EQ(dirs.size(), 1u);
  EXPECT_EQ(dirs[0].attributes, attr::Directory);
}

TEST_F(FinderTest, FindNextEndsWithNoMoreFiles) {
  ASSERT_TRUE(setCurrentDirectory("C:\\NETMAIL"));
  // A pattern without a directory is searched for in the current directory.
  Finder finder("*.TXT");
  auto first = finder.next();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name, "notes.txt");
  // The end of the list is an empty result with its own error code, which tells it from a failed
  // search.
  EXPECT_FALSE(finder.next());
  EXPECT_EQ(lastError(), DosError::NoMoreFiles);
}

TEST_F(FinderTest, MissingDirectoryFindsNothing) {
  // An empty list alone does not show whether the directory or the drive was missing; only the
  // error code does.
  EXPECT_TRUE(findFiles("C:\\NOWHERE\\*.MSG").empty());
  EXPECT_EQ(lastError(), DosError::PathNotFound);
  EXPECT_TRUE(findFiles("Z:\\*.MSG").empty());
  EXPECT_EQ(lastError(), DosError::InvalidDrive);
}

}  // namespace
}  // namespace plat::dos
