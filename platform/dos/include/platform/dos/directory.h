#pragma once
// One open directory: its listing, and files opened relative to it.
//
// The directory's path is resolved once (DOS path, drive map, any case); each
// file is then opened by its name relative to the open directory, so a build
// that reads thousands of files does not resolve the directory's path again
// for each of them. A listing also serves the case-insensitive lookups of
// names in the directory that follow (toHostPath, File::open, openFile), so
// an area listed for a scan is not listed again to find "12.MSG" as "12.msg".
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos/file.h"

namespace plat::dos {

class Directory {
 public:
  // nullopt (PathNotFound) when the directory cannot be opened.
  static std::optional<Directory> open(std::string_view path);

  Directory(Directory&& other) noexcept;
  Directory& operator=(Directory&& other) noexcept;
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;
  ~Directory();

  // Calls `visit` with the host name of each regular file, hidden ones
  // included, in the order the host lists them; false if the directory cannot
  // be read. A symlink counts as what it points at.
  bool forEachFileName(const std::function<void(std::string_view name)>& visit) const;

  // Opens file `name` (a bare name, matched in any case) of this directory.
  // Pipes, sockets and directories are refused (AccessDenied), never waited on.
  std::optional<File> openFile(std::string_view name, Access access) const;
  // Reads the first bytes of file `name` into `bytes`: how many it got (fewer
  // at the end of the file, or where a read error stops it), nullopt when
  // the file cannot be opened.
  std::optional<std::size_t> readStart(std::string_view name, std::span<std::uint8_t> bytes) const;

  // Host path of the directory, ending in "/".
  const std::string& hostPath() const { return hostPath_; }

 private:
  Directory(int descriptor, std::string hostPath)
      : descriptor_(descriptor), hostPath_(std::move(hostPath)) {}
  int openNamed(std::string_view name, int flags) const;

  int descriptor_ = -1;
  std::string hostPath_;
};

}  // namespace plat::dos
