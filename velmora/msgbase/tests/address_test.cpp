/*
 * Parses address texts against a fixed system address and formats addresses back into text. The
 * table rows cover partial, blank-padded, negative and overflowing input, and the later tests
 * cover the zone fallback, long input and the printed forms.
 */
#include "velmora/msgbase/address.h"

#include <gtest/gtest.h>

namespace velmora::msgbase {
namespace {

const FidoAddress kSystem{2, 250, 77, 0};

struct AddressCase {
  const char* text;
  FidoAddress expected;
  const char* domain;
};

TEST(ParseAddress, TableOfForms) {
  const AddressCase cases[] = {
      {"1:2/3", {1, 2, 3, 0}, ""},
      {"1:2/3.4", {1, 2, 3, 4}, ""},
      {"2:5", {2, 250, 0, 0}, ""},  // no slash: system net, node 0
      {"5", {2, 250, 0, 0}, ""},    // a bare number is not a node
      {"", {2, 250, 77, 0}, ""},    // everything from the system address
      {"250/123", {2, 250, 123, 0}, ""},
      {"2:250/123.4@fidonet", {2, 250, 123, 4}, "fidonet"},
      {"1:2/3@fido.net", {1, 2, 3, 0}, "fido.net"},  // the period is taken as the point
      {"  3 : 4/ 5", {3, 4, 5, 0}, ""},
      {"-1:-2/-3.-4", {-1, -2, -3, -4}, ""},
      {"x:y/z", {0, 0, 0, 0}, ""},
      {"1:2/70000", {1, 2, 4464, 0}, ""},  // 16-bit wrap as the stored integers have
  };
  for (const auto& c : cases) {
    // Starting from "old" makes the rows that expect an empty domain prove that the parser clears
    // the string when the text has no domain.
    std::string domain = "old";
    EXPECT_EQ(ParseAddress(c.text, kSystem, &domain), c.expected) << c.text;
    EXPECT_EQ(domain, c.domain) << c.text;
  }
}

TEST(ParseAddress, ZoneDefaultsToOneWhenTheSystemHasNone) {
  // The text gives net 250 and node 1, so the system's 9s go unused; its zone of 0 is replaced by
  // 1.
  EXPECT_EQ(ParseAddress("250/1", FidoAddress{0, 9, 9, 0}), (FidoAddress{1, 250, 1, 0}));
}

TEST(ParseAddress, LongTextIsReadWithoutLimit) {
  std::string text(5000, ' ');
  text += "1:2/3";
  EXPECT_EQ(ParseAddress(text, kSystem), (FidoAddress{1, 2, 3, 0}));
}

TEST(FormatAddress, PrintsAllForms) {
  FidoAddress a{2, 250, 123, 4};
  EXPECT_EQ(FormatAddress(a), "2:250/123.4");
  EXPECT_EQ(FormatAddressWithDomain(a, "fidonet"), "2:250/123.4@fidonet");
  EXPECT_EQ(FormatUserListAddress(a), "2:250/123");
  // The stored zone is signed but printed as unsigned 16 bits, so -1 comes out as 65536 - 1 =
  // 65535.
  EXPECT_EQ(FormatUserListAddress(FidoAddress{-1, 1, 1, 0}), "65535:1/1");
}

TEST(SkipLeadingBlanks, OnlySpacesCount) {
  EXPECT_EQ(SkipLeadingBlanks("  \tx"), "\tx");
  EXPECT_EQ(SkipLeadingBlanks("   "), "");
}

}  // namespace
}  // namespace velmora::msgbase
