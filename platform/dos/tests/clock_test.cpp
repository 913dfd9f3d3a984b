/*
 * Checks the packing of dates and times into 16-bit DOS fields, the way back, and the replaceable
 * clock. The stamp tests work on fixed values, while the clock test installs a fake, reads through
 * the global functions and then returns to the host clock.
 */
#include <gtest/gtest.h>

#include "platform/dos/clock.h"

namespace plat::dos {
namespace {

LocalTime at(int year, int month, int day, int hour, int minute, int second) {
  LocalTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return t;
}

TEST(DosStamp, PacksDatesAndTimes) {
  struct Case {
    LocalTime time;
    std::uint16_t date, packedTime;
  };
  // The date is day | month << 5 | (year - 1980) << 9 and the time is second / 2 | minute << 5 |
  // hour << 11. So 1991 gives 11 and second 9 gives 4. Years outside 1980 to 2107 take the nearest
  // end of the range, but the time of day is still packed as it is.
  const Case cases[] = {
      {at(1991, 3, 5, 14, 7, 9), 5 | 3 << 5 | 11 << 9, 4 | 7 << 5 | 14 << 11},
      {at(1980, 1, 1, 0, 0, 0), 1 | 1 << 5, 0},
      {at(2107, 12, 31, 23, 59, 59), 31 | 12 << 5 | 127 << 9, 29 | 59 << 5 | 23 << 11},
      {at(1979, 6, 15, 1, 2, 3), 1 | 1 << 5, 1 | 2 << 5 | 1 << 11},  // before DOS time
      {at(2200, 6, 15, 0, 0, 0), 31 | 12 << 5 | 127 << 9, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time.year);
    EXPECT_EQ(packDosDate(c.time), c.date);
    EXPECT_EQ(packDosTime(c.time), c.packedTime);
  }
}

TEST(DosStamp, UnpacksWithWeekdayAndDayOfYear) {
  LocalTime t = unpackDosDateTime(5 | 3 << 5 | 11 << 9, 4 | 7 << 5 | 14 << 11);
  EXPECT_EQ(t.year, 1991);
  EXPECT_EQ(t.month, 3);
  EXPECT_EQ(t.day, 5);
  EXPECT_EQ(t.hour, 14);
  EXPECT_EQ(t.minute, 7);
  // Second 9 was packed as 4 and comes back as 8, as the field counts in twos.
  EXPECT_EQ(t.second, 8);
  EXPECT_EQ(t.weekday, 2);  // a Tuesday
  // Counted from 1: 31 + 28 + 5.
  EXPECT_EQ(t.dayOfYear, 64);
}

TEST(Clock, ReplaceableByAFakeAndRestored) {
  FakeClock fake;
  fake.time = at(1991, 3, 5, 14, 7, 9);
  fake.setTicks(0xFFFFFFF0u);
  fake.autoStep = 0x20;
  setClock(&fake);
  EXPECT_EQ(tickCount(), 0xFFFFFFF0u);
  // Each reading steps the fake by 0x20 afterwards: 0xFFFFFFF0 + 0x20 is 0x100000010, which leaves
  // 0x10 in 32 bits.
  EXPECT_EQ(tickCount(), 0x10u);  // wraps like the DOS counter
  EXPECT_EQ(localTime().minute, 7);
  setClock(nullptr);
  LocalTime host = localTime();
  EXPECT_GE(host.year, 2000);
  EXPECT_GE(host.dayOfYear, 1);
  std::uint32_t first = tickCount();
  std::uint32_t second = tickCount();
  EXPECT_LE(second - first, 1000u);  // monotonic, modulo 2^32
}

}  // namespace
}  // namespace plat::dos
