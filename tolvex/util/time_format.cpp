// Clock and connect-time texts after the user's international settings
// (WIN.INI [intl]).
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/clock.h"
#include "platform/dos/file.h"
#include "platform/dos/profile.h"
#include "tolvex/tolvex.h"
#include "util/fixed_field.h"

namespace {

using tolvex::fieldText;

// Stores `value` in a fixed field, cut to leave room for its NUL.
void storeField(char* field, std::size_t size, const std::string& value) {
  // Clearing the whole field first supplies the NUL and leaves no remains of a longer earlier
  // value. The size must be at least 1, since one byte is held back.
  std::memset(field, 0, size);
  std::memcpy(field, value.data(), std::min(value.size(), size - 1));
}

int winIniInt(std::string_view key, int fallback) {
  return plat::dos::getProfileInt("WIN.INI", "intl", key, fallback);
}

// A key set empty ("s1159=": no AM suffix) reads as empty; only a missing key
// gets the fallback. At most maxBytes - 1 bytes.
std::string winIniString(std::string_view key, std::string_view fallback, std::size_t maxBytes) {
  constexpr std::size_t kMaxWinIni = 64 * 1024;
  const auto bytes = plat::dos::readFile(plat::dos::profilePath("WIN.INI"), kMaxWinIni);
  const std::optional<std::string> value =
      bytes ? plat::dos::findIniValue(*bytes, "intl", key) : std::nullopt;
  std::string result = value ? *value : std::string(fallback);
  if (result.size() > (maxBytes == 0 ? 0 : maxBytes - 1))
    result.resize(maxBytes == 0 ? 0 : maxBytes - 1);
  return result;
}

}  // namespace

// Must run before the first FORMATCURRENTTIME, which relies on the settings and the shown-time
// marks stored here. A missing key leaves a 12-hour clock without leading zero, "/" and ":" as
// separators, and AM and PM. The result is the length of the stored short date format.
extern "C" int16_t SETINTL(TolvexSession* session) {
  if (!session) return 0;
  TolvexSession& s = *session;
  s.timeFormat24 = static_cast<int16_t>(winIniInt("iTime", 0));
  s.timeLeadingZero = static_cast<int16_t>(winIniInt("iTLZero", 0));
  s.dateOrder = static_cast<int16_t>(winIniInt("iDate", 0));
  storeField(s.dateSeparator, sizeof s.dateSeparator,
             winIniString("sDate", "/", sizeof s.dateSeparator));
  storeField(s.timeSeparator, sizeof s.timeSeparator,
             winIniString("sTime", ":", sizeof s.timeSeparator));
  storeField(s.amString, sizeof s.amString, winIniString("s1159", "AM", sizeof s.amString));
  storeField(s.pmString, sizeof s.pmString, winIniString("s2359", "PM", sizeof s.pmString));
  const std::string shortDate = winIniString("sShortDate", "M/dd/yy", sizeof s.shortDateFormat);
  storeField(s.shortDateFormat, sizeof s.shortDateFormat, shortDate);
  // Nothing has been shown yet, so even 00:00 counts as a change.
  s.shownHour = s.shownMinute = s.shownSecond = 0xFFFF;
  return static_cast<int16_t>(strnlen(s.shortDateFormat, sizeof s.shortDateFormat));
}

// The time is optional: with null the caller still gets the seconds as the result.
extern "C" int16_t GETTIME(TimeOfDay* time) {
  const plat::dos::LocalTime now = plat::dos::localTime();
  if (time)
    *time = {static_cast<int16_t>(now.hour), static_cast<int16_t>(now.minute),
             static_cast<int16_t>(now.second)};
  return static_cast<int16_t>(now.second);
}

// As with GETTIME the target may be null; the result is the weekday.
extern "C" int16_t GETDATE(CalendarDate* date) {
  const plat::dos::LocalTime now = plat::dos::localTime();
  if (date)
    *date = {static_cast<int16_t>(now.month), static_cast<int16_t>(now.day),
             static_cast<int16_t>(now.year), static_cast<int16_t>(now.weekday)};
  return static_cast<int16_t>(now.weekday);
}

// Gives seconds since midnight, 0 to 86399 for a valid time: 13:05:09 is (13 * 60 + 5) * 60 + 9 =
// 47109. That does not fit 16 bits, hence the wide result.
extern "C" int32_t CONVERTTIMETOLONG(const TimeOfDay* time) {
  if (!time) return 0;
  return (static_cast<int32_t>(time->hour) * 60 + time->minute) * 60 + time->second;
}

// Splits a duration, not a time of day, so hours do not wrap at 24. 3725 seconds are 62 minutes
// and 1 hour, and the remainders give 01:02:05. The output must have room for TOLVEX_MIN_TIME_TEXT
// bytes, and longer text is cut to that.
extern "C" int16_t SETTIME(TolvexSession* session, char* output, int32_t seconds) {
  if (!session || !output) return 0;
  const int32_t minutes = seconds >= 60 ? seconds / 60 : 0;
  const int32_t hours = minutes >= 60 ? minutes / 60 : 0;
  const std::string sep = fieldText(session->timeSeparator, sizeof session->timeSeparator);
  std::snprintf(output, TOLVEX_MIN_TIME_TEXT, "%02d%s%02d%s%02d", static_cast<int>(hours),
                sep.c_str(), static_cast<int>(minutes % 60), sep.c_str(),
                static_cast<int>(seconds % 60));
  return 0;
}

// Returns null and leaves the output alone while hour and minute match those last shown, so a
// caller can poll it and redraw only on a change. The marks SETINTL stores match no real time,
// which makes the first call produce text.
extern "C" char* FORMATCURRENTTIME(TolvexSession* session, char* output) {
  if (!session || !output) return nullptr;
  TolvexSession& s = *session;
  TimeOfDay now{};
  GETTIME(&now);
  if (now.hour == s.shownHour && now.minute == s.shownMinute) return nullptr;
  s.shownHour = static_cast<uint16_t>(now.hour);
  s.shownMinute = static_cast<uint16_t>(now.minute);
  s.shownSecond = static_cast<uint16_t>(now.second);
  const std::string sep = fieldText(s.timeSeparator, sizeof s.timeSeparator);
  const std::string am = fieldText(s.amString, sizeof s.amString);
  const std::string pm = fieldText(s.pmString, sizeof s.pmString);
  // The separator comes from WIN.INI: a "%" in it is text, not a conversion.
  std::string separator;
  for (const char c : sep) separator += c == '%' ? std::string("%%") : std::string(1, c);
  // The format is put together at run time: with a leading zero and ":" it is "%02i:%02i", and
  // 9:05 reads "09:05".
  const std::string format = std::string(s.timeLeadingZero ? "%02i" : "%i") + separator + "%02i";
  int hour = now.hour;
  // Hours 0 and 12 both leave remainder 0 and are shown as 12; 13 becomes 1.
  if (!s.timeFormat24) hour = now.hour % 12 == 0 ? 12 : now.hour % 12;
  char text[TOLVEX_MIN_TIME_TEXT];
  if (!am.empty() || !pm.empty()) {
    // The 24-hour clock has no halves of the day, so the PM string serves as its one suffix at
    // every hour.
    const std::string& suffix = s.timeFormat24 ? pm : (now.hour < 12 ? am : pm);
    std::snprintf(text, sizeof text, (format + " %s").c_str(), hour, now.minute, suffix.c_str());
  } else {
    std::snprintf(text, sizeof text, format.c_str(), now.hour, now.minute);
  }
  std::memcpy(output, text, std::strlen(text) + 1);
  return output;
}

extern "C" int16_t FORMATCONNECTEDTIME(TolvexSession* session, char* output) {
  if (!session || !output) return 0;
  TimeOfDay time{};
  GETTIME(&time);
  int32_t now = CONVERTTIMETOLONG(&time);
  // A connect time later than the present one means midnight has passed: connected at 86390 and
  // now 20 gives 86420 - 86390 = 30 seconds. Only one day is added, so the count starts over after
  // 24 hours.
  if (session->connectTime > now) now += 86400;
  const int32_t elapsed = now - session->connectTime;
  // The copy is refreshed only from the sixth second on; before that connectedCopy keeps its
  // earlier value.
  if (elapsed > 5) session->connectedCopy = session->connectedValue;
  return SETTIME(session, output, elapsed);
}
