#pragma once
// "MatrixMsg": a new netmail message, a reply in netmail, or another message
// to the same place. From and its address, To and its address, the subject or
// the files of an attach or request, and the attributes.
#include "velmora/compose/compose_forms.h"

namespace velmora::compose {

class MatrixMsgForm : public NetmailFields {
 public:
  static constexpr std::string_view kResource = "MatrixMsg";
  static constexpr std::string_view kCaption = "Enter a Matrix Message";

  // The attribute boxes: Private, Kill/Sent, Crash, File Attach, Hold, Update
  // Req, Receipt, Receipt Req, Sent, File Req.
  static std::span<const std::uint16_t> Boxes();

  // The working attributes are NetMsgDefaults with LOCAL; From is the sysop at
  // the own address. A reply takes To, its address and the subject from the
  // message on screen (the subject never goes into the file box: names from a
  // received message are no local files to send).
  MatrixMsgForm(const config::SystemConfig& config, bool userListExists, ComposeKind kind,
                const ShownMessage* shown);

  const std::string& caption() const { return caption_; }

  // OK, tested in order: From, To, the file names (or the subject), the
  // destination address, the origin address.
  FormResult Ok(const plat::dos::LocalTime& now, const FileCheck& exists) const;

 private:
  std::string caption_{kCaption};
  std::uint16_t replyTo_ = 0;
};

}  // namespace velmora::compose
