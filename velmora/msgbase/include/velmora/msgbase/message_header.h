#pragma once
// The 190-byte header of a stored message file. All integers are 16-bit
// little-endian.
//
//   off  width  field
//     0   36    fromName      NUL-terminated inside the field (35 characters)
//    36   36    toName
//    72   72    subject       (file names for attaches and requests)
//   144   20    dateText      "DD Mon YY  hh:mm:ss"
//   164    2    timesRead
//   166    2    destNode
//   168    2    origNode
//   170    2    cost
//   172    2    origNet
//   174    2    destNet
//   176    4    writtenStamp  DOS date (2 bytes) then DOS time (2 bytes)
//   180    4    arrivedStamp  same packing
//   184    2    replyTo
//   186    2    attribute
//   188    2    nextReply
//
// Text fields are kept as their raw bytes so that a field written by other
// software without a NUL survives a round trip; FieldText bounds every read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos/clock.h"

namespace velmora::msgbase {

inline constexpr std::size_t kHeaderSize = 190;
inline constexpr std::size_t kNameWidth = 36;
inline constexpr std::size_t kSubjectWidth = 72;
inline constexpr std::size_t kDateTextWidth = 20;

namespace attr {
inline constexpr std::uint16_t Private = 0x0001, Crash = 0x0002, Read = 0x0004, Sent = 0x0008,
                               File = 0x0010, Forward = 0x0020, Orphan = 0x0040, Kill = 0x0080,
                               Local = 0x0100, Hold = 0x0200, Xx2 = 0x0400, FileRequest = 0x0800,
                               ReturnReceiptRequest = 0x1000, IsReturnReceipt = 0x2000,
                               AuditRequest = 0x4000, UpdateRequest = 0x8000;
}

// "PRIVATE" ... "UPDATE", bit 0 first.
std::string_view AttributeName(unsigned bit);
// The names of the set bits, each followed by one blank.
std::string AttributeText(std::uint16_t attribute);

struct DosStamp {
  std::uint16_t date = 0;
  std::uint16_t time = 0;
  bool operator==(const DosStamp&) const = default;
};

struct MessageHeader {
  std::array<char, kNameWidth> fromName{};
  std::array<char, kNameWidth> toName{};
  std::array<char, kSubjectWidth> subject{};
  std::array<char, kDateTextWidth> dateText{};
  std::uint16_t timesRead = 0;
  std::uint16_t destNode = 0;
  std::uint16_t origNode = 0;
  std::uint16_t cost = 0;
  std::uint16_t origNet = 0;
  std::uint16_t destNet = 0;
  DosStamp writtenStamp;
  DosStamp arrivedStamp;
  std::uint16_t replyTo = 0;
  std::uint16_t attribute = 0;
  std::uint16_t nextReply = 0;
  bool operator==(const MessageHeader&) const = default;
};

// The text of a fixed field up to its first NUL or its full width.
std::string_view FieldText(std::span<const char> field);
// Stores text in a fixed field: at most width - 1 bytes, the rest NUL.
void SetFieldText(std::span<char> field, std::string_view text);

std::array<std::uint8_t, kHeaderSize> SerializeHeader(const MessageHeader& header);
// Reads a header from the start of `bytes`; missing bytes count as 0.
MessageHeader ParseHeader(std::span<const std::uint8_t> bytes);

// "%02d %s %02d  %02d:%02d:%02d": day, month abbreviation, year modulo 100, two
// blanks, time: the 19 characters of the FidoNet date field, which mail
// processors copy into packets as a fixed 20-byte field. Two-digit years from
// 2000 on, so other FidoNet software still reads it.
std::string FormatDateText(const plat::dos::LocalTime& time);
DosStamp PackStamp(const plat::dos::LocalTime& time);

// Fills dateText and writtenStamp from one reading of the local time and sets
// arrivedStamp to 0.
void StampWrittenNow(MessageHeader& header, const plat::dos::LocalTime& now);

struct UnpackedStamp {
  int day = 0;
  int month = 0;  // 0 = January ... 11 = December
  int year = 0;   // years since 1900 before 2000, then the year modulo 100
  int hour = 0, minute = 0, second = 0;
};
// Nothing for a stamp that holds no date (day 0, or a month outside 1-12, as
// when a tosser keeps zone and point words in these bytes): callers show the
// date text instead.
std::optional<UnpackedStamp> UnpackStamp(const DosStamp& stamp);

}  // namespace velmora::msgbase
