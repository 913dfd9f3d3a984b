/*
 * Works out when an answered message was written. The packed DOS stamp in the header is used if
 * its date word is not zero; otherwise the date text is parsed as day, month name, year and
 * hour:minute:second. Parsing runs on one forward cursor, so the reads must follow the order of
 * the text. A missing or malformed part gives no date at all.
 */
#include "velmora/compose/message_date.h"

#include <string_view>

#include "platform/dos/ascii.h"

namespace velmora::compose {
namespace {

constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}
  void skipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  std::optional<int> number(int maxDigits) {
    skipBlanks();
    int value = 0, digits = 0;
    // Stops after maxDigits and leaves further digits for the next read.
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9' && digits < maxDigits) {
      value = value * 10 + (text_[pos_++] - '0');
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    return value;
  }
  std::string_view word() {
    skipBlanks();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ' ') ++pos_;
    return text_.substr(start, pos_ - start);
  }
  bool take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool atEndOrLineEnd() const {
    return pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r';
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

std::optional<int> monthFromWord(std::string_view word) {
  // An empty word would match January, and one longer than three letters would index past the
  // month name.
  if (word.empty() || word.size() > 3) return std::nullopt;
  for (int m = 0; m < 12; ++m) {
    bool same = true;
    for (std::size_t i = 0; i < word.size(); ++i)
      if (plat::dos::asciiLower(word[i]) != plat::dos::asciiLower(kMonths[m][i])) same = false;
    // Shortened names match the first month that fits: Ju gives 6, Ma gives 3.
    if (same) return m + 1;
  }
  return std::nullopt;
}

std::optional<MessageDate> fromDateText(std::string_view text) {
  Scanner s(text);
  MessageDate d;
  auto day = s.number(2);
  auto month = monthFromWord(s.word());
  auto year = s.number(4);
  if (!day || !month || !year || *day < 1 || *day > 31) return std::nullopt;
  d.day = *day;
  d.month = *month;
  // Two-digit years turn at 80: 87 becomes 1987 and 05 becomes 2005.
  d.year = *year >= 100 ? *year : (*year >= 80 ? 1900 + *year : 2000 + *year);
  auto hour = s.number(2);
  if (!hour || !s.take(':')) return std::nullopt;
  auto minute = s.number(2);
  if (!minute || !s.take(':')) return std::nullopt;
  auto second = s.number(2);
  if (!second || !s.atEndOrLineEnd()) return std::nullopt;
  d.hour = *hour;
  d.minute = *minute;
  d.second = *second;
  return d;
}

}  // namespace

std::optional<MessageDate> AnsweredMessageDate(const msgbase::MessageHeader& header) {
  const msgbase::DosStamp stamp = header.writtenStamp;
  if (stamp.date != 0) {
    MessageDate d;
    d.day = stamp.date & 0x1F;
    d.month = (stamp.date >> 5) & 0x0F;
    // A non-zero date with a bad day or month ends here; the date text is not tried.
    if (d.day == 0 || d.month < 1 || d.month > 12) return std::nullopt;
    // For 0x1A6F the day is 15, the month 3 and the year 1980 + 13 = 1993.
    d.year = 1980 + (stamp.date >> 9);
    d.hour = stamp.time >> 11;
    d.minute = (stamp.time >> 5) & 0x3F;
    // DOS stores seconds in steps of two.
    d.second = 2 * (stamp.time & 0x1F);
    return d;
  }
  return fromDateText(msgbase::FieldText(header.dateText));
}

}  // namespace velmora::compose
