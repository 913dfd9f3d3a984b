#pragma once
// The part of an area record that the configuration readers fill: directory,
// display name and kind letter. The caller copies these into the message
// base's area table; the scan results come later.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::config {

// Record 0 is the netmail area, record 1 the storage area; then the areas of
// the mailer's application lines, then those of AREAS.BBS.
inline constexpr std::size_t kMaxAreas = 256;
inline constexpr std::size_t kNetmailRecord = 0;
inline constexpr std::size_t kStorageRecord = 1;

struct AreaDeclaration {
  std::string path;  // as written, ending in a separator (empty = current directory)
  std::string name;
  char kind = 0;  // 'M', 'S', 'E', 'L', 'P' or the letter an application line gave
};

// The area records in table order; the size is the next free index.
using AreaDeclarations = std::vector<AreaDeclaration>;

// Which program reads the files: the editor, or the DOS index builder with its
// narrower rules (no system keyword, sysop needs a blank, tags kept as written).
// Shown once when the files declare more areas than the table holds.
inline constexpr std::string_view kTooManyAreasText =
    "Too many message areas - only the first 256 are used!";

enum class Dialect { Editor, IndexBuilder };

}  // namespace velmora::config
