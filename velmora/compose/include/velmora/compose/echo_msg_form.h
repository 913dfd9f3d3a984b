#pragma once
// "EchoMsg": a new message, reply or another message in an echo or local
// area. Names, subject, Private and Read; the origin is always our own.
#include "velmora/compose/compose_forms.h"
#include "velmora/compose/quote.h"
#include "velmora/msgbase/area_kind.h"

namespace velmora::compose {

class EchoMsgForm {
 public:
  static constexpr std::string_view kResource = "EchoMsg";

  // Echo areas take EchoMsgDefaults, other areas LocalMsgDefaults; LOCAL is
  // always added.
  EchoMsgForm(const config::SystemConfig& config, msgbase::AreaKind kind, ComposeKind compose,
              const ShownMessage* shown);

  const std::string& caption() const { return caption_; }
  std::string text(std::uint16_t id) const;
  void setText(std::uint16_t id, std::string_view text);
  bool checked(std::uint16_t id) const;
  void Click(std::uint16_t id);  // 931 Private, 932 Read
  std::uint16_t focus() const { return focus_; }
  std::uint16_t attributes() const { return attributes_; }

  FormResult Ok(const plat::dos::LocalTime& now) const;

 private:
  const config::SystemConfig& config_;
  std::string caption_;
  std::string from_, to_, subject_;
  std::uint16_t attributes_ = 0;
  std::uint16_t replyTo_ = 0;
  std::uint16_t focus_ = ids::To;
};

}  // namespace velmora::compose
