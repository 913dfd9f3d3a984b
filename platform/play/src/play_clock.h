#pragma once
// The program's clock while a script sets it: the local date and time stand still at what
// the last `clock` step gave; the millisecond counter keeps running, so timers and waits go on.
#include "platform/dos/clock.h"
#include "platform/play/script.h"

namespace plat::play::detail {

class PlayClock final : public plat::dos::Clock {
 public:
  // Installs itself over the clock in use (whose ticks it keeps) on the first set().
  void set(const DateTime&);
  // Puts the clock it replaced back.
  void restore();
  ~PlayClock() override { restore(); }

  std::uint32_t ticks() override { return ticksFrom_ ? ticksFrom_->ticks() : 0; }
  plat::dos::LocalTime now() override { return time_; }

 private:
  plat::dos::Clock* ticksFrom_ = nullptr;
  plat::dos::LocalTime time_;
};

// The local time of a date, with weekday and day of the year.
plat::dos::LocalTime localTimeOf(const DateTime&);

}  // namespace plat::play::detail
