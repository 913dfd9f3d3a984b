#pragma once
// What the composition dialogs share: the message on screen they start from,
// the result of OK, the control ids, and the netmail fields with their
// attribute boxes ("MatrixMsg" and "EditMsg").
//
// Every form works on its own copy: the header of the message on screen is
// only read, and what OK gives is committed by the caller.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/dos/clock.h"
#include "velmora/config/system_config.h"
#include "velmora/msgbase/control_lines.h"
#include "velmora/msgbase/message_header.h"

namespace velmora::compose {

namespace ids {
inline constexpr std::uint16_t From = 990, To = 991, Subject = 992, FromAddress = 993,
                               ToAddress = 994, Files = 995, FilesLabel = 996, UserListButton = 928,
                               UserListLabel = 929;
// The attribute boxes of the netmail dialogs stand for bit (id - 900).
inline constexpr std::uint16_t FirstAttribute = 900;
inline constexpr std::uint16_t EchoPrivate = 931, EchoRead = 932;
}  // namespace ids

inline constexpr std::size_t kNameLimit = 35;
inline constexpr std::size_t kSubjectLimit = 71;

enum class ComposeKind { New, Reply, QuotedReply, Another };
inline bool IsReply(ComposeKind k) {
  return k == ComposeKind::Reply || k == ComposeKind::QuotedReply;
}

// The message on screen.
struct ShownMessage {
  msgbase::MessageHeader header;
  msgbase::MessageAddressing addressing;
  std::uint16_t number = 0;
};

// What a reply takes over from the message on screen.
struct ReplyPrefill {
  std::string toName;
  std::string toAddress;  // its origin: zone and point from the control lines
  std::string subject;
  std::uint16_t replyTo = 0;
};
ReplyPrefill ReplyValues(const ShownMessage& shown);

// A refused OK: the box to focus (its text selected) and the warning to show.
struct FormRefusal {
  std::uint16_t control = 0;
  std::string text;
  bool operator==(const FormRefusal&) const = default;
};

// A confirmed dialog: the new header and addresses.
struct Composed {
  msgbase::MessageHeader header;
  msgbase::MessageAddressing addressing;
};
using FormResult = std::variant<Composed, FormRefusal>;

// What editing a new message starts from.
struct Draft {
  Composed composed;
  ComposeKind kind = ComposeKind::New;
  std::string text;  // empty, or the quote of a quoted reply
};

// Whether a file name given for an attach is a regular file that exists.
using FileCheck = std::function<bool(std::string_view)>;
bool RegularFileExists(std::string_view path);

// timesRead, cost, arrivedStamp and nextReply 0; dateText and writtenStamp now.
void DateNewHeader(msgbase::MessageHeader& header, const plat::dos::LocalTime& now);

// The boxes and attribute word shared by "MatrixMsg" and "EditMsg".
class NetmailFields {
 public:
  static constexpr std::string_view kDefaultFilesLabel = "Freq/Att/Updt File";

  std::string text(std::uint16_t id) const;
  void setText(std::uint16_t id, std::string_view text);
  bool enabled(std::uint16_t id) const;
  bool checked(std::uint16_t id) const;
  std::span<const std::uint16_t> attributeBoxes() const { return boxes_; }
  std::uint16_t attributes() const { return attributes_; }
  const std::string& filesLabel() const { return filesLabel_; }
  bool userListShown() const { return userListShown_; }
  // Where the focus goes now (after opening or the last click).
  std::uint16_t focus() const { return focus_; }
  bool fileMode() const;
  const config::SystemConfig& config() const { return config_; }

  // A click on one of the attribute boxes; false for any other id.
  bool Click(std::uint16_t id);
  // When To or the destination address has lost the focus holding text while
  // the other is empty: the other is looked up in the user list. The id of the
  // box filled, or nothing.
  std::optional<std::uint16_t> CompleteFromUserList(std::uint16_t lostFocus);
  // The user list's choice (the name in list form, "Smith, John").
  void UserListChosen(std::string_view listName, const msgbase::FidoAddress& address);

 protected:
  NetmailFields(const config::SystemConfig& config, std::span<const std::uint16_t> boxes,
                std::uint16_t attributes, bool userListShown);
  // Names, then the subject or the file names, into the header.
  std::optional<FormRefusal> TakeNamesAndSubject(msgbase::MessageHeader& header,
                                                 std::string_view noSubjectText,
                                                 const FileCheck& exists) const;
  void EnterFileMode(std::uint16_t bit);
  void LeaveFileMode();

  const config::SystemConfig& config_;
  std::map<std::uint16_t, std::string> text_;
  std::span<const std::uint16_t> boxes_;
  std::uint16_t attributes_ = 0;
  std::string filesLabel_{kDefaultFilesLabel};
  bool userListShown_ = true;
  std::uint16_t focus_ = ids::To;
};

}  // namespace velmora::compose
