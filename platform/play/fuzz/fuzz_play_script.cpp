// Any bytes as a play script: the parser must not crash, and a bad line is reported
// with a line number inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/play/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const plat::play::ParsedScript parsed = plat::play::parseScript(text);
  if (parsed.error && parsed.error->line < 1) std::abort();
  for (const auto& step : parsed.steps)
    if (step.line < 1 || step.source.empty()) std::abort();
  return 0;
}
