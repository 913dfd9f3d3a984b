// _WSSCANF with arbitrary input against fixed formats, and every validator
// and text helper on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "tolvex/tolvex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const char* input = text.c_str();  // stops at the first NUL, as the callers' texts do
  const size_t length = std::strlen(input);

  int16_t d1 = 0, d2 = 0;
  uint16_t u = 0;
  int32_t l = 0;
  std::string field(length + 1, '\0');  // a %s field is at most the whole input
  static const char* formats[] = {"%d,%d,%u", "%s,%l", "%l:%u;%d", "B%d %s", "%d%d", "%s", "%x%d"};
  for (const char* format : formats) {
    if (std::strchr(format, 's') && std::strstr(format, "%s")) {
      if (std::strncmp(format, "%s,", 3) == 0)
        _WSSCANF(input, format, field.data(), &l);
      else if (std::strcmp(format, "%s") == 0)
        _WSSCANF(input, format, field.data());
      else
        _WSSCANF(input, format, &d1, field.data());
    } else if (std::strcmp(format, "%l:%u;%d") == 0) {
      _WSSCANF(input, format, &l, &u, &d1);
    } else if (std::strcmp(format, "%d,%d,%u") == 0) {
      _WSSCANF(input, format, &d1, &d2, &u);
    } else {
      _WSSCANF(input, format, &d1, &d2);
    }
  }
  LATOI(input);
  LATOI2(input);
  LATOL(input);
  ISVALIDTITLE(input);
  ISVALIDPHONE(input);
  ISVALIDINITSTRING(input);
  std::string name(input);
  name.resize(name.size() + 16, '\0');  // room for "." and the extension
  ISVALIDFILENAME(name.data(), "TXT");
  std::string path(input);
  GETPATHNAME(path.data());
  GETFILENAME(path.data());
  if (size > 0) LSTRCHR(input, data[0]);
  return 0;
}
