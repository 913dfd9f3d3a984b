#pragma once
// Addresses typed into the composition dialogs: "[zone:]net/node[.point][@domain]",
// decimal digits only, each part 0 to 32767. Anything else is refused rather
// than guessed, so a typo never sends mail to a net host.
#include <optional>
#include <string>
#include <string_view>

#include "velmora/msgbase/address.h"

namespace velmora::compose {

struct AddressEntry {
  msgbase::FidoAddress address;
  std::string domain;  // the text after '@' (at most 35 characters), or ""
};

// Blanks around the text are ignored. A missing zone is the system zone (1
// when that is 0); a missing point is 0.
std::optional<AddressEntry> ParseAddressEntry(std::string_view text,
                                              const msgbase::FidoAddress& system);

// "Invalid address %s!"
std::string InvalidAddressText(std::string_view text);

}  // namespace velmora::compose
