// The play clock: a script's date and time stand still while the millisecond counter of
// the clock underneath keeps running, and the clock in use comes back afterwards.
#include <gtest/gtest.h>

#include "platform/dos/clock.h"
#include "play_clock.h"

namespace plat::play::detail {
namespace {

TEST(PlayClock, DateStandsStillWhileTicksRun) {
  plat::dos::FakeClock underneath;
  underneath.time = plat::dos::LocalTime{2001, 1, 1, 0, 0, 0, 0, 1, 1};
  plat::dos::setClock(&underneath);
  {
    PlayClock clock;
    clock.set(DateTime{1991, 3, 5, 14, 7, 9});
    EXPECT_EQ(&plat::dos::clock(), &clock);
    underneath.advance(5000);
    const plat::dos::LocalTime t = plat::dos::localTime();
    EXPECT_EQ(t.year, 1991);
    EXPECT_EQ(t.month, 3);
    EXPECT_EQ(t.day, 5);
    EXPECT_EQ(t.hour, 14);
    EXPECT_EQ(t.second, 9);
    EXPECT_EQ(t.weekday, 2);     // a Tuesday
    EXPECT_EQ(t.dayOfYear, 64);  // 31 + 28 + 5
    EXPECT_EQ(plat::dos::tickCount(), 5000u);
    clock.set(DateTime{1992, 12, 31, 23, 59, 58});
    EXPECT_EQ(plat::dos::localTime().dayOfYear, 366);  // a leap year
    EXPECT_EQ(plat::dos::localTime().weekday, 4);      // a Thursday
  }
  EXPECT_EQ(&plat::dos::clock(), &underneath);
  plat::dos::setClock(nullptr);
}

}  // namespace
}  // namespace plat::play::detail
