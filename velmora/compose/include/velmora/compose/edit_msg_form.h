#pragma once
// "EditMsg": the header of the message on screen, saved again at once under
// its own number (and dated anew).
#include "velmora/compose/compose_forms.h"

namespace velmora::compose {

class EditMsgForm : public NetmailFields {
 public:
  static constexpr std::string_view kResource = "EditMsg";

  // Every attribute box toggles its bit: Private, Kill/Sent, Read, Crash, File
  // Attach, File Req, Hold, Update Req, Audit Trail, Receipt, Receipt Req, In
  // Transit, Sent, Orphan, Local.
  static std::span<const std::uint16_t> Boxes();

  // Areas 0 and 1 edit both addresses ("Edit Matrix Message Header", the user
  // list button while the list exists); other areas do not ("Edit Echo Area
  // Message Header", no button).
  EditMsgForm(const config::SystemConfig& config, std::size_t areaIndex, bool userListExists,
              const ShownMessage& shown);

  const std::string& caption() const { return caption_; }

  // An attach whose names still are the subject of the message on screen (a
  // received message names files of the sender's system, not ours) needs the
  // user's word before it is saved: the question to ask, or nothing.
  std::optional<std::string> AttachConfirmation() const;

  // OK: names, the subject (the file names for an attach or request), the new
  // date; in areas 0 and 1 both addresses, else the own address as origin.
  FormResult Ok(const plat::dos::LocalTime& now, const FileCheck& exists) const;

 private:
  std::string caption_;
  std::size_t areaIndex_;
  msgbase::MessageHeader original_;
  std::string originalSubject_;
  msgbase::MessageAddressing addressing_;
};

}  // namespace velmora::compose
