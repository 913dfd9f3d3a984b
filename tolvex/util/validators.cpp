// Validators for the client's settings fields. They never report; 0 means invalid.
#include <cstring>

#include "tolvex/tolvex.h"

namespace {
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isRefusedInFileName(char c) { return c && std::strchr(" ?*<>|+/\\", c) != nullptr; }
}  // namespace

extern "C" int16_t ISVALIDNUMBER(int16_t value, int16_t enabled, int16_t minimum, int16_t maximum) {
  return enabled != 0 && minimum <= value && value <= maximum;
}

extern "C" int16_t ISVALIDTITLE(const char* text) {
  for (; text && *text; ++text)
    if (*text == '~' || *text == '*') return 0;
  return 1;
}

extern "C" int16_t ISVALIDPHONE(const char* text) {
  for (; text && *text; ++text)
    if (*text == '~' || isLetter(*text)) return 0;
  return 1;
}

extern "C" int16_t ISVALIDINITSTRING(const char* text) {
  for (; text && *text; ++text) {
    const char c = text[0], next = text[1];
    if (c == 'E' || c == 'V' || c == 'Q' || c == 'Z') return 0;
    if ((c == 'A' || c == 'a') && (next == 'T' || next == 't')) return 0;
    if ((c == 'D' || c == 'd') && (next == 'T' || next == 't' || next == 'P' || next == 'p'))
      return 0;
  }
  return 1;
}

// Changes the current directory when the path exists and creates it when it
// does not: the settings dialog relies on both.
extern "C" int16_t ISVALIDPATH(char* path) {
  if (!path || path[0] == '\0' || path[1] != ':') return 0;
  const std::size_t length = std::strlen(path);
  if (length > 3 && path[length - 1] == '\\') path[length - 1] = '\0';
  if (CHGDIR(path) == 0) return 1;
  return MKDIR(path) == 0;
}

extern "C" int16_t ISVALIDFILENAME(char* name, const char* extension) {
  if (!name || name[0] == '\0' || !extension) return 0;
  int length = 0;
  for (char* p = name; *p; ++p) {
    if (isRefusedInFileName(*p)) return 0;
    if (*p == '.') {
      const char* after = p + 1;
      for (std::size_t i = 0; extension[i]; ++i)
        if (after[i] != extension[i]) return 0;  // stops at the name's NUL too
      return 1;
    }
    if (++length >= 9) return 0;
  }
  char* end = name + std::strlen(name);
  *end++ = '.';
  std::strcpy(end, extension);
  return 1;
}
