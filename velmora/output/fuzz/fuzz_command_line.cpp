// The command-line splitter over any text: no argument holds a quote, and
// no unquoted blank survives inside an argument.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "velmora/output/mail_scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const auto args = velmora::output::SplitCommandLine(line);
  std::size_t bytes = 0;
  for (const auto& arg : args) {
    if (arg.find('"') != std::string::npos) std::abort();
    bytes += arg.size();
  }
  if (bytes > line.size()) std::abort();
  if (line.find('"') == std::string_view::npos) {
    for (const auto& arg : args)
      if (arg.empty() || arg.find_first_of(" \t") != std::string::npos) std::abort();
  }
  return 0;
}
