/*
 * Models the dialog that edits the header of an existing message, on top of the shared
 * NetmailFields state. The constructor spreads the stored header and addressing over the boxes,
 * and Ok starts from the stored copies, overlays what the boxes hold and returns the result or a
 * refusal. Area indexes below 2 are handled as netmail with editable addresses; from 2 on the
 * address boxes are not read.
 */
#include "velmora/compose/edit_msg_form.h"

#include <array>

#include "platform/dos/ascii.h"
#include "velmora/compose/address_entry.h"
#include "velmora/msgbase/address.h"
#include "velmora/msgbase/message_box.h"

namespace velmora::compose {
namespace {

// Click on the base class accepts just these ids; 910 is not among them, so a click on it does
// nothing.
constexpr std::array<std::uint16_t, 15> kBoxes = {900, 907, 902, 901, 904, 911, 909, 915,
                                                  914, 913, 912, 905, 903, 906, 908};
constexpr std::string_view kNoAddress = "Can't save header - no address information!";

// Net and node are kept in the message header, zone and point in the addressing data; this joins
// them for display.
msgbase::FidoAddress withNetNode(msgbase::FidoAddress a, std::uint16_t net, std::uint16_t node) {
  a.net = static_cast<std::int16_t>(net);
  a.node = static_cast<std::int16_t>(node);
  return a;
}

}  // namespace

std::span<const std::uint16_t> EditMsgForm::Boxes() { return kBoxes; }

EditMsgForm::EditMsgForm(const config::SystemConfig& config, std::size_t areaIndex,
                         bool userListExists, const ShownMessage& shown)
    : NetmailFields(config, kBoxes,
                    static_cast<std::uint16_t>(shown.header.attribute | msgbase::attr::Local),
                    areaIndex < 2 && userListExists),
      areaIndex_(areaIndex),
      original_(shown.header),
      addressing_(shown.addressing) {
  caption_ = areaIndex >= 2 ? "Edit Echo Area Message Header" : "Edit Matrix Message Header";
  const msgbase::MessageHeader& h = shown.header;
  text_[ids::From] = std::string(msgbase::FieldText(h.fromName));
  text_[ids::To] = std::string(msgbase::FieldText(h.toName));
  originalSubject_ = std::string(msgbase::FieldText(h.subject));
  // The base constructor has already settled the file bits, so fileMode() is valid here. In that
  // mode the stored subject is a list of file names and belongs in the Files box.
  text_[fileMode() ? ids::Files : ids::Subject] = originalSubject_;
  text_[ids::FromAddress] =
      msgbase::FormatAddress(withNetNode(shown.addressing.origin, h.origNet, h.origNode));
  text_[ids::ToAddress] =
      msgbase::FormatAddress(withNetNode(shown.addressing.destination, h.destNet, h.destNode));
  focus_ = ids::From;
}

std::optional<std::string> EditMsgForm::AttachConfirmation() const {
  // Asks only while File is on and the list still equals the stored subject exactly; a single
  // changed character, even a blank, means no question.
  if ((attributes_ & msgbase::attr::File) == 0 || text_.at(ids::Files) != originalSubject_)
    return std::nullopt;
  return msgbase::FormatBoxText("Attach these files to the message?\n%s", originalSubject_.c_str());
}

FormResult EditMsgForm::Ok(const plat::dos::LocalTime& now, const FileCheck& exists) const {
  // Starting from the stored header and addressing keeps the values that the form does not show.
  Composed c{original_, addressing_};
  if (auto refusal =
          TakeNamesAndSubject(c.header, "Can't create message - no Subject matter!", exists))
    return *refusal;
  c.header.timesRead = 0;
  c.header.attribute = attributes_;
  msgbase::StampWrittenNow(c.header, now);
  // Copied after the written stamp is set, so both carry the time of this edit.
  c.header.arrivedStamp = c.header.writtenStamp;
  const msgbase::FidoAddress& own = config_.SystemAddress;
  if (areaIndex_ >= 2) {
    c.header.origNet = static_cast<std::uint16_t>(own.net);
    c.header.origNode = static_cast<std::uint16_t>(own.node);
    // The origin becomes this system, whatever the From address box shows, while the destination
    // stays as stored.
    c.addressing.origin = own;
    return c;
  }
  const std::string& toText = text_.at(ids::ToAddress);
  const std::string& fromText = text_.at(ids::FromAddress);
  // Blank boxes are caught before parsing so that they get their own message; otherwise they would
  // be reported as invalid addresses.
  if (plat::dos::trimBlanks(toText).empty())
    return FormRefusal{ids::ToAddress, std::string(kNoAddress)};
  if (plat::dos::trimBlanks(fromText).empty())
    return FormRefusal{ids::FromAddress, std::string(kNoAddress)};
  auto to = ParseAddressEntry(toText, own);
  if (!to) return FormRefusal{ids::ToAddress, InvalidAddressText(toText)};
  auto from = ParseAddressEntry(fromText, own);
  if (!from) return FormRefusal{ids::FromAddress, InvalidAddressText(fromText)};
  // Nothing is stored until both addresses have parsed. Net and node go into the header as well as
  // the addressing data, because the constructor reads them back from the header.
  c.addressing.destination = to->address;
  c.addressing.destinationDomain = to->domain;
  c.addressing.origin = from->address;
  c.addressing.originDomain = from->domain;
  c.header.destNet = static_cast<std::uint16_t>(to->address.net);
  c.header.destNode = static_cast<std::uint16_t>(to->address.node);
  c.header.origNet = static_cast<std::uint16_t>(from->address.net);
  c.header.origNode = static_cast<std::uint16_t>(from->address.node);
  return c;
}

}  // namespace velmora::compose
