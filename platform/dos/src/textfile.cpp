// DOS text mode reading: CR LF or a lone LF ends a line, a lone CR is data,
// and Ctrl-Z (0x1A) ends the file.
#include "platform/dos/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "host_calls.h"
#include "host_error.h"
#include "platform/dos/path.h"

namespace plat::dos {

namespace {
constexpr std::size_t MaxTextFileBytes = 256u << 20;
constexpr char CtrlZ = 0x1A;
}  // namespace

std::optional<TextReader> TextReader::open(std::string_view path) {
  auto bytes = readFile(path, MaxTextFileBytes + 1);
  if (!bytes) return std::nullopt;
  if (bytes->size() > MaxTextFileBytes) {
    setLastError(DosError::InsufficientMemory);
    return std::nullopt;
  }
  return fromBytes(std::move(*bytes));
}

TextReader TextReader::fromBytes(std::string bytes) {
  // Text mode sees nothing after the first Ctrl-Z.
  std::size_t end = bytes.find(CtrlZ);
  if (end != std::string::npos) bytes.resize(end);
  return TextReader(std::move(bytes));
}

std::optional<TextLine> TextReader::readLine(std::size_t maxBytes) {
  if (pos_ >= data_.size()) return std::nullopt;
  maxBytes = std::max<std::size_t>(maxBytes, 1);
  TextLine line;
  line.complete = false;
  while (pos_ < data_.size()) {
    char c = data_[pos_];
    if (c == '\n') {
      ++pos_;
      line.complete = true;
      return line;
    }
    if (c == '\r' && pos_ + 1 < data_.size() && data_[pos_ + 1] == '\n') {
      pos_ += 2;
      line.complete = true;
      return line;
    }
    if (line.text.size() == maxBytes) return line;  // the rest comes with the next call
    line.text += c;
    ++pos_;
  }
  line.complete = true;  // the last line needs no line end
  return line;
}

bool appendToFile(std::string_view path, std::string_view bytes) {
  auto host = toHostPath(path);
  if (!host) return false;
  // Opened without blocking and checked, so that a named pipe in place of the
  // file is refused rather than waited on; a symlink in its place is refused too
  // (anyone who can write the directory could point it at another file).
  int fd = detail::hostOpen(host->c_str(),
                            O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY);
  if (fd < 0) return detail::failWithErrno();
  File file = File::adoptDescriptor(fd);
  struct stat info {};
  int status = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &info) != 0 || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) || status < 0 ||
      ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    return detail::fail(DosError::AccessDenied);
  }
  bool written = file.writeAll(bytes);
  bool closed = file.close();
  return written && closed;
}

}  // namespace plat::dos
