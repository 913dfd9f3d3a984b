// DOS wildcard matching. A name is split at its last "." into a base and an
// extension, and each part is matched on its own: "?" matches one character or
// the end of the part, "*" matches the rest of the part (DOS ignores anything
// after it within that part). Letters compare without case.
#include <string_view>

#include "platform/dos/ascii.h"
#include "platform/dos/find.h"

namespace plat::dos {

namespace {

struct NameParts {
  std::string_view base, extension;
  bool hasDot = false;
};

NameParts splitName(std::string_view name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}, false};
  return {name.substr(0, dot), name.substr(dot + 1), true};
}

bool matchPart(std::string_view pattern, std::string_view text) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char p = pattern[i];
    if (p == '*') return true;
    if (p == '?') continue;  // one character, or nothing past the end of the text
    if (i >= text.size() || asciiUpper(p) != asciiUpper(text[i])) return false;
  }
  return text.size() <= pattern.size();
}

}  // namespace

bool matchesWildcard(std::string_view pattern, std::string_view name) {
  if (pattern == "*" || pattern == "*.*") return true;
  if (name == "." || name == "..") return pattern == name;
  NameParts p = splitName(pattern);
  NameParts n = splitName(name);
  if (!matchPart(p.base, n.base)) return false;
  if (!p.hasDot) return n.extension.empty() && !n.hasDot;
  return matchPart(p.extension, n.extension);
}

}  // namespace plat::dos
