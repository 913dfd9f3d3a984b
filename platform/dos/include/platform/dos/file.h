#pragma once
// Files with DOS semantics: byte-exact binary I/O, every result checked.
// Paths are DOS or host paths (see path.h). No file stays open longer than the
// File object that owns it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos/error.h"

namespace plat::dos {

enum class Access { Read, Write, ReadWrite };
enum class Origin { Begin = 0, Current = 1, End = 2 };

class File {
 public:
  // Opens an existing file. Write and ReadWrite do not truncate.
  static std::optional<File> open(std::string_view path, Access access);
  // Creates or truncates (reusing a case-insensitive match if one exists).
  static std::optional<File> create(std::string_view path);
  // Creates a file that must not exist yet (O_EXCL); fails with FileExists.
  static std::optional<File> createNew(std::string_view path);
  // Takes ownership of an open host descriptor.
  static File adoptDescriptor(int fd);

  File(File&&) noexcept;
  File& operator=(File&&) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // Bytes read (0 at end of file), or -1 on error.
  long read(std::span<std::uint8_t> buffer);
  long read(std::span<char> buffer);
  // Bytes written; a short count or -1 is a failure.
  long write(std::span<const std::uint8_t> bytes);
  long write(std::string_view bytes);
  // Writes everything or reports failure.
  bool writeAll(std::string_view bytes);
  // New position, or -1.
  long seek(long offset, Origin origin);
  long size() const;
  // Pushes written data to the disk (fsync).
  bool sync();
  // Pushes the data and what is needed to read it back (fdatasync).
  bool syncData();
  // Starts writing the data to the disk without waiting, so that the syncs of
  // several files that follow overlap.
  void startSync();
  // Flushes and closes; false if the close failed (data may be lost).
  bool close();
  bool isOpen() const { return fd_ >= 0; }

 private:
  friend std::optional<std::string> readFile(std::string_view path, std::size_t maxBytes);
  explicit File(int fd) : fd_(fd) {}
  int fd_ = -1;
  long sizeAtOpen_ = -1;  // set by open()
};

struct FileInfo {
  std::uint32_t size = 0;      // capped at 4 GiB - 1, as DOS shows it
  std::uint16_t dosDate = 0;   // day | month << 5 | (year - 1980) << 9
  std::uint16_t dosTime = 0;   // second / 2 | minute << 5 | hour << 11
  long long mtimeSeconds = 0;  // host modification time, seconds since the epoch
  long mtimeNanoseconds = 0;
  bool isDirectory = false;
  bool isRegular = false;
  // The host's identity of the file and its exact size, to tell whether a
  // file was replaced or changed since it was last seen.
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t exactSize = 0;
};

std::optional<FileInfo> fileInfo(std::string_view path);
bool fileExists(std::string_view path);  // a regular file
bool directoryExists(std::string_view path);
bool removeFile(std::string_view path);
// DOS rename: fails (FileExists) when the target exists.
bool renameFile(std::string_view from, std::string_view to);
bool makeDirectory(std::string_view path);
bool removeDirectory(std::string_view path);

// Reads at most maxBytes of a file; nullopt if it cannot be opened or read.
std::optional<std::string> readFile(std::string_view path, std::size_t maxBytes = 64u << 20);
// Replaces a file safely through an AtomicFile (atomic_file.h): a temporary file
// in the same directory, synced and renamed over the old one, then the directory
// synced. The old file is untouched on failure.
bool writeFileAtomic(std::string_view path, std::string_view bytes);
// The same for a file that must not exist yet: fails (FileExists) rather than
// replace one that appeared meanwhile.
bool writeNewFileAtomic(std::string_view path, std::string_view bytes);

// A new, unique, empty file "<prefix>XXXX.TMP" (XXXX four hex digits) created in
// the temporary directory; returns its full host path. The prefix may not hold
// a separator.
std::optional<std::string> createTempFile(std::string_view prefix);

}  // namespace plat::dos
