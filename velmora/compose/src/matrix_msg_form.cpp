/*
 * Prefills the entry boxes for a new netmail message or a netmail reply, then turns what was typed
 * into a header and an addressing block. The constructor writes text_ by box id and picks the
 * focus; Ok reads the same boxes later and returns either the finished message or a refusal naming
 * a box and a reason. Ok stops at the first failed check, in the order names and subject,
 * destination, origin.
 */
#include "velmora/compose/matrix_msg_form.h"

#include <array>

#include "platform/dos/ascii.h"
#include "velmora/compose/address_entry.h"
#include "velmora/msgbase/address.h"

namespace velmora::compose {
namespace {

constexpr std::array<std::uint16_t, 10> kBoxes = {900, 907, 901, 904, 909, 915, 913, 912, 903, 911};

}  // namespace

std::span<const std::uint16_t> MatrixMsgForm::Boxes() { return kBoxes; }

MatrixMsgForm::MatrixMsgForm(const config::SystemConfig& config, bool userListExists,
                             ComposeKind kind, const ShownMessage* shown)
    : NetmailFields(config, kBoxes,
                    static_cast<std::uint16_t>(config.NetMsgDefaults | msgbase::attr::Local),
                    userListExists) {
  text_[ids::From] = config.SystemOperator;
  text_[ids::FromAddress] = msgbase::FormatAddress(config.SystemAddress);
  focus_ = ids::To;
  if (IsReply(kind) && shown) {
    const ReplyPrefill p = ReplyValues(*shown);
    text_[ids::To] = p.toName;
    text_[ids::ToAddress] = p.toAddress;
    replyTo_ = p.replyTo;
    // In file mode the old subject is not carried over, and the focus goes to the file box
    // instead.
    if (!fileMode()) {
      text_[ids::Subject] = p.subject;
      focus_ = ids::Subject;
    } else {
      focus_ = ids::Files;
    }
    caption_ = kind == ComposeKind::QuotedReply ? "Quoted Reply" : "Reply to a Message";
  }
}

FormResult MatrixMsgForm::Ok(const plat::dos::LocalTime& now, const FileCheck& exists) const {
  Composed c;
  if (auto refusal =
          TakeNamesAndSubject(c.header, "Can't create message - no subject matter!", exists))
    return *refusal;
  c.header.attribute = attributes_;
  c.header.replyTo = replyTo_;
  DateNewHeader(c.header, now);

  const std::string& toText = text_.at(ids::ToAddress);
  // Tested before parsing, so an empty box gets its own wording and not the invalid-address one.
  if (plat::dos::trimBlanks(toText).empty())
    return FormRefusal{ids::ToAddress, "Can't create message - no destination address!"};
  auto to = ParseAddressEntry(toText, config_.SystemAddress);
  if (!to) return FormRefusal{ids::ToAddress, InvalidAddressText(toText)};
  c.addressing.destination = to->address;
  c.addressing.destinationDomain = to->domain;

  const std::string& fromText = text_.at(ids::FromAddress);
  // A blank origin means this system with point 0: for the own address 1:2/3.4 the origin becomes
  // 1:2/3.0, and no domain is set.
  if (plat::dos::trimBlanks(fromText).empty()) {
    const msgbase::FidoAddress& own = config_.SystemAddress;
    c.addressing.origin = {own.zone, own.net, own.node, 0};
  } else {
    auto from = ParseAddressEntry(fromText, config_.SystemAddress);
    if (!from) return FormRefusal{ids::FromAddress, InvalidAddressText(fromText)};
    c.addressing.origin = from->address;
    c.addressing.originDomain = from->domain;
  }
  // These header fields take just net and node; zone and point travel in c.addressing.
  c.header.destNet = static_cast<std::uint16_t>(c.addressing.destination.net);
  c.header.destNode = static_cast<std::uint16_t>(c.addressing.destination.node);
  c.header.origNet = static_cast<std::uint16_t>(c.addressing.origin.net);
  c.header.origNode = static_cast<std::uint16_t>(c.addressing.origin.node);
  return c;
}

}  // namespace velmora::compose
