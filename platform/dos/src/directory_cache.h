#pragma once
// Case-insensitive name lookups in host directories, and what is remembered
// between lookups so that a large area is not listed for every file.
#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::dos::detail {

// Name of an entry of hostDir that equals `name` ignoring ASCII case (the exact
// spelling first); nullopt when there is none.
std::optional<std::string> findCaseInsensitive(const std::string& hostDir, std::string_view name);

// The same when the caller already knows that `name` as spelled is missing and
// holds the directory's status: no further stat unless the index is stale. A
// caller that opens the name at once may skip the check that a remembered
// spelling still exists (confirm = false): its open is that check.
std::optional<std::string> findOtherSpelling(const std::string& hostDir, const struct stat& dirInfo,
                                             std::string_view name, bool confirm = true);

// Directories reached under another spelling ("/fido/NETMAIL" found as
// "/fido/netmail"). A remembered one is returned only while the host directory
// is still there with the same identity (one stat, which fills dirInfo).
std::optional<std::string> rememberedDirectory(const std::string& asWritten, struct stat& dirInfo);
void rememberDirectory(const std::string& asWritten, const std::string& hostDir,
                       const struct stat& dirInfo);

// Keeps the names of a listing just made (dirInfo: the directory's status
// taken before it was read) to answer the lookups that follow.
void rememberListing(const std::string& hostDir, const struct stat& dirInfo,
                     std::vector<std::string> names);

// Forgets every index and remembered directory.
void clearDirectoryCache();

}  // namespace plat::dos::detail
