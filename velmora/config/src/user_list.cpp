/*
 * Reads a text list of users, one name and address to a line, and serves both a pick list and
 * lookups in either direction. ForEachUserLine reads the file and passes each line that
 * ParseUserLine accepts to a callback, which can end the walk. The list stores names as "Last,
 * First", so lookups convert with ListNameToDisplay and DisplayNameToList. Nothing is cached
 * between lookups: each one reads the file again.
 */
#include "velmora/config/user_list.h"

#include "platform/dos/file.h"
#include "platform/dos/textfile.h"
#include "text_lines.h"

namespace velmora::config {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

// Every entry of the file, in order, until `visit` returns false.
template <typename Visit>
bool ForEachUserLine(std::string_view path, Visit visit) {
  // False means that the file could not be read. A walk ended early by the callback still returns
  // true.
  auto bytes = plat::dos::readFile(path);
  if (!bytes) return false;
  auto reader = plat::dos::TextReader::fromBytes(std::move(*bytes));
  while (auto line = detail::ReadCutLine(reader, 255)) {
    auto entry = ParseUserLine(*line);
    if (entry && !visit(*entry)) break;
  }
  return true;
}

}  // namespace

// "Doe, Jane  2:250/10@net" gives the name "Doe, Jane" and the address "2:250/10".
std::optional<UserListLine> ParseUserLine(std::string_view line) {
  line = TrimRight(line);
  // The empty test must come first, as line[0] needs a character. Lines starting with a blank,
  // digit or punctuation mark are not entries.
  if (line.empty() || !plat::dos::asciiIsAlpha(line[0])) return std::nullopt;
  // Only a space separates name and address; a line whose sole separator is a tab is rejected.
  const std::size_t lastBlank = line.find_last_of(' ');
  if (lastBlank == std::string_view::npos) return std::nullopt;
  UserListLine entry;
  entry.name = std::string(TrimRight(line.substr(0, lastBlank)));
  std::string_view address = line.substr(lastBlank + 1);
  // Without an '@', find returns npos and substr keeps the whole address.
  address = address.substr(0, address.find('@'));
  entry.addressText = std::string(address);
  if (entry.name.empty() || entry.addressText.empty()) return std::nullopt;
  return entry;
}

// "Doe, Jane" becomes "Jane Doe"; a name without a comma is returned unchanged.
std::string ListNameToDisplay(std::string_view listName) {
  const std::size_t comma = listName.find(',');
  if (comma == std::string_view::npos) return std::string(listName);
  std::string display(detail::SkipBlanks(listName.substr(comma + 1)));
  display += ' ';
  display += listName.substr(0, comma);
  return display;
}

// The last word is taken as the surname: "Jane Van Doe" becomes "Doe, Jane Van". A single word
// stays as it is.
std::string DisplayNameToList(std::string_view displayName) {
  displayName = TrimRight(TrimLeft(displayName));
  const std::size_t lastBlank = displayName.find_last_of(' ');
  if (lastBlank == std::string_view::npos) return std::string(displayName);
  std::string list(displayName.substr(lastBlank + 1));
  list += ", ";
  list += TrimRight(displayName.substr(0, lastBlank));
  return list;
}

// The old list and label go first, so a failed load leaves both empty.
bool UserPickList::Load(std::string_view userListPath, const FidoAddress& systemAddress) {
  entries_.clear();
  label_.reset();
  const bool opened = ForEachUserLine(userListPath, [&](const UserListLine& line) {
    entries_.push_back(
        {line.name, velmora::msgbase::ParseAddress(line.addressText, systemAddress)});
    // Tested after the push, so the list stops at exactly kMaxPickListEntries.
    return entries_.size() < kMaxPickListEntries;
  });
  if (!opened) return false;
  // A path without a separator leaves the label unset; otherwise the label includes the separator
  // before the file name.
  if (auto slash = userListPath.find_last_of("\\/"); slash != std::string_view::npos)
    label_ = "Names in " + std::string(userListPath.substr(slash));
  return true;
}

// A valid choice uses up the list, so another needs a new Load. The entry is copied before clear
// destroys it. A bad index leaves the list alone.
std::optional<UserPickList::Entry> UserPickList::Choose(std::size_t index) {
  if (index >= entries_.size()) return std::nullopt;
  Entry chosen = entries_[index];
  entries_.clear();
  return chosen;
}

std::optional<std::string> FindUserName(std::string_view userListPath, std::string_view addressText,
                                        const FidoAddress& systemAddress) {
  const FidoAddress wanted = velmora::msgbase::ParseAddress(addressText, systemAddress);
  std::optional<std::string> found;
  ForEachUserLine(userListPath, [&](const UserListLine& line) {
    const FidoAddress a = velmora::msgbase::ParseAddress(line.addressText, systemAddress);
    // The point is not compared, so a point's address finds the first entry for its node.
    if (a.zone == wanted.zone && a.net == wanted.net && a.node == wanted.node) {
      found = ListNameToDisplay(line.name);
      return false;
    }
    return true;
  });
  return found;
}

// Returns the address as text, as it stands in the list but without the '@' part. An unreadable
// file gives nullopt, like a name not found.
std::optional<std::string> FindUserAddress(std::string_view userListPath,
                                           std::string_view displayName) {
  const std::string wanted = DisplayNameToList(displayName);
  std::optional<std::string> found;
  ForEachUserLine(userListPath, [&](const UserListLine& line) {
    if (plat::dos::asciiEqualNoCase(line.name, wanted)) {
      found = line.addressText;
      return false;
    }
    return true;
  });
  return found;
}

}  // namespace velmora::config
