#pragma once
// Find-first / find-next over a directory with DOS wildcards, matched
// case-insensitively ("*.MSG" finds "12.msg"). Normal files only unless asked.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::dos {

namespace attr {
inline constexpr unsigned ReadOnly = 0x01, Hidden = 0x02, System = 0x04, Directory = 0x10,
                          Archive = 0x20;
}

struct DirEntry {
  std::string name;  // the host spelling
  std::uint32_t size = 0;
  std::uint16_t dosDate = 0;
  std::uint16_t dosTime = 0;
  unsigned attributes = 0;
};

// DOS wildcard match of a file name: "*" and "?" on the name and extension as DOS
// does ("*.MSG", "~Msg*.TMP", "EXCESS?.LST"), letters compared case-insensitively.
bool matchesWildcard(std::string_view pattern, std::string_view name);

class Finder {
 public:
  // pattern: a directory plus a wildcard, "C:\FIDO\NETMAIL\*.MSG".
  // attributes: attr::Directory includes directories (and ".." where DOS shows it).
  explicit Finder(std::string_view pattern, unsigned attributes = 0);
  std::optional<DirEntry> next();

 private:
  std::vector<DirEntry> entries_;
  std::size_t pos_ = 0;
};

// All matches at once (directory order as the host returns it).
std::vector<DirEntry> findFiles(std::string_view pattern, unsigned attributes = 0);

}  // namespace plat::dos
