/*
 * Expands the macros of a quote header template, written as (*NAME*), into dates and names. The
 * template is scanned once from left to right, so inserted values are not searched for macros
 * themselves. Plain date macros use the current time, and those starting with MSG use the date of
 * the answered message. A damaged macro makes the whole expansion fail, while an unknown name
 * stays as text.
 */
#include "velmora/compose/quote_template.h"

#include <array>

#include "velmora/config/quote_template.h"

namespace velmora::compose {
namespace {

constexpr std::array<std::string_view, 12> kMonthAbbrev = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

struct DateParts {
  int day, month, year, hour, minute, second;
};

std::string twoDigits(int value) {
  std::string s = std::to_string(value % 100);
  return s.size() < 2 ? "0" + s : s;
}

// YR: the year less 1900 up to 1999 (91), then the last two digits, as the
// date text of a message writes them.
std::string shortYear(int year) {
  return year < 2000 ? std::to_string(year - 1900) : twoDigits(year % 100);
}

// The forms shared by the plain and the MSG macros; nothing for other names.
std::optional<std::string> dateMacro(std::string_view name, const DateParts& d) {
  // A month outside 1 to 12 falls back to January, which keeps the index inside the name tables.
  const int m = d.month >= 1 && d.month <= 12 ? d.month - 1 : 0;
  if (name == "DAY") return std::to_string(d.day);
  // The month number is padded, but day, hour, minute and second are not: March 5 gives 03 and 5.
  if (name == "MTHNUM") return twoDigits(d.month);
  if (name == "MTH") return std::string(kMonthAbbrev[m]);
  if (name == "MONTH") return std::string(kMonthNames[m]);
  if (name == "YR") return shortYear(d.year);
  if (name == "YEAR") return std::to_string(d.year);
  if (name == "HOUR") return std::to_string(d.hour);
  if (name == "MINUTE") return std::to_string(d.minute);
  if (name == "SECOND") return std::to_string(d.second);
  return std::nullopt;
}

std::string macroValue(std::string_view name, const TemplateValues& v) {
  const plat::dos::LocalTime& t = v.now;
  if (name.starts_with("MSG")) {
    // Without a known date the MSG macros vanish from the line and do not make it fail.
    if (!v.answered) return "";
    const MessageDate& a = *v.answered;
    return dateMacro(name.substr(3), {a.day, a.month, a.year, a.hour, a.minute, a.second})
        .value_or("");
  }
  if (auto value = dateMacro(name, {t.day, t.month, t.year, t.hour, t.minute, t.second}))
    return *value;
  // Weekdays count from Sunday as 0, and the remainder keeps the index inside the table.
  if (name == "DAYOFWEEK") return std::string(kDayNames[static_cast<std::size_t>(t.weekday) % 7]);
  if (name == "DAYOFYEAR") return std::to_string(t.dayOfYear);
  if (name == "SYSOP") return v.sysop;
  if (name == "SYSTEM") return v.system;
  if (name == "DESTSYSOP") return v.destSysop;
  return "";
}

}  // namespace

std::optional<std::string> ExpandQuoteTemplate(std::string_view text,
                                               const TemplateValues& values) {
  constexpr std::string_view kEnd = "\r\n\r\n";
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text.compare(pos, 2, "(*") != 0) {
      out += text[pos++];
      continue;
    }
    const std::string_view rest = text.substr(pos + 2);
    bool begun = false;
    std::optional<std::string_view> found;
    for (std::string_view name : config::QuoteMacroNames()) {
      // One name can begin another, as MTH begins MTHNUM. A match therefore counts only with *)
      // right after it, and the search goes on otherwise.
      if (!rest.starts_with(name)) continue;
      begun = true;
      if (rest.substr(name.size()).starts_with("*)")) {
        found = name;
        break;
      }
    }
    if (found) {
      out += macroValue(*found, values);
      // Skips both brackets and the name, 7 characters for (*DAY*).
      pos += 2 + found->size() + 2;
    } else if (begun) {
      // The text starts like a known macro but is not closed after the name, which is taken as a
      // template error.
      return std::nullopt;
    } else {
      // Just the bracket is copied here; the following characters go through the loop as plain
      // text.
      out += "(*";
      pos += 2;
    }
    // Nothing past the limit would be kept, so the rest is not scanned and an error there goes
    // unreported.
    if (out.size() > kQuoteHeaderLimit) break;
  }
  // Leaves room for the four bytes of kEnd, so the blank line after the header is not lost when a
  // long one is cut.
  if (out.size() > kQuoteHeaderLimit - kEnd.size()) out.resize(kQuoteHeaderLimit - kEnd.size());
  out += kEnd;
  return out;
}

}  // namespace velmora::compose
