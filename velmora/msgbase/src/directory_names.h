#pragma once
// Names of the regular files in one host directory, read straight from the
// directory stream: the entry's own type is trusted, so no file is looked at
// on its own. (The DOS finder looks at every file for its size and date,
// which an area scan of thousands of files does not need.)
#include <filesystem>
#include <functional>
#include <string_view>

namespace velmora::msgbase::detail {

// Calls `visit` with each regular file's name; false if the directory cannot be read.
bool ForEachFileName(const std::filesystem::path& directory,
                     const std::function<void(std::string_view name)>& visit);

}  // namespace velmora::msgbase::detail
