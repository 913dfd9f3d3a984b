#pragma once
// Private profile (INI) files and WIN.INI.
//  - section and key names are matched case-insensitively;
//  - values keep their exact bytes (blanks around them trimmed);
//  - keys are written "Key=value" at the start of a line, no blanks around "=";
//  - writing a key creates its section (appended) and the file when missing;
//  - every write replaces the file atomically.
// A file name without a directory is taken in the Windows directory; an empty
// name or "WIN.INI" is WIN.INI there.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::dos {

// At most maxBytes - 1 bytes of the value (Windows buffer semantics); the fallback
// when the key is missing or its value empty.
std::string getProfileString(std::string_view file, std::string_view section, std::string_view key,
                             std::string_view fallback, std::size_t maxBytes = 256);
// Leading blanks, optional "-", leading decimal digits. A missing key (or an
// empty value) reads as the fallback; a value that starts with no digit reads
// as 0; values beyond the int range are clamped.
int getProfileInt(std::string_view file, std::string_view section, std::string_view key,
                  int fallback);
// nullopt deletes the key (a missing file stays missing). False when the file
// cannot be read or written, or the names or value are refused (see set).
bool writeProfileString(std::string_view file, std::string_view section, std::string_view key,
                        std::optional<std::string_view> value);

// A key's value read straight from a file's bytes, without keeping its lines:
// the same answer as IniDocument::parse(bytes).get(section, key).
std::optional<std::string> findIniValue(std::string_view bytes, std::string_view section,
                                        std::string_view key);

// The parsed form, for tools and fuzzing; survives any bytes.
class IniDocument {
 public:
  static IniDocument parse(std::string_view bytes);
  std::optional<std::string> get(std::string_view section, std::string_view key) const;
  // Writes (or with nullopt deletes, every copy of) a key. A new key goes after
  // the last line of its section's first occurrence; a new section is appended,
  // after one empty line when the text does not end in one. Returns false, and
  // changes nothing, for names or values that would break the file's structure
  // (line breaks, "]" in a section name, "=" in a key, an empty name).
  bool set(std::string_view section, std::string_view key, std::optional<std::string_view> value);
  std::string serialize() const;  // CR LF line ends

 private:
  std::vector<std::string> lines_;  // the file's lines, kept as read
};

// Host path of the profile file named (see the rule above).
std::string profilePath(std::string_view file);

}  // namespace plat::dos
