// Quoting any text at any line limit: the result stays inside the edit area's
// limit, every line starts with a quote prefix and ends in CR LF.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "velmora/compose/quote.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int limit = data[0];  // 0-255, below the minimum included
  const bool initials = (data[1] & 1) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::string prefix = velmora::compose::QuotePrefix(initials ? "John Smith" : "", initials);
  const auto quoted = velmora::compose::QuoteText(text, prefix, limit, "");
  const std::string& out = quoted.text;
  if (out.size() > velmora::compose::kEditTextLimit) __builtin_trap();
  if (!out.empty() && !out.ends_with("\r\n")) __builtin_trap();
  std::size_t pos = 0;
  while (pos < out.size()) {
    if (out.compare(pos, prefix.size(), prefix) != 0 && out.compare(pos, 2, " >") != 0)
      __builtin_trap();
    const std::size_t end = out.find('\n', pos);
    if (end == std::string::npos) __builtin_trap();
    pos = end + 1;
  }
  return 0;
}
