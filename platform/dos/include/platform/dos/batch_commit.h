#pragma once
// Several files of one directory replaced (or removed) as one: after a crash at
// any moment the directory holds every old file or every new one, never a mix.
//
// Each staged file is written to a temporary file beside its target (as
// AtomicFile does). commit() starts the write-back of all of them, makes each
// durable, then writes the journal - the renames and removals to come - under
// its own name and syncs it and the directory. Only then are the temporary
// files renamed over their targets, in the order staged, and the removals
// made; the directory is synced once more and the journal removed.
//
// Whoever opens the directory next calls completeBatch() before reading it
// (begin() does so too): a journal found there is carried out to its end, so a
// crash after the journal was written ends in the new state, and a crash
// before it in the old state (the owner's removeStaleTemporaries then clears
// the temporary files, its targets' and the journal's own). A batch of one
// replaced file needs no journal.
//
// The journal is created under its name and synced; a journal without its END
// line was cut short before any rename began, so completeBatch() removes it
// and the commit never happened. It is a text file of CR LF lines:
//   BATCH 1
//   R <temporary name> <target name>      rename, in this order
//   D <name>                              removal, after the renames
//   END <number of R and D lines>
// Names are bare names in the directory (no separators, blanks or control
// characters); a journal that breaks these rules is never carried out.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/atomic_file.h"

namespace plat::dos {

namespace detail {
struct BatchJournal;
}

class BatchCommit {
 public:
  // `directory` is a DOS or host path; `journalName` a bare name in it.
  static std::optional<BatchCommit> begin(std::string_view directory, std::string_view journalName);

  // Stages new contents for a file of the directory (`path` is a bare name or a
  // path into the directory). False when the file cannot be written.
  bool replace(std::string_view path, std::string_view bytes);
  // The same for a file that must not exist yet: commit() fails (FileExists),
  // changing nothing, when it does.
  bool create(std::string_view path, std::string_view bytes);
  // Stages the removal of a file (nothing happens when it is missing).
  bool remove(std::string_view path);
  bool empty() const { return files_.empty() && removals_.empty(); }

  // Carries out everything staged. False when it could not: before the
  // journal is written nothing has changed; a failure after it leaves the
  // journal for completeBatch() to finish.
  bool commit();

 private:
  struct Staged {
    AtomicFile file;
    bool mustBeNew = false;
  };
  BatchCommit() = default;
  std::optional<std::string> nameInDirectory(std::string_view path) const;
  bool stage(std::string_view path, std::string_view bytes, bool mustBeNew);
  bool needsJournalFor() const { return files_.size() + removals_.size() > 1; }
  // Drops what is staged (false, for the caller's return); the temporary files
  // stay when a journal names them.
  bool abandon(bool journalWritten);
  // After a failed journal write: removes the journal if it got there (the
  // batch is then dropped) or leaves the batch to it. Always false.
  bool withdrawJournal(int dirFd);
  bool writeJournal(File& file, const detail::BatchJournal& journal);

  // The directory, open and held with a shared lock (see atomic_file.h).
  class Descriptor {
   public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();
    int get() const { return fd_; }

   private:
    int fd_;
  };

  std::string directory_;  // host path, ending in "/"
  Descriptor directoryFd_;
  std::string journalName_;
  std::vector<Staged> files_;
  std::vector<std::string> removals_;
  bool failed_ = false;
};

enum class BatchRecovery {
  NothingToDo,  // no journal
  Completed,    // a journal was found and carried out
  Failed,       // a journal is there but could not be read or carried out
};

// Carries out a journal left in `directory` by an interrupted commit.
BatchRecovery completeBatch(std::string_view directory, std::string_view journalName);

}  // namespace plat::dos
