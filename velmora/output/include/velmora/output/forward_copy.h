#pragma once
// Forwarding the message on screen ("MatrixMsg" in its forward form, caption
// "Foward Message") and the copy machine ("Copy", "The Copy Machine"): the
// headers they prepare and the recipient list, written through
// compose::WriteMessageCopy.
//
// Neither keeps the thread links of the source (numbers of another area) or
// SENT; both add LOCAL. File attach, file request and update request are
// dropped: the names in a received subject are no local files to send. A
// forward may check File Attach again, and then names files that must exist.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/compose/compose_forms.h"
#include "velmora/compose/message_copy.h"

namespace velmora::output {

inline constexpr std::string_view kForwardCaption = "Foward Message";
inline constexpr std::string_view kCopyCaption = "The Copy Machine";
inline constexpr std::size_t kMaxCarbonCopies = 100;
inline constexpr std::size_t kMaxCopyUsers = 8000;

// The attributes a forward or copy starts with.
std::uint16_t PassedOnAttributes(std::uint16_t sourceAttribute);

// The recipient of the most recent forward, for the next forward of the same
// message in the same area.
struct LastForward {
  std::size_t area = 0;
  std::uint16_t number = 0;
  std::string toName;
  std::string toAddress;
};

class ForwardForm : public compose::NetmailFields {
 public:
  ForwardForm(const config::SystemConfig& config, bool userListExists,
              const compose::ShownMessage& shown, std::size_t area,
              const std::optional<LastForward>& last);

  std::string_view caption() const { return kForwardCaption; }
  // OK, in order: From, To, the file names or the subject, then the addresses
  // (empty From: the own address; empty To: BossAddress). On success `last`
  // remembers the recipient.
  std::variant<compose::MessageCopy, compose::FormRefusal> Ok(
      const compose::FileCheck& exists, std::optional<LastForward>& last) const;

 private:
  compose::ShownMessage shown_;
  std::size_t area_;
};

// The copy machine's header for the message on screen (toName and the
// destination are set per recipient).
msgbase::MessageHeader CopyHeader(const msgbase::MessageHeader& source);

struct CarbonCopy {
  std::string name;  // as listed ("Smith, John" or as typed)
  msgbase::FidoAddress address;
};

// The copy machine's two lists: the user list to pick from and the carbon
// copies (at most 100).
class CopyMachine {
 public:
  CopyMachine(const config::SystemConfig& config, const compose::ShownMessage& shown);

  // Reads up to 8000 entries of the user list; false when it cannot be read
  // (the pick list is then disabled and the focus goes to Recipient).
  bool LoadUserList(std::string_view userListPath);
  const std::vector<CarbonCopy>& users() const { return users_; }
  const std::vector<CarbonCopy>& copies() const { return copies_; }

  enum class AddResult { Added, Full, NeedAddress, BadAddress };
  // Select: the typed recipient with its address (an empty address is looked
  // up in the user list by name), or without a typed name the chosen user
  // list entry. Full: "Maximum item count exceeded!" with a beep.
  AddResult Select(std::string_view recipient, std::string_view addressText,
                   std::optional<std::size_t> userRow);
  void Remove(std::size_t row);
  // The box for a refused Select.
  static std::string RefusalText(AddResult result, std::string_view addressText);

  // Done: one copy per carbon copy in list order ("Smith, John" addressed as
  // "John Smith"). Returns the numbers written; the lists are emptied.
  std::vector<std::uint16_t> Done(msgbase::AreaTable& table, std::size_t sourceArea,
                                  std::uint16_t sourceNumber, std::size_t targetArea,
                                  msgbase::UserInterface& ui);

 private:
  const config::SystemConfig& config_;
  compose::ShownMessage shown_;
  std::vector<CarbonCopy> users_;
  std::vector<CarbonCopy> copies_;
};

}  // namespace velmora::output
