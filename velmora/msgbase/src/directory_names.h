#pragma once
// Names of the regular files in one host directory, read straight from the
// directory stream: the entry's own type is trusted, so no file is looked at
// on its own. (The DOS finder looks at every file for its size and date,
// which an area scan of thousands of files does not need.)
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace velmora::msgbase::detail {

// Calls `visit` with each regular file's name; false if the directory cannot be read.
bool ForEachFileName(const std::filesystem::path& directory,
                     const std::function<void(std::string_view name)>& visit);

// An open host directory. Files in it are opened by their exact host name
// relative to the open directory, so a build that reads thousands of files
// does not look up the directory's own path again for each of them.
class HostDirectory {
 public:
  static std::optional<HostDirectory> Open(const std::filesystem::path& directory);
  HostDirectory(HostDirectory&& other) noexcept;
  HostDirectory& operator=(HostDirectory&& other) noexcept;
  HostDirectory(const HostDirectory&) = delete;
  HostDirectory& operator=(const HostDirectory&) = delete;
  ~HostDirectory();

  // Calls `visit` with each regular file's name; false if the directory cannot be read.
  bool ForEachFileName(const std::function<void(std::string_view name)>& visit) const;

  // Reads the start of file `name` (a name as listed, NUL-free) into `bytes`
  // and returns how many bytes it got; nullopt when the file cannot be opened.
  // A read error ends the reading early, as the end of the file would. (Opened
  // without blocking, so a pipe put there meanwhile cannot hold the build.)
  std::optional<std::size_t> ReadStart(const std::string& name,
                                       std::span<std::uint8_t> bytes) const;

 private:
  explicit HostDirectory(int descriptor) : descriptor_(descriptor) {}
  int descriptor_ = -1;
};

}  // namespace velmora::msgbase::detail
