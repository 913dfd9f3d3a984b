// Binary files, file status, rename/delete and directories with DOS semantics.
#include "platform/dos/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <limits>
#include <random>

#include "dos_time.h"
#include "host_calls.h"
#include "host_error.h"
#include "host_path.h"
#include "platform/dos/atomic_file.h"
#include "platform/dos/environment.h"
#include "platform/dos/path.h"
#include "rename_no_replace.h"

namespace plat::dos {

using detail::fail;
using detail::failWithErrno;
using detail::renameNoReplace;

namespace {

std::optional<std::string> hostPathOf(std::string_view path) {
  auto host = toHostPath(path);
  if (!host) return std::nullopt;
  return host->string();
}

// Opens a file or device without blocking: a named pipe where a file is
// expected (say "1.MSG" in an area) must not stop the program until someone
// writes to it. Directories, pipes and sockets are not files to DOS (EACCES).
// -1 with errno set; `info` holds the file's status on success.
int openHostFile(const std::string& host, int flags, struct stat& info) {
  // O_NOCTTY keeps a terminal device from becoming the controlling terminal of the process.
  int fd = detail::hostOpen(host.c_str(), flags | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) || S_ISFIFO(info.st_mode) ||
      S_ISSOCK(info.st_mode)) {
    ::close(fd);
    // Set after the close, which may change errno itself. A failed fstat ends as EACCES too.
    errno = EACCES;
    return -1;
  }
  // O_NONBLOCK changes nothing for a regular file; a device (/dev/null, a
  // serial line) reads and writes blocking, as DOS does.
  if (!S_ISREG(info.st_mode)) {
    // The flags are read first so that only O_NONBLOCK is cleared and the others stay as they
    // were.
    int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
      ::close(fd);
      errno = EACCES;
      return -1;
    }
  }
  return fd;
}

// Sets the DOS error for a failed open of `host` from errno.
void reportOpenFailure(const std::string& host, DosError fallback) {
  // Saved first, because the stat below may overwrite errno.
  const int error = errno;
  DosError dosError = detail::dosErrorFromErrno(error, fallback);
  // A missing directory on the way is "path not found", as DOS tells them apart.
  if (error == ENOENT) {
    std::string parent = std::filesystem::path(host).parent_path().string();
    struct stat info {};
    // For "/fido/mail/1.msg" the parent is "/fido/mail": when that is missing the error becomes
    // PathNotFound, otherwise the mapped one stands.
    if (!parent.empty() && ::stat(parent.c_str(), &info) != 0) dosError = DosError::PathNotFound;
  }
  setLastError(dosError);
}

// Opens and, on failure, records the DOS error, so create and createNew need only return nullopt.
int openHost(const std::string& host, int flags, DosError fallback, struct stat& info) {
  int fd = openHostFile(host, flags, info);
  if (fd < 0) reportOpenFailure(host, fallback);
  return fd;
}

bool isDirectoryHost(const std::string& host) {
  struct stat info {};
  // stat follows symbolic links, so a link to a directory counts as a directory.
  return ::stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// The File takes over the descriptor and closes it in its destructor. The size at open is not
// recorded on this way.
File File::adoptDescriptor(int fd) { return File(fd); }

std::optional<File> File::open(std::string_view path, Access access) {
  // The names as written first: usually they match, and the open is all it
  // costs. Only a miss looks for the names in another case.
  auto asWritten = detail::hostPathAsWritten(path);
  if (!asWritten) return std::nullopt;
  int flags = access == Access::Read ? O_RDONLY : access == Access::Write ? O_WRONLY : O_RDWR;
  struct stat info {};
  int fd = openHostFile(*asWritten, flags, info);
  // Only a missing name is worth a second try in another case; other failures, such as EACCES, are
  // reported from the branch below.
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
    auto host = detail::hostPathOfMissing(path);
    if (!host) return std::nullopt;
    // When the lookup gives back the same path, that open has already failed and is not repeated.
    fd = *host == *asWritten ? -1 : openHostFile(*host, flags, info);
    if (fd < 0) {
      // The lookup may have changed errno, so the known reason is put back before it is reported.
      if (*host == *asWritten) errno = ENOENT;
      reportOpenFailure(*host, DosError::AccessDenied);
      return std::nullopt;
    }
  } else if (fd < 0) {
    reportOpenFailure(*asWritten, DosError::AccessDenied);
    return std::nullopt;
  }
  File file(fd);
  // readFile sizes its buffer from this, which saves it a second fstat.
  file.sizeAtOpen_ = static_cast<long>(info.st_size);
  return file;
}

std::optional<File> File::create(std::string_view path) {
  auto host = hostPathOf(path);
  if (!host) return std::nullopt;
  struct stat info {};
  // O_TRUNC empties an existing file, whichever spelling of it the path lookup found.
  int fd = openHost(*host, O_RDWR | O_CREAT | O_TRUNC, DosError::AccessDenied, info);
  if (fd < 0) return std::nullopt;
  return File(fd);
}

std::optional<File> File::createNew(std::string_view path) {
  auto host = hostPathOf(path);
  if (!host) return std::nullopt;
  // The case-insensitive walk already found "12.msg" for "12.MSG", so O_EXCL
  // refuses any spelling of an existing name.
  struct stat info {};
  int fd = openHost(*host, O_RDWR | O_CREAT | O_EXCL, DosError::AccessDenied, info);
  if (fd < 0) return std::nullopt;
  return File(fd);
}

File::File(File&& other) noexcept : fd_(other.fd_), sizeAtOpen_(other.sizeAtOpen_) {
  // The moved-from object must not close the descriptor it gave away.
  other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far is closed before it is overwritten, or it would leak. An error
    // from this close is not reported; call close first where it matters.
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    sizeAtOpen_ = other.sizeAtOpen_;
    other.fd_ = -1;
  }
  return *this;
}

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

// Reads until the buffer is full or the file ends, so a count below the buffer size means end of
// file: 100 bytes asked with 60 left returns 60. An error returns -1 even when earlier rounds read
// something, and the file position has then moved.
long File::read(std::span<std::uint8_t> buffer) {
  if (fd_ < 0) {
    setLastError(DosError::InvalidHandle);
    return -1;
  }
  std::size_t done = 0;
  while (done < buffer.size()) {
    ssize_t n = ::read(fd_, buffer.data() + done, buffer.size() - done);
    if (n < 0) {
      // A signal arrived before any data was transferred: the same read is tried again.
      if (errno == EINTR) continue;
      failWithErrno(DosError::ReadFault);
      return -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long>(done);
}

long File::read(std::span<char> buffer) {
  return read(
      std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size()));
}

// Continues after short writes until all bytes are out. A result of -1 does not mean that nothing
// was written: earlier rounds may already be in the file.
long File::write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) {
    setLastError(DosError::InvalidHandle);
    return -1;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = detail::hostWrite(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      failWithErrno(DosError::WriteFault);
      return -1;
    }
    // Without this a write that makes no progress would loop forever.
    if (n == 0) {
      setLastError(DosError::DiskFull);
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long>(done);
}

long File::write(std::string_view bytes) {
  return write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size()));
}

bool File::writeAll(std::string_view bytes) {
  // A failed write gives -1, which cannot equal a size, so one comparison covers both cases.
  return write(bytes) == static_cast<long>(bytes.size());
}

long File::seek(long offset, Origin origin) {
  if (fd_ < 0) {
    setLastError(DosError::InvalidHandle);
    return -1;
  }
  int whence = origin == Origin::Begin ? SEEK_SET : origin == Origin::Current ? SEEK_CUR : SEEK_END;
  // Moving past the end is allowed and does not change the size; a later write there leaves a gap
  // that reads as zeros. A position before the start fails.
  off_t at = ::lseek(fd_, offset, whence);
  if (at < 0) {
    failWithErrno(DosError::InvalidFunction);
    return -1;
  }
  return static_cast<long>(at);
}

long File::size() const {
  struct stat info {};
  // Asks the system each time, so growth since the open is seen, unlike with sizeAtOpen_.
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
    setLastError(DosError::InvalidHandle);
    return -1;
  }
  return static_cast<long>(info.st_size);
}

bool File::sync() {
  if (fd_ < 0) return fail(DosError::InvalidHandle);
  if (detail::hostFsync(fd_) != 0) return failWithErrno(DosError::WriteFault);
  return true;
}

void File::startSync() {
  // Offset 0 with length 0 means the whole file. This only starts writing dirty pages and does not
  // wait for them or report errors, so it promises nothing about what is on disk: sync or syncData
  // must still follow for that.
  if (fd_ >= 0) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool File::syncData() {
  if (fd_ < 0) return fail(DosError::InvalidHandle);
  // Unlike fsync, fdatasync may leave out metadata that is not needed to read the data back, such
  // as the modification time.
  if (detail::hostFdatasync(fd_) != 0) return failWithErrno(DosError::WriteFault);
  return true;
}

bool File::close() {
  if (fd_ < 0) return fail(DosError::InvalidHandle);
  int fd = fd_;
  // Cleared before the close, so that even after a failure the destructor does not close the same
  // number again; by then it may belong to another file.
  fd_ = -1;
  if (detail::hostClose(fd) != 0) return failWithErrno(DosError::WriteFault);
  return true;
}

std::optional<FileInfo> fileInfo(std::string_view path) {
  auto host = hostPathOf(path);
  if (!host) return std::nullopt;
  struct stat st {};
  if (::stat(host->c_str(), &st) != 0) {
    failWithErrno(DosError::FileNotFound);
    return std::nullopt;
  }
  FileInfo info;
  // The 32-bit size stops at its maximum instead of wrapping: a file of 5368709120 bytes shows
  // 4294967295 here and its true length in exactSize.
  info.size = st.st_size > static_cast<off_t>(std::numeric_limits<std::uint32_t>::max())
                  ? std::numeric_limits<std::uint32_t>::max()
                  : static_cast<std::uint32_t>(st.st_size);
  info.mtimeSeconds = static_cast<long long>(st.st_mtim.tv_sec);
  detail::dosStampFromHost(st.st_mtim.tv_sec, info.dosDate, info.dosTime);
  info.mtimeNanoseconds = static_cast<long>(st.st_mtim.tv_nsec);
  info.isDirectory = S_ISDIR(st.st_mode);
  info.isRegular = S_ISREG(st.st_mode);
  info.device = static_cast<std::uint64_t>(st.st_dev);
  info.inode = static_cast<std::uint64_t>(st.st_ino);
  info.exactSize = static_cast<std::uint64_t>(st.st_size);
  return info;
}

bool fileExists(std::string_view path) {
  auto host = hostPathOf(path);
  struct stat info {};
  // Directories and devices give false. A failed stat sets no DOS error here, so callers should
  // not read lastError to learn why.
  return host && ::stat(host->c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool directoryExists(std::string_view path) {
  auto host = hostPathOf(path);
  return host && isDirectoryHost(*host);
}

bool removeFile(std::string_view path) {
  auto host = hostPathOf(path);
  if (!host) return false;
  // Checked first so that a directory is always "access denied". A symbolic link to a directory is
  // refused as well, since the check follows links.
  if (isDirectoryHost(*host)) return fail(DosError::AccessDenied);
  if (detail::hostUnlinkAt(AT_FDCWD, host->c_str()) != 0) {
    return failWithErrno(DosError::FileNotFound);
  }
  return true;
}

bool renameFile(std::string_view from, std::string_view to) {
  auto source = hostPathOf(from);
  auto target = hostPathOf(to);
  if (!source || !target) return false;
  struct stat sourceInfo {};
  // lstat looks at the link itself, which is what a rename moves. For the target it also makes a
  // dangling link count as an existing name.
  if (::lstat(source->c_str(), &sourceInfo) != 0) return failWithErrno(DosError::FileNotFound);
  struct stat targetInfo {};
  if (::lstat(target->c_str(), &targetInfo) == 0) {
    bool sameFile =
        targetInfo.st_dev == sourceInfo.st_dev && targetInfo.st_ino == sourceInfo.st_ino;
    if (!sameFile) return fail(DosError::FileExists);
    // Only the spelling changes ("a.msg" to "A.MSG"): rename to the asked spelling.
    std::string asked =
        std::filesystem::path(*target).parent_path().string() + "/" + std::string(fileNamePart(to));
    // The path lookup answers with the spelling on disk, so the wanted name comes from the
    // argument: for "a.msg" to "A.MSG" the target resolves to "a.msg" while the asked path ends in
    // "A.MSG". If both are equal there is nothing to do.
    if (asked == *source) return true;
    if (renameNoReplace(*source, asked)) return true;
    // A case-insensitive host file system sees the new spelling as the file
    // itself: then a plain rename only changes the spelling.
    struct stat askedInfo {};
    // Relies on the error renameNoReplace has just set, so no call that changes it may come in
    // between.
    bool itself = lastError() == DosError::FileExists && ::lstat(asked.c_str(), &askedInfo) == 0 &&
                  askedInfo.st_dev == sourceInfo.st_dev && askedInfo.st_ino == sourceInfo.st_ino;
    if (!itself) return false;
    if (detail::hostRenameAt(AT_FDCWD, source->c_str(), AT_FDCWD, asked.c_str()) != 0) {
      return failWithErrno();
    }
    return true;
  }
  // errno still comes from the lstat of the target; only ENOENT means that the name is free.
  if (errno != ENOENT) return failWithErrno(DosError::PathNotFound);
  if (!isDirectoryHost(std::filesystem::path(*target).parent_path().string())) {
    return fail(DosError::PathNotFound);
  }
  // The target may have appeared since the lstat, so the rename itself must refuse to replace it.
  return renameNoReplace(*source, *target);
}

bool makeDirectory(std::string_view path) {
  auto host = hostPathOf(path);
  if (!host) return false;
  if (detail::hostMkdir(host->c_str(), 0777) != 0) {
    if (errno == ENOENT) return fail(DosError::PathNotFound);
    if (errno == EEXIST) return fail(DosError::AccessDenied);  // as DOS reports it
    return failWithErrno();
  }
  return true;
}

bool removeDirectory(std::string_view path) {
  auto host = hostPathOf(path);
  if (!host) return false;
  std::string withSlash = *host;
  if (withSlash.back() != '/') withSlash += '/';
  // currentDirectory ends in a slash, so the path gets one before the comparison: "/fido/mail" is
  // compared as "/fido/mail/".
  if (withSlash == currentDirectory()) return fail(DosError::CurrentDirectory);
  if (detail::hostRmdir(host->c_str()) != 0) {
    if (errno == ENOENT) return fail(DosError::PathNotFound);
    return failWithErrno();
  }
  return true;
}

std::optional<std::string> readFile(std::string_view path, std::size_t maxBytes) {
  auto file = File::open(path, Access::Read);
  if (!file) return std::nullopt;
  // The size seen when the file was opened; one read takes it all (a file that
  // grows meanwhile is read as it was).
  long size = file->sizeAtOpen_;
  if (size < 0) return std::nullopt;
  // A longer file is cut at maxBytes without an error: size 5000 with a limit of 1024 reads 1024
  // bytes. A file that reports size 0 gives an empty string without a read.
  std::string bytes(std::min<std::size_t>(static_cast<std::size_t>(size), maxBytes), '\0');
  long got = bytes.empty() ? 0 : file->read(std::span<char>(bytes.data(), bytes.size()));
  if (got < 0) return std::nullopt;
  // The file may have shrunk since it was opened; this drops the unread zero bytes at the end.
  bytes.resize(static_cast<std::size_t>(got));
  return bytes;
}

bool writeFileAtomic(std::string_view path, std::string_view bytes) {
  auto file = AtomicFile::create(path);
  // The order matters: commit is reached only when the write has succeeded.
  return file && file->write(bytes) && file->commit();
}

bool writeNewFileAtomic(std::string_view path, std::string_view bytes) {
  auto file = AtomicFile::create(path);
  // commitNew in place of commit is what keeps an existing file from being replaced; the creation
  // of WIN.INI depends on it.
  return file && file->write(bytes) && file->commitNew();
}

std::optional<std::string> createTempFile(std::string_view prefix) {
  // Without separators or a colon the prefix cannot lead out of the temporary directory.
  if (prefix.find_first_of("\\/:") != std::string_view::npos || prefix.size() > 64) {
    setLastError(DosError::AccessDenied);
    return std::nullopt;
  }
  std::string dir = temporaryDirectory();
  static std::mt19937 generator{std::random_device{}()};
  static const char hex[] = "0123456789ABCDEF";
  for (int attempt = 0; attempt < 4096; ++attempt) {
    std::uint32_t value = generator();
    std::string name(prefix);
    // Takes the low 16 bits, lowest digit first: a value ending in 0x1234 with the prefix "MSG"
    // gives "MSG4321.TMP".
    for (int i = 0; i < 4; ++i) name += hex[(value >> (4 * i)) & 0xF];
    name += ".TMP";
    std::string host = dir + name;
    // O_EXCL makes the check and the creation one step, so two programs cannot get the same name.
    // Mode 0600 leaves the file to its owner alone.
    int fd = detail::hostOpen(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0) {
      // A taken name costs one attempt; any other error would come back with each name, so it ends
      // the search.
      if (errno == EEXIST) continue;
      failWithErrno();
      return std::nullopt;
    }
    ::close(fd);
    // The file exists, empty and closed, and the caller has to remove it. The result is a host
    // path.
    return host;
  }
  setLastError(DosError::FileExists);
  return std::nullopt;
}

}  // namespace plat::dos
