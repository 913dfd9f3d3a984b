/*
 * Checks how a call's time becomes a rate band, charge units and cost text, and how the statistics
 * file keeps finished calls. A line is formatted, appended, read back into totals and averaged per
 * enquiry, so the writer and the parser must agree on the letters c, e, n and d.
 */
#include "kestrune/session/call_cost.h"

#include <gtest/gtest.h>

#include "kestrune/session/settings.h"
#include "platform/dos/file.h"
#include "temp_directory.h"

namespace kestrune::session {
namespace {

plat::dos::LocalTime at(int weekday, int hour, int minute) {
  plat::dos::LocalTime t;
  t.weekday = weekday;
  t.hour = hour;
  t.minute = minute;
  return t;
}

TEST(RateBand, ByDayAndTime) {
  struct Case {
    int weekday, hour, minute;
    RateBand band;
  };
  // Pairs a minute apart pin the edges at 8:00, 9:00, 13:00 and 18:00. Day 6 at 10:00 is Cheap
  // although that hour is Peak on a weekday, so the day has to be decided before the hour.
  const Case cases[] = {
      {6, 10, 0, RateBand::Cheap},     {0, 12, 0, RateBand::Cheap},
      {1, 7, 59, RateBand::Cheap},     {1, 8, 0, RateBand::Standard},
      {2, 8, 59, RateBand::Standard},  {2, 9, 0, RateBand::Peak},
      {3, 12, 59, RateBand::Peak},     {3, 13, 0, RateBand::Standard},
      {4, 17, 59, RateBand::Standard}, {5, 18, 0, RateBand::Cheap},
      {5, 23, 59, RateBand::Cheap},    {1, 0, 0, RateBand::Cheap},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseRateBand(at(c.weekday, c.hour, c.minute)), c.band)
        << c.weekday << " " << c.hour << ":" << c.minute;
  }
  EXPECT_EQ(RateBandName(RateBand::Cheap), "Cheap Rate");
  EXPECT_EQ(RateBandName(RateBand::Standard), "Standard Rate");
  EXPECT_EQ(RateBandName(RateBand::Peak), "Peak Rate");
}

TEST(CallCost, UnitsStartAtOneAndCountWholeUnits) {
  EXPECT_EQ(UnitsFor(0, 31.0), 1);
  EXPECT_EQ(UnitsFor(30, 31.0), 1);
  EXPECT_EQ(UnitsFor(31, 31.0), 2);
  // A unit is charged as it begins: 75 / 31 is 2.4, so two whole units plus the first make 3.
  EXPECT_EQ(UnitsFor(75, 31.0), 3);
  EXPECT_EQ(UnitsFor(5, 23.25), 1);
  // The quotient is over 65 million; the result stops at the largest 16-bit value.
  EXPECT_EQ(UnitsFor(65535, 0.001), 65535);
}

TEST(CallCost, CostLineTexts) {
  EXPECT_EQ(CostLine(75, 3, 3 * 5.17), "1:15 = 3 units = 15.5p    ");
  EXPECT_EQ(CostLine(5, 1, 5.17), "0:05 = 1 unit = 5.17p    ");
  EXPECT_EQ(CostLine(600, 20, 20 * 5.17), "10:00 = 20 units = \xA3 1.03    ");
  EXPECT_EQ(CostText(100.0), "\xA3 1.00");
  // Pounds drop the fraction of a penny: 1234.99 gives 12.34, not 12.35.
  EXPECT_EQ(CostText(1234.99), "\xA3 12.34");
  EXPECT_EQ(CostText(99.4), "99.4p");
  // 15 and 5 units of 5.17p: the decimal products 77.55 and 25.85 round up.
  EXPECT_EQ(CostLine(450, 15, 15 * 5.17), "7:30 = 15 units = 77.6p    ");
  EXPECT_EQ(CostText(5 * 5.17), "25.9p");
}

TEST(Statistics, LineAndTotals) {
  EXPECT_EQ(StatisticsLine(3, 2, 4, 75), "c3 e2 n4 d75\r\n");
  const auto totals = ParseStatistics("c3 e2 n4 d75\r\nc5 e1 n1 d150\r\n");
  EXPECT_EQ(totals, (StatisticsTotals{2, 3, 8}));
  // 8 units of 5.17p are 41.36p, which over 3 enquiries is 13.79p.
  EXPECT_EQ(AverageEnquiryCostText(totals, 5.17), "13.8p");
  // The second line has no c field, so it counts as no call, yet its e4 is added: 1 + 4 = 5
  // enquiries.
  EXPECT_EQ(ParseStatistics("C2 E1\rjunk e4\r"), (StatisticsTotals{1, 5, 2}));
  EXPECT_EQ(AverageEnquiryCostText({}, 5.17), "n/a");
  EXPECT_EQ(AverageEnquiryCostText({1, 0, 3}, 5.17), "n/a");
}

TEST(Statistics, AppendedOneLineAtATime) {
  testing::TempDirectory dir;
  EXPECT_EQ(ReadStatistics("kestrune.sta"), StatisticsTotals{});
  ASSERT_TRUE(AppendStatistics("kestrune.sta", StatisticsLine(1, 1, 0, 0)));
  ASSERT_TRUE(AppendStatistics("kestrune.sta", StatisticsLine(3, 2, 4, 75)));
  EXPECT_EQ(plat::dos::readFile("kestrune.sta"), "c1 e1 n0 d0\r\nc3 e2 n4 d75\r\n");
  EXPECT_EQ(ReadStatistics("kestrune.sta"), (StatisticsTotals{2, 3, 4}));
  EXPECT_TRUE(ResetStatistics("kestrune.sta"));
  EXPECT_FALSE(plat::dos::fileExists("kestrune.sta"));
  EXPECT_EQ(AverageEnquiryCostText(ReadStatistics("kestrune.sta"), 5.17), "n/a");
}

}  // namespace
}  // namespace kestrune::session
