// Clock and duration texts after the [intl] settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "platform/dos/clock.h"
#include "platform/dos/environment.h"
#include "platform/testing/temp_directory.h"
#include "tolvex/tolvex.h"

namespace tolvex::testing {
namespace {

// The settings come from WIN.INI in a Windows directory of the test's own and
// the time from a fake clock.
class TimeTest : public ::testing::Test {
 protected:
  // WINDIR changes before the cache is reset, so that a value kept from an earlier test cannot
  // hide this test's directory.
  void SetUp() override {
    ::setenv("WINDIR", windows.path().c_str(), 1);
    plat::dos::resetEnvironmentCache();
    writeIntl({});
    plat::dos::setClock(&clock);
  }
  // The clock is a member of the fixture, so its pointer is taken back before the fixture is
  // destroyed.
  void TearDown() override {
    plat::dos::setClock(nullptr);
    ::unsetenv("WINDIR");
    plat::dos::resetEnvironmentCache();
  }
  // Each call writes the whole section anew: a key left out is missing from the file and falls
  // back to its default.
  void writeIntl(const std::map<std::string, std::string>& values) {
    std::string ini = "[intl]\r\n";
    for (const auto& [key, value] : values) ini += key + "=" + value + "\r\n";
    windows.write("WIN.INI", ini);
  }
  // SETINTL also lets the same minute be shown again: with an intl() between them, two calls of
  // clockAt(13, 5) both give text.
  void intl(const std::map<std::string, std::string>& values) {
    writeIntl(values);
    SETINTL(&s);
  }
  void setNow(int year, int month, int day, int hour, int minute, int second, int weekday) {
    clock.time = plat::dos::LocalTime{year, month, day, hour, minute, second, 0, weekday, 1};
  }
  std::string clockAt(int h, int m) {
    clock.time.hour = h;
    clock.time.minute = m;
    char out[TOLVEX_MIN_TIME_TEXT] = "unchanged";
    const char* r = FORMATCURRENTTIME(&s, out);
    // A null result means there is nothing new to show. It becomes a marker text because a
    // std::string must not be built from null.
    return r ? std::string(r) : std::string("(null)");
  }
  plat::testing::TempDirectory windows{"tolvex-windows-"};
  plat::dos::FakeClock clock;
  TolvexSession s{};
};

TEST_F(TimeTest, SettingsAndTheirDefaults) {
  intl({});
  EXPECT_EQ(s.timeFormat24, 0);
  EXPECT_STREQ(s.timeSeparator, ":");
  EXPECT_STREQ(s.dateSeparator, "/");
  EXPECT_STREQ(s.amString, "AM");
  EXPECT_STREQ(s.pmString, "PM");
  EXPECT_STREQ(s.shortDateFormat, "M/dd/yy");
  EXPECT_EQ(SETINTL(&s), 7);
  // Three of these values are longer than their fields and are cut: ".:" to one character, "Uhr
  // abends" to four and the date format to ten.
  intl({{"iTime", "1"},
        {"iDate", "2"},
        {"sTime", ".:"},
        {"s2359", "Uhr abends"},
        {"sShortDate", "dd.MM.yyyy hh"}});
  EXPECT_EQ(s.timeFormat24, 1);
  EXPECT_EQ(s.dateOrder, 2);
  EXPECT_STREQ(s.timeSeparator, ".");
  EXPECT_STREQ(s.pmString, "Uhr ");
  EXPECT_STREQ(s.shortDateFormat, "dd.MM.yyyy");  // at most 10 characters
}

// WIN.INI is outside input: a separator that looks like a conversion stays text.
TEST_F(TimeTest, PercentSeparatorIsShownAsItIs) {
  intl({{"sTime", "%"}});
  EXPECT_EQ(clockAt(13, 5), "1%05 PM");
  char out[TOLVEX_MIN_TIME_TEXT];
  SETTIME(&s, out, 3725);
  EXPECT_STREQ(out, "01%02%05");
}

TEST_F(TimeTest, DurationsAsHoursMinutesSeconds) {
  intl({});
  char out[TOLVEX_MIN_TIME_TEXT];
  SETTIME(&s, out, 3725);
  EXPECT_STREQ(out, "01:02:05");
  SETTIME(&s, out, 59);
  EXPECT_STREQ(out, "00:00:59");
  // 32767 minutes are 1966020 seconds, or 546 hours and 7 minutes: the hours may grow past two
  // digits and do not wrap at a day.
  SETTIME(&s, out, 32767 * 60);
  EXPECT_STREQ(out, "546:07:00");
}

TEST_F(TimeTest, TwelveHourClockWithSuffixes) {
  intl({});
  EXPECT_EQ(clockAt(13, 5), "1:05 PM");
  EXPECT_EQ(clockAt(13, 5), "(null)");  // same minute
  EXPECT_EQ(clockAt(0, 30), "12:30 AM");
  EXPECT_EQ(clockAt(12, 0), "12:00 PM");
}

// The session starts zeroed and midnight is 0:00, so a plain comparison with a remembered zero
// would take this first minute for one already shown.
TEST_F(TimeTest, FirstCallAtMidnightIsShown) {
  intl({});
  EXPECT_EQ(clockAt(0, 0), "12:00 AM");
}

TEST_F(TimeTest, TwentyFourHourClockAppendsThePmString) {
  intl({{"iTime", "1"}, {"s1159", ""}, {"s2359", ""}});
  EXPECT_EQ(clockAt(13, 5), "13:05");
  // Only the PM string is empty here, as s1159 falls back to "AM". The space before the suffix
  // then stays; it goes only when both strings are empty.
  intl({{"iTime", "1"}, {"s2359", ""}});
  EXPECT_EQ(clockAt(13, 5), "13:05 ");
  intl({{"iTime", "1"}, {"iTLZero", "1"}});
  EXPECT_EQ(clockAt(9, 5), "09:05 PM");
  intl({{"iTime", "0"}, {"s1159", ""}, {"s2359", ""}});
  EXPECT_EQ(clockAt(15, 7), "15:07");  // no suffixes: the raw hour
}

TEST_F(TimeTest, ClockReadingsAndConnectTime) {
  intl({});
  setNow(1991, 7, 14, 23, 59, 59, 0);
  TimeOfDay t{};
  EXPECT_EQ(GETTIME(&t), 59);
  EXPECT_EQ(CONVERTTIMETOLONG(&t), 86399);
  CalendarDate d{};
  EXPECT_EQ(GETDATE(&d), 0);
  EXPECT_EQ(d.month, 7);
  EXPECT_EQ(d.year, 1991);
  // Connect time counts seconds since midnight. From 86340 (23:59:00) to 60 (00:01:00) the
  // difference is negative, and adding a day's 86400 gives 120 seconds.
  s.connectTime = 23 * 3600 + 59 * 60;
  s.connectedValue = 77;
  setNow(1991, 7, 15, 0, 1, 0, 1);
  char out[TOLVEX_MIN_TIME_TEXT];
  FORMATCONNECTEDTIME(&s, out);
  EXPECT_STREQ(out, "00:02:00");
  EXPECT_EQ(s.connectedCopy, 77);
  s.connectedCopy = 0;
  // From 58 to 63 is exactly five seconds, the last value at which connectedValue is not yet
  // copied.
  s.connectTime = 58;
  setNow(1991, 7, 15, 0, 1, 3, 1);
  FORMATCONNECTEDTIME(&s, out);
  EXPECT_STREQ(out, "00:00:05");
  EXPECT_EQ(s.connectedCopy, 0);  // not yet older than five seconds
}

}  // namespace
}  // namespace tolvex::testing
