/*
 * Supplies the services the library asks of its surroundings, with defaults built on POSIX calls.
 * host() gives the installed replacement or, without one, a shared default object. The directory
 * services turn a DOS path into a host path through the DOS_DRIVE_ variables, run the system call
 * and translate errno into a DOS error code, with 0 for success.
 */
#include "util/host.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <optional>
#include "platform/dos/ascii.h"

namespace tolvex {
namespace {

Host& nullHost() {
  static Host base;
  return base;
}
Host* installed = nullptr;

// DOS path -> host path: "X:" through DOS_DRIVE_X, "\" as "/". An unmapped
// drive is an invalid drive (DOS error 15).
std::optional<std::string> hostPathOf(std::string_view dos) {
  std::string out;
  if (dos.size() >= 2 && dos[1] == ':' && plat::dos::asciiIsAlpha(dos[0])) {
    const char drive = plat::dos::asciiUpper(dos[0]);
    const std::string variable = std::string("DOS_DRIVE_") + drive;
    const char* root = std::getenv(variable.c_str());
    // An empty variable counts as unmapped; otherwise "C:\X" would become "/X" on the host's own
    // root.
    if (!root || !*root) return std::nullopt;
    out = root;
    dos.remove_prefix(2);
    // "C:LOG" gets the slash it lacks: with the drive mapped to /srv/c it becomes /srv/c/LOG.
    if (!dos.empty() && dos[0] != '\\' && dos[0] != '/') out += '/';
  }
  for (char c : dos) out += c == '\\' ? '/' : c;
  return out;
}

int dosErrorOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return 3;
    case EACCES:
    case EPERM:
    case EEXIST:
    case ENOTEMPTY:
    case EBUSY:
      return 5;
    default:
      return 5;
  }
}

template <typename Op>
int onHostPath(std::string_view dosPath, Op op) {
  const auto path = hostPathOf(dosPath);
  if (!path) return 15;
  // Only an empty DOS path gets here, since a mapped drive has a root that is not empty.
  if (path->empty()) return 3;
  return op(path->c_str()) == 0 ? 0 : dosErrorOf(errno);
}

}  // namespace

Host& host() { return installed ? *installed : nullHost(); }
// The pointer is not owned: the replacement must outlive its use, and null brings back the
// default.
void setHost(Host* replacement) { installed = replacement; }

// An exit status keeps eight bits, so code 256 would read as success; a zero low byte becomes 1.
void Host::fatalExit(int code) { std::_Exit(code & 0xFF ? code & 0xFF : 1); }

std::string Host::profileString(std::string_view, std::string_view, std::string_view fallback,
                                std::size_t maxBytes) {
  // maxBytes counts the closing NUL: 10 leaves 9 characters. Zero is handled apart because 0 - 1
  // would wrap to a huge length.
  return std::string(fallback.substr(0, maxBytes == 0 ? 0 : maxBytes - 1));
}

LocalClockTime Host::localTime() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
          tm.tm_min,         tm.tm_sec,     tm.tm_wday};
}

int Host::changeDirectory(std::string_view dosPath) {
  return onHostPath(dosPath, [](const char* p) { return ::chdir(p); });
}
int Host::makeDirectory(std::string_view dosPath) {
  return onHostPath(dosPath, [](const char* p) { return ::mkdir(p, 0777); });
}
int Host::removeDirectory(std::string_view dosPath) {
  return onHostPath(dosPath, [](const char* p) { return ::rmdir(p); });
}

}  // namespace tolvex
