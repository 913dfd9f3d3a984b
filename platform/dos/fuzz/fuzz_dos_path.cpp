// DOS path resolution over any bytes, inside a sandbox drive. A bare name that
// resolveInside accepts must land directly in the directory it was given.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dos/path.h"

namespace {

const std::string& sandbox() {
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzzpathXXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    std::filesystem::create_directories(std::filesystem::path(pattern) / "Area" / "Sub");
    plat::dos::setDriveMapping('C', pattern);
    static std::string removeAtExit = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removeAtExit, ignored);
    });
    return pattern;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& root = sandbox();
  std::string_view input(reinterpret_cast<const char*>(data), size);

  if (auto host = plat::dos::toHostPath(input)) {
    if (host->empty()) std::abort();
  }
  if (input.size() >= 2 && (input[0] | 0x20) == 'c' && input[1] == ':') {
    // Nothing on drive C climbs out of its root.
    auto host = plat::dos::toHostPath(input);
    if (host && host->string().compare(0, root.size(), root) != 0) std::abort();
  }
  if (auto inside = plat::dos::resolveInside("C:\\AREA\\", input)) {
    if (inside->parent_path() != std::filesystem::path(root) / "Area") std::abort();
  }
  std::string_view name = plat::dos::fileNamePart(input);
  std::string_view dir = plat::dos::directoryPart(input);
  if (dir.size() + name.size() != input.size()) std::abort();
  return 0;
}
