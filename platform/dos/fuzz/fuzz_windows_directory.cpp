// The Windows directory named by WINDIR (as a host or a DOS path, present or
// missing) and the [ports] lookup in its WIN.INI, over any bytes. Oracles: a
// named directory that is missing is never created and its WIN.INI reads as
// missing; one that exists gives what a parse of its WIN.INI gives.
//
// Input: a flags byte (1: the directory exists, 2: WINDIR is a DOS path
// through drive C:, 4: the file is spelled "win.ini"), a name length, the
// directory's name (kept to one component inside the scratch directory), a
// COM port digit, then the WIN.INI bytes.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/dos/environment.h"
#include "platform/dos/path.h"
#include "platform/dos/profile.h"

namespace {

const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzzwinXXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    if (made == nullptr) std::abort();
    std::filesystem::path path = made;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(scratch(), ignored);
    });
    return path;
  }();
  return dir;
}

// One harmless directory name: no separators, drive colons or NULs.
std::string directoryName(std::string_view raw) {
  std::string name;
  for (char c : raw) {
    auto byte = static_cast<unsigned char>(c);
    if (byte > 0x20 && byte < 0x7F && c != '/' && c != '\\' && c != ':') name += c;
  }
  // DOS drops the trailing dots of a name ("WIN." is "WIN").
  while (!name.empty() && name.back() == '.') name.pop_back();
  return "win-" + name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  auto take = [&input](std::size_t n) {
    std::string_view part = input.substr(0, std::min(n, input.size()));
    input.remove_prefix(part.size());
    return part;
  };
  const unsigned flags = input.empty() ? 0 : static_cast<unsigned char>(take(1)[0]);
  const std::size_t length = input.empty() ? 0 : static_cast<unsigned char>(take(1)[0]) % 16;
  const std::string name = directoryName(take(length));
  const char digit = input.empty() ? '1' : static_cast<char>('1' + take(1)[0] % 9);
  const std::string_view winIni = input;

  // Each input starts from an empty scratch directory: a name left by an
  // earlier one in another case would rightly be found in its place.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(scratch(), ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
  const std::filesystem::path dir = scratch() / name;
  const bool exists = (flags & 1) != 0;
  if (exists) {
    std::filesystem::create_directory(dir);
    std::ofstream(dir / ((flags & 4) ? "win.ini" : "WIN.INI"), std::ios::binary) << winIni;
  }
  plat::dos::setDriveMapping('C', scratch());
  const std::string windir = (flags & 2) ? "C:\\" + name : dir.string();
  ::setenv("WINDIR", windir.c_str(), 1);
  plat::dos::resetEnvironmentCache();

  if (plat::dos::windowsDirectory() != dir.string() + "/") std::abort();
  const std::string port = std::string("COM") + digit;
  const std::string got = plat::dos::getProfileString("WIN.INI", "ports", port, "-", 1024);
  if (!exists) {
    // Never created; the lookup sees no file.
    if (std::filesystem::exists(dir) || got != "-") std::abort();
    return 0;
  }
  auto expected = plat::dos::IniDocument::parse(winIni).get("ports", port);
  std::string want = expected && !expected->empty() ? expected->substr(0, 1023) : "-";
  if (got != want) std::abort();
  return 0;
}
