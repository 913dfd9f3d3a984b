/*
 * Models the dialog that writes a file request: a netmail message whose subject is the list of
 * wanted files. Attributes start from the netmail defaults, Click changes only Crash and Hold, and
 * Ok checks the files first and the address second before it builds the message.
 */
#include "velmora/compose/freq_form.h"

#include "platform/dos/ascii.h"
#include "velmora/compose/address_entry.h"

namespace velmora::compose {

namespace attr = msgbase::attr;

FreqForm::FreqForm(const config::SystemConfig& config) : config_(config) {
  // File and UpdateRequest are removed from the defaults so that FileRequest is the only file
  // attribute left.
  attributes_ =
      static_cast<std::uint16_t>(((config.NetMsgDefaults & ~(attr::File | attr::UpdateRequest)) |
                                  attr::Local | attr::FileRequest));
}

std::string FreqForm::text(std::uint16_t id) const {
  return id == kFiles ? files_ : id == kAddress ? address_ : std::string();
}

void FreqForm::setText(std::uint16_t id, std::string_view text) {
  if (id == kFiles) files_ = std::string(text);
  if (id == kAddress) address_ = std::string(text);
}

bool FreqForm::checked(std::uint16_t id) const {
  if (id == kCrash) return (attributes_ & attr::Crash) != 0;
  if (id == kHold) return (attributes_ & attr::Hold) != 0;
  return false;
}

void FreqForm::Click(std::uint16_t id) {
  // Any other id gives 0 and is ignored by the next line.
  const std::uint16_t bit = id == kCrash ? attr::Crash : id == kHold ? attr::Hold : 0;
  if (bit == 0) return;
  const std::uint16_t other = bit == attr::Crash ? attr::Hold : attr::Crash;
  // The other bit is cleared only when this one is being switched on: with Hold set, a click on
  // Crash leaves Crash alone, and a second click leaves neither.
  if ((attributes_ & bit) == 0) attributes_ = static_cast<std::uint16_t>(attributes_ & ~other);
  attributes_ ^= bit;
}

FormResult FreqForm::Ok(const plat::dos::LocalTime& now) const {
  Composed c;
  msgbase::SetFieldText(c.header.fromName, config_.SystemOperator.substr(0, kNameLimit));
  msgbase::SetFieldText(c.header.toName, "Sysop");
  // Only the outer blanks go; separators between the names are stored as typed.
  const std::string_view files = plat::dos::trimBlanks(files_);
  if (files.empty()) return FormRefusal{kFiles, "Can't create message - no file name!"};
  msgbase::SetFieldText(c.header.subject, files.substr(0, kSubjectLimit));
  c.header.attribute = attributes_;
  DateNewHeader(c.header, now);
  if (plat::dos::trimBlanks(address_).empty())
    return FormRefusal{kAddress, "Can't create request - no destination address!"};
  // The system's own address supplies the zone when none is typed.
  auto to = ParseAddressEntry(address_, config_.SystemAddress);
  if (!to) return FormRefusal{kAddress, InvalidAddressText(address_)};
  c.addressing.destination = to->address;
  c.addressing.destinationDomain = to->domain;
  c.addressing.origin = config_.SystemAddress;
  // Net and node are stored twice, in the header and in the addressing data, and must agree.
  c.header.destNet = static_cast<std::uint16_t>(to->address.net);
  c.header.destNode = static_cast<std::uint16_t>(to->address.node);
  c.header.origNet = static_cast<std::uint16_t>(config_.SystemAddress.net);
  c.header.origNode = static_cast<std::uint16_t>(config_.SystemAddress.node);
  return c;
}

}  // namespace velmora::compose
