#pragma once
// A file that takes its name only when it is complete.
//
// The bytes go to a fresh temporary file beside the target, ".NAME.xxxxxxxx.tmp"
// (eight random letters and digits), created exclusively: a file or symlink
// planted under that name is never followed or reused. The writer streams into
// it (and may seek back, as a table at the front of a file needs). Then
//  - commit() syncs it, renames it over the target and syncs the directory:
//    the target is the old file or the new one, never a mix;
//  - commitNew() does the same but only where no file of that name exists
//    (FileExists otherwise, and nothing changed): a caller that numbers files
//    takes the next number.
// Until then the target is untouched. Destroying an uncommitted AtomicFile
// removes its temporary file; one left by a crash is removed by
// removeStaleTemporaries the next time the owner of the target opens the
// directory.
//
// While the temporary file exists the writer holds a shared lock on the
// directory, so that removeStaleTemporaries (which needs it exclusively)
// never removes the file of a write in progress.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/file.h"

namespace plat::dos {

class AtomicFile {
 public:
  // `path` is a DOS or host path; its directory must exist.
  static std::optional<AtomicFile> create(std::string_view path);

  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&& other) noexcept;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();

  // The temporary file, for writing and seeking.
  File& file() { return file_; }
  bool write(std::string_view bytes) { return file_.writeAll(bytes); }

  // Replaces (or creates) the target. False when any step failed; the target
  // then keeps its old contents.
  bool commit();
  // Creates the target only if no file of that name exists.
  bool commitNew();
  // Drops the temporary file; the target stays as it was.
  void discard();

  // Host path of the target.
  const std::string& targetPath() const { return target_; }

 private:
  friend class BatchCommit;
  AtomicFile() = default;
  // For a target whose directory is open already (the descriptor becomes the
  // AtomicFile's) and whose host name is known.
  static std::optional<AtomicFile> createIn(int directory, std::string target,
                                            std::string targetName);
  bool finish(bool mustBeNew);
  void release();
  // The two halves of finish() for a batch: the data made durable and the file
  // closed; then the rename (or exclusive link) without the directory sync.
  // A failed place() keeps the temporary file; forget() lets go of it without
  // removing it, for a journal that still names it.
  bool makeDurable();
  bool place(bool mustBeNew);
  void forget() { tempName_.clear(); }

  File file_ = File::adoptDescriptor(-1);
  int directory_ = -1;      // the target's directory, held with a shared lock
  std::string target_;      // host path of the target
  std::string targetName_;  // its name in the directory
  std::string tempName_;    // the temporary file's name in the directory
};

// Removes the temporary files of interrupted writes in `directory` (a DOS or
// host path) whose target name `owns` accepts (compared as the host spells
// it). Does nothing while another write in that directory is in progress.
// Returns the number of files removed.
int removeStaleTemporaries(std::string_view directory,
                           const std::function<bool(std::string_view targetName)>& owns);
// The same for the temporary files of one target file (its name in any case).
int removeStaleTemporariesOf(std::string_view path);

// The target name of a temporary file name of the pattern above, else nullopt.
std::optional<std::string_view> temporaryTargetName(std::string_view name);

}  // namespace plat::dos
