// Multi-file commits through a roll-forward journal.
#include "platform/dos/batch_commit.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "batch_journal.h"
#include "host_calls.h"
#include "host_error.h"
#include "platform/dos/path.h"

namespace plat::dos {

namespace {

constexpr std::size_t MaxJournalBytes = 16u << 20;

std::optional<std::string> hostDirectory(std::string_view directory) {
  auto host = toHostPath(directory.empty() ? std::string_view(".") : directory);
  if (!host) return std::nullopt;
  std::string dir = host->string();
  if (dir.back() != '/') dir += '/';
  return dir;
}

// An open directory descriptor, closed on every path out.
class DirectoryHandle {
 public:
  explicit DirectoryHandle(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  DirectoryHandle(const DirectoryHandle&) = delete;
  DirectoryHandle& operator=(const DirectoryHandle&) = delete;
  ~DirectoryHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

bool existsAt(int dirFd, const std::string& name) {
  struct stat info {};
  return ::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

// Reads the journal without following a symlink; nullopt when it is missing.
std::optional<std::string> readJournal(int dirFd, const std::string& name, bool& unreadable) {
  unreadable = false;
  const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    unreadable = errno != ENOENT;
    return std::nullopt;
  }
  File file = File::adoptDescriptor(fd);
  long size = file.size();
  if (size < 0 || static_cast<std::size_t>(size) > MaxJournalBytes) {
    unreadable = true;
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (file.read(std::span<char>(bytes.data(), bytes.size())) != size) {
    unreadable = true;
    return std::nullopt;
  }
  return bytes;
}

// Carries out a journal's steps; each may have been done before the crash.
bool carryOut(int dirFd, const detail::BatchJournal& journal) {
  for (const auto& rename : journal.renames) {
    if (!existsAt(dirFd, rename.from)) continue;  // renamed before the crash
    if (detail::hostRenameAt(dirFd, rename.from.c_str(), dirFd, rename.to.c_str()) != 0) {
      return detail::failWithErrno();
    }
  }
  for (const auto& name : journal.removals) {
    if (detail::hostUnlinkAt(dirFd, name.c_str()) != 0 && errno != ENOENT) {
      return detail::failWithErrno();
    }
  }
  if (detail::hostFsync(dirFd) != 0) return detail::failWithErrno(DosError::WriteFault);
  return true;
}

}  // namespace

std::optional<BatchCommit> BatchCommit::begin(std::string_view directory,
                                              std::string_view journalName) {
  auto dir = hostDirectory(directory);
  if (!dir) return std::nullopt;
  if (!detail::isJournalName(journalName)) {
    setLastError(DosError::AccessDenied);
    return std::nullopt;
  }
  if (completeBatch(*dir, journalName) == BatchRecovery::Failed) return std::nullopt;
  BatchCommit batch;
  batch.directoryFd_ = Descriptor(::open(dir->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (batch.directoryFd_.get() < 0) {
    detail::failWithErrno(DosError::PathNotFound);
    return std::nullopt;
  }
  ::flock(batch.directoryFd_.get(), LOCK_SH);  // keeps the clean-up away, as AtomicFile does
  batch.directory_ = std::move(*dir);
  batch.journalName_ = std::string(journalName);
  return batch;
}

BatchCommit::Descriptor& BatchCommit::Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

BatchCommit::Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> BatchCommit::nameInDirectory(std::string_view path) const {
  auto host = fileNamePart(path) == path ? resolveInside(directory_, path) : toHostPath(path);
  if (!host) return std::nullopt;
  std::string parent = host->parent_path().string() + "/";
  std::string name = host->filename().string();
  if (parent != directory_ || !detail::isJournalName(name) || name == journalName_) {
    setLastError(DosError::AccessDenied);
    return std::nullopt;
  }
  return name;
}

bool BatchCommit::stage(std::string_view path, std::string_view bytes, bool mustBeNew) {
  auto name = nameInDirectory(path);
  std::optional<AtomicFile> file;
  if (name) {
    // The staged file shares the batch's open directory (and its lock).
    const int dirFd = ::fcntl(directoryFd_.get(), F_DUPFD_CLOEXEC, 0);
    if (dirFd >= 0) file = AtomicFile::createIn(dirFd, directory_ + *name, *name);
  }
  if (!file || !file->write(bytes)) {
    failed_ = true;
    return false;
  }
  files_.push_back({std::move(*file), mustBeNew});
  return true;
}

bool BatchCommit::replace(std::string_view path, std::string_view bytes) {
  return stage(path, bytes, false);
}

bool BatchCommit::create(std::string_view path, std::string_view bytes) {
  return stage(path, bytes, true);
}

bool BatchCommit::remove(std::string_view path) {
  auto name = nameInDirectory(path);
  if (!name) {
    failed_ = true;
    return false;
  }
  removals_.push_back(std::move(*name));
  return true;
}

bool BatchCommit::commit() {
  if (failed_) {
    files_.clear();
    return detail::fail(DosError::WriteFault);
  }
  const int dirFd = directoryFd_.get();
  for (const auto& staged : files_) {
    if (staged.mustBeNew && existsAt(dirFd, staged.file.targetName_)) {
      files_.clear();
      return detail::fail(DosError::FileExists);
    }
  }
  const bool needsJournal = needsJournalFor();
  // The journal is created empty beside the staged files (creating it after
  // their syncs would wait for the disk once more); an empty or partial
  // journal is no commit.
  std::optional<File> journalFile;
  if (needsJournal) {
    const int fd = detail::hostOpenAt(dirFd, journalName_.c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, 0666);
    if (fd < 0) {
      detail::failWithErrno();
      files_.clear();
      return false;
    }
    journalFile = File::adoptDescriptor(fd);
  }
  // The device works on every file at once; each is then made durable.
  for (auto& staged : files_) staged.file.file().startSync();
  for (auto& staged : files_) {
    if (!staged.file.makeDurable()) {
      if (journalFile) withdrawJournal(dirFd);
      files_.clear();
      return false;
    }
  }
  if (needsJournal) {
    detail::BatchJournal journal;
    for (const auto& staged : files_) {
      journal.renames.push_back({staged.file.tempName_, staged.file.targetName_});
    }
    journal.removals = removals_;
    if (!writeJournal(*journalFile, journal)) return withdrawJournal(dirFd);
  }
  // From here on the batch is decided: what fails now, completeBatch finishes
  // from the journal, so the temporary files it names must stay.
  auto leaveToJournal = [this, needsJournal] { return abandon(needsJournal); };
  for (auto& staged : files_) {
    if (!staged.file.place(staged.mustBeNew && !needsJournal)) return leaveToJournal();
  }
  for (const auto& name : removals_) {
    if (detail::hostUnlinkAt(dirFd, name.c_str()) != 0 && errno != ENOENT) {
      detail::failWithErrno();
      return leaveToJournal();
    }
  }
  if (detail::hostFsync(dirFd) != 0) {
    detail::failWithErrno(DosError::WriteFault);
    return leaveToJournal();
  }
  files_.clear();
  removals_.clear();
  if (needsJournal && detail::hostUnlinkAt(dirFd, journalName_.c_str()) != 0) {
    return detail::failWithErrno();
  }
  return true;
}

bool BatchCommit::writeJournal(File& file, const detail::BatchJournal& journal) {
  // Written only now that every staged file is durable, and made durable with
  // its name before the first rename.
  return file.writeAll(detail::formatJournal(journal)) && file.syncData() && file.close() &&
         (detail::hostFsync(directoryFd_.get()) == 0 ||
          detail::failWithErrno(DosError::WriteFault));
}

bool BatchCommit::abandon(bool journalWritten) {
  if (journalWritten) {
    for (auto& staged : files_) staged.file.forget();
  }
  files_.clear();
  removals_.clear();
  return false;
}

bool BatchCommit::withdrawJournal(int dirFd) {
  // The journal may have been written although its last step failed: then
  // either it goes, and with it the batch, or the batch is decided.
  const DosError error = lastError();
  bool withdrawn =
      !existsAt(dirFd, journalName_) || detail::hostUnlinkAt(dirFd, journalName_.c_str()) == 0;
  setLastError(error);
  return abandon(!withdrawn);
}

BatchRecovery completeBatch(std::string_view directory, std::string_view journalName) {
  auto dir = hostDirectory(directory);
  if (!dir || !detail::isJournalName(journalName)) return BatchRecovery::Failed;
  DirectoryHandle handle(*dir);
  if (handle.fd() < 0) return BatchRecovery::NothingToDo;  // no directory, no journal
  const std::string name(journalName);
  bool unreadable = false;
  auto text = readJournal(handle.fd(), name, unreadable);
  if (!text) return unreadable ? BatchRecovery::Failed : BatchRecovery::NothingToDo;
  if (!detail::journalIsComplete(*text)) {
    // Cut short while it was written: no rename had begun, the batch never
    // happened (its temporary files go with the owner's clean-up).
    if (detail::hostUnlinkAt(handle.fd(), name.c_str()) != 0 && errno != ENOENT) {
      detail::failWithErrno();
      return BatchRecovery::Failed;
    }
    return BatchRecovery::NothingToDo;
  }
  auto journal = detail::parseJournal(*text);
  if (!journal) {
    setLastError(DosError::ReadFault);
    return BatchRecovery::Failed;
  }
  if (!carryOut(handle.fd(), *journal)) return BatchRecovery::Failed;
  if (detail::hostUnlinkAt(handle.fd(), name.c_str()) != 0 && errno != ENOENT) {
    detail::failWithErrno();
    return BatchRecovery::Failed;
  }
  return BatchRecovery::Completed;
}

}  // namespace plat::dos
