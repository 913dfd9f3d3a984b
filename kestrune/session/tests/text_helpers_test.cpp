/*
 * Checks the text helpers against literal inputs and exact expected results. The two number
 * readers run over one shared table, so each text is tested for its first and its second number
 * together. The right-hand column reader, the dot and blank removers and the number formatter have
 * a test each. StripDots changes its argument in place, so its test looks at both the returned
 * flag and the string.
 */
#include "kestrune/session/text_helpers.h"

#include <gtest/gtest.h>

namespace kestrune::session {
namespace {

// A value of -1 in either field means that no such number is found.
struct NumberCase {
  std::string_view text;
  std::int64_t first;
  std::int64_t second;
};

TEST(ReadNumber, LeadingNumbersAndWhatEndsThem) {
  const NumberCase cases[] = {
      {"4 OF 4 ENTRIES FOR SMITH IN ANYTOWN", 4, 4},
      {"20 OF 45 ENTRIES", 20, 45},
      {"  95 SPRINGBANK, WESTSHIRE", 95, -1},
      {"\t\x01 7x", 7, -1},
      {"20 45 X", 2045, -1},  // blanks inside a number are skipped
      {" 1 2ND AVENUE", 12, -1},
      {"NO ENTRIES MATCH THE DETAILS GIVEN", -1, -1},
      {"", -1, -1},
      {"   ", -1, -1},
      {"-5", -1, -1},
      {"123456789012", -1, -1},          // eleven bytes follow the first digit
      {"12345678901", 12345678901, -1},  // ten follow: still a number
      {"3 OF", 3, -1},                   // no second number before the end
  };
  // Blanks and control bytes before the first digit are passed over, but a letter or a minus sign
  // there gives -1.
  for (const auto& c : cases) {
    EXPECT_EQ(ReadNumber(c.text), c.first) << c.text;
    EXPECT_EQ(ReadSecondNumber(c.text), c.second) << c.text;
  }
}

TEST(ReadColumnNumber, ReadsTheRightHandItemFromColumn39) {
  const std::string both = " 95 SPRINGBANK, WESTSHIRE               96 SPRINGFIELD, EASTSHIRE";
  auto right = ReadColumnNumber(both);
  EXPECT_TRUE(right.digitFound);
  EXPECT_EQ(right.value, 96);

  const std::string shortLine = "  4 SPRINGWOOD, SOUTHSHIRE";
  // The line ends before column 39, so the 4 at its left must not be taken for the right-hand
  // item.
  EXPECT_EQ(ReadColumnNumber(shortLine).value, -1);
  EXPECT_FALSE(ReadColumnNumber(shortLine).digitFound);

  const std::string noDigit(45, 'x');
  EXPECT_EQ(ReadColumnNumber(noDigit).value, -1);
  EXPECT_FALSE(ReadColumnNumber(noDigit).digitFound);
}

TEST(StripDots, RemovesDotsAndReports) {
  std::string text = "Anytown ...... 01234 500100. ";
  EXPECT_TRUE(StripDots(text));
  EXPECT_EQ(text, "Anytown  01234 500100 ");
  std::string plain = "Smith J";
  EXPECT_FALSE(StripDots(plain));
  EXPECT_EQ(plain, "Smith J");
  // Text without dots is cut as well: 300 bytes become 255.
  std::string longText(300, 'a');
  StripDots(longText);
  EXPECT_EQ(longText.size(), 255u);
}

TEST(CollapseBlanks, LeadingRemovedRunsMadeOne) {
  EXPECT_EQ(CollapseBlanks("   ACME   PLUMBING LTD  "), "ACME PLUMBING LTD ");
  EXPECT_EQ(CollapseBlanks(""), "");
  EXPECT_EQ(CollapseBlanks("    "), "");
  EXPECT_EQ(CollapseBlanks("a\t\tb"), "a\t\tb");  // only the blank counts
}

TEST(FormatSignificant, FixedPointTrailingZerosDroppedPointKept) {
  struct Case {
    double value;
    int digits;
    std::string_view text;
  };
  // Digits count from the first one that is not zero, so 0.0625 keeps all of its digits at three,
  // and 0.000999 at two carries up to 0.001. Places before the point are filled with zeros: 123456
  // becomes 123000.
  const Case cases[] = {
      {51.0, 10, "51."},
      {31.0, 10, "31."},
      {23.25, 10, "23.25"},
      {5.17, 10, "5.17"},
      {15.51, 3, "15.5"},
      {5.17, 3, "5.17"},
      {13.786666, 3, "13.8"},
      {10.0, 3, "10."},
      {0.5, 3, "0.5"},
      {0.0, 3, "0."},
      {99.96, 3, "100."},
      // Half away from zero on the decimal value, whatever its binary error.
      {15 * 5.17, 3, "77.6"},
      {5 * 5.17, 3, "25.9"},
      {0.125, 2, "0.13"},
      {2.675, 3, "2.68"},
      {1.005, 3, "1.01"},
      {-2.5, 1, "-3."},
      {0.0625, 3, "0.0625"},
      {123456.0, 3, "123000."},
      {99.95, 3, "100."},
      {0.000999, 2, "0.001"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatSignificant(c.value, c.digits), c.text) << c.value;
}

}  // namespace
}  // namespace kestrune::session
