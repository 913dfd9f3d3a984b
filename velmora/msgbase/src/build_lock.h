#pragma once
// One index builder at a time: "Velmora.Lck" beside the index, held with an
// advisory exclusive lock for the whole build. The kernel drops the lock when
// its holder ends, however it ends, so a builder that died never blocks the
// next one and no age of the file has to be guessed. The editor and velindex
// both build through this lock.
#include <optional>
#include <string>
#include <string_view>

namespace velmora::msgbase::detail {

class BuildLock {
 public:
  enum class Refusal { Busy, Failed };

  // Takes the lock at `path` (a DOS or host path), creating the file.
  // Busy while another builder holds it; Failed when it cannot be made.
  static std::optional<BuildLock> Acquire(std::string_view path, Refusal& refusal);

  BuildLock(BuildLock&& other) noexcept;
  BuildLock& operator=(BuildLock&&) = delete;
  BuildLock(const BuildLock&) = delete;
  BuildLock& operator=(const BuildLock&) = delete;
  // Removes the file while still holding it, then lets go.
  ~BuildLock();

 private:
  BuildLock(std::string hostPath, int descriptor)
      : hostPath_(std::move(hostPath)), descriptor_(descriptor) {}
  std::string hostPath_;
  int descriptor_ = -1;
};

}  // namespace velmora::msgbase::detail
