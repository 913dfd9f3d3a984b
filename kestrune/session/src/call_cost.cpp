/*
 * Prices a call and keeps its statistics as text. The clock gives a rate band, the band gives the
 * seconds per unit, and UnitsFor turns connected time into units for the cost line. StatisticsLine
 * writes one line per call, and ParseStatistics adds such lines up again for the average cost, so
 * the letters and the line end must stay the same in both.
 */
#include "kestrune/session/call_cost.h"

#include <cmath>
#include <limits>

#include "kestrune/session/settings.h"
#include "kestrune/session/text_helpers.h"
#include "platform/dos/file.h"
#include "platform/dos/textfile.h"

namespace kestrune::session {

RateBand ChooseRateBand(const plat::dos::LocalTime& time) {
  if (time.weekday == 0 || time.weekday == 6) return RateBand::Cheap;
  // Hours and minutes become one comparable number: 8:30 gives 830, Standard; 13:00 gives 1300,
  // Standard again; 18:00 gives 1800, Cheap.
  const int t = time.hour * 100 + time.minute;
  if (t < 800 || t >= 1800) return RateBand::Cheap;
  if (t >= 900 && t < 1300) return RateBand::Peak;
  return RateBand::Standard;
}

std::string_view RateBandName(RateBand band) {
  switch (band) {
    case RateBand::Cheap:
      return "Cheap Rate";
    case RateBand::Standard:
      return "Standard Rate";
    case RateBand::Peak:
      return "Peak Rate";
  }
  return "Cheap Rate";
}

double SecondsPerUnit(const Settings& settings, RateBand band) {
  switch (band) {
    case RateBand::Cheap:
      return settings.cheapSecondsPerUnit;
    case RateBand::Standard:
      return settings.standardSecondsPerUnit;
    case RateBand::Peak:
      return settings.peakSecondsPerUnit;
  }
  return settings.cheapSecondsPerUnit;
}

// A unit is charged as soon as it begins: at 51 seconds per unit, 5 seconds make 1 unit and 51
// seconds make 2. The negated comparison also catches NaN, and the result stops at 65535, which
// keeps the conversion to int in range.
int UnitsFor(int connectedSeconds, double secondsPerUnit) {
  if (!(secondsPerUnit > 0.0) || !std::isfinite(secondsPerUnit)) return 1;
  const double whole = std::floor(static_cast<double>(connectedSeconds) / secondsPerUnit);
  if (whole >= 65534.0) return 65535;
  return static_cast<int>(whole) + 1;
}

std::string CostText(double pence) {
  if (!std::isfinite(pence) || pence < 0.0) pence = 0.0;
  // From 100 pence on, the text is in pounds and the fraction of a penny is cut off, not rounded:
  // 155.9 becomes 1.55. The cap keeps the conversion to long long defined. \xA3 is the pound sign
  // in Latin-1.
  if (pence >= 100.0) {
    const double capped = std::min(pence, 1e15);
    const auto whole = static_cast<long long>(capped);
    const long long pounds = whole / 100;
    const long long rest = whole % 100;
    return std::string("\xA3 ") + std::to_string(pounds) + "." + (rest < 10 ? "0" : "") +
           std::to_string(rest);
  }
  return FormatSignificant(pence, 3) + "p";
}

std::string CostLine(int connectedSeconds, int units, double pence) {
  // Minutes don't roll over into hours, so 3600 seconds show as 60:00.
  const int minutes = connectedSeconds / 60;
  const int seconds = connectedSeconds % 60;
  std::string line = std::to_string(minutes) + ":" + std::to_string(seconds / 10) +
                     std::to_string(seconds % 10) + " = " + std::to_string(units) +
                     (units == 1 ? " unit = " : " units = ");
  line += CostText(pence);
  line += "    ";
  return line;
}

std::string StatisticsLine(int units, int enquiries, int entries, int seconds) {
  return "c" + std::to_string(units) + " e" + std::to_string(enquiries) + " n" +
         std::to_string(entries) + " d" + std::to_string(seconds) + "\r\n";
}

bool AppendStatistics(std::string_view path, std::string_view line) {
  return plat::dos::appendToFile(path, line);
}

// Only "c", "e" and the carriage return count; other bytes are passed over. "c4 e2 n5 d65" with
// its line end adds 4 units, 2 enquiries and 1 call. A last line without a carriage return adds
// its units and enquiries but no call.
StatisticsTotals ParseStatistics(std::string_view bytes) {
  constexpr std::uint64_t kCap = std::numeric_limits<std::uint32_t>::max();
  StatisticsTotals totals;
  bool marked = false;
  std::size_t i = 0;
  auto number = [&]() {
    std::uint64_t value = 0;
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
      // Holding the value at 32 bits after each digit keeps the next multiplication by ten within
      // 64 bits, however long the run of digits.
      value =
          std::min<std::uint64_t>(value * 10 + static_cast<std::uint64_t>(bytes[i] - '0'), kCap);
      ++i;
    }
    return value;
  };
  while (i < bytes.size()) {
    const char c = bytes[i++];
    if (c == 'c' || c == 'C') {
      totals.units = std::min(totals.units + number(), kCap * 1024);
      marked = true;
    } else if (c == 'e' || c == 'E') {
      totals.enquiries = std::min(totals.enquiries + number(), kCap * 1024);
    } else if (c == '\r') {
      // A call is counted only when a "c" came since the previous carriage return, so blank lines
      // add none.
      if (marked) ++totals.calls;
      marked = false;
    }
  }
  return totals;
}

// A failed read gives default totals, not an error. The size passed to readFile is 16 MiB.
StatisticsTotals ReadStatistics(std::string_view path) {
  const auto bytes = plat::dos::readFile(path, 16u << 20);
  if (!bytes) return {};
  return ParseStatistics(*bytes);
}

bool ResetStatistics(std::string_view path) {
  // A file that is already absent counts as a successful reset.
  return plat::dos::removeFile(path) || !plat::dos::fileExists(path);
}

std::string AverageEnquiryCostText(const StatisticsTotals& totals, double pencePerUnit) {
  // Guards the division below. With 4 units, 2 enquiries and 5.17 pence per unit the average is
  // 10.34, shown as "10.3p".
  if (totals.calls == 0 || totals.enquiries == 0) return "n/a";
  const double average =
      static_cast<double>(totals.units) / static_cast<double>(totals.enquiries) * pencePerUnit;
  return FormatSignificant(average, 3) + "p";
}

}  // namespace kestrune::session
