// The quote template check against a plain reading of its rule: every "(*"
// opens one of the macro names, closed by the first "*)" after it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "velmora/config/quote_template.h"

using namespace velmora::config;

namespace {

bool IsMacroName(std::string_view name) {
  auto names = QuoteMacroNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool ReferenceCheck(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size();) {
    if (text[i] != '(' || text[i + 1] != '*') {
      ++i;
      continue;
    }
    std::size_t close = i + 2;
    while (close + 1 < text.size() && !(text[close] == '*' && text[close + 1] == ')')) ++close;
    if (close + 1 >= text.size()) return false;
    if (!IsMacroName(text.substr(i + 2, close - i - 2))) return false;
    i = close + 2;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool valid = ValidateQuoteTemplate(text);
  if (valid != ReferenceCheck(text)) std::abort();
  // A known macro added after a text that cannot open one keeps its verdict.
  if (!text.empty() && text.back() != '(') {
    const std::string extended = std::string(text) + "(*DAY*)";
    if (ValidateQuoteTemplate(extended) != valid) std::abort();
  }
  return 0;
}
