#pragma once
// Call cost accounting: the rate band chosen at connection, units and cost, the
// cost line, and the statistics file.
//
// Statistics file (default "kestrune.sta"): one CR LF line appended per connected
// call, "c<units> e<enquiries in batch> n<entries captured> d<connected seconds>",
// decimal without padding, e.g. "c3 e2 n4 d75".
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/clock.h"

namespace kestrune::session {

struct Settings;

enum class RateBand { Cheap = 0, Standard = 1, Peak = 2 };

// Saturday and Sunday cheap; weekdays cheap before 08:00 and from 18:00, peak
// from 09:00 to before 13:00, standard otherwise.
RateBand ChooseRateBand(const plat::dos::LocalTime& time);
std::string_view RateBandName(RateBand band);  // "Cheap Rate", ...
double SecondsPerUnit(const Settings& settings, RateBand band);

// A call is charged its first unit as soon as it connects.
int UnitsFor(int connectedSeconds, double secondsPerUnit);

// "15.5p" below 100 pence (three significant digits); "\xA3 1.03" from 100 pence
// (the pound sign is byte 163 of the ANSI character set).
std::string CostText(double pence);

// "1:15 = 3 units = 15.5p    ".
std::string CostLine(int connectedSeconds, int units, double pence);

std::string StatisticsLine(int units, int enquiries, int entries, int seconds);
// Appends one line; a file that cannot be written is passed over.
bool AppendStatistics(std::string_view path, std::string_view line);

struct StatisticsTotals {
  std::uint64_t calls = 0;
  std::uint64_t enquiries = 0;
  std::uint64_t units = 0;
  bool operator==(const StatisticsTotals&) const = default;
};
// "c" adds its number to the units and marks the line, "e" adds to the
// enquiries, a carriage return ending a marked line counts one call. Letters in
// either case; everything else is passed over.
StatisticsTotals ParseStatistics(std::string_view bytes);
// A missing or unreadable file gives zeros.
StatisticsTotals ReadStatistics(std::string_view path);
// "Reset Count": deletes the statistics file; true when it is gone.
bool ResetStatistics(std::string_view path);
// units / enquiries x pence per unit, three significant digits and "p"; "n/a"
// with no calls or no enquiries.
std::string AverageEnquiryCostText(const StatisticsTotals& totals, double pencePerUnit);

}  // namespace kestrune::session
