/*
 * Checks the 190-byte message header in both directions, together with the date, stamp and
 * attribute helpers around it. One sample message is written down twice, as bytes placed by hand
 * and as header fields, so that serialising and parsing are each compared with a result neither of
 * them produced. Dates are followed both as printed text and as packed DOS words, including words
 * that name no date.
 */
#include "velmora/msgbase/message_header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace velmora::msgbase {
namespace {

// The expected bytes are laid out field by field from the header table.
std::array<std::uint8_t, kHeaderSize> HandMadeHeaderBytes() {
  // Starting from zeros supplies the NULs after each text, which the copies below leave out.
  std::array<std::uint8_t, kHeaderSize> b{};
  std::memcpy(&b[0], "Joe Sysop", 9);
  std::memcpy(&b[36], "All", 3);
  std::memcpy(&b[72], "Meeting", 7);
  std::memcpy(&b[144], "05 Mar 91 14:07:09", 18);
  // Words are stored low byte first, so 0x1234 is passed as 0x34, 0x12.
  auto word = [&](std::size_t at, std::uint8_t lo, std::uint8_t hi) {
    b[at] = lo;
    b[at + 1] = hi;
  };
  word(164, 0x01, 0x00);  // timesRead 1
  word(166, 0x0A, 0x00);  // destNode 10
  word(168, 0x06, 0x00);  // origNode 6
  word(170, 0x34, 0x12);  // cost 0x1234
  word(172, 0x69, 0x00);  // origNet 105
  word(174, 0xFA, 0x00);  // destNet 250
  // 5 March 1991: 5 | 3 << 5 | 11 << 9 = 0x1665; 14:07:09 -> 14 << 11 | 7 << 5 | 4 = 0x70E4
  word(176, 0x65, 0x16);
  word(178, 0xE4, 0x70);
  word(180, 0x00, 0x00);
  word(182, 0x00, 0x00);
  word(184, 0x07, 0x00);  // replyTo 7
  word(186, 0x01, 0x81);  // PRIVATE | LOCAL | UPDATE
  word(188, 0x00, 0x01);  // nextReply 256
  return b;
}

// The same message as HandMadeHeaderBytes, and the two have to be changed together. What is not
// set here keeps its default and matches the zero words at 180 and 182.
MessageHeader HandMadeHeader() {
  MessageHeader h;
  SetFieldText(h.fromName, "Joe Sysop");
  SetFieldText(h.toName, "All");
  SetFieldText(h.subject, "Meeting");
  // One blank before the time, unlike the two that FormatDateText writes: the field stores the
  // text as given and does not reformat it.
  SetFieldText(h.dateText, "05 Mar 91 14:07:09");
  h.timesRead = 1;
  h.destNode = 10;
  h.origNode = 6;
  h.cost = 0x1234;
  h.origNet = 105;
  h.destNet = 250;
  h.writtenStamp = {0x1665, 0x70E4};
  h.replyTo = 7;
  h.attribute = attr::Private | attr::Local | attr::UpdateRequest;
  h.nextReply = 256;
  return h;
}

TEST(MessageHeader, SerialisesByteExact) {
  EXPECT_EQ(SerializeHeader(HandMadeHeader()), HandMadeHeaderBytes());
}

TEST(MessageHeader, ParsesWhatItSerialises) {
  auto bytes = HandMadeHeaderBytes();
  EXPECT_EQ(ParseHeader(bytes), HandMadeHeader());
}

TEST(MessageHeader, NameFilledToItsWidthSurvivesARoundTrip) {
  auto bytes = HandMadeHeaderBytes();
  // With no NUL in the field, FieldText has to stop at the width of 36; running on would add "All"
  // from toName, which starts at byte 36.
  std::memset(&bytes[0], 'A', 36);  // no NUL in fromName
  MessageHeader h = ParseHeader(bytes);
  EXPECT_EQ(FieldText(h.fromName), std::string(36, 'A'));
  EXPECT_EQ(FieldText(h.toName), "All");
  EXPECT_EQ(SerializeHeader(h), bytes);
}

TEST(MessageHeader, ShortInputCountsAsZeros) {
  auto full = HandMadeHeaderBytes();
  // The cut falls between the two bytes of replyTo, so one field is half present and the two after
  // it are gone.
  std::vector<std::uint8_t> bytes(full.begin(), full.begin() + 185);
  MessageHeader h = ParseHeader(bytes);
  EXPECT_EQ(h.replyTo, 7);  // byte 184 present, 185 (high byte) was 0 anyway
  EXPECT_EQ(h.attribute, 0);
  EXPECT_EQ(h.nextReply, 0);
  EXPECT_EQ(ParseHeader({}), MessageHeader{});
}

TEST(MessageHeader, SetFieldTextKeepsRoomForTheNul) {
  MessageHeader h;
  // The subject field is 72 bytes wide, so 71 characters and a NUL fit. The full width can come
  // from parsed bytes, but not from this setter.
  SetFieldText(h.subject, std::string(100, 'x'));
  EXPECT_EQ(FieldText(h.subject).size(), 71u);
  EXPECT_EQ(h.subject[71], '\0');
}

TEST(AttributeText, NamesSetBitsInOrder) {
  // Names follow the bits from lowest to highest, and each is followed by a blank, so the text
  // also ends with one. 0xFFFF gives all sixteen names.
  EXPECT_EQ(AttributeText(attr::Private | attr::Local | attr::FileRequest), "PRIVATE LOCAL FREQ ");
  EXPECT_EQ(AttributeText(0xFFFF),
            "PRIVATE CRASH READ SENT FILE FORWARD ORPHAN KILL LOCAL HOLD XX2 FREQ RECREQ RETREQ "
            "AUDIT UPDATE ");
  EXPECT_EQ(AttributeText(0), "");
}

// Takes the full year and a month counted from 1, which is not how UnpackStamp returns them.
plat::dos::LocalTime At(int y, int mo, int d, int h, int mi, int s) {
  plat::dos::LocalTime t;
  t.year = y;
  t.month = mo;
  t.day = d;
  t.hour = h;
  t.minute = mi;
  t.second = s;
  return t;
}

TEST(DateText, TwoDigitYearsAndTwoBlanksBeforeTheTime) {
  EXPECT_EQ(FormatDateText(At(1991, 3, 5, 14, 7, 9)), "05 Mar 91  14:07:09");
  // The year is printed as its remainder by 100 with a leading zero, so 2001 becomes "01" and 2000
  // becomes "00".
  EXPECT_EQ(FormatDateText(At(2001, 1, 1, 0, 0, 0)), "01 Jan 01  00:00:00");
  EXPECT_EQ(FormatDateText(At(2000, 12, 31, 23, 59, 58)), "31 Dec 00  23:59:58");
}

TEST(DateText, FillsTheTwentyByteFieldOfAPacketHeader) {
  // 5 March 1991, 14:00:00, worked out byte by byte: "05", blank, "Mar",
  // blank, "91", two blanks, "14:00:00", then the NUL that ends the field.
  const std::uint8_t expected[kDateTextWidth] = {'0', '5', ' ', 'M', 'a', 'r', ' ', '9', '1', ' ',
                                                 ' ', '1', '4', ':', '0', '0', ':', '0', '0', 0x00};
  MessageHeader h;
  // Goes through stamping and serialising together, so the text, its closing NUL and the place of
  // both stamp words are checked in the final bytes.
  StampWrittenNow(h, At(1991, 3, 5, 14, 0, 0));
  const auto bytes = SerializeHeader(h);
  EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), bytes.begin() + 144));
  // The stamp follows at 176: date 5 | 3 << 5 | 11 << 9 = 0x1665, time 14 << 11 = 0x7000.
  EXPECT_EQ(bytes[176], 0x65);
  EXPECT_EQ(bytes[177], 0x16);
  EXPECT_EQ(bytes[178], 0x00);
  EXPECT_EQ(bytes[179], 0x70);
}

TEST(Stamps, UnpackAsTheQuoteTemplateNeeds) {
  auto u = UnpackStamp({0x1665, 0x70E4});
  ASSERT_TRUE(u);
  EXPECT_EQ(u->day, 5);
  // Months come back counted from 0: the packed word holds 3 for March and the result is 2.
  EXPECT_EQ(u->month, 2);
  EXPECT_EQ(u->year, 91);
  EXPECT_EQ(u->hour, 14);
  EXPECT_EQ(u->minute, 7);
  // The time word counts seconds in pairs. 9 was stored as 4, and 4 * 2 gives 8.
  EXPECT_EQ(u->second, 8);  // two-second resolution
}

TEST(Stamps, YearsAroundTheCentury) {
  struct Case {
    int year;
    int expected;
  } cases[] = {{1980, 80}, {1999, 99}, {2000, 0}, {2001, 1}, {2107, 7}};
  for (const Case& c : cases) {
    // Day and month stay at 1, both valid, so that the year alone varies.
    const auto date = static_cast<std::uint16_t>(1 | 1 << 5 | (c.year - 1980) << 9);
    auto u = UnpackStamp({date, 0});
    ASSERT_TRUE(u) << c.year;
    EXPECT_EQ(u->year, c.expected) << c.year;
  }
}

// A date word that cannot be a date, with the name that its test case is listed under.
struct UnreadableStamp {
  const char* name;
  std::uint16_t date;
};

// GoogleTest finds this through the namespace of its argument, so it has to stay beside the type.
// Failures then show the name instead of raw bytes.
void PrintTo(const UnreadableStamp& stamp, std::ostream* out) { *out << stamp.name; }

class StampWithoutADate : public ::testing::TestWithParam<UnreadableStamp> {};

// The time word 0x7000 is a proper 14:00:00, so a refusal can come from the date word alone.
TEST_P(StampWithoutADate, IsUnreadable) { EXPECT_FALSE(UnpackStamp({GetParam().date, 0x7000})); }

// The day sits in bits 0 to 4, the month in bits 5 to 8 and the year above them. Months 13 and 15
// fit four bits yet name no month, while a zero day or month means that no date was stored.
INSTANTIATE_TEST_SUITE_P(Stamps, StampWithoutADate,
                         ::testing::Values(UnreadableStamp{"DayZero", 0 | 3 << 5 | 11 << 9},
                                           UnreadableStamp{"MonthZero", 5 | 0 << 5 | 11 << 9},
                                           UnreadableStamp{"MonthThirteen", 5 | 13 << 5 | 11 << 9},
                                           UnreadableStamp{"MonthFifteen", 31 | 15 << 5 | 11 << 9},
                                           // A tosser's zone word 2 at byte 176: day 2, month 0.
                                           UnreadableStamp{"ZoneWordTwo", 2},
                                           UnreadableStamp{"AllZero", 0}),
                         [](const ::testing::TestParamInfo<UnreadableStamp>& info) {
                           // The name becomes part of the test name, so it must be unique and made
                           // of letters, digits or underscores.
                           return info.param.name;
                         });

}  // namespace
}  // namespace velmora::msgbase

namespace velmora::msgbase {
namespace {

TEST(StampWrittenNow, DateTextAndStampFromOneReading) {
  MessageHeader h;
  // A non-zero value beforehand, so that the last check proves the arrival stamp is cleared and
  // not just left alone.
  h.arrivedStamp = {1, 2};
  plat::dos::LocalTime t;
  t.year = 1991;
  t.month = 3;
  t.day = 5;
  t.hour = 14;
  t.minute = 7;
  t.second = 9;
  // Text and stamp come from the same reading and differ only in resolution: the text keeps second
  // 9, the stamp holds 8.
  StampWrittenNow(h, t);
  EXPECT_EQ(FieldText(h.dateText), "05 Mar 91  14:07:09");
  EXPECT_EQ(h.writtenStamp, (DosStamp{0x1665, 0x70E4}));
  EXPECT_EQ(h.arrivedStamp, DosStamp{});
}

}  // namespace
}  // namespace velmora::msgbase
