/*
 * Checks how BINKLEY.CFG text becomes a SystemConfig and an area table, and how that file is
 * located and loaded. Parse runs the parser on text in memory, so the keyword, line and limit
 * rules need no disk. The two fixtures then work on real files in temporary directories, while a
 * RecordingReporter collects the message boxes for comparison. Areas 0 and 1 are the built-in
 * NetMail and Storage entries; declared areas follow from index 2.
 */
#include "velmora/config/mailer_config.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/dos/environment.h"
#include "platform/dos/path.h"
#include "temp_dir.h"
#include "velmora/config/area_list.h"

namespace velmora::config {
namespace {

using velmora::config::testing::TempDir;

struct Parsed {
  SystemConfig config;
  AreaDeclarations areas;
  MailerConfigResult result;
};

Parsed Parse(std::string_view text, Dialect dialect = Dialect::Editor,
             std::string_view dir = "C:\\BINK\\") {
  Parsed p;
  p.result = ParseMailerConfig(text, dir, dialect, p.config, p.areas);
  return p;
}

// The casts are needed because brace initialisation rejects narrowing a run-time int to 16 bits.
FidoAddress Addr(int z, int n, int f, int p) {
  return FidoAddress{std::int16_t(z), std::int16_t(n), std::int16_t(f), std::int16_t(p)};
}

// Empty text still yields two areas: NetMail has no path until a line supplies one, while Storage
// takes the directory passed to the parser.
TEST(ParseMailerConfig, EmptyFileGivesDefaults) {
  Parsed p = Parse("");
  EXPECT_EQ(p.config.SystemOperator, "No name sysop");
  EXPECT_EQ(p.config.SystemName, "Generic System");
  EXPECT_EQ(p.config.QuoteLine, "On (*DAY*) (*MONTH*), (*YEAR*) you wrote to (*DESTSYSOP*):");
  EXPECT_EQ(p.config.NodeListPath, "");
  EXPECT_EQ(p.config.UserListPath, "");
  ASSERT_EQ(p.areas.size(), 2u);
  EXPECT_EQ(p.areas[0].name, "NetMail");
  EXPECT_EQ(p.areas[0].kind, 'M');
  EXPECT_EQ(p.areas[0].path, "");
  EXPECT_EQ(p.areas[1].name, "Storage");
  EXPECT_EQ(p.areas[1].kind, 'S');
  EXPECT_EQ(p.areas[1].path, "C:\\BINK\\");
}

TEST(ParseMailerConfig, StorageDirectoryGetsSeparator) {
  EXPECT_EQ(Parse("", Dialect::Editor, "C:\\BINK").areas[1].path, "C:\\BINK\\");
}

// Keywords match in any case and after leading blanks, and CR, LF, CR LF and form feed each end a
// line. SystemOperator keeps its trailing blanks. The first address counts, so 2:250/11 changes
// nothing.
TEST(ParseMailerConfig, KeywordLinesOfTheEditor) {
  Parsed p = Parse(
      "; a comment line\r\n"
      "  Sysop John Smith  \r\n"
      "SYSTEM The Test Board\n"
      "Address 2:250/10.3\r\n"
      "address 2:250/11\r\n"
      "NetMail C:\\MAIL\r"
      "Nodelist C:\\NODE\\\f"
      "NetFile C:\\FILES\r\n"
      "Hold C:\\OUT\r\n");
  EXPECT_EQ(p.config.SystemOperator, "John Smith  ");
  EXPECT_EQ(p.config.SystemName, "The Test Board");
  EXPECT_EQ(p.config.SystemAddress, Addr(2, 250, 10, 3));
  EXPECT_EQ(p.areas[0].path, "C:\\MAIL\\");
  EXPECT_EQ(p.config.NodeListPath, "C:\\NODE\\");
  EXPECT_EQ(p.config.UserListPath, "C:\\NODE\\FidoUser.Lst");
  EXPECT_EQ(p.config.NetFilesPath, "C:\\FILES\\");
  // A point without a boss line has its own node as boss.
  EXPECT_EQ(p.config.BossAddress, Addr(2, 250, 10, 0));
}

TEST(ParseMailerConfig, DirectoriesLoseWhiteSpaceAtBothEnds) {
  // Blanks after a value and a tab before it are common in hand-edited files.
  const std::string text =
      "NetMail C:\\MAIL  \r\n"
      "NodeList\tC:\\NODE\\ \r\n"
      "NetFile  C:\\FILES\t\r\n"
      "Application Velmora Area e,FIDO_TECH,\t C:\\ECHO\\TECH \t\r\n";
  for (Dialect dialect : {Dialect::Editor, Dialect::IndexBuilder}) {
    // The blank at the end of the directory argument must go before the separator is added, or the
    // Storage path would come out as "C:\BINK \".
    Parsed p = Parse(text, dialect, "C:\\BINK ");
    EXPECT_EQ(p.areas[0].path, "C:\\MAIL\\");
    EXPECT_EQ(p.areas[1].path, "C:\\BINK\\");
    EXPECT_EQ(p.config.NodeListPath, "C:\\NODE\\");
    EXPECT_EQ(p.config.UserListPath, "C:\\NODE\\FidoUser.Lst");
    ASSERT_EQ(p.areas.size(), 3u);
    EXPECT_EQ(p.areas[2].path, "C:\\ECHO\\TECH\\");
  }
  EXPECT_EQ(Parse(text).config.NetFilesPath, "C:\\FILES\\");
  // A value of blanks only names the current directory.
  EXPECT_EQ(Parse("NetMail    \r\n").areas[0].path, "");
}

// A tab is no substitute for the blank here, although it is after NodeList, and a longer word that
// begins with the keyword doesn't match. Either line leaves the default address.
TEST(ParseMailerConfig, AddressNeedsABlankAfterTheKeyword) {
  EXPECT_EQ(Parse("address\t2:250/10\r\n").config.SystemAddress, FidoAddress{});
  EXPECT_EQ(Parse("addressing 2:250/10\r\n").config.SystemAddress, FidoAddress{});
}

// For boss the last line wins, unlike address, where the first one counts. An explicit boss also
// displaces the 2:250/10.0 that would be derived from the point.
TEST(ParseMailerConfig, LaterBossLineReplacesEarlier) {
  Parsed p = Parse("address 2:250/10.3\nboss 2:250/20\nboss 2:250/30\n");
  EXPECT_EQ(p.config.BossAddress, Addr(2, 250, 30, 0));
}

// The program and area words match by their beginning, so velmoraX and areas pass, and the kind
// letter comes out in upper case. Both commas and a path that isn't blank are required, otherwise
// no area is added. The backslash is appended even to /srv/odd.
TEST(ParseMailerConfig, ApplicationLines) {
  struct Case {
    std::string_view line;
    bool added;
    char kind;
    std::string_view name, path;
  } cases[] = {
      {"Application Velmora Area e, FIDO_TECH, C:\\ECHO\\TECH  ", true, 'E', "FIDO_TECH",
       "C:\\ECHO\\TECH\\"},
      {"APPLICATION VELMORA AREA l,Local,C:\\LOCAL\\", true, 'L', "Local", "C:\\LOCAL\\"},
      {"application  velmoraX  areas x,Odd,/srv/odd", true, 'X', "Odd", "/srv/odd\\"},
      {"application other area e,T,C:\\T", false, 0, "", ""},
      {"application velmora zone e,T,C:\\T", false, 0, "", ""},
      {"application velmora area e T C:\\T", false, 0, "", ""},
      {"application velmora area e,T,   ", false, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Parsed p = Parse(std::string(c.line) + "\r\n");
    ASSERT_EQ(p.areas.size(), c.added ? 3u : 2u);
    if (!c.added) continue;
    EXPECT_EQ(p.areas[2].kind, c.kind);
    EXPECT_EQ(p.areas[2].name, c.name);
    EXPECT_EQ(p.areas[2].path, c.path);
  }
}

// A search for the value that skipped the line end as white space would take the Sysop line for
// the path and lose the operator name.
TEST(ParseMailerConfig, NetfileWithoutValueStaysInsideTheLine) {
  Parsed p = Parse("NetFile\nSysop Next Line\n");
  EXPECT_EQ(p.config.NetFilesPath, "");
  EXPECT_EQ(p.config.SystemOperator, "Next Line");
}

// The cut counts the keyword too: 255 characters less the 6 of "Sysop " leave 249. The rest is
// dropped up to the line end, so System is still recognised.
TEST(ParseMailerConfig, LongLineIsOneLineCutAt255) {
  std::string sysop = "Sysop " + std::string(300, 'x');
  Parsed p = Parse(sysop + "\r\nSystem After\r\n");
  EXPECT_EQ(p.config.SystemOperator, std::string(249, 'x'));
  EXPECT_EQ(p.config.SystemName, "After");
  // The tail of a long line is never taken for a keyword line of its own.
  std::string tricky = "; " + std::string(253, '-') + "NetMail C:\\WRONG\r\n";
  // The 2 + 253 leading characters fill the limit exactly, so NetMail starts at the first
  // character beyond the cut.
  EXPECT_EQ(Parse(tricky).areas[0].path, "");
}

TEST(ParseMailerConfig, TextEndsAtNul) {
  using namespace std::string_literals;
  // The s suffix keeps the full length. A plain literal would be measured up to the NUL, and the
  // parser would not be given System B at all.
  Parsed p = Parse("Sysop A\0\nSystem B\n"s);
  EXPECT_EQ(p.config.SystemOperator, "A");
  EXPECT_EQ(p.config.SystemName, "Generic System");
}

// The two built-in areas count toward the 256, which leaves room for 254 declared ones, A0 to
// A253; the other 46 are dropped.
TEST(ParseMailerConfig, TableIsCappedAt256Areas) {
  std::string text;
  for (int i = 0; i < 300; ++i)
    text +=
        "application velmora area e,A" + std::to_string(i) + ",C:\\A" + std::to_string(i) + "\n";
  Parsed p = Parse(text);
  EXPECT_EQ(p.areas.size(), kMaxAreas);
  EXPECT_TRUE(p.result.overflowed);
  EXPECT_EQ(p.areas.back().name, "A253");
}

// This dialect skips System and NetFile lines. Without a Sysop line the operator name ends up
// empty instead of "No name sysop", and sawSysop tells that none was found. An empty directory
// stays empty and doesn't become a lone backslash.
TEST(ParseMailerConfig, IndexBuilderRules) {
  Parsed p = Parse(
      "Sysopname Wrong\n"
      "System Ignored\n"
      "NetFile C:\\FILES\n"
      "Address 2:250/10\n",
      Dialect::IndexBuilder, "");
  EXPECT_EQ(p.config.SystemOperator, "");  // no sysop line with a blank
  EXPECT_FALSE(p.result.sawSysop);
  EXPECT_EQ(p.config.SystemName, "Generic System");  // untouched default
  EXPECT_EQ(p.config.NetFilesPath, "");
  EXPECT_EQ(p.areas[0].path, "");
  EXPECT_EQ(p.areas[1].path, "");
  EXPECT_EQ(Parse("  sysop Jane Doe\n", Dialect::IndexBuilder).config.SystemOperator, "Jane Doe");
}

TEST(ParseMailerConfig, GarbageSurvives) {
  std::string garbage;
  for (int i = 0; i < 4000; ++i) garbage.push_back(static_cast<char>((i * 37 + 11) % 256));
  Parsed p = Parse(garbage);
  EXPECT_GE(p.areas.size(), 2u);
  EXPECT_LE(p.areas.size(), kMaxAreas);
}

class LoadMailerConfigTest : public ::testing::Test {
 protected:
  TempDir dir;
  SystemConfig config;
  AreaDeclarations areas;
  RecordingReporter reporter;
};

// With point 0 and no boss line, the boss is node 0 of the same net: 2:250/10 gives 2:250/0.
TEST_F(LoadMailerConfigTest, NodeWithoutBossGetsItsNetHost) {
  dir.write("BINKLEY.CFG", "Address 2:250/10\r\n");
  ASSERT_TRUE(LoadMailerConfig(dir.dir(), Dialect::Editor, config, areas, &reporter));
  EXPECT_EQ(config.BossAddress, Addr(2, 250, 0, 0));
  EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(LoadMailerConfigTest, FindsTheFileWhateverItsCase) {
  dir.write("binkley.cfg", "Sysop Lower Case\r\n");
  ASSERT_TRUE(LoadMailerConfig(dir.dir(), Dialect::Editor, config, areas, &reporter));
  EXPECT_EQ(config.SystemOperator, "Lower Case");
}

TEST_F(LoadMailerConfigTest, SizeLimit) {
  std::string text = "Sysop Big\r\n";
  // The padding starts a new line with a semicolon, so it reads as one long comment and brings the
  // file exactly to the limit, which is still accepted.
  text.resize(kMaxMailerConfigBytes, ';');
  dir.write("BINKLEY.CFG", text);
  EXPECT_TRUE(LoadMailerConfig(dir.dir(), Dialect::Editor, config, areas, &reporter));
  EXPECT_EQ(config.SystemOperator, "Big");

  text.push_back(';');
  dir.write("BINKLEY.CFG", text);
  EXPECT_FALSE(LoadMailerConfig(dir.dir(), Dialect::Editor, config, areas, &reporter));
  ASSERT_EQ(reporter.boxes.size(), 1u);
  EXPECT_EQ(reporter.boxes[0], (RecordingReporter::Box{"Velmora", "File BINKLEY.CFG too large!"}));
}

TEST_F(LoadMailerConfigTest, TooManyAreasIsToldOnceForBothFiles) {
  std::string binkley, areasBbs = "Board ! Sysop\r\n";
  for (int i = 0; i < 300; ++i) {
    binkley += "Application Velmora Area L,A" + std::to_string(i) + ",C:\\A\\" + std::to_string(i) +
               "\r\n";
    areasBbs += "C:\\E\\" + std::to_string(i) + " E" + std::to_string(i) + " 1/1\r\n";
  }
  dir.write("BINKLEY.CFG", binkley);
  dir.write("AREAS.BBS", areasBbs);
  ASSERT_TRUE(LoadMailerConfig(dir.dir(), Dialect::Editor, config, areas, &reporter));
  // The table is already full here, because both calls share it. Dropping the areas of AREAS.BBS
  // as well must neither fail the load nor open a second box.
  ASSERT_TRUE(LoadAreaList(dir.dir(), Dialect::Editor, areas, &reporter));
  EXPECT_EQ(areas.size(), kMaxAreas);
  ASSERT_EQ(reporter.boxes.size(), 1u);
  EXPECT_EQ(reporter.boxes[0], (RecordingReporter::Box{"Velmora", std::string(kTooManyAreasText)}));
}

TEST_F(LoadMailerConfigTest, MissingFileIsReportedWithItsName) {
  EXPECT_FALSE(LoadMailerConfig(dir.dir(), Dialect::Editor, config, areas, &reporter));
  ASSERT_EQ(reporter.boxes.size(), 1u);
  EXPECT_EQ(reporter.boxes[0].caption, "Get Config File");
  EXPECT_EQ(reporter.boxes[0].text, "Couldn't open input file " + dir.dir() + "BINKLEY.CFG!");
  // The reporter is optional; with a null pointer the return value alone carries the failure.
  EXPECT_FALSE(LoadMailerConfig(dir.dir(), Dialect::IndexBuilder, config, areas, nullptr));
}

class FindConfigDirectoryTest : public ::testing::Test {
 protected:
  // BINKLEY is cleared because it would win over the search. The cache is reset after the
  // variables change so that lookups see the new values, and the current directory is moved to an
  // empty one so that no stray BINKLEY.CFG is found there.
  void SetUp() override {
    unsetenv("BINKLEY");
    setenv("WINDIR", windows.path().c_str(), 1);
    plat::dos::resetEnvironmentCache();
    ASSERT_TRUE(plat::dos::setCurrentDirectory(current.dir()));
  }
  void TearDown() override {
    unsetenv("BINKLEY");
    unsetenv("WINDIR");
    plat::dos::resetEnvironmentCache();
  }
  TempDir windows, current;
};

TEST_F(FindConfigDirectoryTest, BinkleyVariableWins) {
  setenv("BINKLEY", "C:\\FIDO", 1);
  EXPECT_EQ(FindConfigDirectory(), "C:\\FIDO\\");
}

TEST_F(FindConfigDirectoryTest, FileSearchFindsBinkleyCfg) {
  windows.write("BINKLEY.CFG", "Sysop Found\r\n");
  EXPECT_EQ(FindConfigDirectory(), windows.dir());
}

TEST_F(FindConfigDirectoryTest, NothingFoundMeansTheCurrentDirectoryAndAFailedOpen) {
  const std::string directory = FindConfigDirectory();
  EXPECT_EQ(directory, plat::dos::currentDirectory());
  SystemConfig config;
  AreaDeclarations areas;
  RecordingReporter reporter;
  EXPECT_FALSE(LoadMailerConfig(directory, Dialect::Editor, config, areas, &reporter));
  ASSERT_EQ(reporter.boxes.size(), 1u);
  EXPECT_EQ(reporter.boxes[0].text, "Couldn't open input file " + directory + "BINKLEY.CFG!");
}

}  // namespace
}  // namespace velmora::config
