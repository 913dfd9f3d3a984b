/*
 * Holds queued contents in memory until commit(), which works through a local list of temporary
 * files and their descriptors. Until the first link or rename, a failure discards the temporaries
 * and leaves the targets untouched; after it, files already placed stay and only the rest are
 * dropped. Each way out of commit() empties the queue, so a caller that wants to try again must
 * add the files again.
 */
#include "batch_writer.h"

#ifndef _GNU_SOURCE
#define _GNU_SOURCE  // sync_file_range
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <set>

#include "platform/dos/error.h"
#include "platform/dos/path.h"

namespace kestrune::database {
namespace {

// write() may take fewer bytes than asked: if 4 of 10 go out, the loop comes round with the other
// 6. A call interrupted by a signal is simply repeated.
bool WriteAllTo(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Creates "<target>.<random>.tmp" exclusively and writes the bytes to it.
std::optional<std::filesystem::path> WriteTemp(const std::filesystem::path& target,
                                               std::string_view bytes, int& fdOut) {
  static std::mt19937 generator{std::random_device{}()};
  // O_EXCL makes open() fail with EEXIST when the name is taken, and only then is another random
  // number tried. Any other error ends the search at once.
  for (int attempt = 0; attempt < 64; ++attempt) {
    std::filesystem::path temp = target;
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%06u.tmp", static_cast<unsigned>(generator() % 1000000));
    temp += suffix;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    if (!WriteAllTo(fd, bytes)) {
      ::close(fd);
      ::unlink(temp.c_str());
      return std::nullopt;
    }
    fdOut = fd;
    return temp;
  }
  return std::nullopt;
}

// A rename or link lasts through a crash only once its directory is synced too. A bare file name
// has an empty parent path, which stands for the current directory.
void SyncDirectory(const std::filesystem::path& directory) {
  const int fd =
      ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void BatchWriter::add(std::string_view path, std::string bytes, bool mustBeNew) {
  files_.push_back({std::string(path), std::move(bytes), mustBeNew});
}

bool BatchWriter::commit() {
  struct Written {
    std::filesystem::path target, temp;
    int fd = -1;
    bool mustBeNew = false;
  };
  std::vector<Written> written;
  // Drops the entries from `from` onwards and also empties files_, so the loop over files_ below
  // has to return straight after calling it.
  auto discard = [&](std::size_t from) {
    for (std::size_t i = from; i < written.size(); ++i) {
      if (written[i].fd >= 0) ::close(written[i].fd);
      ::unlink(written[i].temp.c_str());
    }
    files_.clear();
  };
  for (auto& f : files_) {
    auto target = plat::dos::toHostPath(f.path);
    if (!target) {
      discard(0);
      return false;
    }
    int fd = -1;
    auto temp = WriteTemp(*target, f.bytes, fd);
    if (!temp) {
      plat::dos::setLastError(plat::dos::DosError::WriteFault);
      discard(0);
      return false;
    }
    written.push_back({*target, *temp, fd, f.mustBeNew});
  }
  // Start the write-back of every temporary file at once so the device works
  // on all of them together, then make each one durable with fdatasync. Only
  // our own files are synced: a file-system wide sync would also wait for
  // whatever other programs have left unwritten.
  for (auto& w : written) ::sync_file_range(w.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  for (auto& w : written) {
    if (::fdatasync(w.fd) != 0) {
      discard(0);
      return false;
    }
    const bool closed = ::close(w.fd) == 0;
    // Marked closed even when close() failed, so that discard() does not close the same number a
    // second time.
    w.fd = -1;
    if (!closed) {
      discard(0);
      return false;
    }
  }
  std::set<std::filesystem::path> directories;
  for (std::size_t i = 0; i < written.size(); ++i) {
    // link() fails if the target exists, where rename() would replace it. It leaves the temporary
    // name as a second name for the file, hence the unlink afterwards.
    auto& w = written[i];
    // errno is taken before the temporary file is unlinked, which may change it.
    const bool ok = w.mustBeNew ? ::link(w.temp.c_str(), w.target.c_str()) == 0
                                : ::rename(w.temp.c_str(), w.target.c_str()) == 0;
    const int placeError = ok ? 0 : errno;
    if (w.mustBeNew) ::unlink(w.temp.c_str());
    if (!ok) {
      plat::dos::setLastError(placeError == EEXIST ? plat::dos::DosError::FileExists
                                                   : plat::dos::DosError::AccessDenied);
      if (!w.mustBeNew) ::unlink(w.temp.c_str());
      // Entries before i are in place and the temporary file of i is already gone, so only the
      // later ones are left to drop.
      discard(i + 1);
      for (const auto& d : directories) SyncDirectory(d);
      return false;
    }
    directories.insert(w.target.parent_path());
  }
  for (const auto& d : directories) SyncDirectory(d);
  files_.clear();
  return true;
}

}  // namespace kestrune::database
