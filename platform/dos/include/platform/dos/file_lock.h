#pragma once
// An exclusive lock held through a lock file, for work that only one program
// may do at a time (building an index). The lock is the host's advisory lock
// on the open file, so the kernel drops it when its holder ends, however it
// ends: a holder that died never blocks the next one, and no age of the file
// has to be guessed. The file is removed when the lock is let go.
#include <optional>
#include <string>
#include <string_view>

namespace plat::dos {

class FileLock {
 public:
  enum class Refusal { Busy, Failed };

  // Takes the lock at `path` (a DOS or host path), creating the file. Busy
  // while another holder has it; Failed when the file cannot be made (a
  // symlink in its place is refused).
  static std::optional<FileLock> acquire(std::string_view path, Refusal& refusal);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&&) = delete;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  // Removes the file while still holding it, then lets go.
  ~FileLock();

 private:
  FileLock(std::string hostPath, int descriptor)
      : hostPath_(std::move(hostPath)), descriptor_(descriptor) {}
  std::string hostPath_;
  int descriptor_ = -1;
};

}  // namespace plat::dos
