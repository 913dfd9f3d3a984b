// Private profile reads and writes over IniDocument; every write replaces the
// whole file atomically.
#include "platform/dos/profile.h"

#include <algorithm>
#include <climits>
#include <set>

#include "platform/dos/ascii.h"
#include "platform/dos/atomic_file.h"
#include "platform/dos/environment.h"
#include "platform/dos/file.h"
#include "platform/dos/path.h"

namespace plat::dos {

namespace {

constexpr std::size_t MaxProfileBytes = 16u << 20;
// Real profiles hold dozens of lines; a file of millions is not one to rewrite
// (its lines would be kept in memory one by one).
constexpr std::size_t MaxRewrittenLines = 1u << 20;

std::optional<std::string> profileValue(std::string_view file, std::string_view section,
                                        std::string_view key) {
  auto bytes = readFile(profilePath(file), MaxProfileBytes);
  if (!bytes) return std::nullopt;
  return findIniValue(*bytes, section, key);
}

}  // namespace

std::string profilePath(std::string_view file) {
  if (file.empty()) file = "WIN.INI";
  if (!directoryPart(file).empty()) {
    auto host = toHostPath(file);
    return host ? host->string() : std::string(file);
  }
  auto host = toHostPath(windowsDirectory() + std::string(file));
  return host ? host->string() : windowsDirectory() + std::string(file);
}

std::string getProfileString(std::string_view file, std::string_view section, std::string_view key,
                             std::string_view fallback, std::size_t maxBytes) {
  auto value = profileValue(file, section, key);
  std::string result = value && !value->empty() ? *value : std::string(fallback);
  std::size_t room = maxBytes == 0 ? 0 : maxBytes - 1;
  if (result.size() > room) result.resize(room);
  return result;
}

int getProfileInt(std::string_view file, std::string_view section, std::string_view key,
                  int fallback) {
  auto value = profileValue(file, section, key);
  if (!value || value->empty()) return fallback;
  std::string_view text = trimBlanks(*value);
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  long long number = 0;
  for (char c : text) {
    if (!asciiIsDigit(c)) break;
    number = number * 10 + (c - '0');
    if (number > static_cast<long long>(INT_MAX) + 1) number = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) number = -number;
  if (number > INT_MAX) number = INT_MAX;
  return static_cast<int>(number);
}

namespace {

// Replacements of a profile that a crash cut short are removed the first time
// this run writes that profile.
void removeStaleTemporariesOnce(const std::string& path) {
  static std::set<std::string> cleaned;
  if (cleaned.insert(path).second) removeStaleTemporariesOf(path);
}

}  // namespace

bool writeProfileString(std::string_view file, std::string_view section, std::string_view key,
                        std::optional<std::string_view> value) {
  std::string path = profilePath(file);
  removeStaleTemporariesOnce(path);
  std::string bytes;
  if (fileExists(path)) {
    // Never rewrite from a truncated read.
    auto info = fileInfo(path);
    if (!info || info->size > MaxProfileBytes) return false;
    auto existing = readFile(path, MaxProfileBytes);
    if (!existing) return false;
    bytes = std::move(*existing);
    if (static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) >
        MaxRewrittenLines) {
      return false;
    }
  } else if (!value) {
    return true;  // nothing to delete
  }
  IniDocument doc = IniDocument::parse(bytes);
  if (!doc.set(section, key, value)) return false;
  std::string updated = doc.serialize();
  if (updated == bytes) return true;
  return writeFileAtomic(path, updated);
}

}  // namespace plat::dos
