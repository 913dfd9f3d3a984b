/*
 * Pins the rules that give a record text its stored form and decide where it is filed and how it
 * sorts. Raw text is cleaned into CR LF lines closed by an empty line, the first character picks
 * the letter, and a comparison that ignores case orders the records. The functions are called on
 * plain strings, so no test depends on another or on any file.
 */
#include "kestrune/database/record_text.h"

#include <gtest/gtest.h>

namespace kestrune::database {
namespace {

struct NormaliseCase {
  const char* name;
  std::string raw;
  std::string stored;
};

// Leading blanks are dropped only before the first line that is kept, so "   Flat 2" keeps its
// indent as a second line. Empty lines go wherever they stand, and text that is not empty ends
// with exactly one.
TEST(NormaliseRecordText, ProducesTheStoredForm) {
  const NormaliseCase cases[] = {
      {"crlf lines", "Smith J\r\n12 High St\r\n\r\n", "Smith J\r\n12 High St\r\n\r\n"},
      {"lf only lines are split", "Smith J\n12 High St\n\n", "Smith J\r\n12 High St\r\n\r\n"},
      {"cr only lines are split", "Smith J\r12 High St\r", "Smith J\r\n12 High St\r\n\r\n"},
      {"leading blanks and empty lines dropped", " \r\n\t  Smith\r\n\r\n\r\nAnytown",
       "Smith\r\nAnytown\r\n\r\n"},
      {"trailing blanks cut", "Smith J   \r\nAB1 2CD \t\r\n", "Smith J\r\nAB1 2CD\r\n\r\n"},
      {"tabs and controls inside a line dropped", "Sm\tith\x01 J\r\n", "Smith J\r\n\r\n"},
      {"inner leading blanks kept", "Smith\r\n   Flat 2\r\n", "Smith\r\n   Flat 2\r\n\r\n"},
      {"high bytes kept", "\x82t\xe9\r\n", "\x82t\xe9\r\n\r\n"},
      {"blanks only is nothing", " \r\n \t \r\n\r\n", ""},
      {"empty is nothing", "", ""},
      // Texts that look almost stored but are not: each must still be cleaned.
      {"stored form with an extra empty line", "Smith\r\n\r\n\r\n", "Smith\r\n\r\n"},
      {"stored form with text after the end", "Smith\r\n\r\nJones\r\n\r\n",
       "Smith\r\nJones\r\n\r\n"},
      {"blank before a line end", "Smith \r\n\r\n", "Smith\r\n\r\n"},
      {"lone lf inside", "Smith\nJones\r\n\r\n", "Smith\r\nJones\r\n\r\n"},
      {"cr without lf", "Smith\rJones\r\n\r\n", "Smith\r\nJones\r\n\r\n"},
      {"no empty line at the end", "Smith\r\nJones\r\n", "Smith\r\nJones\r\n\r\n"},
      {"tab inside a line", "Sm\tith\r\n\r\n", "Smith\r\n\r\n"},
      {"one character", "S\r\n\r\n", "S\r\n\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NormaliseRecordText(c.raw), c.stored) << c.name;
  }
}

TEST(RecordLetter, FilesByFirstCharacter) {
  EXPECT_EQ(RecordLetter("apple"), 0);
  EXPECT_EQ(RecordLetter("Apple"), 0);
  EXPECT_EQ(RecordLetter("zebra"), 25);
  EXPECT_EQ(RecordLetter("Zebra"), 25);
  EXPECT_EQ(RecordLetter("1st Choice"), kOtherLetter);
  EXPECT_EQ(RecordLetter("(Bracket)"), kOtherLetter);
  // A byte above 0x7F is not matched to a base letter, even where a code page shows it as an
  // accented one.
  EXPECT_EQ(RecordLetter("\xc9tienne"), kOtherLetter);
  EXPECT_EQ(RecordLetter(""), kOtherLetter);
  EXPECT_EQ(LetterSymbol(0), 'A');
  EXPECT_EQ(LetterSymbol(25), 'Z');
  EXPECT_EQ(LetterSymbol(26), '#');
}

// The '[' case fixes the direction of folding: 0x5B lies between 'Z' and 'a', so folding to upper
// case would put it after the letters.
TEST(CompareRecordKeys, FoldsLettersAndComparesTheFirst80Bytes) {
  EXPECT_EQ(CompareRecordKeys("SMITH", "smith"), 0);
  EXPECT_LT(CompareRecordKeys("Smith", "Smyth"), 0);
  EXPECT_GT(CompareRecordKeys("b", "A"), 0);
  // A prefix sorts first.
  EXPECT_LT(CompareRecordKeys("Smit", "Smith"), 0);
  EXPECT_GT(CompareRecordKeys("Smith", "Smit"), 0);
  // Bytes are unsigned: 0xE9 sorts after 'z'.
  EXPECT_LT(CompareRecordKeys("z", "\xe9"), 0);
  // Only the case of A-Z is folded: '[' (0x5B) sorts before 'a'.
  EXPECT_LT(CompareRecordKeys("[", "a"), 0);
  const std::string common(80, 'x');
  EXPECT_EQ(CompareRecordKeys(common + "aaa", common + "zzz"), 0);
  // The prefix rule holds only within the first 80 bytes; here both keys are the same 80 bytes, so
  // the tail does not count.
  EXPECT_EQ(CompareRecordKeys(common, common + "tail"), 0);
}

TEST(FirstLine, StopsAtTheLineEndAndTheLimit) {
  EXPECT_EQ(FirstLine("Smith J\r\nAnytown\r\n\r\n"), "Smith J");
  // Without a second argument the limit is 80, the same length that the key comparison uses.
  EXPECT_EQ(FirstLine(std::string(100, 'a') + "\r\n"), std::string(80, 'a'));
  EXPECT_EQ(FirstLine("Ok to delete this record", 5), "Ok to");
  EXPECT_EQ(ClipboardText("Smith\r\n\r\n"), "Smith\r\n\r\n");
}

}  // namespace
}  // namespace kestrune::database
