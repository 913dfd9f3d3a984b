#pragma once
// "UserList" ("User Retrieval"): the sysops of FidoUser.Lst to pick from.
#include <optional>

#include "platform/win/handles.h"
#include "velmora/config/user_list.h"

namespace velmora::compose {

inline constexpr std::uint16_t kUserListLabel = 901, kUserListBox = 980;

// The chosen entry (its name in list form), or nothing on Cancel or when the
// list cannot be read.
std::optional<config::UserPickList::Entry> RunUserListDialog(plat::Window owner,
                                                             const config::SystemConfig& config);

}  // namespace velmora::compose
