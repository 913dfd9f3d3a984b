#pragma once
// The one clock every program reads: a 32-bit millisecond counter that wraps,
// and local date and time. Tests install their own.
#include <cstdint>

namespace plat::dos {

struct LocalTime {
  int year = 1991;  // full year
  int month = 1;    // 1-12
  int day = 1;      // 1-31
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int weekday = 0;    // 0 = Sunday
  int dayOfYear = 1;  // 1-366
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint32_t ticks() = 0;  // milliseconds since start, wraps at 2^32
  virtual LocalTime now() = 0;
};

Clock& clock();
// Installs a replacement (not owned); nullptr restores the host clock.
void setClock(Clock* replacement);

inline std::uint32_t tickCount() { return clock().ticks(); }
inline LocalTime localTime() { return clock().now(); }

// DOS packed date and time.
std::uint16_t packDosDate(const LocalTime&);
std::uint16_t packDosTime(const LocalTime&);  // seconds halved
// Dates before 1980 pack as 1 Jan 1980, after 2107 as 31 Dec 2107.
// The reverse, with weekday and day of year filled in.
LocalTime unpackDosDateTime(std::uint16_t date, std::uint16_t time);

// A clock for tests: fixed local time, ticks advanced by hand or by autoStep on each read.
class FakeClock : public Clock {
 public:
  std::uint32_t ticks() override {
    std::uint32_t t = ticks_;
    ticks_ += autoStep;
    return t;
  }
  LocalTime now() override { return time; }
  void advance(std::uint32_t ms) { ticks_ += ms; }
  void setTicks(std::uint32_t t) { ticks_ = t; }
  LocalTime time{};
  std::uint32_t autoStep = 0;

 private:
  std::uint32_t ticks_ = 0;
};

}  // namespace plat::dos
