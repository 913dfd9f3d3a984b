/*
 * Prepares messages to be passed on, in two ways. ForwardForm fills the netmail boxes from the
 * shown message, and its Ok checks them and returns either one finished copy or the box to
 * correct. CopyMachine collects carbon copy recipients, from typed text or from the loaded user
 * list, and its Done writes one copy for each of them. Both pass the source's attributes through
 * PassedOnAttributes, so a copy starts out as a local, unsent message without file bits.
 */
#include "velmora/output/forward_copy.h"

#include <array>

#include "platform/dos/ascii.h"
#include "platform/dos/file.h"
#include "velmora/compose/address_entry.h"
#include "velmora/compose/matrix_msg_form.h"
#include "velmora/config/user_list.h"
#include "velmora/msgbase/address.h"

namespace velmora::output {

namespace {

using namespace msgbase::attr;
constexpr std::uint16_t kSendsFiles = File | FileRequest | UpdateRequest;
constexpr std::size_t kUserLineLimit = 255;
constexpr std::size_t kUserListReadLimit = 4u << 20;

std::string Cut(std::string_view text, std::size_t width) {
  return std::string(text.substr(0, width));
}

// The domain is shown only when the domain line was read and named an origin domain; otherwise the
// plain address is used.
std::string OriginText(const compose::ShownMessage& shown) {
  const msgbase::MessageAddressing& a = shown.addressing;
  if (a.domainLineRead && !a.originDomain.empty())
    return msgbase::FormatAddressWithDomain(a.origin, a.originDomain);
  return msgbase::FormatAddress(a.origin);
}

// Splits at blanks, CR and LF, and runs of them count as one break: "A.ZIP  B.ZIP" followed by CR
// LF gives two names. A tab is not a separator and stays in the name.
std::vector<std::string> FileNames(std::string_view text) {
  std::vector<std::string> names;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\r' || text[i] == '\n')) ++i;
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\r' && text[end] != '\n') ++end;
    // Separators at the end of the text leave an empty stretch, which must not become a name.
    if (end > i) names.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return names;
}

}  // namespace

// Sets Local and clears Sent and the three file bits; other bits pass through. A source with Sent
// and File set therefore yields Local alone.
std::uint16_t PassedOnAttributes(std::uint16_t sourceAttribute) {
  return static_cast<std::uint16_t>((sourceAttribute | Local) & ~(Sent | kSendsFiles));
}

ForwardForm::ForwardForm(const config::SystemConfig& config, bool userListExists,
                         const compose::ShownMessage& shown, std::size_t area,
                         const std::optional<LastForward>& last)
    : NetmailFields(config, compose::MatrixMsgForm::Boxes(),
                    PassedOnAttributes(shown.header.attribute), userListExists),
      shown_(shown),
      area_(area) {
  text_[compose::ids::From] = msgbase::FieldText(shown.header.fromName);
  text_[compose::ids::FromAddress] = OriginText(shown);
  // When the same message of the same area is forwarded again, the recipient entered last time is
  // offered in place of the source's own.
  if (last && last->area == area && last->number == shown.number) {
    text_[compose::ids::To] = last->toName;
    text_[compose::ids::ToAddress] = last->toAddress;
  } else {
    text_[compose::ids::To] = msgbase::FieldText(shown.header.toName);
    text_[compose::ids::ToAddress] = msgbase::FormatAddress(shown.addressing.destination);
  }
  text_[compose::ids::Subject] = msgbase::FieldText(shown.header.subject);
  // Creates an empty entry, because Ok reads this box with at(), which throws when the key is
  // missing.
  text_[compose::ids::Files];
  focus_ = compose::ids::To;
}

// Checks the boxes in the order From, To, then files or subject, and stops at the first refusal,
// which names the box at fault. `last` is changed only after the checks have passed, so a refused
// form leaves the remembered recipient as it was.
std::variant<compose::MessageCopy, compose::FormRefusal> ForwardForm::Ok(
    const compose::FileCheck& exists, std::optional<LastForward>& last) const {
  namespace ids = compose::ids;
  compose::MessageCopy copy;
  copy.mode = compose::CopyMode::Forward;
  msgbase::MessageHeader& h = copy.header;
  h.writtenStamp = shown_.header.writtenStamp;
  h.timesRead = shown_.header.timesRead;

  const std::string& from = text_.at(ids::From);
  if (from.empty()) return compose::FormRefusal{ids::From, "Can't forward message - need author!"};
  msgbase::SetFieldText(h.fromName, Cut(from, compose::kNameLimit));
  const std::string& fromAddress = text_.at(ids::FromAddress);
  // A blank address is no error here: the origin falls back to the system's own address, and a
  // blank destination further down to BossAddress.
  if (plat::dos::trimBlanks(fromAddress).empty()) {
    copy.addressing.origin = config_.SystemAddress;
  } else {
    auto parsed = compose::ParseAddressEntry(fromAddress, config_.SystemAddress);
    if (!parsed)
      return compose::FormRefusal{ids::FromAddress, compose::InvalidAddressText(fromAddress)};
    copy.addressing.origin = parsed->address;
    copy.addressing.originDomain = parsed->domain;
  }

  const std::string& to = text_.at(ids::To);
  if (to.empty()) return compose::FormRefusal{ids::To, "Can't forward message - need recipient!"};
  msgbase::SetFieldText(h.toName, Cut(to, compose::kNameLimit));
  const std::string& toAddress = text_.at(ids::ToAddress);
  if (plat::dos::trimBlanks(toAddress).empty()) {
    copy.addressing.destination = config_.BossAddress;
  } else {
    auto parsed = compose::ParseAddressEntry(toAddress, config_.SystemAddress);
    if (!parsed)
      return compose::FormRefusal{ids::ToAddress, compose::InvalidAddressText(toAddress)};
    copy.addressing.destination = parsed->address;
    copy.addressing.destinationDomain = parsed->domain;
  }

  // In file mode the names from the Files box become the subject, and the Subject box is not read.
  if (fileMode()) {
    const std::vector<std::string> names = FileNames(text_.at(ids::Files));
    if (names.empty())
      return compose::FormRefusal{ids::Files, "Can't forward message - need filename!"};
    std::string joined;
    for (const std::string& name : names) {
      // The disk is checked only when File is set, so names in a pure request need not exist here.
      // Without a check function, a name counts as not found.
      if ((attributes_ & File) && !(exists && exists(name)))
        return compose::FormRefusal{ids::Files, "File " + name + " not found!"};
      if (!joined.empty()) joined += ' ';
      joined += name;
    }
    // The joined length includes the blanks between names. Too long a list is refused and not cut,
    // since a cut could leave part of a file name, whereas a plain subject is simply cut to the
    // limit.
    if (joined.size() > compose::kSubjectLimit)
      return compose::FormRefusal{ids::Files, "Too many file names to fit the subject!"};
    msgbase::SetFieldText(h.subject, joined);
  } else {
    const std::string& subject = text_.at(ids::Subject);
    if (subject.empty())
      return compose::FormRefusal{ids::Subject, "Can't forward message - need subject!"};
    msgbase::SetFieldText(h.subject, Cut(subject, compose::kSubjectLimit));
  }

  h.attribute = attributes_;
  // The header repeats net and node of the addresses in 16 bits, so these lines must come after
  // both addresses are settled.
  h.origNet = static_cast<std::uint16_t>(copy.addressing.origin.net);
  h.origNode = static_cast<std::uint16_t>(copy.addressing.origin.node);
  h.destNet = static_cast<std::uint16_t>(copy.addressing.destination.net);
  h.destNode = static_cast<std::uint16_t>(copy.addressing.destination.node);
  copy.sourceToName = msgbase::FieldText(shown_.header.toName);
  copy.sourceDestination = shown_.addressing.destination;
  // The texts are kept as typed, so the constructor can put them back into the boxes unchanged.
  last = LastForward{area_, shown_.number, to, toAddress};
  return copy;
}

// Leaves out the recipient name and the destination net and node, which Done sets for each
// recipient. Header fields not listed here keep their default values.
msgbase::MessageHeader CopyHeader(const msgbase::MessageHeader& source) {
  msgbase::MessageHeader h;
  h.fromName = source.fromName;
  h.subject = source.subject;
  h.dateText = source.dateText;
  h.writtenStamp = source.writtenStamp;
  h.timesRead = source.timesRead;
  h.cost = source.cost;
  h.origNode = source.origNode;
  h.origNet = source.origNet;
  h.attribute = PassedOnAttributes(source.attribute);
  return h;
}

CopyMachine::CopyMachine(const config::SystemConfig& config, const compose::ShownMessage& shown)
    : config_(config), shown_(shown) {}

// The old list is cleared first, so a failed read leaves it empty. A file that was read but holds
// no usable line still returns true.
bool CopyMachine::LoadUserList(std::string_view userListPath) {
  users_.clear();
  const auto bytes = plat::dos::readFile(userListPath, kUserListReadLimit);
  if (!bytes) return false;
  std::string_view rest = *bytes;
  while (!rest.empty() && users_.size() < kMaxCopyUsers) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // A last line without a line feed is still handled: `rest` becomes empty and the loop ends
    // after it.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = line.substr(0, kUserLineLimit);
    // Lines that don't parse are skipped and don't count towards the limit on users.
    if (auto entry = config::ParseUserLine(line))
      users_.push_back(
          {entry->name, msgbase::ParseAddress(entry->addressText, config_.SystemAddress)});
  }
  return true;
}

// A typed name takes precedence over the selected row, which is used only when the name is blank.
// With a name but no address, the address is looked up in the user list file. The same recipient
// can be added twice, as no duplicate check is made.
CopyMachine::AddResult CopyMachine::Select(std::string_view recipient, std::string_view addressText,
                                           std::optional<std::size_t> userRow) {
  if (copies_.size() >= kMaxCarbonCopies) return AddResult::Full;
  const std::string_view name = plat::dos::trimBlanks(recipient);
  if (name.empty()) {
    if (!userRow || *userRow >= users_.size()) return AddResult::NeedAddress;
    copies_.push_back(users_[*userRow]);
    return AddResult::Added;
  }
  std::string address(plat::dos::trimBlanks(addressText));
  if (address.empty()) {
    const auto found = config::FindUserAddress(config_.UserListPath, name);
    if (!found) return AddResult::NeedAddress;
    address = *found;
  }
  const auto parsed = compose::ParseAddressEntry(address, config_.SystemAddress);
  if (!parsed) return AddResult::BadAddress;
  // Only the address is kept; a domain typed with it is not carried into the copy.
  copies_.push_back({std::string(name), parsed->address});
  return AddResult::Added;
}

// A row past the end is ignored.
void CopyMachine::Remove(std::size_t row) {
  if (row < copies_.size()) copies_.erase(copies_.begin() + static_cast<std::ptrdiff_t>(row));
}

std::string CopyMachine::RefusalText(AddResult result, std::string_view addressText) {
  switch (result) {
    case AddResult::Full:
      return "Maximum item count exceeded!";
    case AddResult::NeedAddress:
      return "Can't copy message - need address!";
    case AddResult::BadAddress:
      return compose::InvalidAddressText(addressText);
    // Success has no text, so the caller gets an empty string.
    case AddResult::Added:
      break;
  }
  return {};
}

// Writes the copies in the order they were added and returns the numbers of those that succeeded.
// A failed copy is passed over, so the result can be shorter than the recipient list and its
// positions need not match it.
std::vector<std::uint16_t> CopyMachine::Done(msgbase::AreaTable& table, std::size_t sourceArea,
                                             std::uint16_t sourceNumber, std::size_t targetArea,
                                             msgbase::UserInterface& ui) {
  std::vector<std::uint16_t> written;
  ui.SetBusy(true);
  for (const CarbonCopy& cc : copies_) {
    compose::MessageCopy copy;
    copy.mode = compose::CopyMode::Copy;
    copy.header = CopyHeader(shown_.header);
    msgbase::SetFieldText(copy.header.toName,
                          Cut(config::ListNameToDisplay(cc.name), compose::kNameLimit));
    copy.addressing = shown_.addressing;
    copy.addressing.destination = cc.address;
    // The addressing starts as the source's, so the domain of the source's recipient must be
    // cleared or it would stay beside the new address.
    copy.addressing.destinationDomain.clear();
    copy.header.destNet = static_cast<std::uint16_t>(cc.address.net);
    copy.header.destNode = static_cast<std::uint16_t>(cc.address.node);
    copy.sourceToName = msgbase::FieldText(shown_.header.toName);
    copy.sourceDestination = shown_.addressing.destination;
    if (auto n = compose::WriteMessageCopy(table, sourceArea, sourceNumber, targetArea, copy,
                                           config_, ui))
      written.push_back(*n);
    ui.PumpEvents();
  }
  ui.SetBusy(false);
  // Both lists are emptied even when a copy failed, so another round needs the user list loaded
  // and the recipients chosen again.
  copies_.clear();
  users_.clear();
  return written;
}

}  // namespace velmora::output
