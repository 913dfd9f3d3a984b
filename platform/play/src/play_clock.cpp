/*
 * Freezes the program's date and time at a script's values by installing a clock that passes on
 * the ticks of the one it replaced, until restore puts that one back.
 */
#include "play_clock.h"

#include <chrono>

namespace plat::play::detail {

plat::dos::LocalTime localTimeOf(const DateTime& d) {
  using namespace std::chrono;
  const year_month_day date{year{d.year}, month{static_cast<unsigned>(d.month)},
                            day{static_cast<unsigned>(d.day)}};
  const sys_days days{date};
  const sys_days newYear{year_month_day{year{d.year}, January, std::chrono::day{1}}};
  plat::dos::LocalTime t;
  t.year = d.year;
  t.month = d.month;
  t.day = d.day;
  t.hour = d.hour;
  t.minute = d.minute;
  t.second = d.second;
  t.millisecond = 0;
  t.weekday = static_cast<int>(weekday{days}.c_encoding());
  t.dayOfYear = static_cast<int>((days - newYear).count()) + 1;
  return t;
}

void PlayClock::set(const DateTime& d) {
  time_ = localTimeOf(d);
  // Only the first set saves the old clock; saving again would store this object as its own tick
  // source, and ticks() would recurse without end.
  if (!ticksFrom_) {
    ticksFrom_ = &plat::dos::clock();
    plat::dos::setClock(this);
  }
}

void PlayClock::restore() {
  if (!ticksFrom_) return;
  // Another clock installed since then is left in place.
  if (&plat::dos::clock() == this) plat::dos::setClock(ticksFrom_);
  ticksFrom_ = nullptr;
}

}  // namespace plat::play::detail
