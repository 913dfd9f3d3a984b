/*
 * Models the dialog for entering a message in an echo or local area. The constructor takes
 * defaults from the configuration and, for a reply, values from the message shown; setText and
 * Click then change them, and Ok builds the finished message or names the box that stops it. Ok
 * changes nothing in the form, so it can be called again after a refusal.
 */
#include "velmora/compose/echo_msg_form.h"

namespace velmora::compose {
namespace {

std::string cut(std::string_view text, std::size_t limit) {
  return std::string(text.substr(0, limit));
}

}  // namespace

EchoMsgForm::EchoMsgForm(const config::SystemConfig& config, msgbase::AreaKind kind,
                         ComposeKind compose, const ShownMessage* shown)
    : config_(config) {
  const bool echo = kind == msgbase::AreaKind::Echo;
  // The Local bit is added whatever the configured defaults say, and neither of the two check
  // boxes can remove it.
  attributes_ = static_cast<std::uint16_t>(
      (echo ? config.EchoMsgDefaults : config.LocalMsgDefaults) | msgbase::attr::Local);
  caption_ = echo ? "Enter an Echo Message" : "Enter a Local Message";
  from_ = config.SystemOperator;
  // Both conditions are needed: a reply kind without a shown message keeps the caption of a new
  // message and leaves To and Subject empty.
  if (IsReply(compose) && shown) {
    to_ = std::string(msgbase::FieldText(shown->header.fromName));
    subject_ = std::string(msgbase::FieldText(shown->header.subject));
    replyTo_ = shown->number;
    focus_ = ids::Subject;
    caption_ = compose == ComposeKind::QuotedReply ? "Quoted Reply" : "Reply to a Message";
  }
}

std::string EchoMsgForm::text(std::uint16_t id) const {
  switch (id) {
    case ids::From:
      return from_;
    case ids::To:
      return to_;
    case ids::Subject:
      return subject_;
    default:
      return "";
  }
}

void EchoMsgForm::setText(std::uint16_t id, std::string_view text) {
  if (id == ids::From) from_ = std::string(text);
  if (id == ids::To) to_ = std::string(text);
  if (id == ids::Subject) subject_ = std::string(text);
}

bool EchoMsgForm::checked(std::uint16_t id) const {
  if (id == ids::EchoPrivate) return (attributes_ & msgbase::attr::Private) != 0;
  if (id == ids::EchoRead) return (attributes_ & msgbase::attr::Read) != 0;
  return false;
}

void EchoMsgForm::Click(std::uint16_t id) {
  // Toggles the bit; the other attribute bits from the defaults stay as they were and reach the
  // header in Ok.
  if (id == ids::EchoPrivate) attributes_ ^= msgbase::attr::Private;
  if (id == ids::EchoRead) attributes_ ^= msgbase::attr::Read;
}

FormResult EchoMsgForm::Ok(const plat::dos::LocalTime& now) const {
  Composed c;
  // The boxes are checked in the order From, To, Subject, so with several empty the first one is
  // reported.
  if (from_.empty()) return FormRefusal{ids::From, "Can't create message - no From entry!"};
  msgbase::SetFieldText(c.header.fromName, cut(from_, kNameLimit));
  if (to_.empty()) return FormRefusal{ids::To, "Can't create message - no To entry!"};
  msgbase::SetFieldText(c.header.toName, cut(to_, kNameLimit));
  if (subject_.empty())
    return FormRefusal{ids::Subject, "Can't create message - no Subject matter!"};
  // Overlong text is not refused but cut to the size of its field, as with the two names above.
  msgbase::SetFieldText(c.header.subject, cut(subject_, kSubjectLimit));
  c.header.attribute = attributes_;
  c.header.replyTo = replyTo_;
  DateNewHeader(c.header, now);
  const msgbase::FidoAddress& own = config_.SystemAddress;
  c.header.origNet = static_cast<std::uint16_t>(own.net);
  c.header.origNode = static_cast<std::uint16_t>(own.node);
  c.addressing.origin = own;
  // Such a message has no single addressee: the destination gets the system's own zone and zeros
  // for the rest.
  c.addressing.destination = {own.zone, 0, 0, 0};
  return c;
}

}  // namespace velmora::compose
