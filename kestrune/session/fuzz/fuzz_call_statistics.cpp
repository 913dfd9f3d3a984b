// Any bytes as a statistics file. The totals are additive over lines: the
// totals of two pieces joined at a carriage return are the sums of each
// piece's totals, and the average cost text is "n/a" or a number and "p".
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kestrune/session/call_cost.h"

using namespace kestrune::session;

namespace {

StatisticsTotals operator+(const StatisticsTotals& a, const StatisticsTotals& b) {
  return {a.calls + b.calls, a.enquiries + b.enquiries, a.units + b.units};
}

void checkAverage(const StatisticsTotals& totals) {
  const std::string text = AverageEnquiryCostText(totals, 5.17);
  if (text == "n/a") {
    if (totals.calls != 0 && totals.enquiries != 0) std::abort();
    return;
  }
  if (text.size() < 3 || text.back() != 'p' || text.find('.') == std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const StatisticsTotals whole = ParseStatistics(bytes);
  checkAverage(whole);
  const std::size_t cut = bytes.find('\r');
  if (cut != std::string_view::npos) {
    const StatisticsTotals first = ParseStatistics(bytes.substr(0, cut + 1));
    const StatisticsTotals rest = ParseStatistics(bytes.substr(cut + 1));
    if (!(first + rest == whole)) std::abort();
  }
  // A line the program writes adds exactly one call after a complete line.
  if (bytes.empty() || bytes.back() == '\r' || bytes.back() == '\n') {
    const StatisticsTotals more = ParseStatistics(std::string(bytes) + StatisticsLine(3, 2, 4, 75));
    if (!(more == whole + StatisticsTotals{1, 2, 3})) std::abort();
  }
  return 0;
}
