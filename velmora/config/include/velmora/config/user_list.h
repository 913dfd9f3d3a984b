#pragma once
// The user list FidoUser.Lst: one sysop a line, "Last, First   ZONE:NET/NODE[@domain]".
// A line that does not begin with a letter is not an entry. The name is the
// text before the line's last blank, trailing blanks removed; the address is
// the last word up to an '@'.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/config/system_config.h"

namespace velmora::config {

inline constexpr std::size_t kMaxPickListEntries = 5000;

struct UserListLine {
  std::string name;         // list form: "Smith, John"
  std::string addressText;  // without the domain
};
std::optional<UserListLine> ParseUserLine(std::string_view line);

// "Smith, John" -> "John Smith"; a name without a comma is kept.
std::string ListNameToDisplay(std::string_view listName);
// "John Smith" -> "Smith, John"; a one-word name is kept.
std::string DisplayNameToList(std::string_view displayName);

// The "UserList" pick list ("User Retrieval").
class UserPickList {
 public:
  static constexpr std::string_view kResource = "UserList";
  static constexpr std::string_view kCaption = "User Retrieval";

  // Reads up to 5000 entries; false when the file cannot be opened.
  bool Load(std::string_view userListPath, const FidoAddress& systemAddress);

  struct Entry {
    std::string name;
    FidoAddress address;
  };
  const std::vector<Entry>& entries() const { return entries_; }
  // Label 901: "Names in %s" with the file name from its last backslash (or,
  // for a host path, slash) on, when the name has one.
  const std::optional<std::string>& label() const { return label_; }
  // The entry chosen with OK or a double click; the list is emptied.
  std::optional<Entry> Choose(std::size_t index);

 private:
  std::vector<Entry> entries_;
  std::optional<std::string> label_;
};

// Completion for the netmail dialogs: the display name of the first entry with
// the same zone, net and node, and the address word of the first entry whose
// name equals the list form of `displayName` (case ignored).
std::optional<std::string> FindUserName(std::string_view userListPath, std::string_view addressText,
                                        const FidoAddress& systemAddress);
std::optional<std::string> FindUserAddress(std::string_view userListPath,
                                           std::string_view displayName);

}  // namespace velmora::config
