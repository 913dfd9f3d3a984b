// Path normalisation of the file selection over any typed text: the result
// keeps its root, holds no "." or ".." part, and normalises to itself.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "velmora/output/dir_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string once = velmora::output::NormalizePath(text);
  if (once.empty() || velmora::output::NormalizePath(once) != once) std::abort();
  const char separator = once[0] == '/' ? '/' : '\\';
  std::size_t start = separator == '/' ? 1 : 3;
  while (start < once.size()) {
    std::size_t end = once.find(separator, start);
    if (end == std::string::npos) end = once.size();
    const std::string_view part(once.data() + start, end - start);
    if (part.empty() || part == "." || part == "..") std::abort();
    start = end + 1;
  }
  return 0;
}
