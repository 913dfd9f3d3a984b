// The host clock, the replaceable clock, and DOS packed dates and times.
#include "platform/dos/clock.h"

#include <time.h>

#include <algorithm>

#include "dos_time.h"

namespace plat::dos {

namespace {

class HostClock final : public Clock {
 public:
  std::uint32_t ticks() override {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Computed in 64 bits before it is narrowed, so the result wraps cleanly after 2^32 ms, about
    // 49.7 days. Compare two readings by unsigned subtraction.
    auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
              static_cast<std::uint64_t>(now.tv_nsec / 1000000);
    return static_cast<std::uint32_t>(ms);  // wraps like the DOS tick count
  }
  LocalTime now() override {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return detail::localTimeFromHost(now.tv_sec, static_cast<int>(now.tv_nsec / 1000000));
  }
};

// Not owned: the replacement must outlive its use. Null selects the host clock.
Clock* replacementClock = nullptr;

}  // namespace

Clock& clock() {
  static HostClock host;
  return replacementClock != nullptr ? *replacementClock : host;
}

void setClock(Clock* replacement) { replacementClock = replacement; }

// Day in bits 0-4, month in 5-8, years since 1980 in 9-15. 15 March 2024 gives 15 + 96 + 22528 =
// 22639.
std::uint16_t packDosDate(const LocalTime& t) {
  // DOS dates run from 1980 to 2107; outside that the nearest end is stored.
  if (t.year < 1980) return static_cast<std::uint16_t>(1 | 1 << 5);
  if (t.year > 2107) return static_cast<std::uint16_t>(31 | 12 << 5 | 127 << 9);
  // Clamped so that a bad field cannot spill into its neighbour's bits.
  int month = std::clamp(t.month, 1, 12);
  int day = std::clamp(t.day, 1, 31);
  return static_cast<std::uint16_t>(day | month << 5 | (t.year - 1980) << 9);
}

std::uint16_t packDosTime(const LocalTime& t) {
  int hour = std::clamp(t.hour, 0, 23);
  int minute = std::clamp(t.minute, 0, 59);
  int second = std::clamp(t.second, 0, 59);
  // Seconds are stored in twos, so odd ones are rounded down: 13:45:31 becomes 15 + 1440 + 26624 =
  // 28079 and reads back as 13:45:30.
  return static_cast<std::uint16_t>(second / 2 | minute << 5 | hour << 11);
}

// The fields are returned as stored, without a range check; a date of 0 gives month 0 and day 0.
LocalTime unpackDosDateTime(std::uint16_t date, std::uint16_t time) {
  LocalTime t;
  t.year = 1980 + (date >> 9);
  t.month = (date >> 5) & 0x0F;
  t.day = date & 0x1F;
  t.hour = time >> 11;
  t.minute = (time >> 5) & 0x3F;
  t.second = (time & 0x1F) * 2;
  std::tm parts{};
  parts.tm_year = t.year - 1900;
  parts.tm_mon = t.month - 1;
  parts.tm_mday = t.day;
  parts.tm_hour = 12;
  parts.tm_isdst = -1;
  // Used only to derive the weekday and day of the year; timegm works in UTC, so the host's time
  // zone plays no part.
  if (::timegm(&parts) != -1) {
    t.weekday = parts.tm_wday;
    t.dayOfYear = parts.tm_yday + 1;
  }
  return t;
}

namespace detail {

LocalTime localTimeFromHost(std::time_t seconds, int millisecond) {
  std::tm parts{};
  ::localtime_r(&seconds, &parts);
  LocalTime t;
  t.year = parts.tm_year + 1900;
  t.month = parts.tm_mon + 1;
  t.day = parts.tm_mday;
  t.hour = parts.tm_hour;
  t.minute = parts.tm_min;
  t.second = std::min(parts.tm_sec, 59);  // a leap second shows as :59
  t.millisecond = millisecond;
  t.weekday = parts.tm_wday;
  t.dayOfYear = parts.tm_yday + 1;
  return t;
}

void dosStampFromHost(std::time_t seconds, std::uint16_t& date, std::uint16_t& time) {
  LocalTime t = localTimeFromHost(seconds);
  date = packDosDate(t);
  // Beyond the DOS years the time is pinned along with the date: midnight at the lower end,
  // 23:59:58 (29 * 2 seconds) at the upper, so stamps stay in order.
  time = t.year < 1980   ? 0
         : t.year > 2107 ? static_cast<std::uint16_t>(29 | 59 << 5 | 23 << 11)
                         : packDosTime(t);
}

}  // namespace detail
}  // namespace plat::dos
