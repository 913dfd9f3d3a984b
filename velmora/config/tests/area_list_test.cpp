/*
 * Tests the parser of the area list, mostly on text held in memory, and its loading from a file in
 * a temporary directory. The cases fix where the header line is recognised, which lines are
 * skipped, how a line splits into directory, tag and links, and which kind follows: 'E', 'L' or
 * 'P'. Limits are covered too, with long lines, a full list and random-looking bytes.
 */
#include "velmora/config/area_list.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace velmora::config {
namespace {

using velmora::config::testing::TempDir;

// Starts from an empty list and drops the AreaListResult; tests that need the result call
// ParseAreaList themselves.
AreaDeclarations Parse(std::string text, Dialect dialect = Dialect::Editor) {
  AreaDeclarations areas;
  ParseAreaList(std::move(text), dialect, areas);
  return areas;
}

TEST(ParseAreaList, AreaLines) {
  // Links after the tag make an area 'E', and their absence makes it 'L'. A leading '#' or the tag
  // PASSTHRU gives 'P', but PASSTHRU without links stays 'L'. The directory ends at a space, not
  // at a tab, so in the TAB case the tab and TAG belong to the path and 1/1 becomes the tag.
  struct Case {
    std::string_view line;
    std::string_view path, name;
    char kind;
  } cases[] = {
      {"C:\\ECHO\\TECH FIDO_TECH 2:250/10", "C:\\ECHO\\TECH\\", "Fido_tech", 'E'},
      {"C:\\ECHO\\LOC\\ LOCALTAG", "C:\\ECHO\\LOC\\", "Localtag", 'L'},
      {"#C:\\PASS ANY 250/10", "C:\\PASS\\", "Any", 'P'},
      {"C:\\P2 PASSTHRU 250/10 250/11", "C:\\P2\\", "Passthru", 'P'},
      {"C:\\P3 passthru", "C:\\P3\\", "Passthru", 'L'},
      {"   C:\\INDENT tag 1/1", "C:\\INDENT\\", "Tag", 'E'},
      {"C:\\TAB\tTAG 1/1", "C:\\TAB\tTAG\\", "1/1", 'L'},
      {"C:\\NOTAG", "C:\\NOTAG\\", "", 'L'},
      {"/srv/fido/echo/ Chat\t1:2/3", "/srv/fido/echo/", "Chat", 'E'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The header line is needed because the editor dialect adds nothing before it.
    AreaDeclarations areas = Parse("Origin ! Sysop\r\n" + std::string(c.line) + "\r\n");
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].path, c.path);
    EXPECT_EQ(areas[0].name, c.name);
    EXPECT_EQ(areas[0].kind, c.kind);
  }
}

// The last line is the one area expected, which shows that parsing goes on after each skipped
// line. "# LONE 1/1" has a space right after the '#', so its directory is empty.
TEST(ParseAreaList, SkippedLines) {
  AreaDeclarations areas = Parse(
      "Origin ! Sysop\r\n"
      "; comment\r\n"
      "-OPTION value\r\n"
      "\r\n"
      "    \r\n"
      "\r\r\n"
      "# LONE 1/1\r\n"
      "C:\\A A 1/1\r\n");
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].name, "A");
}

// A '!' in a comment or an indented line does not make a header, and an area line before the real
// header is lost.
TEST(ParseAreaList, EditorSkipsUpToTheHeaderLine) {
  AreaDeclarations areas = Parse(
      "; comment with ! in it\r\n"
      " indented ! too\r\n"
      "C:\\BEFORE B 1/1\r\n"  // no '!': still before the header
      "My Board ! John Smith\r\n"
      "C:\\AFTER A 1/1\r\n");
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].path, "C:\\AFTER\\");
}

// Well-formed area lines alone are not enough: without a header the list stays empty and
// headerFound is false.
TEST(ParseAreaList, NoHeaderLineAddsNothing) {
  AreaDeclarations areas;
  AreaListResult result = ParseAreaList("C:\\A A 1/1\r\nC:\\B B 1/1\r\n", Dialect::Editor, areas);
  EXPECT_FALSE(result.headerFound);
  EXPECT_TRUE(areas.empty());
}

TEST(ParseAreaList, BothProgramsSkipCommentLinesBeforeTheHeader) {
  // As echo processors write the list: comments first, then the header line.
  const std::string text =
      "; AREAS.BBS written by the echo processor\r\n"
      ";\r\n"
      "Board ! Sysop\r\n"
      "C:\\A FIDO_TECH 1/1\r\n";
  for (Dialect dialect : {Dialect::Editor, Dialect::IndexBuilder}) {
    AreaDeclarations areas = Parse(text, dialect);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].path, "C:\\A\\");
    EXPECT_EQ(areas[0].kind, 'E');
    // Only the editor shapes tags for display.
    EXPECT_EQ(areas[0].name, dialect == Dialect::Editor ? "Fido_tech" : "FIDO_TECH");
  }
}

// The first line has tabs on both sides of its directory, and both are trimmed. In the second,
// just a tab stands between '#' and the space, so nothing is left after trimming and the line adds
// no area.
TEST(ParseAreaList, WhiteSpaceAroundTheDirectoryIsNoPartOfIt) {
  AreaDeclarations areas = Parse("B ! S\r\n\tC:\\TABBED\t TAG 1/1\r\n#\t PASS 1/1\r\n");
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].path, "C:\\TABBED\\");
  EXPECT_EQ(areas[0].kind, 'E');
}

// Builds at least 600 characters of links. The tail beyond the line limit must not turn up as an
// area of its own, so two areas are expected, not three.
TEST(ParseAreaList, LongLinkListIsOneLine) {
  std::string links;
  while (links.size() < 600) links += " 2:250/" + std::to_string(links.size());
  AreaDeclarations areas = Parse("B ! S\r\nC:\\HUB HUBECHO" + links + "\r\nC:\\NEXT N 1/1\r\n");
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0].kind, 'E');
  EXPECT_EQ(areas[1].path, "C:\\NEXT\\");
}

// With 250 records present, ten more would make 260, which is over kMaxAreas. The list fills to
// the cap, the rest is reported through overflowed, and record 250 is the first new one.
TEST(ParseAreaList, AppendsBehindExistingRecordsUpToTheCap) {
  AreaDeclarations areas(250);
  std::string text = "B ! S\r\n";
  for (int i = 0; i < 10; ++i) text += "C:\\E" + std::to_string(i) + " T 1/1\r\n";
  AreaListResult result = ParseAreaList(text, Dialect::Editor, areas);
  EXPECT_EQ(areas.size(), kMaxAreas);
  EXPECT_TRUE(result.overflowed);
  EXPECT_EQ(areas[250].path, "C:\\E0\\");
}

TEST(ParseAreaList, CtrlZEndsTheFile) {
  // The literal is split after \x1A because the C that follows is a hex digit and would become
  // part of the escape.
  EXPECT_EQ(Parse("B ! S\r\nC:\\A A 1/1\r\n\x1A"
                  "C:\\B B 1/1\r\n")
                .size(),
            1u);
}

TEST(ParseAreaList, GarbageSurvives) {
  std::string garbage = "B ! S\r\n";
  // The bytes look random but are the same on each run. As 131 is odd, 256 steps in a row produce
  // each byte value once.
  for (int i = 0; i < 20000; ++i) garbage.push_back(static_cast<char>((i * 131 + 7) % 256));
  for (Dialect dialect : {Dialect::Editor, Dialect::IndexBuilder}) {
    AreaDeclarations areas;
    ParseAreaList(garbage, dialect, areas);
    EXPECT_LE(areas.size(), kMaxAreas);
    for (const AreaDeclaration& area : areas) {
      EXPECT_FALSE(area.path.empty());
      EXPECT_TRUE(area.kind == 'E' || area.kind == 'L' || area.kind == 'P');
    }
  }
}

// The first character is raised and the rest lowered. A first character that is not an ASCII
// letter stays, and the next one is not raised in its place. The \x84 literals are split so that A
// is not read as a hex digit.
TEST(CapitaliseTag, Forms) {
  struct Case {
    std::string_view in, out;
  } cases[] = {
      {"FIDO_TECH", "Fido_tech"},
      {"fido", "Fido"},
      {"", ""},
      {"1ABC", "1abc"},
      {"\x84"
       "ABC",
       "\x84"
       "abc"},
  };
  for (const Case& c : cases) {
    std::string tag(c.in);
    CapitaliseTag(tag);
    EXPECT_EQ(tag, c.out);
  }
}

TEST(LoadAreaList, MissingFileIsReported) {
  TempDir dir;
  AreaDeclarations areas;
  RecordingReporter reporter;
  EXPECT_FALSE(LoadAreaList(dir.dir(), Dialect::Editor, areas, &reporter));
  ASSERT_EQ(reporter.boxes.size(), 1u);
  EXPECT_EQ(reporter.boxes[0].caption, "Get Areas.Bbs File");
  EXPECT_EQ(reporter.boxes[0].text, "Couldn't open input file " + dir.dir() + "AREAS.BBS!");

  // Written in mixed case although the message above says AREAS.BBS, so the load has to find the
  // file whatever the case of its name.
  dir.write("Areas.Bbs", "B ! S\r\nC:\\A A 1/1\r\n");
  EXPECT_TRUE(LoadAreaList(dir.dir(), Dialect::Editor, areas, &reporter));
  EXPECT_EQ(areas.size(), 1u);
}

}  // namespace
}  // namespace velmora::config
