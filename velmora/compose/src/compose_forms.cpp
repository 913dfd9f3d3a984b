/*
 * Holds what the compose dialogs share: reply prefill values, the stamping of new headers, and the
 * state of a netmail form with its boxes, attribute bits and focus. The three file attributes put
 * the form in file mode, where the Files box takes the place of the subject, and the mode is read
 * from the attribute bits, not stored apart. Clicks and text changes alter that state, and
 * TakeNamesAndSubject finally checks it and copies it into a header.
 */
#include "velmora/compose/compose_forms.h"

#include <algorithm>

#include "platform/dos/file.h"
#include "velmora/config/user_list.h"
#include "velmora/msgbase/address.h"
#include "velmora/msgbase/message_box.h"

namespace velmora::compose {
namespace {

using msgbase::attr::File;
using msgbase::attr::FileRequest;
using msgbase::attr::UpdateRequest;
constexpr std::uint16_t kFileModeBits = File | FileRequest | UpdateRequest;
constexpr std::uint16_t kCrashHold = msgbase::attr::Crash | msgbase::attr::Hold;

std::string cut(std::string_view text, std::size_t limit) {
  return std::string(text.substr(0, limit));
}

std::string_view labelFor(std::uint16_t bit) {
  switch (bit) {
    case File:
      return "Attach File";
    case FileRequest:
      return "Requested File";
    default:
      return "Update Req. File";
  }
}

// File names separated by blanks, CRs or LFs.
std::vector<std::string> splitNames(std::string_view text) {
  // Runs of separators count as one and leave no empty names: "a.zip\r\n b.zip" gives "a.zip" and
  // "b.zip", and a text of blanks alone gives an empty list.
  std::vector<std::string> names;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = text.find_first_not_of(" \t\r\n", pos);
    if (start == std::string_view::npos) break;
    std::size_t end = text.find_first_of(" \t\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    names.emplace_back(text.substr(start, end - start));
    pos = end;
  }
  return names;
}

}  // namespace

ReplyPrefill ReplyValues(const ShownMessage& shown) {
  ReplyPrefill p;
  p.toName = std::string(msgbase::FieldText(shown.header.fromName));
  // The address is put together from two places: zone and point from the addressing data, net and
  // node from the header itself.
  msgbase::FidoAddress origin = shown.addressing.origin;
  origin.net = static_cast<std::int16_t>(shown.header.origNet);
  origin.node = static_cast<std::int16_t>(shown.header.origNode);
  p.toAddress = msgbase::FormatAddress(origin);
  p.subject = std::string(msgbase::FieldText(shown.header.subject));
  p.replyTo = shown.number;
  return p;
}

bool RegularFileExists(std::string_view path) { return plat::dos::fileExists(path); }

void DateNewHeader(msgbase::MessageHeader& header, const plat::dos::LocalTime& now) {
  header.timesRead = 0;
  header.cost = 0;
  header.nextReply = 0;
  msgbase::StampWrittenNow(header, now);
}

NetmailFields::NetmailFields(const config::SystemConfig& config,
                             std::span<const std::uint16_t> boxes, std::uint16_t attributes,
                             bool userListShown)
    : config_(config), boxes_(boxes), attributes_(attributes), userListShown_(userListShown) {
  // Creates an entry for each text box. setText ignores ids that have no entry, and the at() calls
  // made later would throw without one.
  for (std::uint16_t id :
       {ids::From, ids::To, ids::Subject, ids::FromAddress, ids::ToAddress, ids::Files})
    text_[id] = "";
  // The order decides which bit wins when several are set: with File and UpdateRequest both on,
  // File stays and the other is cleared.
  for (std::uint16_t bit : {File, FileRequest, UpdateRequest})
    if (attributes_ & bit) {
      // Only one of the three at a time.
      attributes_ = static_cast<std::uint16_t>((attributes_ & ~kFileModeBits) | bit);
      filesLabel_ = std::string(labelFor(bit));
      break;
    }
}

std::string NetmailFields::text(std::uint16_t id) const {
  auto it = text_.find(id);
  return it == text_.end() ? std::string() : it->second;
}

void NetmailFields::setText(std::uint16_t id, std::string_view text) {
  if (text_.contains(id)) text_[id] = std::string(text);
}

bool NetmailFields::fileMode() const { return (attributes_ & kFileModeBits) != 0; }

bool NetmailFields::enabled(std::uint16_t id) const {
  if (id == ids::Subject) return !fileMode();
  if (id == ids::Files) return fileMode();
  return true;
}

bool NetmailFields::checked(std::uint16_t id) const {
  if (id < ids::FirstAttribute || id > ids::FirstAttribute + 15) return false;
  // The shift binds tighter than the '&', so id FirstAttribute + 4 tests bit 4. The range check
  // above keeps the shift within the 16 attribute bits.
  return (attributes_ >> (id - ids::FirstAttribute) & 1u) != 0;
}

// Drops any other file bit first, so clicking from one file mode straight into another works. The
// Files text survives such a change; only the subject is emptied, as its box is disabled in this
// mode.
void NetmailFields::EnterFileMode(std::uint16_t bit) {
  attributes_ = static_cast<std::uint16_t>((attributes_ & ~kFileModeBits) | bit);
  text_[ids::Subject].clear();
  filesLabel_ = std::string(labelFor(bit));
  focus_ = ids::Files;
}

void NetmailFields::LeaveFileMode() {
  attributes_ = static_cast<std::uint16_t>(attributes_ & ~kFileModeBits);
  text_[ids::Files].clear();
  filesLabel_ = std::string(kDefaultFilesLabel);
  focus_ = ids::Subject;
}

bool NetmailFields::Click(std::uint16_t id) {
  // Must come before the shift: only ids of the form's own boxes are turned into a bit number.
  if (std::find(boxes_.begin(), boxes_.end(), id) == boxes_.end()) return false;
  const auto bit = static_cast<std::uint16_t>(1u << (id - ids::FirstAttribute));
  const bool on = (attributes_ & bit) == 0;
  if (bit & kFileModeBits) {
    if (on)
      EnterFileMode(bit);
    else
      LeaveFileMode();
    return true;
  }
  // Crash and Hold exclude each other. With Hold on, a click on Crash clears both here and the XOR
  // below then sets Crash. When a bit is being switched off this step is skipped and the XOR just
  // clears it.
  if (on && (bit & kCrashHold)) attributes_ = static_cast<std::uint16_t>(attributes_ & ~kCrashHold);
  attributes_ ^= bit;
  return true;
}

std::optional<std::uint16_t> NetmailFields::CompleteFromUserList(std::uint16_t lostFocus) {
  if (!userListShown_ || config_.UserListPath.empty()) return std::nullopt;
  if (lostFocus != ids::To && lostFocus != ids::ToAddress) return std::nullopt;
  const std::uint16_t other = lostFocus == ids::To ? ids::ToAddress : ids::To;
  // Only an empty partner box is filled, so an address or name already typed is never overwritten
  // by the lookup.
  if (text_[lostFocus].empty() || !text_[other].empty()) return std::nullopt;
  std::optional<std::string> found =
      lostFocus == ids::To
          ? config::FindUserAddress(config_.UserListPath, text_[lostFocus])
          : config::FindUserName(config_.UserListPath, text_[lostFocus], config_.SystemAddress);
  if (!found || found->empty()) return std::nullopt;
  text_[other] = *found;
  // The id returned is that of the box that was filled, not of the one that lost the focus.
  return other;
}

void NetmailFields::UserListChosen(std::string_view listName, const msgbase::FidoAddress& address) {
  text_[ids::To] = config::ListNameToDisplay(listName);
  text_[ids::ToAddress] = msgbase::FormatAddress(address);
  focus_ = fileMode() ? ids::Files : ids::Subject;
}

// Fields are written to the header as they pass, so after a refusal it may be half filled; pass a
// working copy, as EditMsgForm::Ok does, and drop it on refusal. Checks run From, To, then subject
// or files, and the refusal carries the id of the box at fault.
std::optional<FormRefusal> NetmailFields::TakeNamesAndSubject(msgbase::MessageHeader& header,
                                                              std::string_view noSubjectText,
                                                              const FileCheck& exists) const {
  const std::string& from = text_.at(ids::From);
  if (from.empty()) return FormRefusal{ids::From, "Can't create message - no From entry!"};
  msgbase::SetFieldText(header.fromName, cut(from, kNameLimit));
  const std::string& to = text_.at(ids::To);
  if (to.empty()) return FormRefusal{ids::To, "Can't create message - no To entry!"};
  msgbase::SetFieldText(header.toName, cut(to, kNameLimit));
  if (!fileMode()) {
    const std::string& subject = text_.at(ids::Subject);
    if (subject.empty()) return FormRefusal{ids::Subject, std::string(noSubjectText)};
    msgbase::SetFieldText(header.subject, cut(subject, kSubjectLimit));
    return std::nullopt;
  }
  const std::vector<std::string> names = splitNames(text_.at(ids::Files));
  if (names.empty()) return FormRefusal{ids::Files, "Can't create message - no file name!"};
  std::string joined;
  for (const std::string& name : names) {
    // Only attached files must exist here; the names in the two request modes are taken without a
    // lookup.
    if ((attributes_ & File) && !exists(name))
      return FormRefusal{ids::Files, msgbase::FormatBoxText("File %s not found!", name.c_str())};
    if (!joined.empty()) joined += ' ';
    joined += name;
  }
  // What is stored is what was checked: the names must fit the subject field whole.
  if (joined.size() > kSubjectLimit)
    return FormRefusal{ids::Files, "Can't create message - file names too long!"};
  // In file mode the header's subject field carries the file names, joined by single blanks
  // whatever separated them in the box.
  msgbase::SetFieldText(header.subject, joined);
  return std::nullopt;
}

}  // namespace velmora::compose
