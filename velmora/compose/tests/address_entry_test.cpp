/*
 * Runs ParseAddressEntry over typed addresses, where a missing zone comes from the system address,
 * a missing point is 0, blanks around the text are ignored and anything malformed gives nullopt.
 */
#include "velmora/compose/address_entry.h"

#include <gtest/gtest.h>

namespace velmora::compose {
namespace {

TEST(ParseAddressEntry, StrictFidoNetForms) {
  const msgbase::FidoAddress system{2, 250, 10, 0};
  struct Case {
    std::string_view text;
    std::optional<msgbase::FidoAddress> address;
    std::string_view domain = "";
  };
  // In " 250/20 " the zone 2 is taken from system, while its point would stay 0 whatever the
  // system's own point. 99999 is refused because a net has to fit a 16-bit header word, which ends
  // at 65535.
  const Case cases[] = {
      {"2:250/10.3", msgbase::FidoAddress{2, 250, 10, 3}},
      {"1:234/5", msgbase::FidoAddress{1, 234, 5, 0}},
      {" 250/20 ", msgbase::FidoAddress{2, 250, 20, 0}},
      {"3:1/0@fidonet", msgbase::FidoAddress{3, 1, 0, 0}, "fidonet"},
      {"250-10", std::nullopt},
      {"abc", std::nullopt},
      {"250", std::nullopt},
      {"2:250/", std::nullopt},
      {"2:250/10.", std::nullopt},
      {"2:250/10x", std::nullopt},
      {"-2:250/10", std::nullopt},
      {"2:99999/1", std::nullopt},
      {"2:250/10@", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    auto entry = ParseAddressEntry(c.text, system);
    ASSERT_EQ(entry.has_value(), c.address.has_value()) << c.text;
    // Refused entries end here, since neither entry nor c.address holds a value to compare.
    if (!entry) continue;
    EXPECT_EQ(entry->address, *c.address) << c.text;
    EXPECT_EQ(entry->domain, c.domain) << c.text;
  }
  // Without a system zone a missing zone is 1.
  EXPECT_EQ(ParseAddressEntry("5/6", {})->address, (msgbase::FidoAddress{1, 5, 6, 0}));
}

}  // namespace
}  // namespace velmora::compose
