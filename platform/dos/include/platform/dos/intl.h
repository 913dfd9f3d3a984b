#pragma once
// The [intl] section of a new WIN.INI, derived from the host's time locale.
#include <string>
#include <string_view>

namespace plat::dos {

// What the host locale says about dates and times (nl_langinfo names).
struct HostTimeFormats {
  std::string localeName;  // LC_TIME name, e.g. "en_GB.UTF-8", "C"
  std::string dateFormat;  // D_FMT, e.g. "%d/%m/%y"
  std::string timeFormat;  // T_FMT, e.g. "%H:%M:%S"
  std::string am, pm;      // AM_STR, PM_STR
};

struct IntlSettings {
  int iCountry = 1;
  int iDate = 0;    // 0 month-day-year, 1 day-month-year, 2 year-month-day
  int iTime = 0;    // 0 12-hour, 1 24-hour
  int iTLZero = 0;  // 1 = hours shown with a leading zero
  std::string sDate = "/";
  std::string sTime = ":";
  std::string s1159 = "AM";
  std::string s2359 = "PM";
  std::string sShortDate = "M/d/yy";
  std::string sLongDate = "dddd, MMMM dd, yyyy";
};

// The host's LC_TIME formats (from the environment's locale).
HostTimeFormats hostTimeFormats();
// US settings for the C and POSIX locales and anything unreadable.
IntlSettings intlSettingsFor(const HostTimeFormats& host);
// The text of a new WIN.INI: an [intl] section with the keys above, CR LF lines.
std::string winIniText(const IntlSettings& intl);

}  // namespace plat::dos
