#pragma once
// A scratch directory for one test, removed afterwards, with helpers to lay
// out message files.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/testing/temp_directory.h"
#include "velmora/msgbase/message_file.h"
#include "velmora/msgbase/message_header.h"

namespace velmora::msgbase::testing {

using TempDir = plat::testing::TempDirectory;

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

inline MessageHeader Header(std::string_view from, std::string_view to, std::string_view subject) {
  MessageHeader h;
  SetFieldText(h.fromName, from);
  SetFieldText(h.toName, to);
  SetFieldText(h.subject, subject);
  return h;
}

// Writes "<dir><n>.MSG" with a header and text (and the closing NUL).
inline void WriteMessage(const std::string& dir, unsigned number, std::string_view from = "Joe",
                         std::string_view to = "All", std::string_view subject = "Hello",
                         std::string_view text = "Text\r") {
  WriteBytes(MessageFilePath(dir, number), SerializeMessage(Header(from, to, subject), text));
}

// A file the file system refuses to delete while the guard lives: immutable
// when the tests run as root, otherwise in a folder made read-only. `active()`
// is false where neither can be arranged (the test then skips).
class UndeletableFile {
 public:
  explicit UndeletableFile(const std::string& path)
      : path_(path), folder_(std::filesystem::path(path).parent_path()) {
    if (::geteuid() == 0) {
      immutable_ = SetImmutable(true);
    } else {
      struct stat info {};
      if (::stat(folder_.c_str(), &info) == 0) {
        folderMode_ = info.st_mode & 07777;
        readOnlyFolder_ = ::chmod(folder_.c_str(), 0555) == 0;
      }
    }
  }
  ~UndeletableFile() {
    if (immutable_) SetImmutable(false);
    if (readOnlyFolder_) ::chmod(folder_.c_str(), folderMode_);
  }
  UndeletableFile(const UndeletableFile&) = delete;
  UndeletableFile& operator=(const UndeletableFile&) = delete;
  bool active() const { return immutable_ || readOnlyFolder_; }
  // Only this file is kept (a read-only folder keeps its neighbours too).
  bool onlyThisFile() const { return immutable_; }

 private:
  bool SetImmutable(bool on) const {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
  }

  std::string path_;
  std::filesystem::path folder_;
  mode_t folderMode_ = 0755;
  bool immutable_ = false;
  bool readOnlyFolder_ = false;
};

}  // namespace velmora::msgbase::testing
