/*
 * Pins down how a quote heading is built from a template and where the answered message's date
 * comes from. Values() supplies a fixed set of dates and names, which ExpandQuoteTemplate puts in
 * place of the (*NAME*) macros. AnsweredMessageDate yields the kind of optional date that feeds
 * the MSG macros, from the header's packed stamp or its date text.
 */
#include "velmora/compose/quote_template.h"

#include <gtest/gtest.h>

#include "compose_fixture.h"
#include "velmora/compose/message_date.h"

namespace velmora::compose {
namespace {

TemplateValues Values() {
  TemplateValues v;
  // Day 5, month 3 and minute 5 stay as the fixture sets them, and the expected texts rely on
  // them.
  v.now = testing::MarchFifth();
  v.now.year = 1990;  // Monday 5 March 1990, 09:05:03
  v.now.weekday = 1;
  v.now.hour = 9;
  v.now.second = 3;
  v.sysop = "Joe Sysop";
  v.system = "Test System";
  v.destSysop = "Ann Point";
  v.answered = MessageDate{28, 2, 1991, 23, 59, 58};
  return v;
}

TEST(ExpandQuoteTemplate, EveryMacro) {
  struct Case {
    std::string_view text, expanded;
  };
  // DAYOFYEAR is 31 + 28 + 5 = 64. Month numbers are padded to two digits, the clock fields are
  // not.
  const Case cases[] = {
      {"(*DAYOFWEEK*), (*DAY*) (*MTH*)", "Monday, 5 Mar"},
      {"(*MTHNUM*) (*MONTH*) (*YR*) (*YEAR*)", "03 March 90 1990"},
      {"(*HOUR*):(*MINUTE*):(*SECOND*) day (*DAYOFYEAR*)", "9:5:3 day 64"},
      {"(*SYSOP*) of (*SYSTEM*) to (*DESTSYSOP*)", "Joe Sysop of Test System to Ann Point"},
      {"(*MSGDAY*) (*MSGMTHNUM*) (*MSGMTH*) (*MSGMONTH*) (*MSGYR*) (*MSGYEAR*)",
       "28 02 Feb February 91 1991"},
      {"(*MSGHOUR*):(*MSGMINUTE*):(*MSGSECOND*)", "23:59:58"},
      {"On (*DAY*) (*MONTH*), (*YEAR*) you wrote to (*DESTSYSOP*):",
       "On 5 March, 1990 you wrote to Ann Point:"},
      // Unknown names and plain parentheses are copied unchanged.
      {"(*FOO*) (plain) (* x", "(*FOO*) (plain) (* x"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExpandQuoteTemplate(c.text, Values()), std::string(c.expanded) + "\r\n\r\n")
        << c.text;
}

TEST(ExpandQuoteTemplate, AnUnclosedNameIsAFormattingError) {
  // A known name needs "*)" directly after it: DAYS begins with DAY but goes on with S, so it
  // fails, whereas the unknown FOO above is copied.
  for (std::string_view text : {"(*DAY)", "On (*DAYS*)", "(*MSGDAY"})
    EXPECT_EQ(ExpandQuoteTemplate(text, Values()), std::nullopt) << text;
}

TEST(ExpandQuoteTemplate, YearsFrom2000HaveTwoDigitsAndUnreadableDatesExpandToNothing) {
  TemplateValues v = Values();
  v.now.year = 2026;
  v.answered.reset();
  EXPECT_EQ(ExpandQuoteTemplate("(*YR*)/(*MSGDAY*)/(*MSGYEAR*)", v), "26//\r\n\r\n");
}

TEST(ExpandQuoteTemplate, TheLineStaysWithin255Characters) {
  TemplateValues v = Values();
  v.sysop = std::string(300, 'S');
  const auto line = ExpandQuoteTemplate("(*SYSOP*)(*SYSOP*)", v);
  ASSERT_TRUE(line);
  // The limit includes both line ends: 251 letters plus 4 characters make 255.
  EXPECT_EQ(line->size(), 255u);
  EXPECT_TRUE(line->ends_with("SS\r\n\r\n"));
}

TEST(AnsweredMessageDate, StampOrDateText) {
  msgbase::MessageHeader h;
  // In DOS packing 0x1665 is year 1980 + 11, month 3, day 5; 0x70A4 is 14 hours, 5 minutes and 4
  // two-second units, hence 8 seconds.
  h.writtenStamp = {0x1665, 0x70A4};
  EXPECT_EQ(AnsweredMessageDate(h), (MessageDate{5, 3, 1991, 14, 5, 8}));

  struct Case {
    std::string_view dateText;
    std::optional<MessageDate> date;
  };
  // Month names match in either case, and two-digit years fall in two centuries: 91 gives 1991, 26
  // gives 2026.
  const Case cases[] = {
      {"05 Mar 91  14:05:09", MessageDate{5, 3, 1991, 14, 5, 9}},
      {"5 dec 26 1:02:03", MessageDate{5, 12, 2026, 1, 2, 3}},
      {"5 D 26 1:02:03", MessageDate{5, 12, 2026, 1, 2, 3}},  // the first month "D" begins
      {"05 Xyz 91  14:05:09", std::nullopt},
      {"05 Mar 91", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    msgbase::MessageHeader t;
    msgbase::SetFieldText(t.dateText, c.dateText);
    EXPECT_EQ(AnsweredMessageDate(t), c.date) << c.dateText;
  }
  // A stamp that holds no date (zone words, as some tossers keep there).
  msgbase::MessageHeader z;
  // Unpacked as a DOS date, 0x0002 is day 2 of month 0, and no date text is set to fall back on.
  z.writtenStamp = {0x0002, 0x0000};
  EXPECT_EQ(AnsweredMessageDate(z), std::nullopt);
}

}  // namespace
}  // namespace velmora::compose
