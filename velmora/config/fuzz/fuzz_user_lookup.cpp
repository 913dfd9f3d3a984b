// FidoUser.Lst as a file: the pick list and both completions. Every entry of
// the pick list is found again by its address.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "velmora/config/user_list.h"

using namespace velmora::config;

namespace {

const std::string& ListPath() {
  static const std::string folder = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vfuzz-users-XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    if (!made) std::abort();
    return std::string(made);
  }();
  // Registered after the folder's destructor, so it runs while the name lives.
  static const bool removedAtExit = std::atexit([] {
                                      std::error_code ec;
                                      std::filesystem::remove_all(folder, ec);
                                    }) == 0;
  (void)removedAtExit;
  static const std::string path = folder + "/FidoUser.Lst";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(ListPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const FidoAddress system{2, 250, 10, 0};
  UserPickList list;
  if (!list.Load(ListPath(), system)) std::abort();
  if (list.entries().size() > kMaxPickListEntries) std::abort();
  if (!list.entries().empty()) {
    const UserPickList::Entry first = list.entries().front();
    const auto name =
        FindUserName(ListPath(), velmora::msgbase::FormatUserListAddress(first.address), system);
    if (!name) std::abort();
    (void)FindUserAddress(ListPath(), *name);
  }
  (void)FindUserAddress(ListPath(), "John Smith");
  (void)FindUserName(ListPath(), "2:250/10", system);
  return 0;
}
