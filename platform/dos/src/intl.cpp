// Deriving WIN.INI's international settings from the host's time locale.
#include "platform/dos/intl.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <utility>

#include "platform/dos/ascii.h"

namespace plat::dos {

namespace {

// Windows country codes are the international dialling codes.
int countryCodeFor(std::string_view territory) {
  // CA has 2 although Canada dials as 1, which keeps it apart from US. A territory not in the
  // table gets 1, the same as US.
  static constexpr std::array<std::pair<std::string_view, int>, 24> codes{{
      {"US", 1},  {"CA", 2},  {"NL", 31},  {"BE", 32},  {"FR", 33},  {"ES", 34},
      {"IT", 39}, {"CH", 41}, {"AT", 43},  {"GB", 44},  {"DK", 45},  {"SE", 46},
      {"NO", 47}, {"DE", 49}, {"MX", 52},  {"BR", 55},  {"AU", 61},  {"NZ", 64},
      {"JP", 81}, {"KR", 82}, {"PT", 351}, {"IE", 353}, {"FI", 358}, {"IS", 354},
  }};
  for (const auto& [name, code] : codes) {
    if (name == territory) return code;
  }
  return 1;
}

// "de_DE.UTF-8" gives "DE": the text after the underscore, up to a codeset or modifier. A name
// without an underscore, such as "C", gives an empty view, which intlSettingsFor takes as a sign
// to keep the defaults.
std::string_view territoryOf(std::string_view locale) {
  std::size_t underscore = locale.find('_');
  if (underscore == std::string_view::npos) return {};
  std::string_view rest = locale.substr(underscore + 1);
  return rest.substr(0, rest.find_first_of(".@"));
}

// D_FMT with the composite conversions spelled out.
std::string expandDate(std::string_view format) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      char c = format[i + 1];
      if (c == 'D') {
        out += "%m/%d/%y";
        ++i;
        continue;
      }
      if (c == 'F') {
        out += "%Y-%m-%d";
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

// Spells out the composite time conversions, so that the scan in intlSettingsFor needs to know
// only the single hour letters. "%r" becomes "%I:%M:%S %p", for example; other conversions are
// copied as they are.
std::string expandTime(std::string_view format) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      char c = format[i + 1];
      if (c == 'T') {
        out += "%H:%M:%S";
        ++i;
        continue;
      }
      if (c == 'R') {
        out += "%H:%M";
        ++i;
        continue;
      }
      if (c == 'r') {
        out += "%I:%M:%S %p";
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

// Accepts ASCII punctuation and the space. Control characters and bytes from 0x80 up, such as
// parts of a UTF-8 character, are refused.
bool isPrintableSeparator(char c) {
  return c != '%' && static_cast<unsigned char>(c) >= 0x20 &&
         static_cast<unsigned char>(c) < 0x7F && !asciiIsAlpha(c) && !asciiIsDigit(c);
}

}  // namespace

HostTimeFormats hostTimeFormats() {
  HostTimeFormats host;
  // An empty name selects the locale from the environment. The separate locale object leaves the
  // process's global locale untouched. If the environment names a locale that cannot be loaded,
  // "C" is tried instead.
  locale_t locale = ::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  bool fallback = locale == static_cast<locale_t>(0);
  if (fallback) locale = ::newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return {"C", "%m/%d/%y", "%H:%M:%S", "AM", "PM"};
  const char* name = fallback ? "C" : ::getenv("LC_ALL");
  if (!fallback) {
    // LC_ALL, LC_TIME, LANG is the POSIX order of precedence, with an empty variable treated as
    // unset, so the name matches the locale loaded above.
    if (name == nullptr || *name == '\0') name = ::getenv("LC_TIME");
    if (name == nullptr || *name == '\0') name = ::getenv("LANG");
    if (name == nullptr || *name == '\0') name = "C";
  }
  host.localeName = name;
  host.dateFormat = ::nl_langinfo_l(D_FMT, locale);
  host.timeFormat = ::nl_langinfo_l(T_FMT, locale);
  host.am = ::nl_langinfo_l(AM_STR, locale);
  host.pm = ::nl_langinfo_l(PM_STR, locale);
  ::freelocale(locale);
  return host;
}

IntlSettings intlSettingsFor(const HostTimeFormats& host) {
  IntlSettings intl;  // US defaults
  std::string_view territory = territoryOf(host.localeName);
  // Without a territory the host's formats are not looked at, and the defaults are returned whole.
  if (territory.empty()) return intl;
  intl.iCountry = countryCodeFor(territory);

  // Date: the order of day, month and year, the separator, and the short form.
  std::string date = expandDate(host.dateFormat);
  // Built up in one pass: "%d.%m.%Y" gives order "dmy", shortDate "dd.MM.yyyy" and separator ".",
  // and so iDate 1.
  std::string order, shortDate, separator;
  for (std::size_t i = 0; i < date.size(); ++i) {
    if (date[i] == '%' && i + 1 < date.size()) {
      char c = date[++i];
      // Skips one modifier or padding flag, so "%-d" is handled like "%d" and also gives "dd".
      if (c == 'E' || c == 'O' || c == '-' || c == '_' || c == '0') {
        if (i + 1 >= date.size()) break;
        c = date[++i];
      }
      switch (c) {
        case 'd':
          order += 'd';
          shortDate += "dd";
          break;
        case 'e':
          order += 'd';
          shortDate += "d";
          break;
        case 'm':
          order += 'm';
          shortDate += "MM";
          break;
        case 'y':
          order += 'y';
          shortDate += "yy";
          break;
        case 'Y':
          order += 'y';
          shortDate += "yyyy";
          break;
        // Other conversions, such as a weekday name, add nothing to the order or the short form.
        default:
          break;
      }
      continue;
    }
    // The separator is the first one found after a date field; punctuation ahead of the first
    // field is not considered.
    if (separator.empty() && isPrintableSeparator(date[i]) && !order.empty()) separator = date[i];
    if (isPrintableSeparator(date[i]) || date[i] == ' ') shortDate += date[i];
  }
  // Each field must occur exactly once and in a known order. Otherwise iDate, sShortDate and sDate
  // all keep their defaults together, and the long date below follows the default iDate.
  if (order == "mdy" || order == "dmy" || order == "ymd") {
    intl.iDate = order == "mdy" ? 0 : order == "dmy" ? 1 : 2;
    intl.sShortDate = shortDate;
    if (!separator.empty()) intl.sDate = separator;
  }
  intl.sLongDate = intl.iDate == 0   ? "dddd, MMMM dd, yyyy"
                   : intl.iDate == 1 ? "dddd, dd MMMM yyyy"
                                     : "yyyy MMMM dd, dddd";

  // Time: 12- or 24-hour, leading zero, separator, and the AM/PM texts.
  std::string time = expandTime(host.timeFormat);
  for (std::size_t i = 0; i + 1 < time.size(); ++i) {
    if (time[i] != '%') continue;
    char c = time[i + 1];
    if (c == 'H' || c == 'k' || c == 'I' || c == 'l') {
      intl.iTime = (c == 'H' || c == 'k') ? 1 : 0;
      intl.iTLZero = (c == 'H' || c == 'I') ? 1 : 0;
      if (i + 2 < time.size() && isPrintableSeparator(time[i + 2])) intl.sTime = time[i + 2];
      break;
    }
  }
  // Keeps at most 8 printable ASCII characters, so a marker written wholly in another script comes
  // out empty.
  auto cleanMarker = [](std::string_view text) {
    std::string out;
    for (char c : text) {
      auto byte = static_cast<unsigned char>(c);
      if (byte >= 0x20 && byte < 0x7F && out.size() < 8) out += c;
    }
    return out;
  };
  intl.s1159 = cleanMarker(host.am);
  intl.s2359 = cleanMarker(host.pm);
  // A 12-hour clock needs both markers to tell the halves of the day apart. If either is empty
  // both are replaced, so that the pair matches; a 24-hour clock may keep empty ones.
  if (intl.iTime == 0 && (intl.s1159.empty() || intl.s2359.empty())) {
    intl.s1159 = "AM";
    intl.s2359 = "PM";
  }
  return intl;
}

// Writes the section header and key=value lines with CR LF ends, the form that findIniValue and
// IniDocument read.
std::string winIniText(const IntlSettings& intl) {
  std::string out = "[intl]\r\n";
  auto line = [&out](std::string_view key, std::string_view value) {
    out.append(key).append("=").append(value).append("\r\n");
  };
  line("iCountry", std::to_string(intl.iCountry));
  line("iDate", std::to_string(intl.iDate));
  line("iTime", std::to_string(intl.iTime));
  line("iTLZero", std::to_string(intl.iTLZero));
  line("sDate", intl.sDate);
  line("sTime", intl.sTime);
  line("s1159", intl.s1159);
  line("s2359", intl.s2359);
  line("sShortDate", intl.sShortDate);
  line("sLongDate", intl.sLongDate);
  return out;
}

}  // namespace plat::dos
