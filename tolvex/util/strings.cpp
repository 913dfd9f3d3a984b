// The delimiter scanner, the decimal converters and the byte-wise memory and
// string routines. All arithmetic wraps at the stated width, as the callers expect.
#include <cstdarg>
#include <cstdint>
#include <cstring>

#include "tolvex/tolvex.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads one numeric field up to the delimiter; "-" negates the value so far
// unless the field is unsigned.
template <typename Unsigned>
Unsigned scanNumber(const char*& s, char delimiter, bool signedField) {
  // Working in the unsigned type makes overflow wrap: "70000" in 16 bits gives 70000 - 65536 =
  // 4464. Characters that are neither digits nor a handled "-" are skipped, so "1a2" reads as 12.
  // The scan stops on the delimiter without consuming it.
  Unsigned value = 0;
  for (; *s && *s != delimiter; ++s) {
    if (isDigit(*s))
      value = static_cast<Unsigned>(value * 10u + static_cast<Unsigned>(*s - '0'));
    else if (*s == '-' && signedField)
      value = static_cast<Unsigned>(0u - value);
  }
  return value;
}

}  // namespace

// Walks format and input side by side and returns 1 whatever was matched. With "%d,%s" and
// "12,ab", %d stores 12 and stops at the comma, the comma is stepped over in both strings, and %s
// takes "ab". Once the input runs out the remaining targets are not written, so callers must
// preset them.
extern "C" int16_t _WSSCANF(const char* input, const char* format, ...) {
  if (!input || !format) return 1;
  va_list targets;
  va_start(targets, format);
  const char* s = input;
  const char* f = format;
  while (*f && *s) {
    if (*f == '%') {
      ++f;
      const char letter = *f;
      if (letter == 'd' || letter == 'l' || letter == 'u' || letter == 's') {
        ++f;
        // The character after the letter ends the field; at the end of the format it is NUL, and
        // the field then runs to the end of the input.
        const char delimiter = *f;
        if (letter == 'd') {
          auto* target = va_arg(targets, int16_t*);
          *target = 0;
          *target = static_cast<int16_t>(scanNumber<uint16_t>(s, delimiter, true));
        } else if (letter == 'l') {
          auto* target = va_arg(targets, int32_t*);
          *target = 0;
          *target = static_cast<int32_t>(scanNumber<uint32_t>(s, delimiter, true));
        } else if (letter == 'u') {
          auto* target = va_arg(targets, uint16_t*);
          *target = 0;
          *target = scanNumber<uint16_t>(s, delimiter, false);
        } else {
          char* target = va_arg(targets, char*);
          while (*s && *s != delimiter) *target++ = *s++;
          *target = '\0';
        }
      }
    }
    // Literal characters are stepped over without being compared. Both ends are tested again
    // because a field may just have used up the input, and a step from there would pass its NUL.
    if (*f && *s) {
      ++f;
      ++s;
    }
  }
  va_end(targets);
  return 1;
}

// Stops at the first character that is not a digit, a sign or blank included, and gives 0 for
// null. The sum wraps at 16 bits, so "40000" comes back as -25536.
extern "C" int16_t LATOI(const char* text) {
  uint16_t value = 0;
  for (; text && isDigit(*text); ++text)
    value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(*text - '0'));
  return static_cast<int16_t>(value);
}

extern "C" int32_t LATOL(const char* text) {
  uint32_t value = 0;
  for (; text && isDigit(*text); ++text) value = value * 10u + static_cast<uint32_t>(*text - '0');
  return static_cast<int32_t>(value);
}

// Unlike LATOI this runs to the NUL and counts each byte as its code minus 48, digit or not: "1:"
// gives 1 * 10 + 10 = 20.
extern "C" int16_t LATOI2(const char* text) {
  uint16_t value = 0;
  for (; text && *text; ++text)
    value = static_cast<uint16_t>(value * 10u +
                                  static_cast<uint16_t>(static_cast<unsigned char>(*text) - 48u));
  return static_cast<int16_t>(value);
}

// Returns the address just past the last byte written, not the start, so that calls can be chained
// to append. A count of 0 or less copies nothing.
extern "C" void* LMEMCPY(void* destination, const void* source, int16_t count) {
  auto* d = static_cast<uint8_t*>(destination);
  const auto* s = static_cast<const uint8_t*>(source);
  for (int i = 0; i < count; ++i) *d++ = *s++;
  return d;
}

extern "C" void* LMEMSET(void* destination, int16_t value, int16_t count) {
  auto* d = static_cast<uint8_t*>(destination);
  for (int i = 0; i < count; ++i) *d++ = static_cast<uint8_t>(value & 0xFF);
  return d;
}

// The result is a truth value, the reverse of memcmp: 1 when the bytes are equal, which includes a
// count of 0 or less, and 0 at the first difference.
extern "C" int16_t LMEMCMP(const void* a, const void* b, int16_t count) {
  const auto* x = static_cast<const uint8_t*>(a);
  const auto* y = static_cast<const uint8_t*>(b);
  for (int i = 0; i < count; ++i)
    if (x[i] != y[i]) return 0;
  return 1;
}

// When the character is absent the result points at the terminating NUL, never null, so callers
// must test the character found there.
extern "C" char* LSTRCHR(const char* text, int16_t character) {
  const char wanted = static_cast<char>(character & 0xFF);
  while (*text && *text != wanted) ++text;
  return const_cast<char*>(text);
}

namespace {
// Index of the last "\" or ":" from the last character back to the second; -1 if none.
long lastSeparator(const char* path) {
  const long length = static_cast<long>(std::strlen(path));
  for (long i = length - 1; i >= 1; --i)
    if (path[i] == '\\' || path[i] == ':') return i;
  return -1;
}
}  // namespace

// Cuts the caller's buffer in place behind the last separator and keeps that separator:
// "C:\TX\A.TXT" becomes "C:\TX\". With no separator found the buffer is left alone and null comes
// back.
extern "C" char* GETPATHNAME(char* path) {
  if (!path) return nullptr;
  const long i = lastSeparator(path);
  if (i < 0) return nullptr;
  path[i + 1] = '\0';
  return path;
}

// The result points into the caller's buffer. A path that ends in a separator gives an empty name.
extern "C" char* GETFILENAME(char* path) {
  if (!path) return nullptr;
  const long i = lastSeparator(path);
  return i < 0 ? path : path + i + 1;
}
