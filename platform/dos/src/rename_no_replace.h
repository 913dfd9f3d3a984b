#pragma once
// rename(2) that never replaces an existing target, atomically.
#include <string>

namespace plat::dos::detail {

// Moves `from` to `to` unless `to` exists (FileExists). Uses
// renameat2(RENAME_NOREPLACE); where the file system refuses that flag, falls
// back to renameByLink.
bool renameNoReplace(const std::string& from, const std::string& to);

// The fallback: link(2) creates the new name only if it does not exist, so the
// check and the move are one step; the old name is then unlinked. Directories
// and file systems without hard links cannot be linked: for those the target is
// checked and then renamed, which is the best such a file system allows.
bool renameByLink(const std::string& from, const std::string& to);

}  // namespace plat::dos::detail
