#pragma once
// The written date of a message being answered, for the quote template.
#include <optional>

#include "velmora/msgbase/message_header.h"

namespace velmora::compose {

struct MessageDate {
  int day = 1;
  int month = 1;    // 1-12
  int year = 1980;  // in full
  int hour = 0, minute = 0, second = 0;
  bool operator==(const MessageDate&) const = default;
};

// The packed written stamp when its date word is not zero (nothing when that
// word holds no date); otherwise the date text "DD Mon YY hh:mm:ss", read as
// day, month word, year (two digits: 80-99 are 1980-1999, the rest 2000 on),
// hour, minute and second. The month is the first of "Jan" to "Dec" that the
// word matches over its length, case ignored; no match: nothing.
std::optional<MessageDate> AnsweredMessageDate(const msgbase::MessageHeader& header);

}  // namespace velmora::compose
