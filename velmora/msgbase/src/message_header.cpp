/*
 * Translates message headers between their stored bytes and MessageHeader, and provides the text,
 * attribute and date helpers that go with them. SerializeHeader and ParseHeader share one set of
 * offsets, and numbers are stored with the low byte first. Text fields are fixed-width and padded
 * with NULs; SetFieldText writes them and FieldText reads them. Times are kept twice, as printable
 * text and as packed DOS date and time words, and StampWrittenNow sets both from the same clock
 * value.
 */
#include "velmora/msgbase/message_header.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include "platform/dos/little_endian.h"

namespace velmora::msgbase {

namespace {

// The position in this table is the bit number, so the order must not change.
constexpr std::string_view kAttributeNames[16] = {
    "PRIVATE", "CRASH", "READ", "SENT", "FILE",   "FORWARD", "ORPHAN", "KILL",
    "LOCAL",   "HOLD",  "XX2",  "FREQ", "RECREQ", "RETREQ",  "AUDIT",  "UPDATE"};

constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Offsets of the fields after the three names and the date.
constexpr std::size_t kTimesRead = 164, kDestNode = 166, kOrigNode = 168, kCost = 170,
                      kOrigNet = 172, kDestNet = 174, kWritten = 176, kArrived = 180,
                      kReplyTo = 184, kAttribute = 186, kNextReply = 188;
// The gaps between these offsets are the field widths: 36 bytes for each name, 72 for the subject
// and 20 for the date, which ends where the counters begin at 164.
constexpr std::size_t kFrom = 0, kTo = 36, kSubject = 72, kDate = 144;

// The copy length comes from the array's type, so the array sizes in MessageHeader have to fit the
// offsets above; a larger one would run into the next field.
template <std::size_t N>
void PutField(std::uint8_t* out, const std::array<char, N>& field) {
  std::memcpy(out, field.data(), N);
}

template <std::size_t N>
void GetField(const std::uint8_t* in, std::array<char, N>& field) {
  std::memcpy(field.data(), in, N);
}

}  // namespace

std::string_view AttributeName(unsigned bit) {
  return bit < 16 ? kAttributeNames[bit] : std::string_view();
}

// Names follow in bit order, each with a space after it, the last one included: 0x0101 gives
// "PRIVATE LOCAL ".
std::string AttributeText(std::uint16_t attribute) {
  std::string text;
  for (unsigned bit = 0; bit < 16; ++bit) {
    if (attribute & (1u << bit)) {
      text += kAttributeNames[bit];
      text += ' ';
    }
  }
  return text;
}

// A field without a NUL is returned at full width. The view refers to the caller's storage, so it
// changes or expires with it.
std::string_view FieldText(std::span<const char> field) {
  auto end = std::find(field.begin(), field.end(), '\0');
  return std::string_view(field.data(), static_cast<std::size_t>(end - field.begin()));
}

void SetFieldText(std::span<char> field, std::string_view text) {
  if (field.empty()) return;
  // Clearing the whole field first keeps remains of a longer old text from being stored behind the
  // new one.
  std::fill(field.begin(), field.end(), '\0');
  // One byte is kept for the NUL, so a 36-byte name field takes at most 35 characters and longer
  // text is cut.
  std::size_t n = std::min(text.size(), field.size() - 1);
  std::copy_n(text.begin(), n, field.begin());
}

std::array<std::uint8_t, kHeaderSize> SerializeHeader(const MessageHeader& h) {
  std::array<std::uint8_t, kHeaderSize> out{};
  std::uint8_t* p = out.data();
  PutField(p + kFrom, h.fromName);
  PutField(p + kTo, h.toName);
  PutField(p + kSubject, h.subject);
  PutField(p + kDate, h.dateText);
  plat::dos::storeLe16(out, kTimesRead, h.timesRead);
  plat::dos::storeLe16(out, kDestNode, h.destNode);
  plat::dos::storeLe16(out, kOrigNode, h.origNode);
  plat::dos::storeLe16(out, kCost, h.cost);
  plat::dos::storeLe16(out, kOrigNet, h.origNet);
  plat::dos::storeLe16(out, kDestNet, h.destNet);
  // Each stamp takes four bytes, the date word first and the time word two bytes later;
  // ParseHeader relies on the same order.
  plat::dos::storeLe16(out, kWritten, h.writtenStamp.date);
  plat::dos::storeLe16(out, kWritten + 2, h.writtenStamp.time);
  plat::dos::storeLe16(out, kArrived, h.arrivedStamp.date);
  plat::dos::storeLe16(out, kArrived + 2, h.arrivedStamp.time);
  plat::dos::storeLe16(out, kReplyTo, h.replyTo);
  plat::dos::storeLe16(out, kAttribute, h.attribute);
  plat::dos::storeLe16(out, kNextReply, h.nextReply);
  return out;
}

MessageHeader ParseHeader(std::span<const std::uint8_t> bytes) {
  std::array<std::uint8_t, kHeaderSize> raw{};
  // Short input is padded with zeros and extra input ignored, so the loads below always find a
  // full header.
  std::copy_n(bytes.begin(), std::min(bytes.size(), kHeaderSize), raw.begin());
  const std::uint8_t* p = raw.data();
  MessageHeader h;
  GetField(p + kFrom, h.fromName);
  GetField(p + kTo, h.toName);
  GetField(p + kSubject, h.subject);
  GetField(p + kDate, h.dateText);
  h.timesRead = plat::dos::loadLe16(raw, kTimesRead);
  h.destNode = plat::dos::loadLe16(raw, kDestNode);
  h.origNode = plat::dos::loadLe16(raw, kOrigNode);
  h.cost = plat::dos::loadLe16(raw, kCost);
  h.origNet = plat::dos::loadLe16(raw, kOrigNet);
  h.destNet = plat::dos::loadLe16(raw, kDestNet);
  h.writtenStamp = {plat::dos::loadLe16(raw, kWritten), plat::dos::loadLe16(raw, kWritten + 2)};
  h.arrivedStamp = {plat::dos::loadLe16(raw, kArrived), plat::dos::loadLe16(raw, kArrived + 2)};
  h.replyTo = plat::dos::loadLe16(raw, kReplyTo);
  h.attribute = plat::dos::loadLe16(raw, kAttribute);
  h.nextReply = plat::dos::loadLe16(raw, kNextReply);
  return h;
}

std::string FormatDateText(const plat::dos::LocalTime& t) {
  // The month counts from 1 here and picks a table entry, so it is clamped to keep the index
  // within 0 to 11.
  int month = std::clamp(t.month, 1, 12);
  char buffer[48];
  // The remainders keep the parts to two digits, and adding 100 turns a negative year remainder
  // positive: 2024 gives 24 and -1 gives 99. A result such as "05 Mar 24  14:07:09" has 19
  // characters, which with its NUL exactly fills the date field.
  std::snprintf(buffer, sizeof buffer, "%02d %s %02d  %02d:%02d:%02d", t.day % 100,
                kMonths[month - 1], ((t.year % 100) + 100) % 100, t.hour % 100, t.minute % 100,
                t.second % 100);
  return buffer;
}

DosStamp PackStamp(const plat::dos::LocalTime& t) {
  return {plat::dos::packDosDate(t), plat::dos::packDosTime(t)};
}

void StampWrittenNow(MessageHeader& header, const plat::dos::LocalTime& now) {
  SetFieldText(header.dateText, FormatDateText(now));
  header.writtenStamp = PackStamp(now);
  // The arrival stamp is cleared so that a reused header doesn't keep an earlier one.
  header.arrivedStamp = {};
}

std::optional<UnpackedStamp> UnpackStamp(const DosStamp& stamp) {
  UnpackedStamp u;
  u.day = stamp.date & 0x1F;
  // The stored month counts from 1 but the result from 0. For the date word 0x5865 the day is 5,
  // the stored month 3 becomes 2, and the year part 44 means 2024. A date word of zero has day 0
  // and gives nullopt below.
  u.month = ((stamp.date >> 5) & 0x0F) - 1;
  // Other programs keep other things in these bytes (zone and point words).
  if (u.day == 0 || u.month < 0 || u.month > 11) return std::nullopt;
  // Years before 2000 count from 1900; later years print as two digits, as
  // the date text does.
  int fullYear = 1980 + (stamp.date >> 9);
  // So 1999 becomes 99 and 2005 becomes 5.
  u.year = fullYear < 2000 ? fullYear - 1900 : fullYear % 100;
  u.hour = stamp.time >> 11;
  u.minute = (stamp.time >> 5) & 0x3F;
  // Seconds are stored in steps of two, so a stored 29 means 58 and odd seconds can't be
  // represented.
  u.second = 2 * (stamp.time & 0x1F);
  return u;
}

}  // namespace velmora::msgbase
