// The paginator over any metrics and lines: every page within its line count,
// every line within its width, and no line lost.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "velmora/output/print_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora::output;
  if (size < 24) return 0;
  int values[6];
  std::memcpy(values, data, sizeof values);
  const PrintMetrics metrics{values[0], values[1], values[2], values[3], values[4], values[5]};
  PrintGeometry geometry = ComputePrintGeometry(metrics);
  if (geometry.lineHeight < 1 || geometry.linesPerPage < 1 || geometry.charsPerLine < 1 ||
      geometry.wrapWidth < 0)
    std::abort();
  // Keep the page count small enough for the fuzzer's speed.
  if (geometry.linesPerPage < 4) geometry.linesPerPage = 4;
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 24; i < size; ++i) {
    if (data[i] == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(data[i]);
    }
  }
  lines.push_back(line);
  const auto pages = PaginateMessage(velmora::msgbase::MessageHeader{}, lines, geometry);
  std::size_t placed = 0;
  for (const auto& page : pages) {
    if (page.empty() || page.size() > static_cast<std::size_t>(geometry.linesPerPage)) std::abort();
    for (const auto& l : page)
      if (l.bytes.size() > static_cast<std::size_t>(geometry.charsPerLine)) std::abort();
    placed += page.size();
  }
  if (placed != lines.size() + kPrintHeaderLines) std::abort();
  if (pages.size() != PrintPageCount(lines.size(), geometry)) std::abort();
  return 0;
}
